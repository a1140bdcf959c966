// The in-game ball switcher on a real heads-up display: which owned balls each list offers, the in-use
// marks, the training swap, the online pick that waits for the server's echo, the panel's hide
// triggers and the older drawer, which never changes the ball.

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/MyGlobals.h"
#include "game/data/ServerFixtures.h"
#include "game/ingame_ui/UIBowlChangeBtn.h"
#include "game/ingame_ui/UIBowlSelectorCtrl.h"
#include "game/ingame_ui/UIBowlSelectorMgr.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <utility>
#include <vector>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

// Hears what the switcher raises.
class SwitchEar : public Component
{
    // Goes together with the ZORVO_CLASS_INFO list below: a new handler needs a method here and an
    // entry there.
    ZORVO_CLASS(SwitchEar, Component)
public:
    std::vector<int> instantiated;
    // Ball id and slot number, in the order of the requests.
    std::vector<std::pair<int, int>> sent;
    int tips = 0;
    void EVENT_INSTANTIATE_FOR_CHANGE_BOWL(int id) { instantiated.push_back(id); }
    void EVENT_NET_SEND_GAME_EQUIP_BOWL(int id, int equip) { sent.emplace_back(id, equip); }
    void EVENT_TOOLTIP_BUTTON_CLICKED(int) { ++tips; }

protected:
    // The ear records only what is raised after this registration, so it has to be created before
    // the events a test wants to count.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
ZORVO_CLASS_INFO(SwitchEar, ZORVO_HANDLER(EVENT_INSTANTIATE_FOR_CHANGE_BOWL)
                                ZORVO_HANDLER(EVENT_NET_SEND_GAME_EQUIP_BOWL)
                                    ZORVO_HANDLER(EVENT_TOOLTIP_BUTTON_CLICKED))

namespace
{
// Keeps the list's order, so a comparison with the result checks the order of the balls as well as
// which ones are there.
std::vector<int> Ids(const std::vector<netdata::Bowl>& list)
{
    std::vector<int> ids;
    for (const netdata::Bowl& b : list)
        ids.push_back(b.m_iBowlId);
    return ids;
}

// basics may hold fewer than two ids, which the offer cases use. The slot ids are set as given,
// without a check that they are among the owned balls.
netdata::InventoryBowl Inventory(std::vector<int> owned, std::vector<int> basics, int first, int second)
{
    netdata::InventoryBowl inven;
    for (int id : owned)
        inven.AddBowl(netdata::Bowl(id, 1, 1, 0));
    inven.m_listBasicBowlID = std::move(basics);
    inven.SetFirstBowlID(first);
    inven.SetSecondBowlID(second);
    return inven;
}

// In the first case slots one and two hold 10101 and 10102. The first list drops 10102, held by
// the other slot, and 10002, the other basic ball, and keeps 10001, 10101 and 10103. A slot's own
// ball stays in its list.
TEST(BowlSwitcherOffer, EachListLeavesOutTheOtherSlotsBallAndTheOtherBasicBall)
{
    struct Case
    {
        const char* what;
        std::vector<int> owned, basics;
        int first, second;
        std::vector<int> firstList, secondList;
    };
    // In the second case both rules name the same ball. With 10001 as the only basic ball, the
    // second list drops it along with 10101, while the first list drops just 10102. With no basic
    // balls recorded, only the slot rule is left.
    const Case cases[] = {
        {"two basics, two others equipped",
         {10001, 10002, 10101, 10102, 10103},
         {10001, 10002},
         10101,
         10102,
         {10001, 10101, 10103},
         {10002, 10102, 10103}},
        {"the basic balls equipped",
         {10001, 10002, 10101},
         {10001, 10002},
         10001,
         10002,
         {10001, 10101},
         {10002, 10101}},
        // A missing basic ball excludes nothing (a default id of 0 would not match, nor would a stale one).
        {"one basic ball recorded", {10001, 10101, 10102}, {10001}, 10101, 10102, {10001, 10101}, {10102}},
        {"no basic ball recorded", {10001, 10002, 10101}, {}, 10001, 10002, {10001, 10101}, {10002, 10101}},
    };
    for (const Case& c : cases)
    {
        // OfferLists is static and works on an inventory alone, so these cases need no display.
        // Index 0 is the first roll's list and 1 the second's.
        const auto lists = UIBowlSelectorMgr::OfferLists(Inventory(c.owned, c.basics, c.first, c.second));
        EXPECT_EQ(Ids(lists[0]), c.firstList) << c.what;
        EXPECT_EQ(Ids(lists[1]), c.secondList) << c.what;
    }
}

// The tests start with 10101 and 10102 equipped and 10001 and 10002 as the basic balls, so the
// first list offers 10001 and 10101 and the second 10002 and 10102. The picks in the tests rely on
// these four ids.
class BowlSwitcher : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        // Set after the tables are saved, so that these balls are the ones in effect when a test
        // starts its game.
        data->profile.invenBowl = Inventory({10001, 10002, 10101, 10102}, {10001, 10002}, 10101, 10102);
        ear = SceneObject::Create("Ear")->AddComponent<SwitchEar>();
        panel = Canvas().Find("BowlSelector")->GetComponent<UIBowlSelectorMgr>();
        ASSERT_NE(panel, nullptr);
    }
    // The roll is set to the first before the display is told that play begins. Tests about the
    // second roll change m_eCurSequence after this call.
    void Start(LM::Mode mode)
    {
        Play(mode, 10);
        lane->m_eCurSequence = eBALL_SEQUENCE::FIRST;
        Raise("EVENT_UI_PLAY_INIT", {mode});
        Step();
    }
    // The buttons of a list, in order.
    std::vector<UIBowlSelectorCtrl*> Buttons(size_t list) const
    {
        // Skips handles whose button is gone. A swap rebuilds the lists, so look buttons up again
        // afterwards instead of keeping the pointers.
        std::vector<UIBowlSelectorCtrl*> out;
        for (const auto& h : list == 0 ? panel->m_listScriptBowlBtn_First : panel->m_listScriptBowlBtn_Second)
            if (UIBowlSelectorCtrl* c = h.Get())
                out.push_back(c);
        return out;
    }
    // Null means that the list does not offer this ball, which some tests check for. Use the
    // result directly only where the ball is known to be on offer.
    UIBowlSelectorCtrl* Button(size_t list, int id) const
    {
        for (UIBowlSelectorCtrl* c : Buttons(list))
            if (c->m_bowl.m_iBowlId == id)
                return c;
        return nullptr;
    }
    // Follows the order of a real game: the local player's turn, then the state before a roll,
    // then a press of the change button. The turn comes first because the button shows only in the
    // local turn; training needs no turn event. The half second lets the panel finish opening.
    void Open()
    {
        if (!lane->IsTrain())
            Raise("EVENT_TURN_ACTIVE_PVP", {true});
        Raise("EVENT_GM_STATE_ENTER", {LM::State::PREFARE_ROLL});
        hud->buttonBowlChange.Get()->GetComponent<ui::Button>()->Click();
        Run(0.5f);
    }
    // Reads the profile and not the display, so it tells whether a swap has really been made.
    int Equipped(eBALL_SEQUENCE s) const { return data->profile.invenBowl.GetBowlID(s); }

    SwitchEar* ear = nullptr;
    UIBowlSelectorMgr* panel = nullptr;
};

TEST_F(BowlSwitcher, TheChangeButtonOpensTheListOfTheComingRollWithTheBallInPlayMarked)
{
    Start(LM::Mode::TRAIN);
    EXPECT_FALSE(panel->IsOpen()) << "closed until the change button is pressed";
    Open();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(Shown("BowlSelectorBG"));
    EXPECT_TRUE(Shown("BowlSelector/FirstList"));
    EXPECT_FALSE(Shown("BowlSelector/SecondList"));
    EXPECT_EQ(ear->tips, 1) << "the ball-change tip is told the button was used";
    // The marks of the whole list are collected, so a second marked ball would fail the comparison
    // too.
    std::vector<int> marked;
    for (UIBowlSelectorCtrl* c : Buttons(0))
        if (c->m_objInUse.Get()->ActiveSelf())
            marked.push_back(c->m_bowl.m_iBowlId);
    EXPECT_EQ(marked, std::vector<int>{10101});
    EXPECT_EQ(Button(0, 10001)->m_eBallType, eBALL_TYPE::STRAIGHT);

    // The next roll of the frame shows the other list.
    lane->m_eCurSequence = eBALL_SEQUENCE::SECOND;
    // The change button is not pressed again: the state event alone makes the open panel switch to
    // the list of the new roll.
    Raise("EVENT_GM_STATE_ENTER", {LM::State::PREFARE_ROLL});
    EXPECT_TRUE(Shown("BowlSelector/SecondList"));
    EXPECT_FALSE(Shown("BowlSelector/FirstList"));
}

TEST_F(BowlSwitcher, ATrainingPickSwapsAtOnceAndSendsNothing)
{
    Start(LM::Mode::TRAIN);
    Open();
    // 10001 is the other ball in the first list; 10101 is the one in play.
    Button(0, 10001)->OnClick_BowlSelector();
    Run(0.5f);
    EXPECT_EQ(Equipped(eBALL_SEQUENCE::FIRST), 10001);
    EXPECT_EQ(ear->instantiated, std::vector<int>{10001}) << "the ball on the lane is replaced";
    EXPECT_TRUE(ear->sent.empty());
    EXPECT_FALSE(panel->IsOpen());
    // The lists were rebuilt around the new ball: the old one is now offered for the second roll.
    ASSERT_NE(Button(1, 10101), nullptr);
    // 10001 now sits in the first slot and is also the first basic ball, so the second list leaves
    // it out on both counts.
    EXPECT_EQ(Button(1, 10001), nullptr);
}

TEST_F(BowlSwitcher, AnOnlinePickWaitsForTheServersEcho)
{
    Start(LM::Mode::PVP);
    // Set before Open, whose state event chooses the list to show.
    lane->m_eCurSequence = eBALL_SEQUENCE::SECOND;
    Open();
    ASSERT_TRUE(Shown("BowlSelector/SecondList"));
    Button(1, 10102)->OnClick_BowlSelector(); // the ball already in play
    EXPECT_TRUE(ear->sent.empty());
    Button(1, 10002)->OnClick_BowlSelector();
    Run(0.3f);
    // The slot number counts from 1, while the list index given to Button counts from 0: list 1 is
    // slot 2.
    EXPECT_EQ(ear->sent, (std::vector<std::pair<int, int>>{{10002, 2}})) << "ball id and slot number";
    EXPECT_EQ(Equipped(eBALL_SEQUENCE::SECOND), 10102) << "nothing changes before the echo";
    EXPECT_TRUE(ear->instantiated.empty());
    EXPECT_TRUE(panel->IsOpen());

    // The rival's switch only closes the panel.
    ZorvoSocket::UserItem item;
    item.item_id = 10101;
    // The first argument tells whose switch it is, false for the rival's. The item carries 10101,
    // so applying it to the player's second slot would show up in the check below.
    Raise("EVENT_NET_RECEIVE_GAME_EQUIP_BOWL", {false, Value(std::any(item))});
    Run(0.5f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Equipped(eBALL_SEQUENCE::SECOND), 10102);

    // The panel is only reopened, with no new pick: the echo by itself carries the ball that gets
    // equipped.
    Open();
    item.item_id = 10002;
    Raise("EVENT_NET_RECEIVE_GAME_EQUIP_BOWL", {true, Value(std::any(item))});
    Run(0.5f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Equipped(eBALL_SEQUENCE::SECOND), 10002);
    // Looked up after the echo, since the earlier button may have been replaced when the lists
    // were rebuilt.
    EXPECT_TRUE(Button(1, 10002)->m_objInUse.Get()->ActiveSelf());
}

TEST_F(BowlSwitcher, ThePanelClosesWheneverTheRollGoesOn)
{
    Start(LM::Mode::PVP);
    struct Case
    {
        const char* what;
        std::string event;
        ValueList args;
    };
    const Case cases[] = {
        {"the rival's turn", "EVENT_TURN_ACTIVE_PVP", {false}},
        {"aiming starts", "EVENT_GM_STATE_ENTER", {LM::State::CONTROL_MOVE}},
        {"the ball rolls", "EVENT_GM_STATE_ENTER", {LM::State::ROLL}},
        {"a new frame", "EVENT_GM_STATE_ENTER", {LM::State::PREFARE_FRAME}},
        {"the game ends", "EVENT_GM_STATE_ENTER", {LM::State::END_GAME}},
        {"a forced end", "EVENT_FORCE_GAME_END", {}},
    };
    for (const Case& c : cases)
    {
        // Every case starts from an open panel. Open also gives the turn back to the local player,
        // which the first case takes away.
        Open();
        ASSERT_TRUE(panel->IsOpen()) << c.what;
        Raise(c.event, c.args);
        // Leaves ample time for the closing movement, as the background must be gone as well.
        Run(1.5f);
        EXPECT_FALSE(panel->IsOpen()) << c.what;
        EXPECT_FALSE(Shown("BowlSelectorBG")) << c.what;
    }
    // The background tap.
    Open();
    Canvas().Find("BowlSelectorBG")->GetComponent<ui::Button>()->Click();
    Run(1.5f);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(BowlSwitcher, TheChangeButtonShowsOnlyInTheLocalTurnAndTheTutorialBall)
{
    Start(LM::Mode::PVP);
    SceneObject& button = *hud->buttonBowlChange.Get();
    Raise("EVENT_TURN_ACTIVE_PVP", {false});
    EXPECT_FALSE(button.ActiveSelf());
    Raise("EVENT_TURN_ACTIVE_PVP", {true});
    EXPECT_TRUE(button.ActiveSelf());
    // Reads the texture afresh at each call, so the same lambda serves before and after the ball
    // changes.
    const auto icon = [&] { return button.FindChild("Icon")->GetComponent<ui::Image>()->GetTexture(); };
    const auto inPlay = UIBowlChangeBtn::BallIcon(10101).image;
    const auto tutorialBall = UIBowlChangeBtn::BallIcon(MyGlobals::TutorialBowlID).image;
    // The two icons must exist and differ, or the comparisons below would prove nothing.
    ASSERT_TRUE(inPlay && tutorialBall && inPlay != tutorialBall);
    EXPECT_EQ(icon(), inPlay);
    Play(LM::Mode::TUTORIAL, 10);
    // The mode alone is not relied on to redraw the icon; this event makes the button choose it
    // again.
    Raise("EVENT_UI_INGAME_BOWL_CHANGED");
    EXPECT_EQ(icon(), tutorialBall) << "the tutorial ball, whatever is equipped";
}

TEST_F(BowlSwitcher, WhileThePlayerAimsOnlyTheSwitcherOffersBallsNotTheOlderDrawer)
{
    // The older drawer's picks would change no ball: the display holds none, and the change button
    // (which opens the switcher, whose picks do change the ball) stands while the player aims.
    Start(LM::Mode::TRAIN);
    Raise("EVENT_TURN_ACTIVE", {0});
    Raise("EVENT_GM_STATE_ENTER", {LM::State::CONTROL_READY});
    Step();
    // The search goes through the whole canvas, so the older drawer is absent, not merely hidden.
    EXPECT_EQ(Canvas().FindDeep("InvenBowl"), nullptr);
    EXPECT_FALSE(hud->parts.invenBowlActivate) << "nothing for the display to switch on";
    // Also requires the button's parents to be active, so it is really on screen.
    EXPECT_TRUE(hud->buttonBowlChange.Get()->ActiveInHierarchy());
}
} // namespace
} // namespace zorvo
