#pragma once
// Fades its object's canvas group in from transparent each time it is enabled, in real time (so
// it runs while the game is paused). Each frame adds the whole real time elapsed since the start
// divided by fadeSpeed, so the fade speeds up as it goes: after k frames of dt the alpha is
// dt * k(k+1)/2 / fadeSpeed.

#include "engine/core/Component.h"

namespace zorvo
{
class WyUICanvasFadein : public Component
{
    ZORVO_CLASS(WyUICanvasFadein, Component)
public:
    float fadeSpeed = 0.5f; // seconds

protected:
    void OnEnable() override;

private:
    Routine FadeRoutine();
    float m_startTime = 0.0f; // real seconds
};
} // namespace zorvo
