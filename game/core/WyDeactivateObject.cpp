#include "game/core/WyDeactivateObject.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyDeactivateObject, ZORVO_ROUTINE(DEACTIVATE_STATE))

void WyDeactivateObject::OnEnable()
{
    StopRoutine("DEACTIVATE_STATE");
    StartRoutine("DEACTIVATE_STATE");
}

Routine WyDeactivateObject::DEACTIVATE_STATE()
{
    co_await WaitSeconds{deactivateDelay};
    SceneObject& o = GetSceneObject();
    o.SetActive(false);
    if (autoDestroy)
        SceneObject::Destroy(&o);
}

WyDeactivateObject* WyDeactivateObject::Begin(SceneObject* inTarget, float inDelay, bool autoDestroy)
{
    if (!inTarget)
        return nullptr;
    if (WyDeactivateObject* old = inTarget->GetComponent<WyDeactivateObject>())
    {
        // Its destruction waits for the end of the frame; its countdown must not fire before.
        old->CancelDeactivate();
        SceneObject::Destroy(old);
    }
    WyDeactivateObject* fresh = inTarget->AddComponent<WyDeactivateObject>();
    fresh->deactivateDelay = inDelay;
    fresh->autoDestroy = autoDestroy;
    // Attaching to an active object enabled the component before the delay was set, which would
    // start a countdown of the default second; start it again with the delay asked for.
    if (fresh->IsActiveAndEnabled())
        fresh->OnEnable();
    return fresh;
}

void WyDeactivateObject::CancelDeactivate()
{
    StopRoutine("DEACTIVATE_STATE");
}
} // namespace zorvo
