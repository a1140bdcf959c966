#include "bench/bus/PlainSink.h"

namespace zorvo::bench
{
namespace
{
// The same work as the bus handler: add the arguments to a running total.
class PlainSink final : public IScoreSink
{
public:
    void OnScore(int frame, float value) override { total += frame + static_cast<int64_t>(value); }
    int64_t Total() const override { return total; }

private:
    int64_t total = 0;
};
} // namespace

std::vector<std::unique_ptr<IScoreSink>> MakePlainSinks(int n)
{
    std::vector<std::unique_ptr<IScoreSink>> sinks;
    for (int i = 0; i < n; ++i)
        sinks.push_back(std::make_unique<PlainSink>());
    return sinks;
}

__attribute__((noinline)) void CallEach(const std::vector<std::unique_ptr<IScoreSink>>& sinks, int frame,
                                        float value)
{
    for (const auto& s : sinks)
        s->OnScore(frame, value);
}
} // namespace zorvo::bench
