/*
 * Drives the connection-lost popup and one message popup by broadcasting the game's events, then
 * reads the widgets of the popup on top of the back-key stack. The fixture adds two observers to
 * the shared set-up: a fake link that supplies the wait and records retries, and a listener that
 * counts returns to the title. Time moves through Step, so a test decides how far the countdown
 * has run before it looks at the buttons.
 */
#include "game/shell/ShellPopups.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_NetworkDisconnection.h"
#include "tests/game/shell/ShellPopupFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Sits behind the popup's static link pointer. The 3-second wait sets the countdown's start, and
// ingame picks which buttons are offered once it has run out.
class FakeLink final : public Popup_NetworkDisconnection::Link
{
public:
    bool ingame = false;
    int retries = 0;
    float DurationWaitPong() const override { return 3.0f; }
    bool IsIngame() const override { return ingame; }
    void UserWantToRetry() override { ++retries; }
};

// Counts the ways back to the title.
class TitleCount : public Component
{
    ZORVO_CLASS(TitleCount, Component)

public:
    int titles = 0;
    void EVENT_GO_BACK_TO_TITLE() { ++titles; }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
// Stands outside the unnamed namespace, which is closed for it and reopened after.
ZORVO_CLASS_INFO(TitleCount, ZORVO_HANDLER(EVENT_GO_BACK_TO_TITLE))

namespace
{
class ShellPopups : public test::ShellPopupTest
{
protected:
    void SetUp() override
    {
        test::ShellPopupTest::SetUp();
        Popup_NetworkDisconnection::link = &link;
        titleCount = SceneObject::Create("Titles")->AddComponent<TitleCount>();
        Step(1);
    }
    void TearDown() override
    {
        // The pointer is static while link is a member of this fixture, so it would dangle into
        // the next test if it were left set.
        Popup_NetworkDisconnection::link = nullptr;
        test::ShellPopupTest::TearDown();
    }
    Popup_NetworkDisconnection* OpenDisconnection()
    {
        // The popup has to be on the stack when the broadcast returns, because Top() is
        // dereferenced at once.
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION});
        return Top()->GetSceneObject().GetComponent<Popup_NetworkDisconnection>();
    }
    // The countdown's line for a number of seconds, as the string table has it.
    static std::string Counting(int seconds)
    {
        std::string text = Text(Popup_NetworkDisconnection::kTextRemainTime);
        // Needs the {0} placeholder: without it find gives npos and replace throws
        // std::out_of_range.
        return text.replace(text.find("{0}"), 3, std::to_string(seconds));
    }
    static bool On(const Handle<SceneObject>& o) { return o->ActiveSelf(); }
    std::string Remain(Popup_NetworkDisconnection* p) { return p->m_textRemainTime->GetText(); }

    FakeLink link;
    TitleCount* titleCount = nullptr;
};

TEST_F(ShellPopups, TheCountdownRunsInRealTimeThenOffersRetryAndExit)
{
    Runtime::Current().GetClock().SetTimeScale(0.0f); // the game paused by the rival-left popup
    Popup_NetworkDisconnection* p = OpenDisconnection();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Remain(p), Counting(3));
    // One line counts the reconnection; the other says something else (before: two reconnect lines).
    const std::string first = p->m_arrObjFirstTry[0]->GetComponent<ui::Text>()->GetText();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first.find("Reconnect"), std::string::npos) << first;
    EXPECT_EQ(Top()->GetSceneObject().Find("Frame/Header/Title")->GetComponent<ui::Text>()->GetText(),
              Text(13510));
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    EXPECT_TRUE(On(p->m_arrObjFirstTry[0]));
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i)
    {
        Step(40); // 0.8 s more: 2.2, 1.4, 0.6 and -0.2 s left
        shown.push_back(Remain(p));
    }
    // Seconds are rounded to the nearest, not up: 2.2 reads 2, 1.4 and 0.6 both read 1, and -0.2
    // reads 0.
    EXPECT_EQ(shown, (std::vector<std::string>{Counting(2), Counting(1), Counting(1), Counting(0)}));
    EXPECT_TRUE(On(p->m_arrObjBtn[0]) && On(p->m_arrObjBtn[1]));
    EXPECT_FALSE(On(p->m_ObjBtnExitOnly));

    p->m_arrObjBtn[0]->GetComponent<ui::Button>()->Click(); // Retry
    EXPECT_EQ(link.retries, 1);
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    EXPECT_FALSE(On(p->m_arrObjFirstTry[0]));
    EXPECT_TRUE(On(p->m_arrObjContinuousTry[0]));
    // Turned on after Retry was pressed, so the popup has to ask again for this wait. 200 steps of
    // 0.02 s are 4 s, past another 3-second wait.
    link.ingame = true;
    Step(200);
    EXPECT_TRUE(On(p->m_ObjBtnExitOnly)) << "during a match only the single Exit";
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    p->m_ObjBtnExitOnly->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(titleCount->titles, 1);
}

TEST_F(ShellPopups, ALinkOffJumpsToTheDecisionAndTheCloseEventClosesThePopup)
{
    Popup_NetworkDisconnection* p = OpenDisconnection();
    Step(5);
    WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
    EXPECT_EQ(Remain(p), Text(Popup_NetworkDisconnection::kTextServerOff));
    EXPECT_TRUE(On(p->m_arrObjBtn[0]));
    // These 4 s outlast the whole countdown, so a timer still running would have replaced the
    // line.
    Step(200);
    EXPECT_EQ(Remain(p), Text(Popup_NetworkDisconnection::kTextServerOff)) << "the countdown stopped";
    // The event names the popup to close; another popup's id leaves this one on the stack.
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::REFOCUS});
    EXPECT_EQ(BackButtonMgr::Instance().m_stackPopupCtrl.size(), 1u);
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION});
    EXPECT_TRUE(BackButtonMgr::Instance().m_stackPopupCtrl.empty());
    // The stack is emptied at once, while the object is given 60 steps, 1.2 s, to be gone from the
    // canvas.
    Step(60);
    EXPECT_EQ(
        Runtime::Current().FindObject(std::string(PopupMgr::kCanvasName) + "/Popup_NetworkDisconnection"),
        nullptr);
}

TEST_F(ShellPopups, TheMessagePopupsButtonsAnswerThroughItsController)
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::BAG_SLOT_FULL});
    PopupCtrl* p = BackButtonMgr::Instance().m_stackPopupCtrl.back().Get();
    // The enum's value doubles as the string table id of the message.
    EXPECT_EQ(p->m_text->GetText(), Text(static_cast<int>(eCOMMON_POPUP::BAG_SLOT_FULL)));
    EXPECT_FALSE(p->m_text->GetText().empty());
    EXPECT_TRUE(On(p->m_rootYesNoButton));
    EXPECT_FALSE(On(p->m_rootConfirmButton));
    p->m_rootYesNoButton->FindChild("No")->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(BackButtonMgr::Instance().m_stackPopupCtrl.empty());
}
} // namespace
} // namespace zorvo
