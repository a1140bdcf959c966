// The HUD's chat panel, pause panel, centre notices and bonus-time notice as the lane and the
// network raise their events, and the rival-left popup's hold on the game's time scale.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/NotiMgr.h"
#include "game/ingame_ui/ZorvoUIPlayChat.h"
#include "game/ingame_ui/ZorvoUIPlayChatButton.h"
#include "game/ingame_ui/ZorvoUIPlayPause.h"
#include "game/shell/Popup_Rival_FocusOut.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

// Hears what the panels ask of the network session and the lane, in order.
class Asked : public Component
{
    ZORVO_CLASS(Asked, Component)
public:
    // One log for all four requests, so a test can check their order as well as their number.
    std::vector<std::string> log;
    void EVENT_NET_SEND_CHAT(int id) { log.push_back("chat " + std::to_string(id)); }
    void EVENT_NET_SEND_GIVEUP() { log.push_back("give up"); }
    void EVENT_FORCE_GAME_END() { log.push_back("end"); }
    void EVENT_NET_FORCE_GOTO_LOBBY() { log.push_back("lobby"); }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
// Lists the methods that take part in the event lookup; a request added to the log needs an entry
// here too.
ZORVO_CLASS_INFO(Asked, ZORVO_HANDLER(EVENT_NET_SEND_CHAT) ZORVO_HANDLER(EVENT_NET_SEND_GIVEUP)
                            ZORVO_HANDLER(EVENT_FORCE_GAME_END) ZORVO_HANDLER(EVENT_NET_FORCE_GOTO_LOBBY))

namespace
{
class Panels : public test::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        asked = SceneObject::Create("Asked")->AddComponent<Asked>();
        // The hook is global and captures this fixture, so it must be cleared before the fixture
        // goes away. TearDown does that.
        eventmode::LobbyHooks::forceActivateLoadDialogue = [this](bool on) { loading.push_back(on); };
    }
    void TearDown() override
    {
        eventmode::LobbyHooks::forceActivateLoadDialogue = nullptr;
        // Done while the runtime is still up, before the base class tears down, so that a changed
        // time scale does not reach the next test.
        Runtime::Current().GetClock().SetTimeScale(1.0f);
        HudTest::TearDown();
    }
    // May be called several times in one test: each call sets the mode and raises the init event,
    // which makes the panels decide again whether they show.
    void StartGame(LM::Mode mode, bool deathMatch = false)
    {
        Play(mode, 10, deathMatch);
        Raise("EVENT_UI_PLAY_INIT", {mode});
        Step();
    }
    // Gives null both for a missing object and for one without a button.
    ui::Button* ButtonAt(const char* path) const
    {
        SceneObject* o = Canvas().Find(path);
        return o ? o->GetComponent<ui::Button>() : nullptr;
    }
    // The assertion for a missing button leaves only this helper, not the test that called it.
    // Click's result is checked as well, so a button that refuses the press fails the test.
    void Press(const char* path)
    {
        ui::Button* b = ButtonAt(path);
        ASSERT_NE(b, nullptr) << path;
        EXPECT_TRUE(b->Click()) << path << " did not take the press";
    }
    NotiMgr& Noti() const { return *Canvas().Find("Noti")->GetComponent<NotiMgr>(); }
    std::string NotiText() const
    {
        return Canvas().Find("Noti/Line/Text")->GetComponent<ui::Text>()->GetText();
    }

    Asked* asked = nullptr;
    std::vector<bool> loading;
};

TEST_F(Panels, TheChatSlidesInAndOutAndSendsWhatIsPressed)
{
    StartGame(LM::Mode::PVP);
    ASSERT_TRUE(Shown("Chat/Open"));
    ASSERT_FALSE(Shown("Chat/Panel"));

    Press("Chat/Open");
    EXPECT_TRUE(Shown("Chat/Panel"));
    EXPECT_FALSE(Shown("Chat/Open"));
    EXPECT_FALSE(ButtonAt("Chat/Panel/Close")->IsInteractable()) << "not until the panel is in";
    // The slide takes under 0.3 s, after which the close button accepts a press.
    Run(0.3f);
    EXPECT_TRUE(ButtonAt("Chat/Panel/Close")->IsInteractable());
    const SceneObject& panel = *Canvas().Find("Chat/Panel");
    const ZorvoUIPlayChat& chat = *Canvas().Find("Chat")->GetComponent<ZorvoUIPlayChat>();
    // Compared with the panel's own end position, so the test holds if the layout is moved.
    EXPECT_NEAR(panel.GetTransform().GetLocalPosition().x, chat.positionActive.x, 0.01f);

    Press("Chat/Panel/Emoticon3");
    EXPECT_EQ(asked->log, std::vector<std::string>{"chat 3"});
    EXPECT_FALSE(chat.IsOpen()) << "sending closes the panel";
    // At 0.2 s the panel is still sliding out; the further 0.1 s completes it.
    Run(0.2f);
    EXPECT_FALSE(Shown("Chat/Open")) << "the open button comes back once the panel is out";
    Run(0.1f);
    EXPECT_TRUE(Shown("Chat/Open"));
    EXPECT_FALSE(Shown("Chat/Panel"));
    EXPECT_NEAR(panel.GetTransform().GetLocalPosition().x, chat.positionDeactive.x, 0.01f);

    // A phrase sends its string id; a roll starting while the panel is open closes it.
    Press("Chat/Open");
    Run(0.3f);
    Press("Chat/Panel/Phrase19103");
    // The open button must be back before it can be pressed again.
    Run(0.3f);
    Press("Chat/Open");
    Run(0.3f);
    Raise("EVENT_CLOSE_CHAT_BOX");
    Run(0.3f);
    EXPECT_FALSE(Shown("Chat/Panel"));
    EXPECT_TRUE(Shown("Chat/Open"));
    // The log was not cleared, so it holds both messages. Closing by the event added none.
    EXPECT_EQ(asked->log, (std::vector<std::string>{"chat 3", "chat 19103"}));
}

TEST_F(Panels, TheChatIsOnlyInOneVersusOneGamesAndAnUnsetButtonSendsMinusOne)
{
    // The games follow each other on the same display, so a chat shown for one mode must be hidden
    // again for the next.
    for (const auto& [mode, deathMatch, shown] :
         {std::tuple{LM::Mode::PVP, false, true}, std::tuple{LM::Mode::PVP, true, true},
          std::tuple{LM::Mode::TRAIN, false, false}, std::tuple{LM::Mode::SINGLE, false, false},
          std::tuple{LM::Mode::SPARE, false, false}})
    {
        StartGame(mode, deathMatch);
        EXPECT_EQ(Shown("Chat"), shown) << static_cast<int>(mode) << " " << deathMatch;
    }
    // A bare button whose id is left at its default, which is sent as -1.
    SceneObject* o = SceneObject::Create("Blank");
    o->AddComponent<ui::Button>();
    o->AddComponent<ZorvoUIPlayChatButton>();
    o->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(asked->log, std::vector<std::string>{"chat -1"});
}

TEST_F(Panels, GivingUpEndsTheGameTheWayTheModeNeeds)
{
    struct Case
    {
        LM::Mode mode;
        bool deathMatch;
        // The requests in their expected order: offline the game ends first and the lobby follows.
        // An online game asks only the network session to give up and brings up no loading screen
        // here.
        std::vector<std::string> asks;
        std::vector<bool> loadingScreen;
    };
    const Case cases[] = {
        {LM::Mode::PVP, false, {"give up"}, {}},
        {LM::Mode::PVP, true, {"give up"}, {}},
        {LM::Mode::TRAIN, false, {"end", "lobby"}, {true}},
        {LM::Mode::SINGLE, false, {"end", "lobby"}, {true}},
        {LM::Mode::STRIKE, false, {"end", "lobby"}, {true}},
    };
    for (const Case& c : cases)
    {
        StartGame(c.mode, c.deathMatch);
        // Cleared after the game has started, so only what the pause panel asks is compared.
        asked->log.clear();
        loading.clear();
        ASSERT_FALSE(Shown("Pause"));
        Press("TopMiddle/Pause");
        ASSERT_TRUE(Shown("Pause"));
        Press("Pause/Card/GiveUp");
        EXPECT_EQ(asked->log, c.asks) << static_cast<int>(c.mode);
        EXPECT_EQ(loading, c.loadingScreen) << static_cast<int>(c.mode);
        EXPECT_FALSE(Shown("Pause"));
    }
}

// Three raises in a row show, hide and show the panel, which leaves it open for the continue
// button. None of this asks anything of the lane or the session.
TEST_F(Panels, TheBackKeyTogglesThePauseAndContinueHidesIt)
{
    StartGame(LM::Mode::PVP);
    const float scale = Runtime::Current().GetClock().GetTimeScale();
    Raise("EVENT_UI_PAUSE_POPUP_ACTIVATE");
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_EQ(Runtime::Current().GetClock().GetTimeScale(), scale) << "the pause does not stop the game";
    Raise("EVENT_UI_PAUSE_POPUP_ACTIVATE");
    EXPECT_FALSE(Shown("Pause"));
    Raise("EVENT_UI_PAUSE_POPUP_ACTIVATE");
    Press("Pause/Card/Continue");
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_TRUE(asked->log.empty());
}

TEST_F(Panels, WinHintsFollowTheScoreGap)
{
    using H = NotiMgr::Hint;
    struct First
    {
        // The rival's score minus the player's. It is negative when the player leads.
        int d;
        H hint;
    };
    // A small gap asks for one point more than the gap: 5 gives 6. The rows sit on both sides of
    // the changes, with 8 still a number and 9 not, and 29, 30 and 31 giving three different
    // texts.
    for (const First& c :
         {First{-1, {19012}}, First{0, {19006, 1}}, First{5, {19006, 6}}, First{8, {19006, 9}},
          First{9, {19007}}, First{29, {19007}}, First{30, {19014}}, First{31, {19011}}})
        EXPECT_EQ(NotiMgr::FirstBallHint(c.d), c.hint) << c.d;
    struct Second
    {
        // The gap and the pins still standing after the first ball.
        int d, standing;
        H hint;
    };
    // A gap of 3 needs 4 pins: with 4 standing the hint names that number, with 3 or 2 it turns to
    // 19015. A gap of 8 with 9 standing still gives 9. With 10 standing, a gap equal to that has a
    // text of its own, and 9 and 11 share another.
    for (const Second& c :
         {Second{-3, 4, {19012}}, Second{3, 4, {19006, 4}}, Second{3, 3, {19015}}, Second{3, 2, {19015}},
          Second{8, 9, {19006, 9}}, Second{9, 10, {19011}}, Second{10, 10, {19016}}, Second{11, 10, {19011}}})
        EXPECT_EQ(NotiMgr::SecondBallHint(c.d, c.standing), c.hint) << c.d << " " << c.standing;
}

TEST_F(Panels, TheFirstBallHintShowsAtOnceAndTheSecondTwoSecondsLater)
{
    StartGame(LM::Mode::PVP);
    // A gap of 5, so the hint should name 6.
    data->scoreMine = 100;
    data->scoreRival = 105;
    Raise("EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL");
    Step();
    EXPECT_TRUE(Shown("Noti/Line"));
    EXPECT_EQ(Noti().m_iTextId, 19006);
    EXPECT_EQ(Noti().m_iTextArg, 6);
    // The 3 s of the hint, with time for it to fade.
    Run(3.6f);
    EXPECT_FALSE(Shown("Noti/Line")) << "the hint stays 3 s";

    // The gap is now 3 and the event says 2 pins stand, which is the 19015 row of the hint table.
    data->scoreRival = 103;
    Raise("EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL", {2});
    EXPECT_EQ(Noti().m_iTextId, 19015) << "the text is set at once";
    // Just short of the two-second delay; the next 0.4 s passes it.
    Run(1.8f);
    EXPECT_FALSE(Shown("Noti/Line"));
    Run(0.4f);
    EXPECT_TRUE(Shown("Noti/Line"));
    Run(3.6f);
    EXPECT_FALSE(Shown("Noti/Line"));

    // The spin phase's hide cancels a hint still waiting to show.
    Raise("EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL", {4});
    // Well inside the delay, so the hide arrives while the hint is still waiting.
    Run(1.0f);
    Raise("EVENT_UI_NOTI_HIDE");
    EXPECT_FALSE(Noti().IsHintPending());
    // Takes the total to 3 s, past the moment at which the hint would have shown.
    Run(2.0f);
    EXPECT_FALSE(Shown("Noti/Line"));
}

TEST_F(Panels, TheRivalNoticesUseTheCentreLine)
{
    StartGame(LM::Mode::PVP);
    Raise("EVENT_ACTIVE_WAIT_RIVAL", {true});
    // Longer than the 3 s of a win hint, so a line that timed out like one would be gone.
    Run(5.0f);
    EXPECT_TRUE(Shown("Noti/Line")) << "the wait for the rival does not time out";
    EXPECT_TRUE(Shown("WaitRival"));
    EXPECT_EQ(Noti().m_iTextId, 10014);
    Raise("EVENT_ACTIVE_WAIT_RIVAL", {false});
    Run(1.2f);
    EXPECT_FALSE(Shown("Noti/Line"));
    EXPECT_FALSE(Shown("WaitRival"));

    Raise("EVENT_TOUCH_ON_RIVAL_PLAY", {Value(glm::vec3(0.0f))});
    Step();
    EXPECT_TRUE(Shown("Noti/Line"));
    EXPECT_EQ(Noti().m_iTextId, 19003);
    // This notice does leave by itself, with no closing event.
    Run(2.5f);
    EXPECT_FALSE(Shown("Noti/Line"));
}

TEST_F(Panels, TheBonusTimeNoticeShowsTheRoundedSecondsAndGoes)
{
    StartGame(LM::Mode::SPARE);
    // 4.6 tells rounding from cutting off: rounding gives 5, cutting off would give 4.
    Raise("EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED", {4.6f});
    EXPECT_TRUE(Shown("BonusTime"));
    EXPECT_EQ(Canvas().Find("BonusTime/Seconds")->GetComponent<ui::Text>()->GetText(), "5");
    Run(2.5f);
    EXPECT_FALSE(Shown("BonusTime"));
}

// The popup is created and stepped once in SetUp, so a test begins with the game's time already
// frozen.
class RivalPopup : public test::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        popup = SceneObject::Create("RivalLeft");
        popup->AddComponent<Popup_Rival_FocusOut>();
        Step();
    }
    void TearDown() override
    {
        // A test may end with the time scale at 0, which would freeze the tests after it.
        Runtime::Current().GetClock().SetTimeScale(1.0f);
        HudTest::TearDown();
    }
    float Scale() const { return Runtime::Current().GetClock().GetTimeScale(); }
    // The seconds left on the countdown. The name hides the base class's Shown(path) within this
    // fixture.
    int Shown() const { return popup->GetComponent<Popup_Rival_FocusOut>()->m_iRemainTime; }
    SceneObject* popup = nullptr;
};

TEST_F(RivalPopup, CountsDownInRealTimeWhileTheGameIsFrozen)
{
    ASSERT_EQ(Scale(), 0.0f);
    EXPECT_EQ(Shown(), 10);
    // The game's time scale is 0 here, so the count can only go down if it runs on unscaled time.
    Run(1.0f);
    EXPECT_EQ(Shown(), 9);
    Run(5.0f);
    EXPECT_EQ(Shown(), 4);
    Raise("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
    EXPECT_EQ(Scale(), 1.0f) << "the rival is back: the game goes on at normal speed";
}

TEST_F(RivalPopup, HiddenOrDestroyedWithoutItsCloseEventItGivesTheTimeBack)
{
    ASSERT_EQ(Scale(), 0.0f);
    // Takes the count from 10 to 7 before the popup is hidden.
    Run(3.0f);
    popup->SetActive(false); // its screen hidden
    EXPECT_EQ(Scale(), 1.0f);
    // A second spent hidden, which the countdown must not use up.
    Run(1.0f);
    popup->SetActive(true); // still waiting for the rival: frozen again, the count goes on
    EXPECT_EQ(Scale(), 0.0f);
    Run(1.0f);
    // 10 less the 3 s before hiding and the 1 s after gives 6; counting the hidden second would
    // give 5.
    EXPECT_EQ(Shown(), 6);
    // The popup is active and holds the time at 0, so the 1 expected after the step has to come
    // from its destruction.
    SceneObject::Destroy(popup); // a scene unload, a title reload
    Step();
    EXPECT_EQ(Scale(), 1.0f);
}
} // namespace
} // namespace zorvo
