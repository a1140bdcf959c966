/*
 * Signs the player in as this machine's guest, keeps the details of a sanction and runs the
 * message boxes that sign-in may need. CloudLogin repeats Login until m_idToken is filled.
 * PopupOpen remembers which kind of box is up, and its answer returns through OnClickConfirm or
 * OnClickNo, which act on that kind and free the place for the next box. The answer to the UNREG
 * question is left in two flags: m_bUnRegPopupButtonEvent says that there is one, m_bUnRegCancel
 * what it was.
 */
#include "game/services/CloudAuthMgr.h"

#include "engine/platform/DesktopServices.h"
#include "engine/platform/GuestCredential.h"
#include "game/core/LogMgr.h"
#include "game/core/ManagerInstance.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/ZorvoUIMsgboxManager.h"
#include "game/data/ZorvoTableManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(CloudAuthMgr)

namespace
{
// Without a loaded table the id's digits stand in for the text, so a box can still be shown.
std::string Text(int id)
{
    return ZorvoTableManager::Static != nullptr ? ZorvoTableManager::Static->GetString(id)
                                                : std::to_string(id);
}
} // namespace

CloudAuthMgr& CloudAuthMgr::Instance()
{
    return ManagerInstance(instance, "CloudAuthMgr");
}

void CloudAuthMgr::Awake()
{
    instance = this;
}

void CloudAuthMgr::Login()
{
    // A token once obtained is kept, which makes repeated calls harmless.
    if (!m_idToken.empty())
        return;
    // The desktop's guest sign-in: this game's own guest of this machine.
    platform::GuestCredential::ClaimFileForThisGame();
    m_idToken = platform::GuestCredential::Get();
}

Routine CloudAuthMgr::CloudLogin()
{
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.03f});
    Login();
    // An empty token is asked for again after 0.02 seconds until one comes, so the lines after the
    // loop run only once signed in.
    while (m_idToken.empty())
    {
        WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.01f});
        co_await WaitSeconds{0.02f};
        Login();
    }
    // Takes back the mark that Logout sets.
    PrefsMgr::Instance().SetInt(PrefsMgr::strLogout, 0);
}

void CloudAuthMgr::Logout()
{
    PrefsMgr::Instance().SetInt(PrefsMgr::strLogout, 1);
    PrefsMgr::Instance().SetAuthType(AuthPlatformType::Guest);
    LogMgr::Instance().Log("CloudAuthMgr: signed out");
    ZorvoGlobal::GoBackToTitleNow();
}

void CloudAuthMgr::SetSanction(bool bSanction, const std::string& sanctionStartDate,
                               const std::string& sanctionEndDate)
{
    m_bSanction = bSanction;
    m_sanctionStartDate = sanctionStartDate;
    m_sanctionEndDate = sanctionEndDate;
}

// The start goes on a line of its own and the end follows it after a tilde; an empty date is left
// out.
std::string CloudAuthMgr::SanctionText() const
{
    std::string text = Text(kTextSanction);
    if (!m_sanctionStartDate.empty())
        text += "\n" + m_sanctionStartDate;
    if (!m_sanctionEndDate.empty())
        text += " ~ " + m_sanctionEndDate;
    return text;
}

void CloudAuthMgr::PopupOpen(PopupKind kind, const std::string& msg)
{
    // One box at a time: a request made while another is open is dropped, not queued.
    if (m_currentPopupKind != PopupKind::None)
        return;
    m_currentPopupKind = kind;
    const bool yesNo = kind == PopupKind::UNREG;
    // The answer may come after this manager is gone, so the callback holds a handle and checks
    // it.
    Handle<CloudAuthMgr> self(this);
    ZorvoUIMsgboxManager::Messagebox(yesNo ? ZorvoUIMsgbox::Type::OK_CANCEL : ZorvoUIMsgbox::Type::OK, msg,
                                     "", true,
                                     [self](ZorvoUIMsgbox::Param answer)
                                     {
                                         if (CloudAuthMgr* mgr = self.Get())
                                         {
                                             // Any answer other than OK counts as a no.
                                             if (answer == ZorvoUIMsgbox::Param::OK)
                                                 mgr->OnClickConfirm();
                                             else
                                                 mgr->OnClickNo();
                                         }
                                     });
}

void CloudAuthMgr::PopupOpenLoginFail()
{
    PopupOpen(PopupKind::LOGIN_FAIL, Text(kTextLoginFail));
}

// The old answer is cleared only when this question can really open. With another box up,
// PopupOpen drops the question and the flags stay as they were.
void CloudAuthMgr::PopupOpenUnRegCancelYesNo()
{
    // A new question: the answer of an earlier one (an earlier sign-in of this run) must not answer it.
    if (m_currentPopupKind == PopupKind::None)
        m_bUnRegPopupButtonEvent = false;
    PopupOpen(PopupKind::UNREG, Text(kTextUnreg));
}

void CloudAuthMgr::PopupOpenSanction()
{
    PopupOpen(PopupKind::SANCTION, SanctionText());
}

void CloudAuthMgr::OnClickConfirm()
{
    const PopupKind kind = m_currentPopupKind;
    // Freed before the action runs, so that whatever the action leads to can open a box of its
    // own.
    m_currentPopupKind = PopupKind::None;
    switch (kind)
    {
    case PopupKind::LOGIN_FAIL:
    case PopupKind::SANCTION:
        ZorvoGlobal::GoBackToTitleNow();
        break;
    case PopupKind::UNREG:
        m_bUnRegCancel = true;
        m_bUnRegPopupButtonEvent = true;
        break;
    case PopupKind::KEL_STORE_UPDATE:
        // The address comes from an optional callback; when it is unset the game just quits.
        if (storeUpdateUrl)
            platform::OpenExternalUrl(storeUpdateUrl());
        MyGlobals::Quit();
        break;
    case PopupKind::KEL_MAINTENANCE:
    case PopupKind::KEL_FAIL:
        MyGlobals::Quit();
        break;
    case PopupKind::None:
        break;
    }
}

void CloudAuthMgr::OnClickNo()
{
    // A no is an answer too: the event flag is raised with m_bUnRegCancel false. For the other
    // kinds only the place is freed.
    if (m_currentPopupKind == PopupKind::UNREG)
    {
        m_bUnRegCancel = false;
        m_bUnRegPopupButtonEvent = true;
    }
    m_currentPopupKind = PopupKind::None;
}
} // namespace zorvo
