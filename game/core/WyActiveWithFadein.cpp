/*
 * Fades an object tree with tween components and then switches its root off. Start launches a
 * single routine that clears older alpha tweens, adds a fresh one per object, waits out the
 * duration and cleans up.
 */
#include "game/core/WyActiveWithFadein.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "game/core/WyUIWithFadeout.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyActiveWithFadein)

WyUIWithFadeout* WyActiveWithFadein::ActiveWithFadeout(SceneObject* inTarget, float inDuration, float inAlpha)
{
    return WyUIWithFadeout::DeactiveWithFadeout(inTarget, inDuration, inAlpha);
}

void WyActiveWithFadein::Start()
{
    StartRoutine(FadeRoutine());
}

Routine WyActiveWithFadein::FadeRoutine()
{
    const std::vector<SceneObject*> objects = WyUIWithFadeout::CollectTree(GetSceneObject());
    WyUIWithFadeout::RemoveAlphaTweens(objects);
    std::vector<Handle<SceneObject>> handles;
    for (SceneObject* o : objects)
    {
        // A new component each: the old ones are only marked for removal this frame.
        auto* t = o->AddComponent<tween::TweenAlpha>();
        // Each object starts from its own alpha, so objects at 0.2 and 0.8 both reach the target
        // without a jump.
        t->from = tween::TweenAlpha::CurrentAlpha(*o);
        t->to = targetAlpha;
        t->duration = duration;
        t->PlayForward();
        t->ResetToBeginning();
        handles.emplace_back(o);
    }
    co_await WaitSeconds{duration};
    // Objects may be destroyed during the wait, hence handles instead of the raw pointers
    // collected above.
    WyUIWithFadeout::RemoveAlphaTweensOfLiving(handles);
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
