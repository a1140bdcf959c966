// Cost of delivering one event to each of n listeners through the bus, beside the same delivery made
// with a plain virtual call.
//
// Both sides do the same work per listener: the handler adds its two arguments (an int and a float)
// to a running total. The bus side raises "EVENT_BENCH_SCORE" with a value list of those arguments
// to n registered components (the names resolved at registration, the values checked and converted
// per call, the listener handles checked for life). The reference side calls IScoreSink::OnScore
// through a pointer on n objects whose class the caller cannot see (bench/bus/PlainSink.cpp, with the
// loop in a function that is not inlined), so each call is a real indirect call. The counter
// "ns_per_call" is nanoseconds per delivered call; the ratio of the two at the same n is what the bus
// costs over a virtual call.

#include "bench/bus/PlainSink.h"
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
class Sink : public Component
{
    ZORVO_CLASS(Sink, Component)

public:
    int64_t total = 0;
    void EVENT_BENCH_SCORE(int frame, float value) { total += frame + static_cast<int64_t>(value); }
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
    const int n = static_cast<int>(state.range(0));
    const auto sinks = bench::MakePlainSinks(n);
    int frame = 3;
    float value = 7.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(value);
        bench::CallEach(sinks, frame, value);
    }
    benchmark::DoNotOptimize(sinks.front()->Total());
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BusBroadcast)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainVirtualCall)->Arg(1)->Arg(10)->Arg(100);
} // namespace
} // namespace zorvo

BENCHMARK_MAIN();
