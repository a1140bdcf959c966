// The spare and strike challenges' screens and the reward rules they show: the tier reached and the
// next tier, the prize layout, the server-driven clock, the waiting rooms' fee and entry, the closes,
// the results with retry and exit.

#include "game/ingame_ui/EventModeScreens.h"
#include "engine/ui/Image.h"
#include "game/core/MyGlobals.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/SpareModeResultMgr.h"
#include "game/ingame_ui/SpareModeRewardPreviewCtrl.h"
#include "game/ingame_ui/SpareModeTimerCtrl.h"
#include "game/ingame_ui/SpareModeWaitingRoomMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/StrikeModeWaitingRoomMgr.h"
#include "game/ingame_ui/UILocalPointMgr.h"
#include "tests/game/ingame_ui/EventModeFixture.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
// clang-format off
ZORVO_CLASS_INFO(EventRecorder,
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_UI_BUTTON_MATCHING_CANCEL)
    ZORVO_HANDLER(EVENT_NET_GO_MATCH)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN)
    ZORVO_HANDLER(EVENT_REFRESH_PROFILE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_RANK)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_GAME_RANK)
    ZORVO_HANDLER(EVENT_GOTO_IDLE)
    ZORVO_HANDLER(EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN)
    ZORVO_HANDLER(EVENT_NET_FORCE_GOTO_LOBBY)
    ZORVO_HANDLER(EVENT_FORCE_GAME_END)
    ZORVO_HANDLER(EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED)
    ZORVO_HANDLER(EVENT_DISPLAY_SPARE_MODE_RESULT)
    ZORVO_HANDLER(EVENT_DISPLAY_STRIKE_MODE_RESULT)
    ZORVO_HANDLER(EVENT_UI_RELEASE_SPARE_MODE)
    ZORVO_HANDLER(EVENT_UI_RELEASE_STRIKE_MODE)
)
// clang-format on

namespace
{
using ZorvoSocket::MetaEventReward;
using ZorvoSocket::RARE_TYPE;
using Strings = std::vector<std::string>;

// Builds a reward row with a fixed event id, so rows differ in threshold and prizes alone. The
// score is the count a player needs for the tier; a coin or gold amount of 0 means that prize is
// not part of it.
MetaEventReward Tier(uint32_t score, uint32_t coin, uint32_t gold, RARE_TYPE rare)
{
    MetaEventReward r;
    r.event_id = 10001;
    r.score = score;
    r.coin = coin;
    r.gold = gold;
    r.rare = rare;
    return r;
}

// Pins both lookups at the edges of the thresholds 3, 6 and 9. A count equal to a threshold
// reaches that tier, and the next tier is then the one after it: 5 gives reached 3 and next 6,
// while 6 gives reached 6 and next 9.
TEST(EventModeRewards, TierReachedAndNextTier)
{
    const std::vector<MetaEventReward> tiers = {Tier(3, 300, 0, RARE_TYPE::C), Tier(6, 600, 5, RARE_TYPE::B),
                                                Tier(9, 1200, 10, RARE_TYPE::A)};
    struct Case
    {
        uint32_t count;
        int reached; // score of the tier reached, 0: none
        int next;    // score of the next tier, 0: none
    };
    // From 9 upward there is no next tier, and 40 still counts as the 9 tier, so the last tier has
    // no upper end.
    for (const Case& c : {Case{0, 0, 3}, Case{2, 0, 3}, Case{3, 3, 6}, Case{5, 3, 6}, Case{6, 6, 9},
                          Case{9, 9, 0}, Case{40, 9, 0}})
    {
        const auto reached = eventmode::TierReached(tiers, c.count);
        const auto next = eventmode::NextTier(tiers, c.count);
        // An empty result is mapped to 0, which stands for "none" here because no tier in the list
        // has a score of 0.
        EXPECT_EQ(reached ? static_cast<int>(reached->score) : 0, c.reached) << c.count;
        EXPECT_EQ(next ? static_cast<int>(next->score) : 0, c.next) << c.count;
    }
    // With no tiers, even a positive count must give an empty result.
    EXPECT_FALSE(eventmode::TierReached({}, 5));
}

// A prize kind is listed when its amount is above 0 or its rarity has a bag grade, and the order
// is fixed as coin, gold, bag. The screens place prizes by that order, so changing it would swap
// the slots that the later tests read.
TEST(EventModeRewards, KindsAndBagGrades)
{
    using K = eventmode::RewardKind;
    EXPECT_EQ(eventmode::KindsOf(Tier(1, 10, 0, RARE_TYPE::NONE)), std::vector<K>({K::Coin}));
    EXPECT_EQ(eventmode::KindsOf(Tier(1, 0, 5, RARE_TYPE::C)), std::vector<K>({K::Gold, K::Bag}));
    EXPECT_EQ(eventmode::KindsOf(Tier(1, 10, 5, RARE_TYPE::S)), std::vector<K>({K::Coin, K::Gold, K::Bag}));
    // Rarity D has no bag grade: no bag to show.
    EXPECT_EQ(eventmode::KindsOf(Tier(1, 10, 0, RARE_TYPE::D)), std::vector<K>({K::Coin}));
    EXPECT_EQ(eventmode::BagGradeOf(RARE_TYPE::C), 0);
    EXPECT_EQ(eventmode::BagGradeOf(RARE_TYPE::S), 3);
    // -1 is the answer for a rarity without a bag, and D shares it with NONE. A caller has to test
    // for it before using the grade.
    EXPECT_EQ(eventmode::BagGradeOf(RARE_TYPE::D), -1);
    EXPECT_EQ(eventmode::BagGradeOf(RARE_TYPE::NONE), -1);
    EXPECT_EQ(eventmode::IconNameOf(K::Bag, Tier(1, 0, 0, RARE_TYPE::C)), "Amateur bag");
    // 4000000000 is above the signed 32-bit limit of 2147483647, so formatting the amount through
    // a plain int would print a negative number.
    EXPECT_EQ(eventmode::AmountOf(K::Coin, Tier(1, 4000000000u, 0, RARE_TYPE::NONE)), "4000000000");
}

TEST(SpareModeTimer, ShownSecondsRoundHalvesToEven)
{
    // The halves are exactly representable as floats, so they are real ties and go to the even
    // neighbour: 0.5 to 0, 1.5 and 2.5 both to 2, 119.5 to 120. Negative time is shown as 0.
    const std::pair<float, const char*> cases[] = {{10.4f, "10"}, {10.6f, "11"},  {0.5f, "0"},
                                                   {1.5f, "2"},   {2.5f, "2"},    {0.0f, "0"},
                                                   {-3.0f, "0"},  {119.5f, "120"}};
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(SpareModeTimerCtrl::ShownSeconds(seconds), shown) << seconds;
}

// Fixture for the spare challenge: it builds the canvas, and the tests drive it by clicks and
// broadcast events, then compare the recorder's list and the nodes found by path. Building does
// not open anything; a test calls Open for that, or broadcasts the result event directly.
class SpareModeScreens : public EventModeTest
{
protected:
    void SetUp() override
    {
        EventModeTest::SetUp();
        // IsRetry and BetMoney are static and outlive a test, so a retry left set would make the
        // next first visit cost coins. BetMoney starts at -1 because a free entry writes 0 and a
        // paid one 200, which makes an unwritten value visible.
        SpareModeMgr::IsRetry = false;
        SpareModeMgr::BetMoney = -1;
        mgr = EventModeScreens::BuildSpare();
        canvas = &mgr->GetSceneObject();
    }
    // Initialize stands for the lobby entering the spare state, and the Step after it lets a frame
    // pass before the screen is read. Tests call it again for a later visit.
    void Open()
    {
        mgr->Initialize();
        Step();
    }
    // Looks the component up through the canvas and dereferences the node at once, so it may be
    // called only while the canvas exists.
    SpareModeWaitingRoomMgr* Room()
    {
        return canvas->Find("Root/WaitingRoom")->GetComponent<SpareModeWaitingRoomMgr>();
    }
    // Gives the profile a record for the spare stage. That record is what ends the free first
    // entry, so tests that need a fee call this before the fee is worked out.
    void Played()
    {
        data->profile.WriteAlleyInfo({ZorvoSocket::UserAlley{MyGlobals::SpareModeStageID, 0, 1}});
    }

    // Plain pointers into the scene. The result's exit destroys the canvas, so neither may be used
    // after that.
    SpareModeMgr* mgr = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(SpareModeScreens, FirstVisitShowsTheRulesOnceAndTheTiers)
{
    Open();
    EXPECT_TRUE(Shown(canvas, "Root/Rule"));
    EXPECT_TRUE(Shown(canvas, "Root/WaitingRoom"));
    EXPECT_FALSE(Shown(canvas, "Root/Result"));
    // The fallback of 1 is what a missing key would return, so reading 0 proves that the first
    // visit stored the flag.
    EXPECT_EQ(PrefsMgr::Store().GetInt(SpareModeMgr::kFirstTimeKey, 1), 0);
    // One row per tier in both panels, in list order, prizes coin then gold then bag.
    EXPECT_EQ(canvas->Find("Root/Rule/Tiers")->GetChildCount(), 4u);
    // Rows are numbered from 0 in list order: Tier0 is the 3-spare tier and Tier1 the 6-spare one,
    // whose 600 coins and 5 gold fill Slot0 and Slot1.
    EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier0/Condition"), "3 Spares");
    EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier1/Slot0/Amount/Text"), "600");
    EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier1/Slot1/Amount/Text"), "5");
    // 300 coins and an amateur bag: the bag has an icon and no amount.
    EXPECT_TRUE(On(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier0/Slot1/Icon"));
    EXPECT_FALSE(On(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier0/Slot1/Amount"));
    EXPECT_FALSE(On(canvas, "Root/WaitingRoom/PageREWARDS/Tiers/Tier0/Slot1/None"));
    // Opening asks for the lobby ranking once, and the exact comparison also fails if any other
    // recorded event is raised. Take empties the list, so a later Take holds just what came after.
    EXPECT_EQ(recorder->Take(), Strings({"LOBBY_RANK 2"}));

    mgr->Initialize(); // the next visit: no rules
    Step();
    EXPECT_FALSE(Shown(canvas, "Root/Rule"));
}

TEST_F(SpareModeScreens, FeeDisplay)
{
    // One row of the table: the state before RefreshFee (played, retry, coins) and what it must
    // leave behind (free, bet, notEnough).
    struct Case
    {
        bool played, retry;
        int64_t coins;
        bool free;
        int64_t bet;
        bool notEnough;
    };
    // A first entry is free even with 0 coins, but a retry costs 200 though no play is on record.
    // With a record, 200 coins are just enough and 199 are short; the 10 billion row checks a
    // balance that does not fit in 32 bits.
    for (const Case& c : {Case{false, false, 0, true, 0, false}, Case{false, true, 1000, false, 200, false},
                          Case{true, false, 200, false, 200, false}, Case{true, false, 199, false, 200, true},
                          Case{true, false, 10'000'000'000LL, false, 200, false}})
    {
        // Drops the record a previous row may have written; otherwise a row meant as a first visit
        // would be charged.
        data->profile.listAlleyParticipateInfo.reset();
        if (c.played)
            Played();
        data->profile.coin(c.coins);
        // Set on every pass before RefreshFee, because that call reads the flag and clears it. One
        // retry therefore charges one fee calculation.
        SpareModeMgr::IsRetry = c.retry;
        Room()->RefreshFee();
        EXPECT_EQ(On(canvas, "Root/WaitingRoom/Fee/Free"), c.free) << c.coins;
        EXPECT_EQ(SpareModeMgr::BetMoney, c.bet) << c.coins;
        EXPECT_EQ(Room()->m_bNotEnoughMoney, c.notEnough) << c.coins;
        EXPECT_FALSE(SpareModeMgr::IsRetry); // consumed
        if (!c.free)
        {
            EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/Fee/Amount/Text"), "200");
            const render::Color color =
                canvas->Find("Root/WaitingRoom/Fee/Amount/Text")->GetComponent<ui::Text>()->GetColor();
            // Red is recognised by its low green part, which leaves the exact shade free to
            // change.
            EXPECT_EQ(color.g < 0.5f, c.notEnough) << "red only when short";
        }
    }
}

// The same button is tried one coin short and then with the exact fee. A refusal must leave the
// 199 coins alone and start nothing; an accepted entry takes 200 on the client, selects the stage
// and puts the lane in spare mode.
TEST_F(SpareModeScreens, EntryTakesTheFeeOrRefuses)
{
    Played();
    data->profile.coin(199);
    Open();
    // Throws away the events of opening, so the next comparison sees the click alone.
    recorder->Take();
    Click(canvas, "Root/WaitingRoom/Entry");
    EXPECT_EQ(recorder->Take(), Strings({"NOT_ENOUGH_COIN"}));
    EXPECT_EQ(data->profile.coin(), 199);

    data->profile.coin(200);
    // The shortage flag and the bet are results of RefreshFee, not live readings of the balance,
    // so they are worked out again after the coins change.
    Room()->RefreshFee();
    bool loading = false;
    // The hook captures a local by reference. It is cleared right after the click, since a call
    // made after this test ends would write to a variable that no longer exists.
    eventmode::LobbyHooks::forceActivateLoadDialogue = [&](bool on) { loading = on; };
    Click(canvas, "Root/WaitingRoom/Entry");
    eventmode::LobbyHooks::forceActivateLoadDialogue = nullptr;
    // The order matters: the profile display is refreshed after the charge, then the lobby state
    // changes, and the match request goes out last.
    EXPECT_EQ(recorder->Take(), Strings({"REFRESH_PROFILE", "UI_STATE 4", "GO_MATCH"}));
    EXPECT_EQ(data->profile.coin(), 0);
    EXPECT_TRUE(loading);
    EXPECT_EQ(data->stageInfo.GetSelectedStageID(), MyGlobals::SpareModeStageID);
    EXPECT_EQ(lane->modeGame, ZorvoLaneMaster::Mode::SPARE);
    // An accepted entry leaves its button disabled while the match loads.
    EXPECT_FALSE(canvas->Find("Root/WaitingRoom/Entry")->GetComponent<ui::Button>()->GetInteractable());
}

// Two ways out with different effects: the back button returns the lobby to its earlier state and
// cancels matching, while the game's start hides the whole Root without raising any recorded
// event.
TEST_F(SpareModeScreens, ClosingByThePlayerOrForTheGame)
{
    Open();
    recorder->Take();
    Click(canvas, "Root/WaitingRoom/Header/BackButton");
    // The room must still be visible after 0.1 s and gone by 0.4 s, so hiding it at once would
    // fail just as a tween that never ends would.
    Run(0.1f);
    EXPECT_TRUE(Shown(canvas, "Root/WaitingRoom")); // the tween still closes it
    Run(0.3f);
    EXPECT_FALSE(Shown(canvas, "Root/WaitingRoom"));
    EXPECT_EQ(recorder->Take(), Strings({"UI_STATE 3", "MATCHING_CANCEL"}));

    Open();
    recorder->Take();
    // Sent as the loaded game would send it. A cancel raised here would call off the match that is
    // just starting.
    WyEventListener::Broadcast("EVENT_SPARE_MODE_LOAD_DONE");
    Run(0.4f);
    EXPECT_FALSE(Shown(canvas, "Root"));
    EXPECT_EQ(recorder->Take(), Strings{}); // the game's start raises nothing
    // A back key while the room is off screen does nothing.
    WyEventListener::Broadcast("EVENT_MODE_CLOSE_WAITING_ROOM");
    Run(0.4f);
    EXPECT_EQ(recorder->Take(), Strings{});
}

TEST_F(SpareModeScreens, ResultShowsTheTierReached)
{
    struct Case
    {
        int spares;
        const char* layout; // shown layout, "" for none
        const char* first;  // caption of the first prize
        const char* second;
        int grade; // RewardBagGrade_Spare after, from 7
    };
    // Tiers: 3 (300 coins, C bag), 6 (600, 5 gold, B bag: three kinds, shown as its row shows
    // them: coin and gold, the bag's grade still set), 9, 12. Below the first tier the box says so.
    for (const Case& c : {Case{2, "", "", "", 7}, Case{3, "Capacity2", "300", "Amateur Bag", 0},
                          Case{5, "Capacity2", "300", "Amateur Bag", 0}, Case{6, "Capacity2", "600", "5", 1}})
    {
        // 7 is no grade that these tiers can give, so finding it unchanged after 2 spares proves
        // that missing every tier leaves the grade alone.
        SpareModeResultMgr::RewardBagGrade_Spare = 7;
        // Both counters get the same number, so the points shown and the tier reached describe one
        // run.
        lane->m_iSpareCount = c.spares;
        UILocalPointMgr::m_iCount = c.spares;
        WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
        Step();
        EXPECT_TRUE(Shown(canvas, "Root/Result"));
        EXPECT_FALSE(Shown(canvas, "Root/WaitingRoom"));
        EXPECT_EQ(TextAt(canvas, "Root/Result/Name"), "Ana");
        EXPECT_EQ(TextAt(canvas, "Root/Result/Point"), std::to_string(c.spares));
        // The two layouts and the no-reward box exclude each other, so all three are checked in
        // every row, including the ones that must stay hidden.
        EXPECT_EQ(Shown(canvas, "Root/Result/Reward/Capacity1"), std::string(c.layout) == "Capacity1");
        EXPECT_EQ(Shown(canvas, "Root/Result/Reward/Capacity2"), std::string(c.layout) == "Capacity2");
        EXPECT_EQ(Shown(canvas, "Root/Result/Reward/NoReward"), std::string(c.layout).empty());
        if (std::string(c.layout).empty())
        {
            // With 2 spares the next tier is the one at 3, and the box names that threshold.
            EXPECT_EQ(TextAt(canvas, "Root/Result/Reward/NoReward"),
                      "No reward this time.\nNext reward at 3 Spares");
        }
        if (std::string(c.layout) == "Capacity2")
        {
            EXPECT_EQ(TextAt(canvas, "Root/Result/Reward/Capacity2/Item0/Amount"), c.first);
            EXPECT_EQ(TextAt(canvas, "Root/Result/Reward/Capacity2/Item1/Amount"), c.second);
        }
        // The grade follows the tier and not the visible slots: at 6 spares the slots hold 600
        // coins and 5 gold, yet the B bag still sets grade 1.
        EXPECT_EQ(SpareModeResultMgr::RewardBagGrade_Spare, c.grade) << c.spares;
        // Hides the result again, so that the next row's visibility check depends on its own
        // broadcast.
        canvas->Find("Root/Result")->SetActive(false);
    }
}

// The result needs a caption even when the profile has no name, so an empty name is replaced and
// not shown as a blank.
TEST_F(SpareModeScreens, AnUnnamedPlayerIsCalledGuestOnTheResult)
{
    data->profile.name.clear();
    lane->m_iSpareCount = 2;
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Step();
    EXPECT_EQ(TextAt(canvas, "Root/Result/Name"), "Guest");
}

// Retry and exit both send the false display event and force the lobby, but retry keeps the canvas
// and sets IsRetry for the next waiting room, while exit goes to the normal idle state and
// releases the canvas.
TEST_F(SpareModeScreens, RetryChargesTheNextEntryAndExitReleases)
{
    Open();
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Step();
    recorder->Take();
    Click(canvas, "Root/Result/Retry");
    EXPECT_EQ(recorder->Take(),
              Strings({"SPARE_RESULT 0", "GOTO_IDLE_WITHOUT_LOBBY_MAIN", "FORCE_GOTO_LOBBY", "UI_STATE 8"}));
    EXPECT_TRUE(Shown(canvas, "Root/Result")); // the false display changes nothing
    EXPECT_TRUE(SpareModeMgr::IsRetry);
    // No play was ever recorded in this test, so the entry would be free; the 200 can only come
    // from the retry flag.
    mgr->Initialize(); // the lobby's SPARE state again: never played, yet charged
    Step();
    EXPECT_EQ(SpareModeMgr::BetMoney, 200);
    EXPECT_FALSE(Shown(canvas, "Root/WaitingRoom/Fee/Free"));

    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Step();
    recorder->Take();
    // The handle turns null once the object is destroyed. Asking the plain canvas pointer after
    // the exit would read freed memory.
    Handle<SceneObject> alive(canvas);
    Click(canvas, "Root/Result/Exit");
    EXPECT_EQ(recorder->Take(),
              Strings({"SPARE_RESULT 0", "GOTO_IDLE", "FORCE_GOTO_LOBBY", "RELEASE_SPARE"}));
    // The release is checked after a further frame, so the canvas need not disappear inside the
    // click that its own button is handling.
    Step();
    EXPECT_EQ(alive.Get(), nullptr);
}

TEST_F(SpareModeScreens, PreviewFollowsTheSpares)
{
    SceneObject* holder = SceneObject::Create("Preview");
    // The holder stays inactive while the fields are wired, so the preview does not start up with
    // empty references. Activating it fills in the first tier without any count event.
    holder->SetActive(false);
    auto* preview = holder->AddComponent<SpareModeRewardPreviewCtrl>();
    auto* condition = SceneObject::Create("Condition", holder)->AddComponent<ui::Text>();
    preview->m_textCondition = condition;
    for (size_t k = 0; k < 2; ++k)
    {
        preview->m_arrObjIconSlot[k] = SceneObject::Create("Slot" + std::to_string(k), holder);
        preview->m_arrImgRewardIcon[k] =
            SceneObject::Create("Icon", preview->m_arrObjIconSlot[k].Get())->AddComponent<ui::Image>();
    }
    holder->SetActive(true);
    EXPECT_EQ(condition->GetText(), "3 Spares");
    EXPECT_TRUE(preview->m_arrObjIconSlot[1].Get()->ActiveSelf()); // coin and bag
    struct Case
    {
        int spares;
        const char* shown;
        bool secondSlot;
    };
    // 3 -> 6 (coin, gold and bag: a third kind leaves both places empty), 6 -> 9, 12 and above: stays.
    for (const Case& c : {Case{2, "3 Spares", true}, Case{3, "6 Spares", false}, Case{9, "12 Spares", false},
                          Case{12, "12 Spares", false}, Case{30, "12 Spares", false}})
    {
        // The text is read without a Step, so the preview has to update inside the broadcast. The
        // rows share one preview and climb in order, which is how 12 and 30 show that the last
        // tier's text stays.
        WyEventListener::Broadcast("EVENT_SPARE_COUNT_CHANGED", {c.spares});
        EXPECT_EQ(condition->GetText(), c.shown) << c.spares;
        EXPECT_EQ(preview->m_arrObjIconSlot[1].Get()->ActiveSelf(), c.secondSlot) << c.spares;
    }
}

// Fixture for the timer alone, with two labels standing for its normal and its final-seconds
// style. Tests feed it through Update as the server would, and the timer counts down by itself
// between those messages.
class SpareModeClock : public EventModeTest
{
protected:
    void SetUp() override
    {
        EventModeTest::SetUp();
        SceneObject* o = SceneObject::Create("Timer");
        timer = o->AddComponent<SpareModeTimerCtrl>();
        normal = SceneObject::Create("Normal", o)->AddComponent<ui::Text>();
        end = SceneObject::Create("End", o)->AddComponent<ui::Text>();
        timer->m_objNormal = &normal->GetSceneObject();
        timer->m_textNormalTime = normal;
        timer->m_objNormal_End = &end->GetSceneObject();
        timer->m_textNormalTime_End = end;
        // Called after the labels are wired, since the timer writes to them. It also starts a new
        // run, which the bonus test relies on.
        timer->Initialize();
        Step();
    }
    // Sends one server message: seconds left, bonus seconds granted, whether the clock is active
    // and whether it is paused. The left value replaces the timer's own count.
    void Update(float left, float bonus, bool active, bool paused)
    {
        WyEventListener::Broadcast("EVENT_SPARE_MODE_REFRESH_REMAINED_TIME", {left, bonus, active, paused});
    }
    SpareModeTimerCtrl* timer = nullptr;
    ui::Text* normal = nullptr;
    ui::Text* end = nullptr;
};

TEST_F(SpareModeClock, CountsDownOnTheServersClock)
{
    EXPECT_TRUE(lane->spareRemainedTime); // the lane's spare timer reads this clock
    Update(12.0f, 0.0f, true, false);
    Step();
    EXPECT_TRUE(normal->GetSceneObject().ActiveSelf());
    EXPECT_EQ(normal->GetText(), "12");
    Run(1.9f); // 10.08 s left: still the normal style
    EXPECT_EQ(normal->GetText(), "10");
    EXPECT_TRUE(normal->GetSceneObject().ActiveSelf());
    // This takes the clock from 10.08 s to about 9.88 s. Both round to "10", so the change of
    // style must be decided on the unrounded time, at 10 s.
    Run(0.2f);
    EXPECT_TRUE(end->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(normal->GetSceneObject().ActiveSelf());
    // The lane reads its time through a function that must give the timer's own value; two
    // separate counts would drift apart.
    EXPECT_NEAR(lane->spareRemainedTime(), SpareModeTimerCtrl::GetRemainedTime(), 1e-6f);

    Update(5.0f, 0.0f, true, true); // paused: the value stays on screen
    Run(1.0f);
    EXPECT_EQ(end->GetText(), "5");
    EXPECT_FLOAT_EQ(SpareModeTimerCtrl::GetRemainedTime(), 5.0f);

    // 0.3 s runs out within the 0.5 s, so the display must stop at 0. Both labels are written, the
    // hidden one too, so a switch of style cannot reveal an old number.
    Update(0.3f, 0.0f, true, false);
    Run(0.5f);
    EXPECT_EQ(end->GetText(), "0");
    EXPECT_EQ(normal->GetText(), "0");
}

// Messages with a bonus above 0 are counted: the first one here has none and is silent, the next
// two are announced, and the third grant still sets the time but raises nothing.
TEST_F(SpareModeClock, OnlyTheFirstTwoBonusGrantsAreAnnounced)
{
    recorder->Take();
    Update(30.0f, 0.0f, true, false);
    Update(40.0f, 10.0f, true, false);
    Update(50.0f, 10.0f, true, false);
    Update(60.0f, 10.0f, true, false);
    EXPECT_EQ(recorder->Take(), Strings({"BONUS 10", "BONUS 10"}));
    // Without the reset in Initialize, the count of 2 would carry over and the 15-second bonus
    // would pass in silence.
    timer->Initialize(); // a new run announces again
    Update(60.0f, 15.0f, true, false);
    EXPECT_EQ(recorder->Take(), Strings({"BONUS 15"}));
}

// Fixture for the strike challenge, used like the spare one. It has no retry flag or bet to reset,
// because this mode charges every entry.
class StrikeModeScreens : public EventModeTest
{
protected:
    void SetUp() override
    {
        EventModeTest::SetUp();
        mgr = EventModeScreens::BuildStrike();
        canvas = &mgr->GetSceneObject();
    }
    void Open()
    {
        mgr->Initialize();
        Step();
    }
    StrikeModeMgr* mgr = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(StrikeModeScreens, FeeIsCheckedOnEveryShowAndTheClientTakesNoCoins)
{
    // 300 must be accepted, which fixes the comparison as "fewer than the fee" and not "no more
    // than the fee".
    data->profile.coin(300); // exactly the fee
    Open();
    EXPECT_EQ(recorder->Take(), Strings({"LOBBY_RANK 3"}));
    EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/Fee/Amount/Text"), "300");
    Click(canvas, "Root/WaitingRoom/Ranking");
    EXPECT_EQ(recorder->Take(), Strings{}); // the ranking button does nothing
    Click(canvas, "Root/WaitingRoom/Entry");
    // Unlike the spare entry there is no profile refresh, since the balance is left at 300 on the
    // client.
    EXPECT_EQ(recorder->Take(), Strings({"UI_STATE 4", "GO_MATCH"}));
    EXPECT_EQ(data->profile.coin(), 300);
    EXPECT_EQ(data->stageInfo.GetSelectedStageID(), MyGlobals::StrikeModeStageID);
    EXPECT_EQ(lane->modeGame, ZorvoLaneMaster::Mode::STRIKE);

    // After the run the coins are one short: the retry's waiting room refuses the entry.
    data->profile.coin(299);
    // Hiding the room first makes the next Open a real new showing, and that is when the shortage
    // is worked out again.
    canvas->Find("Root/WaitingRoom")->SetActive(false);
    Open();
    recorder->Take();
    Click(canvas, "Root/WaitingRoom/Entry");
    EXPECT_EQ(recorder->Take(), Strings({"NOT_ENOUGH_COIN"}));
}

TEST_F(StrikeModeScreens, TabsShowOnePageAndOneSelectedHead)
{
    Open();
    Click(canvas, "Root/WaitingRoom/CapOIL");
    // Every tab is checked, not just the chosen one: a page or a highlighted head left on from
    // before would fail here. Plain is the opposite of Selected, so a head shows exactly one of
    // its two looks.
    for (const char* tab : {"RULES", "REWARDS", "OIL"})
    {
        const bool chosen = std::string(tab) == "OIL";
        EXPECT_EQ(Shown(canvas, (std::string("Root/WaitingRoom/Page") + tab).c_str()), chosen) << tab;
        EXPECT_EQ(Shown(canvas, (std::string("Root/WaitingRoom/Cap") + tab + "/Selected").c_str()), chosen)
            << tab;
        EXPECT_EQ(Shown(canvas, (std::string("Root/WaitingRoom/Cap") + tab + "/Plain").c_str()), !chosen)
            << tab;
    }
    EXPECT_EQ(TextAt(canvas, "Root/WaitingRoom/PageOIL/Zones"),
              "Zone 1: pattern 2\nZone 2: pattern 4\nZone 3: pattern 6\n");
}

TEST_F(StrikeModeScreens, RewardsPageListsNoTiersEvenWhenTheDataHasSome)
{
    // The strike challenge is ranked, not paid by tier: whatever the event data lists, the page
    // shows its one line and no tier rows.
    Open();
    // The row container itself must be absent, not merely empty or hidden, so Find has to return
    // null.
    EXPECT_EQ(canvas->Find("Root/WaitingRoom/PageREWARDS/Tiers"), nullptr);
    EXPECT_NE(TextAt(canvas, "Root/WaitingRoom/PageREWARDS/Text").find("no reward tiers"), std::string::npos);
}

TEST_F(StrikeModeScreens, ResultAsksForTheRankThatArrivesLater)
{
    Open();
    UILocalPointMgr::m_iCount = 4;
    recorder->Take();
    WyEventListener::Broadcast("EVENT_DISPLAY_STRIKE_MODE_RESULT", {true});
    Step();
    EXPECT_EQ(TextAt(canvas, "Root/Result/Point"), "4");
    EXPECT_EQ(TextAt(canvas, "Root/Result/Rank/Value"), "-"); // until the answer
    // The first entry is the test's own broadcast heard by the recorder; the second is the rank
    // request that the result sends on being shown.
    EXPECT_EQ(recorder->Take(), Strings({"STRIKE_RESULT 1", "GAME_RANK 3"}));
    // The rank event carries no value, so the global has to be written before the broadcast. It
    // already holds the rank counted from 1, and the label shows it unchanged.
    MyGlobals::EventModeRank = 1; // a server rank of 0
    WyEventListener::Broadcast("EVENT_UI_STRIKEMODE_RANK");
    EXPECT_EQ(TextAt(canvas, "Root/Result/Rank/Value"), "1");

    Click(canvas, "Root/Result/Retry");
    EXPECT_EQ(recorder->Take(),
              Strings({"STRIKE_RESULT 0", "GOTO_IDLE_WITHOUT_LOBBY_MAIN", "FORCE_GOTO_LOBBY", "UI_STATE 6"}));
    EXPECT_TRUE(Shown(canvas, "Root/Result"));
    Handle<SceneObject> alive(canvas);
    Click(canvas, "Root/Result/Exit");
    EXPECT_EQ(recorder->Take(),
              Strings({"STRIKE_RESULT 0", "GOTO_IDLE", "FORCE_GOTO_LOBBY", "RELEASE_STRIKE"}));
    Step();
    EXPECT_EQ(alive.Get(), nullptr);
}

} // namespace
} // namespace zorvo::test
