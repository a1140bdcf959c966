#include "game/shell/PopupCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/PopupFrame.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/BackButtonMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(PopupCtrl)

PopupCtrl::Hooks PopupCtrl::hooks;

std::string PopupCtrl::TableText(int id)
{
    return ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(id) : std::string();
}

namespace
{
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}
void Raise(const char* name)
{
    WyEventListener::Broadcast(name);
}
} // namespace

void PopupCtrl::Open(ePOPUP popupType)
{
    m_ePopupType = popupType;
    if (m_bUseBackground)
        AddBackground();
}

void PopupCtrl::Open(eCOMMON_POPUP eType, const std::string& strMessage)
{
    m_eCOMMON_TYPE = eType;
    if (ui::Text* t = m_text.Get())
    {
        if (eType == eCOMMON_POPUP::COMMON)
            t->SetText(strMessage);
        else
            t->SetText(TableText(static_cast<int>(eType)));
    }
    SetButton();
    if (m_bUseBackground)
        AddBackground();
}

void PopupCtrl::SetButton()
{
    SetOn(m_rootYesNoButton, false);
    SetOn(m_rootConfirmButton, false);
    switch (m_eCOMMON_TYPE)
    {
    case eCOMMON_POPUP::COMMON:
    case eCOMMON_POPUP::SAME_ACCOUNT_LOGIN:
    case eCOMMON_POPUP::ALREADY_LINKED:
    case eCOMMON_POPUP::TUTORIAL_COMPLETE:
        SetOn(m_objCloseButton, false);
        SetOn(m_rootConfirmButton, true);
        break;
    case eCOMMON_POPUP::LOGIN:
    case eCOMMON_POPUP::LOGOUT:
    case eCOMMON_POPUP::QUIT_GAME:
    case eCOMMON_POPUP::BAG_SLOT_FULL:
    case eCOMMON_POPUP::BAG_WINDOW_CLOSE_DEL:
    case eCOMMON_POPUP::ALREADY_LINKED_CURRENT_ACCOUNT_LOGOUT:
    case eCOMMON_POPUP::ACCOUNT_DELETE:
        SetOn(m_rootYesNoButton, true);
        break;
    default: // only the close button remains
        break;
    }
}

void PopupCtrl::AddBackground()
{
    if (m_background)
        return;
    m_background = kit::AddDimBackground(GetSceneObject(), backgroundColor);
}

void PopupCtrl::RemoveBackground()
{
    if (SceneObject* bg = m_background.Get())
        kit::FadeOutDimBackground(*bg);
}

void PopupCtrl::Close()
{
    if (m_bClosing)
        return; // already on its way out: its effects ran once
    if (m_ePopupType != ePOPUP::PROCEEDING)
    {
        BackButtonMgr& back = BackButtonMgr::Instance();
        if (m_ePopupType == ePOPUP::REWARD_BAG_OPEN_HOW)
            back.Popup_Pop_Ignore_Order(m_ePopupType);
        else
            back.Popup_Remove(this); // our own entry, not whichever popup is on top
        if (m_ePopupType == ePOPUP::EXIT_GAME)
            back.IsQuitPopupOpen = false;
    }
    if (m_ePopupType == ePOPUP::COMMON)
    {
        if (m_eCOMMON_TYPE == eCOMMON_POPUP::ALREADY_LINKED_CURRENT_ACCOUNT_LOGOUT)
            Call(hooks.existAccountLoginTryCancel);
        else if (m_eCOMMON_TYPE == eCOMMON_POPUP::TUTORIAL_COMPLETE)
        {
            PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 1);
            Raise("EVENT_NET_SEND_RQ_LOBBY_USER_CHEST");
        }
    }
    HideAndDestroy();
}

void PopupCtrl::CloseByBackButton()
{
    if (m_ePopupType == ePOPUP::EXIT_GAME)
        BackButtonMgr::Instance().IsQuitPopupOpen = false;
    switch (m_ePopupType)
    {
    case ePOPUP::REWARD_BAG:
        Raise("EVENT_UI_REWARD_BAG_OPENED_ALL");
        Raise("EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY");
        break;
    case ePOPUP::REWARD_ITEM:
        Raise("EVENT_UI_REWARD_BAG_OPENED_ALL");
        break;
    case ePOPUP::MISSIONS_MAIL_NEWS:
    case ePOPUP::WEB_VIEW_FULL:
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {m_ePopupType});
        break;
    default:
        break;
    }
    HideAndDestroy();
}

void PopupCtrl::RestoreTimeScale() const
{
    // The rival-left popup froze the match: whichever way it goes, the match goes on.
    if (m_ePopupType == ePOPUP::NETWORK_DISCONNECTION_RIVAL && Runtime::HasCurrent())
        Runtime::Current().GetClock().SetTimeScale(1.0f);
}

void PopupCtrl::HideAndDestroy()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    RestoreTimeScale();
    float wait = 0.0f;
    ui::UIAnimation* animation = GetSceneObject().GetComponent<ui::UIAnimation>();
    if (animation && animation->GetCurrentStateName() == "Appear")
        animation->Play("DisAppear");
    if (animation)
        wait = animation->GetCurrentStateLength();
    if (m_bUseBackground)
        RemoveBackground();
    StopRoutine(m_destroy);
    if (wait <= 0.0f)
    {
        DestroyPopup();
        return;
    }
    // Real time: a popup closed while the game is paused (time scale 0) must still go away.
    m_destroy = StartRoutine(DestroyAfter(wait), "DestroyAfter");
}

Routine PopupCtrl::DestroyAfter(float seconds)
{
    co_await WaitRealSeconds{seconds};
    DestroyPopup();
}

void PopupCtrl::DestroyPopup()
{
    StopAllRoutines();
    if (SceneObject* bg = m_background.Get())
        SceneObject::Destroy(bg);
    m_background.Reset();
    SceneObject::Destroy(&GetSceneObject());
}

void PopupCtrl::OnDestroy()
{
    RestoreTimeScale();
    // A popup destroyed without closing leaves no dead entry behind on the stack.
    if (BackButtonMgr::instance)
        BackButtonMgr::instance->Popup_Remove(this);
    if (SceneObject* bg = m_background.Get())
        SceneObject::Destroy(bg);
}

void PopupCtrl::OnClick_YES()
{
    if (m_bClosing)
        return; // a tap while the popup fades out
    switch (m_eCOMMON_TYPE)
    {
    case eCOMMON_POPUP::QUIT_GAME:
        Close();
        BackButtonMgr::Instance().IsQuitPopupOpen = false;
        MyGlobals::Quit();
        break;
    case eCOMMON_POPUP::BAG_SLOT_FULL:
    case eCOMMON_POPUP::BAG_WINDOW_CLOSE_DEL:
        Raise("EVENT_CLOSE_POPUP_WINNER_LOSER_BAG");
        Close();
        break;
    case eCOMMON_POPUP::ALREADY_LINKED_CURRENT_ACCOUNT_LOGOUT:
        Call(hooks.existAccountLoginTry); // the popup stays
        break;
    case eCOMMON_POPUP::ACCOUNT_DELETE:
        Raise("EVENT_UI_LOBBY_USER_UNREG"); // the popup stays
        break;
    case eCOMMON_POPUP::COMMON:
        Close();
        break;
    default:
        break;
    }
}

void PopupCtrl::OnClick_NO()
{
    if (m_bClosing)
        return; // a tap while the popup fades out
    switch (m_eCOMMON_TYPE)
    {
    case eCOMMON_POPUP::QUIT_GAME:
        Close();
        BackButtonMgr::Instance().IsQuitPopupOpen = false;
        break;
    case eCOMMON_POPUP::COMMON:
    case eCOMMON_POPUP::BAG_SLOT_FULL:
    case eCOMMON_POPUP::BAG_WINDOW_CLOSE_DEL:
    case eCOMMON_POPUP::ALREADY_LINKED_CURRENT_ACCOUNT_LOGOUT:
    case eCOMMON_POPUP::ACCOUNT_DELETE:
        Close();
        break;
    default:
        break;
    }
}

void PopupCtrl::OnClick_CONFIRM()
{
    if (m_bClosing)
        return; // a tap while the popup fades out
    switch (m_eCOMMON_TYPE)
    {
    case eCOMMON_POPUP::COMMON:
    case eCOMMON_POPUP::ALREADY_LINKED:
        Close();
        break;
    case eCOMMON_POPUP::QUIT_GAME:
    case eCOMMON_POPUP::SAME_ACCOUNT_LOGIN:
        Close();
        BackButtonMgr::Instance().IsQuitPopupOpen = false;
        MyGlobals::Quit();
        break;
    case eCOMMON_POPUP::TUTORIAL_COMPLETE:
        Call(hooks.tutorialCompleteAnalytics);
        Close();
        break;
    default:
        break;
    }
}
} // namespace zorvo
