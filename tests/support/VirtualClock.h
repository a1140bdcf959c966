#pragma once
// A steady clock that moves only when the test moves it, for the test server's rooms
// (ServerConfig::steadyClock) and a scripted rival's pace: a game's time limits then follow the frames
// the test runs, however slowly a loaded machine gets through them, and nothing waits on the wall.
//
//   test::VirtualClock clock;
//   test::TestServer server([&](server::ServerConfig& c) { c.steadyClock = clock.Reader(); });
//   host.Tick(dt); clock.Advance(dt);

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zorvo::test
{
class VirtualClock
{
public:
    double Now() const { return m_seconds.load(); }
    void Advance(double seconds) { m_seconds.fetch_add(seconds); }
    // Reads this clock (which must outlive every reader).
    std::function<double()> Reader() const
    {
        return [this] { return Now(); };
    }
    // Blocks the calling thread until `seconds` of this clock have passed (another thread moves it);
    // false when `realLimit` of real time passed first.
    bool Sleep(double seconds, std::chrono::duration<double> realLimit = std::chrono::seconds(60)) const
    {
        const double until = Now() + seconds;
        const auto limit = std::chrono::steady_clock::now() + realLimit;
        while (Now() < until)
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    // Not zero: a time of zero means "never set" to some of the server's deadlines.
    std::atomic<double> m_seconds{1000.0};
};
} // namespace zorvo::test
