#pragma once
// The reference side of the bus benchmark: listeners reached by a plain virtual call. Defined in its
// own translation unit (and the calls made from one function the compiler may not inline), so the
// call through the interface stays a real indirect call that cannot be devirtualised or folded away.

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvo::bench
{
struct IScoreSink
{
    virtual ~IScoreSink() = default;
    virtual void OnScore(int frame, float value) = 0;
    virtual int64_t Total() const = 0;
};

// `n` sinks whose type only PlainSink.cpp knows.
std::vector<std::unique_ptr<IScoreSink>> MakePlainSinks(int n);
// Calls OnScore(frame, value) on every sink, in order.
void CallEach(const std::vector<std::unique_ptr<IScoreSink>>& sinks, int frame, float value);
} // namespace zorvo::bench
