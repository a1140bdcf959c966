#pragma once
// Hides its object deactivateDelay seconds (game time) after each time it is enabled, and destroys
// it then when autoDestroy is set. Begin puts a fresh countdown on any object; the chat bubbles
// and the rival-turn notice of the match screen use it.

#include "engine/core/Component.h"

namespace zorvo
{
class SceneObject;

class WyDeactivateObject : public Component
{
    ZORVO_CLASS(WyDeactivateObject, Component)
public:
    bool autoDestroy = false;
    float deactivateDelay = 1.0f; // seconds

    // Replaces any countdown on inTarget with one of inDelay seconds. On an active target it runs
    // at once with the given delay; on an inactive one it starts when the target is activated.
    static WyDeactivateObject* Begin(SceneObject* inTarget, float inDelay, bool autoDestroy);
    // Cancels the pending countdown (until the next enable).
    void CancelDeactivate();

protected:
    void OnEnable() override;

private:
    Routine DEACTIVATE_STATE();
};
} // namespace zorvo
