#pragma once
// When it starts, fades its object and every object below it to targetAlpha over duration
// seconds, then removes the alpha tweens, deactivates its object and destroys it.

#include "engine/core/Component.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class WyUIWithFadeout : public Component
{
    ZORVO_CLASS(WyUIWithFadeout, Component)
public:
    float duration = 1.0f; // seconds
    float targetAlpha = 1.0f;

    static WyUIWithFadeout* DeactiveWithFadeout(SceneObject* inTarget, float inDuration, float inAlpha);

    // The object and everything below it, inactive ones included.
    static std::vector<SceneObject*> CollectTree(SceneObject& root);
    // Removes every alpha tween component from the objects.
    static void RemoveAlphaTweens(const std::vector<SceneObject*>& objects);
    // The same for those of the objects that still exist (the end of a fade, which some of them may
    // not have lived to see).
    static void RemoveAlphaTweensOfLiving(const std::vector<Handle<SceneObject>>& objects);

protected:
    void Start() override;

private:
    Routine FadeRoutine();
};
} // namespace zorvo
