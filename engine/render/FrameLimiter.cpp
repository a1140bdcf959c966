/*
 * Measures the time between FrameDone calls and, once pacing is on, sleeps out what is left before
 * a moving deadline.
 */
#include "engine/render/FrameLimiter.h"

#include <utility>

namespace zorvo::render
{
FrameLimiter::FrameLimiter(Clock clock) : m_clock(std::move(clock)) {}

void FrameLimiter::SetTargetRate(double framesPerSecond, bool refused)
{
    m_rate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    m_period = m_rate > 0.0 ? 1.0 / m_rate : 0.0;
    m_pacing = m_rate > 0.0 && refused;
    m_started = false;
    m_watched = 0.0;
    m_watchedFrames = 0;
}

void FrameLimiter::FrameDone()
{
    if (m_period <= 0.0)
        return;
    const double now = m_clock.now();
    // The first call has no earlier frame to measure from, so when only watching it just sets the
    // start.
    if (!m_started)
    {
        m_started = true;
        m_last = now;
        m_deadline = now + m_period;
        if (!m_pacing)
            return;
    }
    if (!m_pacing)
    {
        m_watched += now - m_last;
        m_last = now;
        if (++m_watchedFrames < kWatchFrames)
            return;
        // At 60 frames per second the window should last about 267 ms, so 16 frames in under 200
        // ms switch pacing on.
        const bool fast = m_watched < kFastShare * m_period * kWatchFrames;
        m_watched = 0.0;
        m_watchedFrames = 0;
        if (!fast)
            return;
        m_pacing = true;
        m_deadline = now + m_period;
    }
    if (now < m_deadline)
    {
        m_clock.sleepFor(m_deadline - now);
        // Stepping from the old deadline, not from the time of waking, lets the next sleep absorb
        // an overshoot.
        m_deadline += m_period;
    }
    else if (now - m_deadline > m_period)
        m_deadline = now + m_period; // far behind: start afresh
    else
        m_deadline += m_period;
    m_last = m_clock.now();
}
} // namespace zorvo::render
