#pragma once
// Holds a real-time frame loop at the rate its swap interval asks for where the display does not:
// a software or virtual display may refuse the interval or present at once whatever it is told,
// and the loop then draws as fast as the processor allows (a still screen keeping every core
// busy).
//
// The loop tells the limiter the rate it wants (display refreshes per second / swap interval) and
// calls FrameDone() once after each presented frame. While the frames come at the rate or slower
// (the swap waits for the display, or the frame is simply heavy) the limiter does nothing. When a
// window of kWatchFrames frames came in less than kFastShare of their period, the display is not
// holding the rate, and from then on the limiter sleeps each frame out to its deadline (deadlines
// one period apart, so the average rate is the target even when a sleep overshoots; a frame late
// by more than a period starts the deadlines afresh instead of hurrying to catch up). A new rate
// watches again. Told the display refused the interval outright, it paces from the first frame.
//
// The clock and the sleep are given (tests pass fakes). Main thread only.

#include <functional>

namespace zorvo::render
{
class FrameLimiter
{
public:
    static constexpr int kWatchFrames = 16;
    static constexpr double kFastShare = 0.75;

    struct Clock
    {
        std::function<double()> now;                  // seconds, monotonic
        std::function<void(double seconds)> sleepFor; // blocks about that long
    };

    explicit FrameLimiter(Clock clock);

    // The rate to hold, frames per second; 0 or less: none. refused: the display turned the
    // interval down, so no watching is needed.
    void SetTargetRate(double framesPerSecond, bool refused = false);
    double GetTargetRate() const { return m_rate; }
    // After each presented frame; may sleep.
    void FrameDone();
    // Whether it sleeps frames out (the display does not hold the rate).
    bool IsPacing() const { return m_pacing; }

private:
    Clock m_clock;
    double m_rate = 0.0;
    double m_period = 0.0;
    bool m_pacing = false;
    bool m_started = false;
    double m_last = 0.0;     // when the previous frame was done
    double m_deadline = 0.0; // pacing: when the next frame is due
    double m_watched = 0.0;  // watching: seconds of the frames counted so far
    int m_watchedFrames = 0;
};
} // namespace zorvo::render
