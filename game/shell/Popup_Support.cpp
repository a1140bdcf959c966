/*
 * Shows the game version and account id, and takes the player from the options popup to web pages.
 * The privacy and terms buttons meet in ShowPage, which prefers a hook and otherwise raises a
 * popup and opens the browser. Customer support builds its address from profile and device facts
 * and goes straight to the browser. Both routes leave the address in the static strSupportUrl,
 * which Popup_WebView reads when it starts.
 */
#include "game/shell/Popup_Support.h"

#include "engine/net/HostInfo.h"
#include "engine/platform/DesktopServices.h"
#include "game/core/GameVersion.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoNetData.h"
#include "game/services/EngineAnalyticsMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_Support)

Popup_Support::Hooks Popup_Support::hooks;

namespace
{
std::string ProfileId()
{
    // Without the data singleton the id is empty, and the help desk address then carries
    // "user_app_id=" with no value.
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().id : std::string();
}
std::string ProfileName()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string();
}
} // namespace

std::string Popup_Support::PercentEncode(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // In the worst case each byte becomes three characters, so this one reservation covers the
    // whole result.
    out.reserve(value.size() * 3);
    for (const char ch : value)
    {
        // Where char is signed, a byte above 0x7F would be negative and c >> 4 would index before
        // kHex; the unsigned copy prevents that.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
            out.push_back(ch);
        else
        {
            out.push_back('%');
            // The high half comes first: a space, 0x20, becomes %20, and the two UTF-8 bytes C3 A9
            // become %C3%A9.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string Popup_Support::HelpDeskUrl(std::string_view base, std::string_view accountId,
                                       std::string_view nickname, std::string_view device,
                                       std::string_view gameVersion, std::string_view os,
                                       std::string_view platform)
{
    std::string url(base);
    const auto add = [&url](std::string_view key, std::string_view value)
    {
        // Each pair starts with '&', so the base must already hold its '?' and a first parameter.
        // Keys go in unencoded and must stay plain literals.
        url += '&';
        url += key;
        url += '=';
        url += PercentEncode(value);
    };
    add("user_app_id", accountId);
    add("user_nickname", nickname);
    add("device_info", device);
    add("game_ver", gameVersion);
    add("os_ver", os);
    add("platform", platform);
    return url;
}

void Popup_Support::Start()
{
    if (ui::Text* t = txGameVersion.Get())
        t->SetText(GameVersionString());
    if (ui::Text* t = txAccountCode.Get())
        t->SetText(ProfileId());
}

void Popup_Support::OnClick_Copy()
{
    if (const ui::Text* t = txAccountCode.Get())
        platform::SetClipboardText(t->GetText());
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
}

void Popup_Support::ShowPage(const std::string& url)
{
    // Stored before the popup event goes out, because the web view popup takes its address label
    // from here.
    strSupportUrl = url;
    if (hooks.setOptionMenuWebview)
    {
        hooks.setOptionMenuWebview(strSupportUrl);
        return;
    }
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::WEB_VIEW_FULL});
    platform::OpenExternalUrl(strSupportUrl);
}

void Popup_Support::OnClick_PrivacyPolicy()
{
    ShowPage(strPrivacyPolicyUrl);
}

void Popup_Support::OnClick_TermsOfService()
{
    EngineAnalyticsMgr::Instance().SendEvent2();
    ShowPage(strTermsOfServiceUrl);
}

void Popup_Support::OnClick_Community()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::OPEN_SOON});
    EngineAnalyticsMgr::Instance().SendEvent();
}

void Popup_Support::OnClick_CustomerSupport()
{
    const ui::Text* version = txGameVersion.Get();
    strSupportUrl = HelpDeskUrl(strHelpDeskUrl, ProfileId(), ProfileName(), net::MachineModel(),
                                version ? version->GetText() : std::string(GameVersionString()),
                                net::OperatingSystemText(), MyGlobals::MarketCodeGooglePlay);
    platform::OpenExternalUrl(strSupportUrl);
}
} // namespace zorvo
