#include "game/shell/Popup_Exit.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_Exit)
ZORVO_CLASS_INFO(PopupEvent)

namespace
{
void ClosePopupOf(Component& c)
{
    if (PopupCtrl* ctrl = c.GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}
} // namespace

void Popup_Exit::OnClick_Exit()
{
    BackButtonMgr::Instance().IsQuitPopupOpen = false;
    MyGlobals::Quit();
    ClosePopupOf(*this);
}

void Popup_Exit::OnClick_Back()
{
    BackButtonMgr::Instance().IsQuitPopupOpen = false;
    ClosePopupOf(*this);
}

void Popup_Exit::OnClick_Close()
{
    ClosePopupOf(*this);
}

void PopupEvent::OnClick_Singout()
{
    WyEventListener::Broadcast("EVENT_POPUP_SIGNOUT");
}
} // namespace zorvo
