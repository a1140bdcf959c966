// The rest of the shell's popups as the game builds them: the quit confirmation, the rival-left
// freeze and the time scale it must give back, the options' tabs, the support page's links (the
// help desk's address percent-encoded and opened without a shell), the web-view frame, sign-out and
// the title's connection-failed panel.

#include "engine/core/Runtime.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoNetData.h"
#include "game/services/AnalyticsMgr.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/OptionMgr.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_NetworkCondition.h"
#include "game/shell/Popup_OptionSupport.h"
#include "game/shell/Popup_Rival_FocusOut.h"
#include "game/shell/Popup_Support.h"
#include "game/shell/Popup_WebView.h"
#include "game/shell/ShellPopups.h"
#include "tests/game/shell/ShellPopupFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Records what the popups raise.
class Raised : public Component
{
    ZORVO_CLASS(Raised, Component)

public:
    std::vector<std::string> log;
    void EVENT_POPUP_SIGNOUT() { log.push_back("sign out"); }
    void EVENT_UI_SHOW_NOTI(eCENTER_NOTI n, eNOTI_POSITION p)
    {
        // Both enums are logged as plain numbers, so an expected line reads like "noti 50424 at
        // 0".
        log.push_back("noti " + std::to_string(int(n)) + " at " + std::to_string(int(p)));
    }
    void EVENT_UI_OPEN_POPUP(ePOPUP p) { log.push_back("open " + std::string(EnumName(p))); }
};
} // namespace
// The unnamed namespace is closed before this macro and opened again after it, so the class info
// stands in zorvo itself.
ZORVO_CLASS_INFO(Raised, ZORVO_HANDLER(EVENT_POPUP_SIGNOUT) ZORVO_HANDLER(EVENT_UI_SHOW_NOTI)
                             ZORVO_HANDLER(EVENT_UI_OPEN_POPUP))

namespace
{
class MorePopups : public test::ShellPopupTest
{
protected:
    void SetUp() override
    {
        test::ShellPopupTest::SetUp();
        // Starts with empty hooks, whatever an earlier test may have set.
        Popup_WebView::hooks = {};
        // Links are recorded instead of opening a real browser. Returning true reports to the
        // caller that the address was opened.
        platform::SetUrlOpener(
            [this](const std::string& url)
            {
                opened.push_back(url);
                return true;
            });
        platform::SetClipboardWriter(
            [this](const std::string& text)
            {
                clipboard = text;
                return true;
            });
        MyGlobals::SetQuitHandler([this] { ++quits; });
        raised = SceneObject::Create("Raised")->AddComponent<Raised>();
        // The recorder also hears the open events that the tests broadcast themselves, so most
        // checks look only at the newest line of its log.
        WyEventListener::AddListener(Raised::StaticClass(), raised, "EVENT_");
        Step(1);
    }
    void TearDown() override
    {
        // These are shared settings whose lambdas capture the fixture, and the analytics sink may
        // refer to locals of a finished test. All of them are removed before the base is torn
        // down.
        platform::SetUrlOpener(nullptr);
        platform::SetClipboardWriter(nullptr);
        MyGlobals::SetQuitHandler(nullptr);
        AnalyticsMgr::Instance().sink = nullptr;
        test::ShellPopupTest::TearDown();
    }
    PopupCtrl* Open(ePOPUP kind)
    {
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {kind});
        // The broadcast runs its handlers before it returns, so the new popup is already on the
        // stack. The result is simply the top entry, not one looked up by kind, and null when the
        // stack is empty.
        auto& stack = BackButtonMgr::Instance().m_stackPopupCtrl;
        return stack.empty() ? nullptr : stack.back().Get();
    }
    static void Click(SceneObject& popup, std::string_view path)
    {
        SceneObject* o = popup.Find(path);
        // A failed ASSERT leaves only this helper, not the calling test. The test is marked as
        // failed but goes on with its next line.
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<ui::Button>()->Click();
    }
    bool Gone(const char* name)
    {
        // Popups are looked up by object name below the popup canvas, so the name has to be the
        // object's, such as "Popup_Exit", and not the ePOPUP value.
        return Runtime::Current().FindObject(std::string(PopupMgr::kCanvasName) + "/" + name) == nullptr;
    }
    float Scale() { return Runtime::Current().GetClock().GetTimeScale(); }

    Raised* raised = nullptr;
    std::vector<std::string> opened;
    std::string clipboard;
    int quits = 0;
};

TEST_F(MorePopups, TheQuitConfirmationQuitsOrGoesBackAndClearsTheQuitFlagEitherWay)
{
    for (const char* button : {"Frame/Footer/Exit", "Frame/Footer/Back"})
    {
        SCOPED_TRACE(button);
        PopupCtrl* p = Open(ePOPUP::EXIT_GAME);
        ASSERT_NE(p, nullptr);
        // Set by hand, so that the check after the click proves that the button itself cleared it.
        BackButtonMgr::Instance().IsQuitPopupOpen = true;
        Click(p->GetSceneObject(), button);
        EXPECT_FALSE(BackButtonMgr::Instance().IsQuitPopupOpen);
        EXPECT_TRUE(BackButtonMgr::Instance().m_stackPopupCtrl.empty());
        // The stack is empty at once, but the object may take longer to go. 60 frames give it 1.2
        // s.
        Step(60);
        EXPECT_TRUE(Gone("Popup_Exit"));
    }
    // The counter runs over both passes, so 1 means that Exit quit once and Back did not.
    EXPECT_EQ(quits, 1) << "only Exit quits";
}

TEST_F(MorePopups, TheRivalLeftPopupFreezesTheMatchAndEveryWayOutUnfreezesIt)
{
    enum class Way
    {
        CloseEvent,
        BackKey,
        SceneUnload
    };
    // Each pass opens the popup anew, so it also needs the previous pass to have given the time
    // scale back and removed the object.
    for (const Way way : {Way::CloseEvent, Way::BackKey, Way::SceneUnload})
    {
        SCOPED_TRACE(static_cast<int>(way));
        PopupCtrl* p = Open(ePOPUP::NETWORK_DISCONNECTION_RIVAL);
        ASSERT_NE(p, nullptr);
        Step(1);
        EXPECT_FLOAT_EQ(Scale(), 0.0f);
        auto* popup = p->GetSceneObject().GetComponent<Popup_Rival_FocusOut>();
        // About 8.8 s are left, which the text shows as 9. A countdown on scaled time would still
        // stand at 10.
        Step(60); // real time runs while the game is frozen: 10 s (no lane) less 1.2 s
        EXPECT_EQ(popup->m_scriptTextFromTable->GetText(),
                  ZorvoTableManager::Static->GetString(Popup_Rival_FocusOut::kTextRemain, Value(9)));
        EXPECT_NE(popup->m_scriptTextFromTable->GetText().find("9"), std::string::npos);
        // Its appear clip and its dim ran in real time too: fully shown over a dimmed screen.
        EXPECT_FLOAT_EQ(ui::CanvasGroup::EffectiveAlpha(p->GetSceneObject()), 1.0f);
        EXPECT_FLOAT_EQ(p->GetSceneObject().GetTransform().GetLocalScale().x, 1.0f);
        SceneObject* dim =
            Runtime::Current().FindObject(std::string(PopupMgr::kCanvasName) + "/PopupBackground");
        ASSERT_NE(dim, nullptr);
        EXPECT_FLOAT_EQ(dim->GetComponent<ui::Image>()->GetRenderAlpha(), 1.0f);
        // Nine more seconds bring the total past 10 s. The text has to stop at 0 and not go below
        // it.
        Step(450);
        EXPECT_EQ(popup->m_scriptTextFromTable->GetText(),
                  ZorvoTableManager::Static->GetString(Popup_Rival_FocusOut::kTextRemain, Value(0)));
        EXPECT_FLOAT_EQ(Scale(), 0.0f) << "the popup stays until it is closed";
        switch (way)
        {
        case Way::CloseEvent:
            WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
            break;
        case Way::BackKey:
            BackButtonMgr::Instance().Popup_PopAndClose();
            break;
        case Way::SceneUnload:
            // Destroys the object without a close event or the back stack, as an unload would, so
            // the time scale can be given back only when the object itself goes.
            SceneObject::Destroy(&p->GetSceneObject());
            break;
        }
        // The close event and the back key restore the scale within the call. After Destroy it is
        // still 0 here and returns to 1 during the frames that follow.
        EXPECT_FLOAT_EQ(Scale(), way == Way::SceneUnload ? 0.0f : 1.0f);
        Step(60);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        EXPECT_TRUE(Gone("Popup_Rival_FocusOut"));
    }
}

TEST_F(MorePopups, TheOptionsOpenOnTheSettingsTabAndTheTabsSwitchTheirLooksAndPages)
{
    PopupCtrl* p = Open(ePOPUP::OPTION);
    ASSERT_NE(p, nullptr);
    Step(1);
    SceneObject& root = p->GetSceneObject();
    auto* tabs = root.GetComponent<Popup_OptionSupport>();
    ASSERT_NE(tabs, nullptr);
    // Asks for the object's own active flag, not that of its parents.
    const auto shown = [&](const char* path) { return root.Find(path)->ActiveSelf(); };
    EXPECT_TRUE(shown("Frame/Body/Pages/Settings"));
    EXPECT_FALSE(shown("Frame/Body/Pages/Support"));
    // Each tab has two looks: the plain name is the selected one and the name ending in "Button"
    // is the one that can be tapped. Just one of the two is shown at a time.
    EXPECT_TRUE(shown("Frame/Body/TabSETTINGS"));
    EXPECT_FALSE(shown("Frame/Body/TabSETTINGSButton"));
    Click(root, "Frame/Body/TabSUPPORTButton");
    EXPECT_TRUE(shown("Frame/Body/Pages/Support"));
    EXPECT_FALSE(shown("Frame/Body/Pages/Settings"));
    EXPECT_TRUE(shown("Frame/Body/TabSETTINGSButton"));
    // There are two tabs, 0 for the settings and 1 for the support page, so 2 is the first index
    // past the end.
    tabs->TabChangeContent(2); // out of range: nothing changes
    EXPECT_TRUE(shown("Frame/Body/Pages/Support"));
    // With one page fewer than tabs, even the valid index 0 is refused, so the support tab keeps
    // its selected look.
    tabs->m_arrDetail.pop_back(); // arrays out of step: nothing changes
    tabs->TabChangeContent(0);
    EXPECT_TRUE(shown("Frame/Body/TabSUPPORT"));
    // Puts the support page back at index 1. The same call then works, which shows that the
    // refusal came from the lengths alone.
    tabs->m_arrDetail.emplace_back(root.Find("Frame/Body/Pages/Support"));
    tabs->TabChangeContent(0);
    EXPECT_TRUE(shown("Frame/Body/Pages/Settings"));

    Click(root, "Frame/Body/Pages/Settings/Music/Control/Minus");
    // The volume is a float, so it is compared within a small tolerance.
    EXPECT_NEAR(PrefsMgr::Instance().GetVolumnBGM(), 0.9f, 1e-6f);
    Click(root, "Frame/Body/Pages/Settings/Vibration/Control/Switch/Tap");
    // The fallback is 1, so a 0 can come only from a value that the tap has stored.
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strVibration, 1), 0);
}

TEST_F(MorePopups, TheHelpDeskAddressEncodesEveryValue)
{
    struct Case
    {
        const char* value;
        const char* encoded;
    };
    // Letters, digits and - . _ ~ stay as they are; everything else becomes % and two hex digits
    // for each byte. A space gives %20 and not a plus sign, and "ë" is two bytes in UTF-8, so it
    // gives %C3%AB.
    for (const Case c : {Case{"Ann", "Ann"}, Case{"a&b=c", "a%26b%3Dc"}, Case{"two words", "two%20words"},
                         Case{"x#y?z/", "x%23y%3Fz%2F"}, Case{"Zoë", "Zo%C3%AB"},
                         Case{"1.0.0-b_~", "1.0.0-b_~"}, Case{"", ""}})
        EXPECT_EQ(Popup_Support::PercentEncode(c.value), c.encoded) << c.value;
    // The base address already has a query, so each value is added with &. The nickname contains
    // "&platform=99", but its & and = are encoded, so it remains one value and the only platform
    // parameter is the last argument, 12.
    EXPECT_EQ(Popup_Support::HelpDeskUrl("https://help.example/t?n=zb", "42", "Mo&platform=99",
                                         "x86_64 desktop", "1.0.0", "Linux 6.1", "12"),
              "https://help.example/t?n=zb&user_app_id=42&user_nickname=Mo%26platform%3D99"
              "&device_info=x86_64%20desktop&game_ver=1.0.0&os_ver=Linux%206.1&platform=12");
}

TEST_F(MorePopups, TheSupportPageCopiesTheAccountAndOpensItsPages)
{
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    data->profile.id = "A-1001";
    // The name has spaces and an ampersand, so that the link below shows the encoding while the
    // analytics line keeps the raw text.
    data->profile.name = "Strike & Spare";
    std::vector<std::string> analytics;
    // Flattens an event into its name followed by key=value pairs, so that it can be compared as
    // one string.
    AnalyticsMgr::Instance().sink = [&](const std::string& name, const AnalyticsMgr::Params& params)
    {
        std::string line = name;
        for (const auto& [key, value] : params)
            line += " " + key + "=" + value;
        analytics.push_back(line);
    };
    PopupCtrl* p = Open(ePOPUP::OPTION);
    Step(1);
    SceneObject& root = p->GetSceneObject();
    Click(root, "Frame/Body/TabSUPPORTButton");
    Step(1);
    auto* support = root.Find("Frame/Body/Pages/Support")->GetComponent<Popup_Support>();
    EXPECT_EQ(support->txAccountCode->GetText(), "A-1001");
    Click(root, "Frame/Body/Pages/Support/Facts/Copy");
    EXPECT_EQ(clipboard, "A-1001");
    EXPECT_EQ(raised->log.back(), "noti 50424 at 0");

    Click(root, "Frame/Body/Pages/Support/CustomerSupport");
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test. The values after
    // the nickname, such as the device and system, depend on the machine and are left open.
    EXPECT_EQ(opened[0].rfind(Popup_Support::strHelpDeskUrl +
                                  "&user_app_id=A-1001&user_nickname=Strike%20%26%20Spare",
                              0),
              0u)
        << opened[0];
    // The address that was opened also stays in the static strSupportUrl.
    EXPECT_EQ(Popup_Support::strSupportUrl, opened[0]);

    Click(root, "Frame/Body/Pages/Support/PrivacyPolicy"); // no notice board: the browser and the frame
    EXPECT_EQ(opened.back(), Popup_Support::strPrivacyPolicyUrl);
    EXPECT_EQ(raised->log.back(), "open WEB_VIEW_FULL");
    // The web view lies on top of the options popup, so it is the last entry on the stack.
    PopupCtrl* web = BackButtonMgr::Instance().m_stackPopupCtrl.back().Get();
    Step(1);
    EXPECT_EQ(web->GetSceneObject().GetComponent<Popup_WebView>()->m_textAddress->GetText(),
              Popup_Support::strPrivacyPolicyUrl);
    // Closes only the web view. The options popup stays open, and the clicks below go on using its
    // root.
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::WEB_VIEW_FULL});
    Step(60);
    EXPECT_TRUE(Gone("Popup_WebView"));

    Click(root, "Frame/Body/Pages/Support/TermsOfService");
    EXPECT_EQ(opened.back(), Popup_Support::strTermsOfServiceUrl);
    // All the clicks so far have sent exactly one event. Its device model differs between
    // machines, so only the start is compared.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].rfind("VopEvent2 Name=Strike & Spare deviceModel=", 0), 0u) << analytics[0];
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::WEB_VIEW_FULL});
    Step(60);

    Click(root, "Frame/Body/Pages/Support/Community");
    EXPECT_EQ(raised->log.back(), "open OPEN_SOON");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1], "VopEvent UID=A-1001 Country=KR Lang=ko");
    Click(root, "Frame/Body/Pages/Support/SignOut");
    EXPECT_EQ(raised->log.back(), "open SIGN_OUT");
    // Opening the sign-out question puts it on top of the stack at once, so its button can be
    // clicked without stepping a frame.
    PopupCtrl* signOut = BackButtonMgr::Instance().m_stackPopupCtrl.back().Get();
    Click(signOut->GetSceneObject(), "Frame/Footer/SignOut");
    // The event goes out only on this second click; the first one just opened the question.
    EXPECT_EQ(raised->log.back(), "sign out");
}

TEST(DesktopLinks, OnlyPlainWebAddressesAreOpened)
{
    for (const char* ok : {"https://help.example/t?n=zb&user_nickname=a%26b", "http://example.org/"})
        EXPECT_TRUE(platform::IsOpenableUrl(ok)) << ok;
    for (const char* bad :
         {"", "javascript:alert(1)", "file:///etc/passwd", "https://", "https:///x", "https://a b",
          "https://x\";rm -rf ~", "https://x\n", "--help", "https://x/`id`", "ftp://example.org"})
        EXPECT_FALSE(platform::IsOpenableUrl(bad)) << bad;
    int calls = 0;
    platform::SetUrlOpener(
        [&](const std::string&)
        {
            ++calls;
            return true;
        });
    EXPECT_FALSE(platform::OpenExternalUrl("file:///etc/passwd"));
    EXPECT_TRUE(platform::OpenExternalUrl("https://example.org/"));
    // The refused address must not reach the opener at all, so just the second call counts.
    EXPECT_EQ(calls, 1);
    // This test has no fixture to clean up after it, and the opener captures the local counter, so
    // it is removed here.
    platform::SetUrlOpener(nullptr);
}

TEST(DesktopLocale, TheLanguageAndCountryComeFromTheFirstLocaleVariableSet)
{
    struct Case
    {
        const char *all, *messages, *lang, *language, *country;
    };
    // The first value that is not empty decides: with "fr_CA" in front, "de_AT.UTF-8" is ignored.
    // The language is the part before the underscore and the country the part after it, up to a
    // dot or @, so "sr_RS@latin" gives sr and RS. "C" and "POSIX" name no language and give two
    // empty codes, while "pt" gives a language without a country.
    for (const Case c :
         {Case{"", "", "de_AT.UTF-8", "de", "AT"}, Case{"fr_CA", "", "de_AT.UTF-8", "fr", "CA"},
          Case{"", "ko_KR.eucKR", "en_US", "ko", "KR"}, Case{"", "", "C.UTF-8", "", ""},
          Case{"", "", "POSIX", "", ""}, Case{"", "", "", "", ""}, Case{"", "", "pt", "pt", ""},
          Case{"", "", "sr_RS@latin", "sr", "RS"}})
    {
        const platform::LocaleInfo info = platform::ParseLocale(c.all, c.messages, c.lang);
        EXPECT_EQ(info.languageCode, c.language) << c.lang;
        EXPECT_EQ(info.countryCode, c.country) << c.lang;
    }
}

TEST_F(MorePopups, TheConnectionFailedPanelShowsOnAFailureAndItsButtonsLeave)
{
    SceneObject* o = SceneObject::Create("Condition");
    // Kept inactive while the panel and its texts are attached, so the component has them when it
    // first becomes active.
    o->SetActive(false);
    auto* condition = o->AddComponent<Popup_NetworkCondition>();
    SceneObject* panel = SceneObject::Create("Panel", o);
    condition->m_objPopup_NetworkConnectionFailed = panel;
    condition->m_textTitle = SceneObject::Create("Title", panel)->AddComponent<ui::Text>();
    condition->m_textMessage = SceneObject::Create("Message", panel)->AddComponent<ui::Text>();
    o->SetActive(true);
    EXPECT_FALSE(panel->ActiveSelf());
    // A successful connection leaves the panel hidden; only the false result below shows it.
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {true});
    EXPECT_FALSE(panel->ActiveSelf());
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {false});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(condition->m_textTitle->GetText(), Text(Popup_NetworkCondition::kTextTitle));
    EXPECT_EQ(condition->m_textMessage->GetText(), Text(Popup_NetworkCondition::kTextMessage));
    // Two empty texts would also be equal, so the message is checked for having content.
    EXPECT_FALSE(condition->m_textMessage->GetText().empty());
    WyEventListener::Broadcast("POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED");
    EXPECT_TRUE(panel->ActiveSelf()) << "not registered on the bus";
    // The method works only as a direct call, whereas the matching show event does arrive over the
    // bus and has to leave the panel visible.
    condition->POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED();
    WyEventListener::Broadcast("POPUP_NETWORK_CONNECTION_FAILED");
    EXPECT_TRUE(panel->ActiveSelf());
    // Leaves through the same quit handler that the fixture counts.
    condition->OnClick_Quit();
    EXPECT_EQ(quits, 1);
}
} // namespace
} // namespace zorvo
