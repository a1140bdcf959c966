#pragma once
// Game time. One clock per Runtime, advanced by the frame loop; read through Runtime::GetClock() or
// the static helpers in Time.
//
// Scaled time advances by the real frame time, clamped to maxDeltaTime, times timeScale. Fixed updates
// are driven by an accumulator of scaled time in steps of fixedDeltaTime (0.02 s by default). While a
// fixed update runs, DeltaTime() is the fixed step and GetTime() the fixed time, so code reads the
// same values in both callbacks. Seconds are double inside; the float getters are for game code.

#include <cstdint>

namespace zorvo
{
class Clock
{
public:
    float GetTime() const { return static_cast<float>(m_inFixedStep ? m_fixedTime : m_time); }
    double GetTimeD() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float DeltaTime() const { return static_cast<float>(m_inFixedStep ? m_fixedDeltaTime : m_deltaTime); }
    float GetUnscaledTime() const { return static_cast<float>(m_unscaledTime); }
    double GetUnscaledTimeD() const { return m_unscaledTime; }
    float UnscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    float GetFixedDeltaTime() const { return static_cast<float>(m_fixedDeltaTime); }
    float GetFixedTime() const { return static_cast<float>(m_fixedTime); }
    float GetTimeScale() const { return static_cast<float>(m_timeScale); }
    float GetMaxDeltaTime() const { return static_cast<float>(m_maxDeltaTime); }
    uint64_t GetFrameCount() const { return m_frameCount; }
    uint64_t GetFixedStepCount() const { return m_fixedStepCount; }
    bool InFixedStep() const { return m_inFixedStep; }

    // A negative scale counts as 0; NaN or infinity is refused (logged, the scale stays).
    void SetTimeScale(float scale);
    // At least 0.0001 s; NaN or infinity is refused.
    void SetFixedDeltaTime(float seconds);
    // A negative, NaN or infinite maximum is refused (logged, the maximum stays).
    void SetMaxDeltaTime(float seconds);

    // Frame loop only.
    void BeginFrame(double realSeconds);
    // True and advances the fixed clock while another fixed step is due this frame.
    bool BeginFixedStep();
    void EndFixedStep() { m_inFixedStep = false; }
    void Reset() { *this = Clock(); }

private:
    double m_time = 0.0;
    double m_deltaTime = 0.0;
    double m_unscaledTime = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_fixedTime = 0.0;
    double m_fixedDeltaTime = 0.02;
    double m_fixedAccumulator = 0.0;
    double m_timeScale = 1.0;
    double m_maxDeltaTime = 1.0 / 3.0; // the largest scaled step one frame may take, seconds
    uint64_t m_frameCount = 0;
    uint64_t m_fixedStepCount = 0;
    bool m_inFixedStep = false;
};
} // namespace zorvo
