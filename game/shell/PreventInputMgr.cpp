/*
 * Turns two bus events into two overlays that go on and off independently, and mirrors the input
 * blocker in a static flag that can be read without an instance. Waiting for a packet leaves that
 * flag alone.
 */
#include "game/shell/PreventInputMgr.h"

#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(PreventInputMgr, ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT) ZORVO_HANDLER(EVENT_UI_WAIT_PACKET))

bool PreventInputMgr::IsPreventInput = false;

void PreventInputMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PreventInputMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    IsPreventInput = false; // a blocker that is gone blocks nothing
}

void PreventInputMgr::EVENT_UI_PREVENT_INPUT(bool bPrevent)
{
    if (SceneObject* o = m_objPreventInput.Get())
        o->SetActive(bPrevent);
    // Set outside the null check, so the flag follows the request even when the handle has no
    // object.
    IsPreventInput = bPrevent;
}

void PreventInputMgr::EVENT_UI_WAIT_PACKET(bool bWaiting)
{
    if (SceneObject* o = m_objWaitingPacket.Get())
        o->SetActive(bWaiting);
}

void PreventInputMgr::OnClick_PreventUserInput()
{
    WyEventListener::Broadcast("EVENT_ON_CLICK_PREVENT_INPUT");
}
} // namespace zorvo
