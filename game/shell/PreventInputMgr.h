#pragma once
// The full-screen input blocker. EVENT_UI_PREVENT_INPUT(b) switches the blocker object and the static
// IsPreventInput flag (which the back key honours) to b; requests are not counted, the last one wins.
// A tap on the blocker (OnClick_PreventUserInput, bound by the scene) raises EVENT_ON_CLICK_PREVENT_INPUT,
// on which the result screens finish their count-ups. EVENT_UI_WAIT_PACKET(b) shows or hides the
// waiting indicator. Registers on the bus in Awake, unregisters when destroyed. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace zorvo
{
class PreventInputMgr : public Component
{
    ZORVO_CLASS(PreventInputMgr, Component)

public:
    Handle<SceneObject> m_objPreventInput;
    Handle<SceneObject> m_objWaitingPacket;
    static bool IsPreventInput;

    void EVENT_UI_PREVENT_INPUT(bool bPrevent);
    void EVENT_UI_WAIT_PACKET(bool bWaiting);
    void OnClick_PreventUserInput();

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
