// The matching dialog opened by the lobby's match state: the searching cards, the rival filled once
// both the rival and the game-room entry are known (in either order), the betting animation into the
// pot, the double-stake stake, cancel, and the tutorial's staged match.

#include "engine/ui/Button.h"
#include "game/core/MyGlobals.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/shell/BackButtonMgr.h"
#include "tests/game/ingame_ui/DialogFixture.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
// The trailing slash lets part names be appended directly; asking Shown for kRoot alone asks about
// the dialog as a whole.
const std::string kRoot = "Dialogs/Dialog_Matching/Root/";

// The fixture's deal stakes 5,000 while the stage's entry fee is 50, so an assertion on a card's
// coins also tells which of the two sources the dialog read.
class MatchingDialog : public test::DialogTest
{
protected:
    void SetUp() override
    {
        test::DialogTest::SetUp();
        data->matchDealInfo = ZorvoSocket::MatchDealInfo{5000, 0, 0};
    }
    // Match-making starts and the lobby is asked for its matching state; the queue shows the dialog
    // on its next frame.
    void Begin()
    {
        // Returns with the dialog still searching and neither pairing event raised; the tests
        // raise those themselves. A test that calls it twice goes through kUiMain first and lets
        // the old dialog's exit run out, so that the second call opens it anew.
        ToPlay();
        Raise("EVENT_NET_GO_MATCH");
        Raise("EVENT_UI_STATE", {test::kUiMatch});
        Step(2);
    }
    // Reads the text as displayed, so expectations are grouped strings such as "5,000" and not
    // numbers.
    std::string Card(const char* side, const char* part) const { return Said(kRoot + side + "/" + part); }
};

TEST_F(MatchingDialog, TheRivalFillsOnlyOnceBothTheRivalAndTheGameRoomAreKnownInEitherOrder)
{
    // The fixture is not rebuilt between the passes, so the second one also proves that reopening
    // brings back the searching card and the cancel button and hides the pot.
    for (const bool rivalFirst : {true, false})
    {
        Begin();
        ASSERT_TRUE(Shown(kRoot)) << "opened by the match state";
        EXPECT_EQ(Card("PlayerL", "Player/Name"), "Ana");
        EXPECT_EQ(Card("PlayerL", "Star/Value"), "1,234");
        EXPECT_EQ(Card("PlayerL", "Coin/Value"), "50") << "my stake is the stage's entry fee";
        EXPECT_TRUE(Shown(kRoot + "PlayerR/Search"));
        EXPECT_FALSE(Shown(kRoot + "PlayerR/Player"));
        EXPECT_TRUE(Shown(kRoot + "Cancel"));
        EXPECT_FALSE(Shown(kRoot + "Reward"));

        // Either event on its own must mark the match complete and remove the cancel button. The
        // half second of waiting shows that the rival's card is held back by the missing condition
        // and not by a delay.
        Raise(rivalFirst ? "EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS" : "EVENT_NET_ENTER_GAME_STATE");
        Run(0.5f);
        EXPECT_TRUE(ZorvoUIDialogMatching::IsMatchComplete);
        EXPECT_FALSE(Shown(kRoot + "Cancel")) << "no cancel once the server has paired us";
        EXPECT_TRUE(Shown(kRoot + "PlayerR/Search")) << "one condition is not enough";
        Raise(rivalFirst ? "EVENT_NET_ENTER_GAME_STATE" : "EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
        Step();
        EXPECT_FALSE(Shown(kRoot + "PlayerR/Search"));
        EXPECT_EQ(Card("PlayerR", "Player/Name"), "Bo");
        EXPECT_EQ(Card("PlayerR", "Star/Value"), "???");
        EXPECT_EQ(Card("PlayerR", "Coin/Value"), "5,000") << "the deal's stake";
        EXPECT_TRUE(Shown(kRoot + "Reward"));

        // The stakes fly into the pot over 2 s after half a second.
        Run(0.5f);
        EXPECT_TRUE(Shown(kRoot + "CoinFly"));
        // About 1.5 s after the fill the flight, which lasts from 0.5 s to 2.5 s, is half done, so
        // the pot must lie strictly between 0 and 10,000. The next 1.2 s go past its end.
        Run(1.0f);
        const std::string mid = Said(kRoot + "Reward/EntryFee");
        EXPECT_NE(mid, "0");
        EXPECT_NE(mid, "10,000");
        Run(1.2f);
        EXPECT_EQ(Said(kRoot + "Reward/EntryFee"), "10,000") << "twice the stake, grouped";
        EXPECT_EQ(Card("PlayerL", "Coin/Value"), "0");
        EXPECT_EQ(Card("PlayerR", "Coin/Value"), "0");
        EXPECT_FALSE(Shown(kRoot + "CoinFly"));

        Raise("EVENT_UI_STATE", {test::kUiMain}); // the game loads or the lobby takes over
        Run(1.6f);                                // the state's half-second exit, then the dialog's 1 s exit
        EXPECT_FALSE(Shown(kRoot)) << "closed when the lobby leaves its match state";
    }
}

// Only the game-room entry arrives here. Three seconds is longer than the 2.5 s of wait and
// flight, so a wrongly started animation would have changed the pot, whose text can be read even
// while Reward is hidden.
TEST_F(MatchingDialog, ASuccessWithoutARivalLeavesTheSearchingCardAndNoAnimation)
{
    Begin();
    Raise("EVENT_NET_ENTER_GAME_STATE");
    Run(3.0f);
    EXPECT_TRUE(Shown(kRoot + "PlayerR/Search"));
    EXPECT_FALSE(Shown(kRoot + "Reward"));
    EXPECT_EQ(Said(kRoot + "Reward/EntryFee"), "0");
}

TEST_F(MatchingDialog, DoubleModeStakesTheDoubledMoneyThroughout)
{
    // The mode and the bet are set before Begin because the player's card shows the doubled stake
    // as soon as the dialog opens.
    lane->IsDoubleMode = true;
    data->profile.DoubleMode_BetMoney = 100000;
    Begin();
    EXPECT_TRUE(Shown(kRoot + "GreatChallenge"));
    EXPECT_EQ(Card("PlayerL", "Coin/Value"), "100,000");
    Raise("EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
    Raise("EVENT_NET_ENTER_GAME_STATE");
    Run(3.5f);
    // Both players stake 100,000, which makes 200,000; the deal's stake would have ended at
    // 10,000.
    EXPECT_EQ(Said(kRoot + "Reward/EntryFee"), "200,000") << "not the deal's 5,000";
}

TEST_F(MatchingDialog, AStakeOfNothingShowsZeroThroughout)
{
    data->matchDealInfo = ZorvoSocket::MatchDealInfo{0, 0, 0};
    Begin();
    Raise("EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
    Raise("EVENT_NET_ENTER_GAME_STATE");
    // Samples every half second for 3.5 s, which covers the wait, the whole flight and the end, so
    // a wrong value in mid-count is caught as well.
    for (int i = 0; i < 7; ++i)
    {
        Run(0.5f);
        EXPECT_EQ(Said(kRoot + "Reward/EntryFee"), "0");
        EXPECT_EQ(Card("PlayerR", "Coin/Value"), "0");
    }
}

TEST_F(MatchingDialog, CancelLeavesTheMatchAndClearsTheDoubleStakeBeforeTheStopRequest)
{
    lane->IsDoubleMode = true;
    lane->DoubleModeCount = 2;
    Begin();
    BackButtonMgr& back = BackButtonMgr::Instance();
    // Asserted first because the next line calls it.
    ASSERT_TRUE(back.screen.lobbyState);
    EXPECT_EQ(back.screen.lobbyState(), test::kUiMatch) << "the back key cancels here";
    EXPECT_FALSE(back.screen.isMatchComplete());
    Canvas().Find(kRoot + "Cancel")->GetComponent<ui::Button>()->Click();
    // Compares the whole list, so the order counts: the cancel press, then leaving for the lobby,
    // then the double mode's stop.
    EXPECT_EQ(ear->heard,
              (std::vector<std::string>{"EVENT_UI_BUTTON_MATCHING_CANCEL", "EVENT_NET_FORCE_GOTO_LOBBY",
                                        "EVENT_NET_SEND_DOUBLE_MODE_STOP"}));
    // This is the flag as it stood when the stop request was heard; checking the lane afterwards
    // could not show that it was cleared first.
    EXPECT_FALSE(ear->doubleModeAtStop);
    EXPECT_EQ(lane->DoubleModeCount, 0);
    EXPECT_FALSE(Canvas().Find(kRoot + "Cancel")->GetComponent<ui::Button>()->GetInteractable());

    // Once paired, the back key may not cancel.
    Raise("EVENT_UI_STATE", {test::kUiMain});
    Run(1.5f);
    Begin();
    // The success event alone is enough to turn the callback's answer from false to true; the
    // game-room entry is not needed.
    Raise("EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
    EXPECT_TRUE(back.screen.isMatchComplete());
}

TEST_F(MatchingDialog, AChallengesWaitingRoomKeepsItsOwnMatchRequest)
{
    for (const int room : {6, 8}) // strike, spare
    {
        ToPlay();
        // The room's state gets a frame of its own before the matching state arrives, so that the
        // dialog's decision can depend on the room the player came from.
        Raise("EVENT_UI_STATE", {room});
        Step();
        Raise("EVENT_UI_STATE", {test::kUiMatch});
        Raise("EVENT_NET_GO_MATCH");
        // One frame more than Begin needs to open the dialog, so its absence is not mere lateness.
        Step(3);
        EXPECT_FALSE(Shown(kRoot)) << room;
        Raise("EVENT_UI_STATE", {test::kUiMain});
    }
}

TEST_F(MatchingDialog, EarlyInTheTutorialThereIsNoCancel)
{
    for (const int step : {0, 1, 2})
    {
        MyGlobals::TutorialStep = step;
        Begin();
        EXPECT_FALSE(Shown(kRoot + "Cancel")) << "tutorial step " << step;
        Raise("EVENT_UI_STATE", {test::kUiMain});
        // Covers the half-second state exit and the dialog's 1 s exit, so the next step starts
        // with a newly opened dialog.
        Run(1.5f);
    }
}

TEST_F(MatchingDialog, TheTutorialStagesAMatchAgainstTheComputerAndThenEntersItsStage)
{
    lane->SetGameMode(LM::Mode::TUTORIAL);
    MyGlobals::TutorialStep = 1;
    // No network event is raised in this test: the matching state alone must produce the rival
    // and, later, the stage's start.
    Raise("EVENT_UI_STATE", {test::kUiMatch});
    Step(2);
    ASSERT_TRUE(Shown(kRoot));
    Run(1.1f);
    EXPECT_EQ(Card("PlayerR", "Player/Name"), MyGlobals::TutorialAIName);
    EXPECT_EQ(Card("PlayerR", "Star/Value"), "???");
    EXPECT_EQ(Card("PlayerL", "Star/Value"), "0");
    // The rival is filled in within about 1.1 s, but the stage may be entered only later, by about
    // 4.1 s.
    EXPECT_FALSE(ear->Heard("EVENT_TUTORIAL_ENTER_STAGE"));
    Run(3.0f);
    EXPECT_TRUE(ear->Heard("EVENT_TUTORIAL_ENTER_STAGE"));
    EXPECT_FALSE(Shown(kRoot + "Cancel"));
}
} // namespace
} // namespace zorvo
