#include "engine/core/Clock.h"

#include <algorithm>

namespace zorvo
{
void Clock::BeginFrame(double realSeconds)
{
    realSeconds = std::max(0.0, realSeconds);
    ++m_frameCount;
    m_unscaledDeltaTime = realSeconds;
    m_unscaledTime += realSeconds;
    m_deltaTime = std::min(realSeconds, m_maxDeltaTime) * m_timeScale;
    m_time += m_deltaTime;
    m_fixedAccumulator += m_deltaTime;
}

bool Clock::BeginFixedStep()
{
    // A small tolerance keeps 0.02 s frames from missing a step to rounding.
    if (m_fixedAccumulator + 1e-9 < m_fixedDeltaTime)
        return false;
    m_fixedAccumulator -= m_fixedDeltaTime;
    m_fixedTime += m_fixedDeltaTime;
    ++m_fixedStepCount;
    m_inFixedStep = true;
    return true;
}
} // namespace zorvo
