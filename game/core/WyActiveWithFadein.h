#pragma once
// When it starts, fades its object and every object below it to targetAlpha over duration
// seconds with alpha tween components, then removes them and deactivates its object.
// ActiveWithFadeout puts the fade-out-and-destroy component (WyUIWithFadeout) on a target.

#include "engine/core/Component.h"

namespace zorvo
{
class SceneObject;
class WyUIWithFadeout;

class WyActiveWithFadein : public Component
{
    ZORVO_CLASS(WyActiveWithFadein, Component)
public:
    float duration = 1.0f; // seconds
    float targetAlpha = 1.0f;

    static WyUIWithFadeout* ActiveWithFadeout(SceneObject* inTarget, float inDuration, float inAlpha);

protected:
    void Start() override;

private:
    Routine FadeRoutine();
};
} // namespace zorvo
