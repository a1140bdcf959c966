#pragma once
// The support page of the options popup: the game's version and the player's account code, and the
// links out of the game.
//
//   Copy               the account code goes on the clipboard; EVENT_UI_SHOW_NOTI(HAS_BEEN_COPIED, CENTER)
//   Privacy / Terms    the page's address (strSupportUrl) shown through the notice board's web view,
//                      which opens WEB_VIEW_FULL; the terms first send their analytics event
//   Community          EVENT_UI_OPEN_POPUP(OPEN_SOON), then its analytics event
//   Customer support   the help desk's address with the player's and the device's facts, opened in
//                      the system browser
//
// The help desk's address is its base (which already carries the product's query key) followed by
// user_app_id, user_nickname, device_info, game_ver, os_ver and platform. Every value is
// percent-encoded: the nickname is the player's own text and must not add or change parameters.
// The addresses are configuration (the static strings below). The account code and the name are the
// profile's (ZorvoNetData); the terms and community buttons send their engine analytics events. The
// notice board's web view lives above this folder (`hooks`); without one the page opens in the system
// browser with the web-view popup in front. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace zorvo
{
class Popup_Support : public Component
{
    ZORVO_CLASS(Popup_Support, Component)

public:
    struct Hooks
    {
        std::function<void(const std::string& url)>
            setOptionMenuWebview; // NoticeBoardMgr.SetOptionMenuWebview
    };
    static Hooks hooks;

    // Configuration: the pages' addresses.
    static inline std::string strPrivacyPolicyUrl = "https://zorvo-bowling.example/privacy";
    static inline std::string strTermsOfServiceUrl = "https://zorvo-bowling.example/terms";
    static inline std::string strHelpDeskUrl = "https://help.zorvo-bowling.example/ticket?n=zorvo_bowling";
    // The last page address opened.
    static inline std::string strSupportUrl;

    Handle<ui::Text> txGameVersion;
    Handle<ui::Text> txAccountCode;

    void OnClick_Copy();
    void OnClick_PrivacyPolicy();
    void OnClick_TermsOfService();
    void OnClick_Community();
    void OnClick_CustomerSupport();

    // RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes %XX.
    static std::string PercentEncode(std::string_view value);
    // The help desk's address for these facts.
    static std::string HelpDeskUrl(std::string_view base, std::string_view accountId,
                                   std::string_view nickname, std::string_view device,
                                   std::string_view gameVersion, std::string_view os,
                                   std::string_view platform);

protected:
    void Start() override;

private:
    void ShowPage(const std::string& url);
};
} // namespace zorvo
