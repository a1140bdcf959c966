#include "game/shell/PopupMgr.h"

#include "engine/core/Runtime.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/BackButtonMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(PopupMgr, ZORVO_HANDLER(EVENT_UI_OPEN_POPUP) ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP)
                               ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE)
                                   ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_ID))

void PopupMgr::Start()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PopupMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

SceneObject* PopupMgr::Canvas()
{
    if (!m_canvas)
        m_canvas = Runtime::Current().FindObject(kCanvasName);
    return m_canvas.Get();
}

PopupCtrl* PopupMgr::Make(ePOPUP kind)
{
    const auto index = static_cast<size_t>(kind);
    SceneObject* canvas = Canvas();
    if (index >= m_arrPopupTemplates.size() || m_arrPopupTemplates[index].empty() || !canvas)
    {
        LogMgr::Instance().LogWarningFormat("PopupMgr: no template or canvas for popup {}", EnumName(kind));
        return nullptr;
    }
    SceneObject* popup = Runtime::Current().Instantiate(m_arrPopupTemplates[index], canvas);
    if (!popup)
        return nullptr;
    popup->SetActive(true);
    auto* ctrl = popup->GetComponent<PopupCtrl>();
    if (!ctrl)
    {
        LogMgr::Instance().LogWarningFormat("PopupMgr: the template of popup {} has no PopupCtrl",
                                            EnumName(kind));
        SceneObject::Destroy(popup);
    }
    return ctrl;
}

void PopupMgr::EVENT_UI_OPEN_POPUP(ePOPUP ePopupType)
{
    if ((ePopupType == ePOPUP::WINNER_BAG || ePopupType == ePOPUP::LOSER_BAG) && isWinnerLoserBagOpen &&
        isWinnerLoserBagOpen())
        return;
    OpenPopup(ePopupType);
}

void PopupMgr::EVENT_UI_OPEN_COMMON_POPUP(eCOMMON_POPUP ePopupType)
{
    OpenCommonPopup(ePopupType, "");
}

void PopupMgr::EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(const std::string& strMessage)
{
    OpenCommonPopup(eCOMMON_POPUP::COMMON, strMessage);
}

void PopupMgr::EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(int strID)
{
    OpenCommonPopup(eCOMMON_POPUP::COMMON, PopupCtrl::TableText(strID));
}

PopupCtrl* PopupMgr::OpenPopup(ePOPUP ePopupType)
{
    PopupCtrl* ctrl = Make(ePopupType);
    if (!ctrl)
        return nullptr;
    ctrl->m_ePopupType = ePopupType;
    if (ctrl->m_bUseBackground)
        ctrl->AddBackground();
    if (ePopupType != ePOPUP::PROCEEDING)
        BackButtonMgr::Instance().Popup_Push(ctrl);
    return ctrl;
}

PopupCtrl* PopupMgr::OpenCommonPopup(eCOMMON_POPUP eType, const std::string& strMessage)
{
    BackButtonMgr& back = BackButtonMgr::Instance();
    if (eType == eCOMMON_POPUP::QUIT_GAME)
    {
        if (back.IsQuitPopupOpen)
            return nullptr;
        back.IsQuitPopupOpen = true;
    }
    PopupCtrl* ctrl = Make(ePOPUP::COMMON);
    if (!ctrl)
    {
        if (eType == eCOMMON_POPUP::QUIT_GAME)
            back.IsQuitPopupOpen = false; // nothing opened: the next press may try again
        return nullptr;
    }
    ctrl->Open(eType, strMessage);
    back.Popup_Push(ctrl);
    return ctrl;
}

void PopupMgr::OpenUnlessTransitioning(ePOPUP kind)
{
    if (isTransitioning && isTransitioning())
        return;
    OpenPopup(kind);
}

void PopupMgr::OnClick_UserInfo()
{
    OpenUnlessTransitioning(ePOPUP::USER_INFO);
}
void PopupMgr::OnClick_Ranking()
{
    OpenUnlessTransitioning(ePOPUP::RANKING);
}
void PopupMgr::OnClick_Achievement()
{
    OpenUnlessTransitioning(ePOPUP::ACHIEVEMENT);
}
void PopupMgr::OnClick_Option()
{
    OpenUnlessTransitioning(ePOPUP::OPTION);
}
void PopupMgr::OnClick_Signout()
{
    OpenPopup(ePOPUP::SIGN_OUT);
}
void PopupMgr::OnClick_Missions_Mail_News()
{
    OpenPopup(ePOPUP::MISSIONS_MAIL_NEWS);
}
} // namespace zorvo
