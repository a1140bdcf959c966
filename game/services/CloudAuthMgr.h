#pragma once
// The sign-in manager: signs the player in and keeps the ID token that the game server's login takes
// as its only credential, and the account facts that login answers (account id, sanction, pending
// deletion). On the desktop the sign-in is the guest identity kept on this machine
// (platform::GuestCredential): a second game running on the same machine gets its own guest, so two
// windows are two players. The platform sign-ins are not available here.
//
// This is the part the server session needs: CloudLogin (what the session start-up waits for),
// IdToken, the account facts, the message popup kinds (shown as the shell's message box), the
// pending-deletion question and sign-out. Made on first use, kept across scene loads.
//
// Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/AuthPlatformType.h"

#include <functional>
#include <string>

namespace zorvo
{
class CloudAuthMgr : public Component
{
    ZORVO_CLASS(CloudAuthMgr, Component)

public:
    using PlatformType = AuthPlatformType;
    enum class PopupKind
    {
        None = -1,
        LOGIN_FAIL = 0,
        UNREG = 1,
        SANCTION = 2,
        KEL_MAINTENANCE = 3,
        KEL_STORE_UPDATE = 4,
        KEL_FAIL = 5,
    };
    // String-table ids of the texts this manager shows.
    static constexpr int kTextLoginFail = 10328;
    static constexpr int kTextUnreg = 10327;
    static constexpr int kTextSanction = 60012;

    static CloudAuthMgr& Instance();

    // The ID token of the signed-in player; empty until the sign-in has given one.
    const std::string& IdToken() const { return m_idToken; }

    // Signs in when nobody is, and ends once IdToken is set. Adds 0.03 to the title bar when it starts
    // and 0.01 per 0.02 s it waits; stores "Logout" = 0 at the end.
    Routine CloudLogin();
    void Login();
    // Signs out: "Logout" = 1, "AuthType" guest, back to the title. IdToken keeps its value.
    void Logout();

    void SetAccountID(const std::string& id) { m_accountID = id; }
    const std::string& GetAccountID() const { return m_accountID; }
    void SetSanction(bool bSanction, const std::string& sanctionStartDate,
                     const std::string& sanctionEndDate);
    bool GetSanction() const { return m_bSanction; }
    void SetUnReg(bool bUnreg) { m_bUnreg = bUnreg; }
    bool GetUnReg() const { return m_bUnreg; }
    bool GetUnRegPopupButtonEvent() const { return m_bUnRegPopupButtonEvent; }
    bool GetUnRegCancel() const { return m_bUnRegCancel; }

    // The message popup: ignored while one is shown. Confirm: LOGIN_FAIL and SANCTION go back to the
    // title, KEL_MAINTENANCE and KEL_FAIL quit, KEL_STORE_UPDATE opens the store page and quits; UNREG
    // asks yes or no (yes withdraws the deletion).
    void PopupOpen(PopupKind kind, const std::string& msg);
    void PopupOpenLoginFail();
    void PopupOpenUnRegCancelYesNo();
    void PopupOpenSanction();
    void OnClickConfirm();
    void OnClickNo();
    PopupKind CurrentPopupKind() const { return m_currentPopupKind; }
    // The sanction text: string 60012, then a new line and the start date, then " ~ " and the end date
    // (each only when set).
    std::string SanctionText() const;

    // The store page the confirm of the store-update popup opens (the status check supplies it).
    static inline std::function<std::string()> storeUpdateUrl;

protected:
    void Awake() override;

private:
    static inline Handle<CloudAuthMgr> instance;
    std::string m_idToken;
    std::string m_accountID;
    bool m_bSanction = false;
    std::string m_sanctionStartDate, m_sanctionEndDate;
    bool m_bUnreg = false;
    bool m_bUnRegCancel = false;
    bool m_bUnRegPopupButtonEvent = false;
    PopupKind m_currentPopupKind = PopupKind::None;
};
} // namespace zorvo
