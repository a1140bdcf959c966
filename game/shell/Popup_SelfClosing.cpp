/*
 * Two bus listeners that close the popup they sit on when the close event names their own kind.
 * Both hand the event to CloseIfOwn with their kKind, and each stays registered from Awake to
 * OnDestroy.
 */
#include "game/shell/Popup_SelfClosing.h"

#include "game/core/WyEventListener.h"
#include "game/shell/PopupCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_Proceeding, ZORVO_HANDLER(EVENT_POPUP_CLOSE))
ZORVO_CLASS_INFO(Popup_ReFocus, ZORVO_HANDLER(EVENT_POPUP_CLOSE))

namespace
{
void CloseIfOwn(Component& self, ePOPUP own, ePOPUP asked)
{
    if (asked != own)
        return;
    // The controller is looked up on the listener's own scene object; without one the event
    // changes nothing.
    if (PopupCtrl* ctrl = self.GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}
} // namespace

void Popup_Proceeding::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}
void Popup_Proceeding::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}
void Popup_Proceeding::EVENT_POPUP_CLOSE(ePOPUP eType)
{
    CloseIfOwn(*this, kKind, eType);
}

void Popup_ReFocus::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}
void Popup_ReFocus::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}
void Popup_ReFocus::EVENT_POPUP_CLOSE(ePOPUP eType)
{
    CloseIfOwn(*this, kKind, eType);
}
} // namespace zorvo
