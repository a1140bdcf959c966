// The stage carousel: where a drag leaves the focus, the first focus, the cards' contents and locks,
// the unlock effect, a drag through the pointer, start and training, the tabs and the oil-zone widget.

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyStartButtons.h"
#include "game/lobby/channel/ChannelScreen.h"
#include "game/lobby/channel/InertiaCtrl.h"
#include "game/lobby/channel/SwipeMgr.h"
#include "game/lobby/channel/UIChannelCtrl.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "game/lobby/channel/UIOilzoneDetailCtrl.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
// Runs the stage carousel in a stepped test world and compares what it shows and broadcasts with
// expected values. The ear below turns broadcast events into strings in arrival order, and a test
// empties that log before an action and compares it afterwards. Two tests call the carousel's
// static focus rules directly with tables of cases. The rest share a fixture that fills the tables
// and the profile, builds the screen and then advances frames, since card movement, the unlock
// effect and the lobby's change of state all take time. Pointer gestures are scheduled by frame
// number and play out as the frames advance.
class ChannelEar : public Component
{
    ZORVO_CLASS(ChannelEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_NET_GO_MATCH() { heard.push_back("GO_MATCH"); }
    // Logged as the plain number, so a check such as "STATE 4" depends on the numeric values of
    // the lobby's states.
    void EVENT_UI_STATE(int s) { heard.push_back("STATE " + std::to_string(s)); }
    void EVENT_NOT_ENOUGH_COIN() { heard.push_back("NOT_ENOUGH_COIN"); }
    void EVENT_UI_PREVENT_INPUT(bool b) { heard.push_back(b ? "BLOCK" : "UNBLOCK"); }
    // The position is left out of the log, so checks can tell popups apart by id but not by place.
    void EVENT_UI_SHOW_NOTI(int id, int /*pos*/) { heard.push_back("NOTI " + std::to_string(id)); }
    void EVENT_UI_BUTTON_PLAY_TRANINING() { heard.push_back("TRAINING"); }
    void EVENT_UI_BUTTON_CHANNEL() { heard.push_back("CHANNEL"); }
    // Hands over the log and leaves it empty, so the next check sees just the events that came
    // after this one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

protected:
    // The handlers above are named again in the class info list below; a new event belongs in both
    // places.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(ChannelEar,
    ZORVO_HANDLER(EVENT_NET_GO_MATCH)
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN)
    ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT)
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI)
    ZORVO_HANDLER(EVENT_UI_BUTTON_PLAY_TRANINING)
    ZORVO_HANDLER(EVENT_UI_BUTTON_CHANNEL))
// clang-format on

namespace
{
using Strings = std::vector<std::string>;

// Needs no runtime because the rule is a static function of the focus, the drag total and the two
// end slots. A positive total moves to a higher stage. For 760 from slot 3, one whole space of 500
// leaves 260, which is past 250, so the focus moves two slots to 5; 740 leaves 240 and moves just
// one. Exactly 250 stays, in both directions.
TEST(ChannelRules, WhereADragEndsLeavesTheFocus)
{
    struct Case
    {
        int focus;
        float total;
        int expected;
    };
    // Eleven stages (0..10): whole card spaces of 500, then one more past half of the rest.
    const Case cases[] = {{3, 250.0f, 3},  {3, -250.0f, 3},  {3, 251.0f, 4},  {3, -251.0f, 2},
                          {3, 740.0f, 4},  {3, 760.0f, 5},   {3, 2600.0f, 8}, {8, 2600.0f, 10},
                          {0, -740.0f, 0}, {10, 251.0f, 10}, {3, 0.0f, 3},    {3, -1260.0f, 0},
                          {3, 1e30f, 10},  {3, -1e30f, 0}};
    // The result is held to the ends given: slot 8 with 2600 would reach 13 and stops at 10. The
    // 1e30 totals are far outside the range of an int, so the limit has to hold before or during
    // the conversion, not after it.
    for (const Case& c : cases)
        EXPECT_EQ(UIChannelMgr::SwipeFocus(c.focus, c.total, 0, 10), c.expected)
            << "focus " << c.focus << ", total " << c.total;
    // With an event card the focus reaches -1.
    EXPECT_EQ(UIChannelMgr::SwipeFocus(0, -300.0f, -1, 10), -1);
}

// The comparison with the fee is strict, and the search is limited by both the open tours and the
// number of fees. With 1000 coins and five open tours, 1000 is not below 1000, so 400 in slot 2 is
// the highest fee that passes. When no fee passes, the answer falls back to slot 0.
TEST(ChannelRules, TheFirstFocusIsTheHighestOpenStageWhoseFeeIsBelowTheCoins)
{
    // The last fee does not fit a signed 32-bit integer, so a narrowing anywhere in the comparison
    // would change the expected slot.
    const std::vector<int64_t> fees = {50, 150, 400, 1000, 2'500'000'000LL};
    struct Case
    {
        int64_t coins;
        int open;
        int expected;
    };
    const Case cases[] = {
        {1000, 5, 2},             // 1000 is not below 1000: the stage under it
        {1001, 5, 3},             // one coin more
        {1001, 2, 1},             // only two tours open
        {150, 2, 0},              // coins equal to the fee pass over the stage
        {10, 5, 0},               // too few for every stage: the first
        {9'999'999'999LL, 5, 4},  // coins at the cap, a fee past 32 bits
        {2'500'000'000LL, 5, 3},  // equal in 64 bits
        {9'999'999'999LL, 99, 4}, // more open tours than stages
        {9'999'999'999LL, 0, 0},  // no tour yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIChannelMgr::FirstFocus(c.coins, c.open, fees), c.expected)
            << "coins " << c.coins << ", open " << c.open;
    // With no stages at all the result is still 0, so a caller cannot take it as proof that slot 0
    // exists.
    EXPECT_EQ(UIChannelMgr::FirstFocus(100, 3, {}), 0);
}

class ChannelTest : public RuntimeTest
{
protected:
    // The order matters: the tables and the profile are filled before the screen is built, because
    // its first showing already reads them. Tour 2 with 1000 coins makes slot 1 the first focus, a
    // starting point that many of the tests below count on.
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        MyGlobals::TutorialStep = 10;
        // Input is read at the start of a frame under the clock's own frame count. Scripts are
        // scheduled by the same count, which is why the tests begin a gesture at the current count
        // plus one.
        runtime->AddHook(FramePoint::BeginFrame,
                         [this] { input.NewFrame(runtime->GetClock().GetFrameCount()); });
        input.SetSource(&script);
        // Script positions are pixels in this 1080 x 1920 frame; its height also gives the swipe
        // distance of about 38 pixels.
        input.SetFrame({0, 0}, {1080, 1920});
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->serverConnected = true;
        data->profile.tour(2);
        data->profile.coin(1000);
        data->profile.star(130);
        // Without this the unlock effect would play on the first showing and hold input in every
        // test.
        PrefsMgr::Instance().SetInt(PrefsMgr::strOpenAlley, 2); // tour 2's opening was seen
        // Created before the carousel, so events from the very first showing are logged too. Tests
        // that compare exact lists clear the log first.
        ear = SceneObject::Create("Ear")->AddComponent<ChannelEar>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        block = kit::Widget(*canvas, "Channel", kit::Place::Fill());
        carousel = ChannelScreen::Build(*block);
        // One frame is enough for contents and focus, but the cards still glide into place; tests
        // that check positions step further.
        Step();
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        // Static values outlive the runtime and would otherwise carry over into the next test of
        // the same process.
        MyGlobals::TutorialStep = 0;
        PrefsMgr::UseStore(nullptr);
    }
    // Shows the channel screen again (each showing rebuilds the cards).
    void Reshow()
    {
        // Turning the object off and on again makes the carousel choose its first focus anew from
        // the current coins, so a slot picked earlier by a drag or an arrow is lost here.
        carousel->GetSceneObject().SetActive(false);
        carousel->GetSceneObject().SetActive(true);
        Step();
    }
    // Takes a slot counted from 0, while stage ids and tours count from 1: slot 1 is stage 10002
    // and "TOUR 2". The index is not checked.
    UIChannelCtrl& Card(int i) const { return *carousel->m_scriptChannels[static_cast<size_t>(i)].Get(); }
    static std::string TextOf(const Handle<ui::Text>& t) { return t.Get()->GetText(); }
    static bool Shown(const Handle<SceneObject>& o) { return o.Get()->ActiveSelf(); }
    // Local x relative to the focus: about 0 for the focused card once movement has settled, and
    // negative for cards to its left.
    float X(int i) const { return Card(i).GetSceneObject().GetTransform().GetLocalPosition().x; }

    input::Input input;
    input::ScriptedInput script;
    ZorvoNetData* data = nullptr;
    ChannelEar* ear = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* block = nullptr;
    UIChannelMgr* carousel = nullptr;
};

TEST_F(ChannelTest, EveryOpenStageHasACardFilledFromTheTableWithItsLockAndFee)
{
    ASSERT_EQ(carousel->m_scriptChannels.size(), static_cast<size_t>(data->stageInfo.GetTotalStageCount()));
    EXPECT_EQ(carousel->FocusedSlot(), 1) << "tour 2 is open and 1000 coins pay its 150";
    EXPECT_EQ(data->stageInfo.m_iSelectedStageID, 10002);
    EXPECT_EQ(TextOf(carousel->m_textTrophyCount), "130");

    // The texts expected here come from the test assets, so a change to those tables has to be
    // matched in this test.
    const UIChannelCtrl& first = Card(0);
    EXPECT_EQ(TextOf(first.m_textTour), "TOUR 1");
    EXPECT_EQ(TextOf(first.m_textChName), "Pine Harbor");
    EXPECT_EQ(TextOf(first.m_textClubName), "Corner Lanes");
    EXPECT_EQ(TextOf(first.m_textMaxTrophyCurAlley), " / 150");
    EXPECT_EQ(TextOf(first.m_textRewardStarWin), "+20");
    EXPECT_EQ(TextOf(first.m_textRewardStarLose), "0");
    EXPECT_EQ(TextOf(first.m_textRules_Frame), "3-Frame Match");
    EXPECT_EQ(TextOf(first.m_textEntryFee), "50");
    EXPECT_FALSE(first.IsLocked);
    EXPECT_TRUE(first.m_buttonStart.Get()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Shown(first.m_objLock));

    // Tour 3 is still locked: the lock says how many stars are missing, there is no start.
    const UIChannelCtrl& third = Card(2);
    EXPECT_TRUE(third.IsLocked);
    EXPECT_TRUE(Shown(third.m_objLock));
    EXPECT_FALSE(third.m_buttonStart.Get()->GetSceneObject().ActiveSelf());
    EXPECT_NE(TextOf(third.m_textUnlockCondition).find("130"), std::string::npos)
        << TextOf(third.m_textUnlockCondition);

    // The cards stand 500 apart around the focus, the focused one full size.
    Step(60);
    EXPECT_NEAR(X(1), 0.0f, 1.0f);
    EXPECT_NEAR(X(0), -500.0f, 1.0f);
    EXPECT_NEAR(X(3), 1000.0f, 1.0f);
    EXPECT_NEAR(Card(1).GetSceneObject().GetTransform().GetLocalScale().x, 1.0f, 1e-3f);
    // Scale falls with distance from the middle, by 1 for 1750 units. At 500 that gives 1 - 500 /
    // 1750, about 0.714.
    EXPECT_NEAR(Card(0).GetSceneObject().GetTransform().GetLocalScale().x, 1.0f - 500.0f / 1750.0f, 1e-3f);
    // Two spaces away the same formula would give 1 - 1000 / 1750, about 0.43, so this checks the
    // lower limit of 0.7.
    EXPECT_NEAR(Card(3).GetSceneObject().GetTransform().GetLocalScale().x, 0.7f, 1e-3f);

    // Coins equal to the fee: white and enterable, but the first focus passes over it.
    data->profile.coin(150);
    Reshow();
    // The two rules differ at equality: the first focus needs coins above the fee, so 150 falls
    // back to slot 0, while paying needs just as many coins as the fee.
    EXPECT_EQ(carousel->FocusedSlot(), 0);
    EXPECT_FALSE(Card(1).m_bNotEnoughMoney);
    EXPECT_EQ(Card(1).m_textEntryFee.Get()->GetColor(), render::Color(1.0f));
    data->profile.coin(149);
    Reshow();
    EXPECT_TRUE(Card(1).m_bNotEnoughMoney);
    EXPECT_NE(Card(1).m_textEntryFee.Get()->GetColor(), render::Color(1.0f))
        << "a fee the player cannot pay is red";

    // A stage whose table has no maximum shows an empty gauge.
    data->stageInfo.m_arrStageData[0].max_star = 0;
    Reshow();
    EXPECT_EQ(Card(0).m_sliderTrophy.Get()->GetValue(), 0.0f);
}

TEST_F(ChannelTest, TheNewestToursStagesPlayTheirUnlockOnceInputHeldUntilItEnds)
{
    // The stored value is below the profile's tour 2, which is what makes the effect play on the
    // next showing.
    PrefsMgr::Instance().SetInt(PrefsMgr::strOpenAlley, 1); // tour 2 has not been seen open
    ear->Take();
    Reshow();
    // This reference is used across several later showings, so it relies on the card staying the
    // same object while its contents are refilled.
    UIChannelCtrl& card = Card(1);
    EXPECT_TRUE(card.IsUnlocking());
    EXPECT_TRUE(Shown(card.m_objLock));
    EXPECT_FALSE(card.m_buttonStart.Get()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(ear->Take(), Strings({"BLOCK"}));

    // Leaving the screen during the effect gives input back; the effect shows again next time.
    Step(50); // 1 s
    // No frame is stepped before the check, so input has to be released at the moment of hiding. A
    // release left to a later frame would not come from a screen that is already off.
    carousel->GetSceneObject().SetActive(false);
    EXPECT_EQ(ear->Take(), Strings({"UNBLOCK"}));
    // The opening counts as seen when the effect finishes, not when it starts; that is why an
    // interrupted effect plays again.
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strOpenAlley), 1);
    carousel->GetSceneObject().SetActive(true);
    Step();
    EXPECT_EQ(ear->Take(), Strings({"BLOCK"}));

    // A frame lasts 0.02 s, so 141 frames are 2.82 s. The effect starts from the beginning after
    // the interruption; the second already shown does not count.
    Step(141); // 2.8 s and a frame
    EXPECT_FALSE(card.IsUnlocking());
    EXPECT_TRUE(card.m_buttonStart.Get()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Shown(card.m_objLock));
    // The order is part of the check: the notice is sent before input is released.
    EXPECT_EQ(ear->Take(), Strings({"NOTI 50419", "UNBLOCK"}));
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strOpenAlley), 2);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour), 2);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strPrevStarCnt), 130);

    Reshow();
    EXPECT_FALSE(card.IsUnlocking()) << "seen once is enough";
    EXPECT_EQ(ear->Take(), Strings{});
}

TEST_F(ChannelTest, ADragThroughThePointerMovesTheCardsAndPicksTheStage)
{
    // Lets the cards settle first, so that the movement measured below comes from the drag alone.
    Step(60);
    // Down on the middle, then left by 100 pixels over ten frames: x 3 is 300 of a 500 space.
    script.Drag(runtime->GetClock().GetFrameCount() + 1, {540, 900}, {440, 900}, 10);
    // Stops in the middle of the ten-frame drag, when the finger is already past the 38-pixel
    // swipe distance but has not been lifted.
    Step(6);
    EXPECT_TRUE(carousel->m_bIsSwiping);
    EXPECT_LT(X(1), -5.0f) << "the cards follow the finger";
    Step(8);
    EXPECT_FALSE(carousel->m_bIsSwiping);
    EXPECT_EQ(carousel->FocusedSlot(), 2);
    Step(80);
    EXPECT_NEAR(X(2), 0.0f, 1.0f);
    EXPECT_EQ(data->stageInfo.m_iSelectedStageID, 10003);
    EXPECT_FALSE(carousel->m_buttonTrain.Get()->GetSceneObject().ActiveSelf())
        << "no training on a locked stage";

    // Back by a short drag of 251 / 3 pixels and a bit: one card back.
    script.Drag(runtime->GetClock().GetFrameCount() + 1, {440, 900}, {524, 900}, 6);
    // The finger moves 84 pixels, which is 252 units and just past half a card; 83 pixels would
    // give 249 and leave the focus where it was.
    Step(90);
    EXPECT_EQ(carousel->FocusedSlot(), 1);
    EXPECT_TRUE(carousel->m_buttonTrain.Get()->GetSceneObject().ActiveSelf());

    EXPECT_EQ(data->stageInfo.m_iSelectedStageID, 10002);

    // A finger that stays within the swipe distance (2 % of 1920: 38 pixels) moves no card.
    const uint64_t f = runtime->GetClock().GetFrameCount() + 1;
    script.Down(f, {540, 900});
    for (uint64_t i = 1; i <= 6; ++i)
        script.Move(f + i, {540.0f - 5.0f * static_cast<float>(i), 900});
    Step(12);
    EXPECT_FALSE(carousel->m_bIsSwiping);
    EXPECT_NEAR(X(1), 0.0f, 1.0f);
    script.Up(runtime->GetClock().GetFrameCount() + 1, {510, 900});
    Step(30);
    EXPECT_EQ(carousel->FocusedSlot(), 1) << "30 x 3 is well under half a card";

    // Input held (the unlock effect): touches are not read.
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {true});
    // If it were read, this drag would be 400 x 3 = 1200 units: two whole spaces with 200 left
    // over, enough to move the focus by two slots.
    script.Drag(runtime->GetClock().GetFrameCount() + 1, {540, 900}, {140, 900}, 6);
    Step(20);
    EXPECT_EQ(carousel->FocusedSlot(), 1);
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {false});

    // The arrows move by one and hide at the ends.
    carousel->OnPress_Left();
    EXPECT_EQ(carousel->FocusedSlot(), 0);
    EXPECT_FALSE(carousel->m_buttonLeft.Get()->GetSceneObject().ActiveSelf());
    // A direct call gets past the hidden button, so the handler itself has to stop at the first
    // slot.
    carousel->OnPress_Left();
    EXPECT_EQ(carousel->FocusedSlot(), 0);
    Step(80);
    EXPECT_NEAR(X(0), 0.0f, 1.0f);
    EXPECT_EQ(data->stageInfo.m_iSelectedStageID, 10001);
}

TEST_F(ChannelTest, StartGoesToMatchingOnTheFocusedStageOrSaysTheCoinsAreShort)
{
    auto* lobby = SceneObject::Create("LobbyMgr")->AddComponent<LobbyMgr>();
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    Step(2);
    ear->Take();
    // Not focused: nothing.
    EXPECT_TRUE(Card(0).m_buttonStart.Get()->Click());
    // The button accepts the press, yet nothing is sent: the focus is on slot 1, and a start from
    // another card is ignored.
    EXPECT_EQ(ear->Take(), Strings{});

    // Short of coins: the coin popup, no preference, no state.
    data->profile.coin(100);
    Reshow();
    // With 100 coins the first focus is slot 0, as only the fee of 50 lies below it. The arrow
    // brings the unaffordable card into focus, so the refusal is about coins and not about focus.
    carousel->OnPress_Right();
    ear->Take();
    EXPECT_TRUE(Card(1).m_buttonStart.Get()->Click());
    EXPECT_EQ(ear->Take(), Strings({"NOT_ENOUGH_COIN"}));
    EXPECT_FALSE(PrefsMgr::Instance().HasKey(PrefsMgr::strFinalOpenTour));
    EXPECT_EQ(lobby->GetState(), LobbyMgr::State::MAIN);

    // Enough: MATCH, and match-making once the lobby shows its matching state.
    data->profile.coin(1000);
    Reshow();
    ear->Take();
    EXPECT_TRUE(Card(1).m_buttonStart.Get()->Click());
    EXPECT_EQ(ear->Take(), Strings({"STATE 4"}));
    EXPECT_TRUE(LobbyMgr::IsTransitioning);
    EXPECT_EQ(data->stageInfo.m_iSelectedStageID, 10002);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour), 2);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strPrevStarCnt), 130);
    // 45 frames are 0.9 s and the ten that follow make 1.1 s, so the request for a match has to
    // come between the two.
    Step(45); // the home's exit
    EXPECT_EQ(ear->Take(), Strings{}) << "no pairing before the matching dialog can show it";
    Step(10);
    EXPECT_EQ(ear->Take(), Strings({"GO_MATCH"}));

    // Training on the focused stage.
    carousel->OnClick_Training();
    EXPECT_EQ(ear->Take(), Strings({"TRAINING"}));
    // These are static and would leave the next test in a lobby that is still matching.
    LobbyMgr::LobbyState = LobbyMgr::State::MAIN;
    LobbyMgr::m_bIsMain = false;
    LobbyMgr::IsTransitioning = false;
}

// Detail index 1 is the rewards tab and 2 the oil tab. The choice is shared by the open cards, so
// card 1 changes although only card 0 was pressed, while locked card 2 stays on rewards.
TEST_F(ChannelTest, ATabChosenOnOneCardSwitchesEveryOpenCard)
{
    EXPECT_TRUE(Shown(Card(0).m_arrObjDetails[1])) << "rewards first";
    Card(0).OnClick_Oil();
    EXPECT_TRUE(Shown(Card(0).m_arrObjDetails[2]));
    EXPECT_FALSE(Shown(Card(0).m_arrObjDetails[1]));
    EXPECT_TRUE(Shown(Card(1).m_arrObjDetails[2]));
    EXPECT_TRUE(Shown(Card(1).m_arrObjCaps[2]));
    EXPECT_TRUE(Shown(Card(2).m_arrObjDetails[1])) << "a locked card keeps its tab";
}

TEST_F(ChannelTest, TheOilWidgetNumbersItsKindsAndPicksTheBarForTheirCount)
{
    UIOilzoneDetailCtrl& oil = *Card(1).m_scriptOilzoneDetail.Get();
    // Gives the index of the highest bar that is switched on, or -1 when none is.
    const auto shownBar = [&]
    {
        int shown = -1;
        for (size_t i = 0; i < oil.m_arrObjBar.size(); ++i)
            if (oil.m_arrObjBar[i].Get()->ActiveSelf())
                shown = static_cast<int>(i);
        return shown;
    };
    struct Case
    {
        std::vector<int> kinds;
        int bar;
    };
    // These are the edges of the groups: two to four kinds use bar 1, five and six use bar 2,
    // seven uses bar 3. The same widget is refilled each time, so the previous bar must also be
    // switched off.
    const Case cases[] = {{{1, 2}, 1},
                          {{1, 2, 3, 4}, 1},
                          {{1, 2, 3, 4, 5}, 2},
                          {{1, 2, 3, 4, 5, 6}, 2},
                          {{1, 2, 3, 4, 5, 6, 7}, 3}};
    for (const Case& c : cases)
    {
        oil.RefreshOilzoneInfo(&c.kinds);
        EXPECT_EQ(shownBar(), c.bar) << c.kinds.size() << " kinds";
        for (size_t i = 0; i < oil.m_arrObjStageNum.size(); ++i)
            EXPECT_EQ(oil.m_arrObjStageNum[i].Get()->ActiveSelf(), i < c.kinds.size());
        EXPECT_EQ(oil.m_arrTextStageNum_Normal[c.kinds.size() - 1].Get()->GetText(),
                  std::to_string(c.kinds.back()));
    }
    // One kind: the boxes go, the bar and the picture stay as they were.
    const std::vector<int> one = {3};
    // The expected bar 3 and count 7 are left over from the last case above, so that case has to
    // stay the one with seven kinds.
    oil.RefreshOilzoneInfo(&one);
    EXPECT_EQ(shownBar(), 3);
    for (const Handle<SceneObject>& box : oil.m_arrObjStageNum)
        EXPECT_FALSE(box.Get()->ActiveSelf());
    EXPECT_EQ(oil.m_iOilzoneCount, 7);
    // A null list is accepted and leaves the count untouched.
    oil.RefreshOilzoneInfo(nullptr);
    EXPECT_EQ(oil.m_iOilzoneCount, 7);
}

TEST_F(ChannelTest, TheHomesOneVersusOneOpensTheCarouselOnceTheCoinsAreIn)
{
    SceneObject* slot = kit::Widget(*canvas, "Slot", kit::Place::Fill());
    LobbyStartButtons* buttons = LobbyStartButtons::Build(*slot);
    Step();
    ear->Take();
    EXPECT_FALSE(buttons->m_buttonMatch.Get()->IsInteractable()) << "the coins are not in yet";
    // The fixture's 1000 coins are already in the profile, but the button goes by this
    // announcement and not by the value.
    WyEventListener::Broadcast("EVENT_REFRESH_PLAYER_INFO");
    EXPECT_TRUE(buttons->m_buttonMatch.Get()->Click());
    EXPECT_EQ(ear->Take(), Strings({"CHANNEL"}));
    // The home picks its stage from the same profile and must agree with the carousel's slot 1, or
    // the player would land on a different stage than the one announced.
    EXPECT_EQ(LobbyStartButtons::MatchStage(), 10002) << "the stage the carousel will focus";
}

TEST_F(ChannelTest, AScrollViewGetsItsInertiaASecondAfterItShows)
{
    SceneObject* list = kit::Widget(*canvas, "List", kit::Place::Fill());
    // Kept off while the components are added, so that the scroll view is already there when the
    // inertia control is first shown.
    list->SetActive(false);
    auto* view = list->AddComponent<ui::ScrollView>();
    auto* inertia = list->AddComponent<InertiaCtrl>();
    list->SetActive(true);
    EXPECT_EQ(inertia->m_scrollView.Get(), view) << "its own object's scroll view";
    EXPECT_FALSE(view->inertia);
    // The two steps bracket the delay: still off after 0.9 s, on after 1.1 s.
    Step(45); // 0.9 s
    EXPECT_FALSE(view->inertia);
    Step(10);
    EXPECT_TRUE(view->inertia);
    // Hiding switches inertia off again at once, so the next showing starts without it.
    list->SetActive(false);
    EXPECT_FALSE(view->inertia);
}
} // namespace
} // namespace zorvo::test
