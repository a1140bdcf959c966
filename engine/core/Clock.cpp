/*
 * Turns measured frame seconds into scaled time and whole fixed steps. BeginFrame fills the
 * accumulator, then the caller alternates BeginFixedStep and EndFixedStep until the former returns
 * false; the remainder carries over to later frames.
 */
#include "engine/core/Clock.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
void Clock::SetTimeScale(float scale)
{
    if (!std::isfinite(scale))
    {
        log::Warn("clock: refused time scale {}", scale);
        return;
    }
    m_timeScale = scale < 0.0f ? 0.0 : scale;
}

void Clock::SetFixedDeltaTime(float seconds)
{
    if (!std::isfinite(seconds))
    {
        log::Warn("clock: refused fixed step {}", seconds);
        return;
    }
    m_fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001;
}

void Clock::SetMaxDeltaTime(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0f)
    {
        log::Warn("clock: refused maximum step {}", seconds);
        return;
    }
    m_maxDeltaTime = seconds;
}

void Clock::BeginFrame(double realSeconds)
{
    realSeconds = std::isfinite(realSeconds) ? std::max(0.0, realSeconds) : 0.0;
    ++m_frameCount;
    m_unscaledDeltaTime = realSeconds;
    m_unscaledTime += realSeconds;
    // The clamp comes before the scale: a 1 s frame at scale 2 with the default maximum gives 1/3
    // * 2 = 0.667 s, enough for 33 default fixed steps.
    m_deltaTime = std::min(realSeconds, m_maxDeltaTime) * m_timeScale;
    m_time += m_deltaTime;
    m_fixedAccumulator += m_deltaTime;
}

bool Clock::BeginFixedStep()
{
    // A small tolerance keeps 0.02 s frames from missing a step to rounding.
    if (m_fixedAccumulator + 1e-9 < m_fixedDeltaTime)
        return false;
    // The tolerance can leave this a hair below zero, which the next frame's time makes up.
    m_fixedAccumulator -= m_fixedDeltaTime;
    m_fixedTime += m_fixedDeltaTime;
    ++m_fixedStepCount;
    m_inFixedStep = true;
    return true;
}
} // namespace zorvo
