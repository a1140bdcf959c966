// Cost of one bus delivery beside a plain virtual call doing the same work.
// Counters report nanoseconds per delivered call ("ns_per_call").

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace zorvo
{
namespace
{
struct IScoreSink
{
    virtual ~IScoreSink() = default;
    virtual void OnScore(int frame, float value) = 0;
};

class Sink : public Component, public IScoreSink
{
    ZORVO_CLASS(Sink, Component)

public:
    int64_t total = 0;
    void EVENT_BENCH_SCORE(int frame, float value) { total += frame + static_cast<int64_t>(value); }
    void OnScore(int frame, float value) override { total += frame + static_cast<int64_t>(value); }
};
} // namespace

ZORVO_CLASS_INFO(Sink, ZORVO_HANDLER(EVENT_BENCH_SCORE))

namespace
{
void BM_BusBroadcast(benchmark::State& state)
{
    Runtime runtime;
    WyEventListener::ClearAll();
    const int n = static_cast<int>(state.range(0));
    std::vector<Sink*> sinks;
    for (int i = 0; i < n; ++i)
    {
        Sink* s = SceneObject::Create("sink")->AddComponent<Sink>();
        WyEventListener::AddListener(Sink::StaticClass(), s, "EVENT_");
        sinks.push_back(s);
    }
    const ValueList args{3, 7.0f};
    for (auto _ : state)
        WyEventListener::Broadcast("EVENT_BENCH_SCORE", args);
    benchmark::DoNotOptimize(sinks.front()->total);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    WyEventListener::ClearAll();
}

void BM_PlainVirtualCall(benchmark::State& state)
{
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    std::vector<IScoreSink*> sinks;
    for (int i = 0; i < n; ++i)
        sinks.push_back(SceneObject::Create("sink")->AddComponent<Sink>());
    int frame = 3;
    float value = 7.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(value);
        for (IScoreSink* s : sinks)
            s->OnScore(frame, value);
    }
    benchmark::DoNotOptimize(sinks.front());
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BusBroadcast)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainVirtualCall)->Arg(1)->Arg(10)->Arg(100);
} // namespace
} // namespace zorvo

BENCHMARK_MAIN();
