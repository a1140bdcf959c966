#include "game/core/WyUIWithFadeout.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyUIWithFadeout)

namespace
{
void Collect(SceneObject& o, std::vector<SceneObject*>& out)
{
    out.push_back(&o);
    for (size_t i = 0; i < o.GetChildCount(); ++i)
        Collect(*o.GetChild(i), out);
}
} // namespace

std::vector<SceneObject*> WyUIWithFadeout::CollectTree(SceneObject& root)
{
    std::vector<SceneObject*> out;
    Collect(root, out);
    return out;
}

void WyUIWithFadeout::RemoveAlphaTweens(const std::vector<SceneObject*>& objects)
{
    for (SceneObject* o : objects)
        for (tween::TweenAlpha* t : o->GetComponents<tween::TweenAlpha>())
        {
            t->SetEnabled(false); // stops now; the component goes at the end of the frame
            SceneObject::Destroy(t);
        }
}

void WyUIWithFadeout::RemoveAlphaTweensOfLiving(const std::vector<Handle<SceneObject>>& objects)
{
    std::vector<SceneObject*> still;
    for (const auto& h : objects)
        if (SceneObject* o = h.Get())
            still.push_back(o);
    RemoveAlphaTweens(still);
}

WyUIWithFadeout* WyUIWithFadeout::DeactiveWithFadeout(SceneObject* inTarget, float inDuration, float inAlpha)
{
    if (!inTarget)
        return nullptr;
    auto* c = inTarget->AddComponent<WyUIWithFadeout>();
    c->duration = inDuration;
    c->targetAlpha = inAlpha;
    return c;
}

void WyUIWithFadeout::Start()
{
    StartRoutine(FadeRoutine());
}

Routine WyUIWithFadeout::FadeRoutine()
{
    const std::vector<SceneObject*> objects = CollectTree(GetSceneObject());
    RemoveAlphaTweens(objects);
    const std::vector<Handle<SceneObject>> handles(objects.begin(), objects.end());
    for (SceneObject* o : objects)
        tween::TweenAlpha::Begin(*o, duration, targetAlpha);
    co_await WaitSeconds{duration};
    // The wait and the tweens keep separate time: show the target alpha before switching off, so the
    // object never goes out at a value it was on its way from.
    for (const auto& h : handles)
        if (SceneObject* o = h.Get())
            for (tween::TweenAlpha* t : o->GetComponents<tween::TweenAlpha>())
                t->Sample(1.0f);
    RemoveAlphaTweensOfLiving(handles);
    SceneObject& self = GetSceneObject();
    self.SetActive(false);
    SceneObject::Destroy(&self);
}
} // namespace zorvo
