// The game-result dialog opened by the lobby's result state: the release of the game, the pot, the
// cards counting stars and coins (64-bit) and the pin bonus, the bag, the exit with its back key, the
// taps that cut a step short, and a missing own result that must not lock the screen.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/PrefsMgr.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/ingame_ui/DialogSupport.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIPlayGameResultPlayer.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PreventInputMgr.h"
#include "tests/game/ingame_ui/DialogFixture.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
// Common prefix of the dialog's node paths; it ends in a slash, so tests append the child's name
// directly.
const std::string kRoot = "Dialogs/Dialog_GameResult/Root/";

// Builds one player's result from the balances before and after. coin_add has just 32 bits, so a
// gain of 3,000,000,000 does not fit in it, and a correct display has to come from the two 64-bit
// balances. A chest of -1 means no bag.
ZorvoSocket::GamePlayResult Result(int64_t before, int64_t after, int starAdd, int chest = -1)
{
    ZorvoSocket::GamePlayResult r;
    r.coin_before = before;
    r.coin_after = after;
    r.coin_add = static_cast<int32_t>(after - before);
    r.star_before = 100;
    r.star_add = starAdd;
    r.chest_rare = chest;
    r.totalscore = 187;
    return r;
}

// Fixture for the whole dialog flow: SetUp stores both results, a test adjusts them, and Open lets
// the lobby raise the dialog. After that, time is advanced by Run, because the cards, the bag and
// the exit come one after another.
class GameResultDialog : public test::DialogTest
{
protected:
    void SetUp() override
    {
        test::DialogTest::SetUp();
        data->matchDealInfo = ZorvoSocket::MatchDealInfo{5000, 0, 0};
        data->gameResult = eGAME_RESULT::WIN;
        data->gameResultMine = Result(20000, 30000, 20, 2);
        data->gameResultRival = Result(20000, 15000, -10, -1);
    }
    void TearDown() override
    {
        // The flag is static, so a test that ends with the dialog open would otherwise pass it on
        // to the next one.
        ZorvoUIDialogGameResult::IsActivate = false;
        test::DialogTest::TearDown();
    }
    // A fresh world for the next case of a table.
    void Restart()
    {
        // Runs the fixture's own pair by hand, and gtest's final TearDown then matches the last
        // SetUp. Results and profile values must be set after this call, as SetUp writes them
        // anew.
        TearDown();
        SetUp();
    }
    // The lane's game ends: the result state, and the dialog a second later.
    void Open()
    {
        Raise("EVENT_UI_STATE", {test::kUiResult});
        Run(1.06f);
        ASSERT_TRUE(ZorvoUIDialogGameResult::IsActivate);
    }
    std::string Mine(const char* part) const { return Said(kRoot + "ResultPlayerL/" + part); }
    std::string Rival(const char* part) const { return Said(kRoot + "ResultPlayerR/" + part); }
    // While the overlay is up it takes the player's taps, so a tap is a click on the blocker's
    // button.
    void Tap() { Canvas().Find("PreventInputBlocker")->GetComponent<ui::Button>()->Click(); }
    ZorvoUIDialogGameResult& Dialog() const
    {
        return *Canvas().Find("Dialogs/Dialog_GameResult")->GetComponent<ZorvoUIDialogGameResult>();
    }
};

TEST_F(GameResultDialog, AWinReleasesTheGameCountsUpAndEndsWithTheExit)
{
    // The event is raised directly, without Open, to check that nothing has been released after a
    // full second.
    Raise("EVENT_UI_STATE", {test::kUiResult});
    Run(1.0f);
    EXPECT_TRUE(ear->heard.empty());
    Step(2);
    // Released on opening: idle, then back to the lobby room, in that frame.
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"EVENT_GOTO_IDLE", "EVENT_NET_FORCE_GOTO_LOBBY"}));
    EXPECT_TRUE(PreventInputMgr::IsPreventInput);
    EXPECT_TRUE(Shown("PreventInputBlocker"));
    EXPECT_EQ(Said(kRoot + "Reward/RootCoinReward/RewardGold"), "10,000");
    EXPECT_EQ(Said(kRoot + "StageBand/ChannelName"), "Pine Harbor");
    EXPECT_EQ(Said(kRoot + "StageBand/AlleyName"), "Corner Lanes");

    // The lobby goes back to its main screen meanwhile; the dialog stays and keeps the back key.
    Raise("EVENT_UI_STATE", {test::kUiMain});
    // While the dialog is open the back key must still see the result state, although the lobby
    // has moved on; once it has closed, the main state is reported.
    EXPECT_EQ(BackButtonMgr::Instance().screen.lobbyState(), test::kUiResult);

    Run(1.0f);
    EXPECT_EQ(Mine("Name"), "Ana");
    EXPECT_EQ(Mine("GamePoint"), "187");
    EXPECT_TRUE(Shown(kRoot + "ResultPlayerL/Winner"));
    EXPECT_FALSE(Shown(kRoot + "ResultPlayerR/Winner"));
    EXPECT_TRUE(Shown(kRoot + "CoinEffectLeft"));
    EXPECT_FALSE(Shown(kRoot + "CoinEffectRight"));
    Run(1.0f);
    EXPECT_EQ(Mine("Star/Value"), "+20") << "stars reach their total after a second";
    // The coins run longer than the stars. At this point the number must already carry its sign
    // but not yet be the total, which proves that it counts up.
    const std::string coinsMid = Mine("Coin/Value");
    EXPECT_NE(coinsMid, "+10,000");
    EXPECT_EQ(coinsMid.substr(0, 1), "+");
    EXPECT_EQ(Rival("Star/Value"), "-10");
    Run(1.5f);
    EXPECT_EQ(Mine("Coin/Value"), "+10,000");
    EXPECT_EQ(Rival("Coin/Value"), "-5,000");
    EXPECT_FALSE(Shown(kRoot + "ButtonRootLose"));
    Run(2.0f);
    EXPECT_TRUE(Shown(kRoot + "ResultPlayerL/Box")) << "an expert bag";
    EXPECT_EQ(Canvas().Find(kRoot + "ResultPlayerL/Box/Icon")->GetComponent<ui::Image>()->GetTexture(),
              dialogs::BagIcon(2).image);
    EXPECT_FALSE(Shown(kRoot + "ResultPlayerR/Box")) << "no bag for -1";
    EXPECT_TRUE(Shown(kRoot + "ButtonRootLose"));
    EXPECT_FALSE(PreventInputMgr::IsPreventInput) << "the overlay lifts with the exit";
    // The pot runs down to 0 while the cards count, and its panel is then hidden.
    EXPECT_EQ(Said(kRoot + "Reward/RootCoinReward/RewardGold"), "0");
    EXPECT_FALSE(Shown(kRoot + "Reward"));
    EXPECT_FALSE(Shown(kRoot + "ButtonRootWin"));

    Canvas().Find(kRoot + "ButtonRootLose/Exit")->GetComponent<ui::Button>()->Click();
    Run(3.0f);
    EXPECT_FALSE(ZorvoUIDialogGameResult::IsActivate);
    EXPECT_FALSE(Shown(kRoot));
    EXPECT_EQ(BackButtonMgr::Instance().screen.lobbyState(), test::kUiMain);
}

TEST_F(GameResultDialog, CoinChangesBeyondThirtyTwoBitsAreShownWhole)
{
    // The gain of 3,000,000,000 is above 2147483647, so any 32-bit step in the counting would show
    // a wrong or negative number.
    data->gameResultMine = Result(1000000000, 4000000000LL, 20);
    Open();
    Run(8.0f);
    EXPECT_EQ(Mine("Coin/Value"), "+3,000,000,000");
}

TEST_F(GameResultDialog, ALossCountsDownAndStarsNeverShowBelowNothing)
{
    data->gameResult = eGAME_RESULT::LOSE;
    data->gameResultMine = Result(20000, 18500, -30);
    data->gameResultMine->star_before = 20; // 20 - 30 < 0
    Open();
    Run(1.5f);
    const std::string coinsMid = Mine("Coin/Value");
    EXPECT_EQ(coinsMid.substr(0, 1), "-") << coinsMid;
    Run(2.0f);
    EXPECT_EQ(Mine("Coin/Value"), "-1,500");
    // The stars would end at 20 - 30 = -10, and the card shows 0 instead.
    EXPECT_EQ(Mine("Star/Value"), "0");
    EXPECT_FALSE(Shown(kRoot + "ResultPlayerL/Winner"));
    EXPECT_TRUE(Shown(kRoot + "ResultPlayerR/Winner")) << "the rival won";
    Run(4.0f);
    // The effect may already be over by now, so the check accepts either the coins flying to the
    // rival or a pot panel that has gone.
    EXPECT_TRUE(Shown(kRoot + "CoinEffectRight") || !Shown(kRoot + "Reward"));
}

// The bonus is added to the 10,000 coins by outcome: a win adds 700, a draw adds 300. Whether the
// panel appears is a separate question that depends on the equipped pin set.
TEST_F(GameResultDialog, ThePinBonusCountsOnTopOfTheCoinsForItsOutcome)
{
    struct Case
    {
        const char* what;
        eGAME_RESULT outcome;
        int pin; // 30002: a win bonus; 30001: the default set
        bool panelShown;
        std::string coins;
    };
    // Looks up a set with a loss bonus and no win bonus in the fixtures instead of fixing its id.
    // It returns 0 when there is none, and the assertion below then stops the test.
    const int losePin = [&]
    {
        for (const auto& p : data->pinShop.m_listTablePins)
            if (p.win_bonus == 0 && p.lose_bonus > 0)
                return static_cast<int>(p.pin_id);
        return 0;
    }();
    ASSERT_NE(losePin, 0) << "the fixtures have a pin set with a loss bonus";
    const Case cases[] = {
        {"a win with a win-bonus set", eGAME_RESULT::WIN, 30002, true, "+10,700"},
        {"a draw with a win-bonus set: no panel, the loss bonus counted", eGAME_RESULT::DRAW, 30002, false,
         "+10,300"},
        {"a draw with a loss-bonus set", eGAME_RESULT::DRAW, losePin, true, "+10,300"},
        {"the default set never shows its panel", eGAME_RESULT::WIN, 30001, false, "+10,700"},
    };
    for (const Case& c : cases)
    {
        // The first case uses the world that SetUp made; the later ones need a fresh one, because
        // the dialog has already run.
        if (&c != &cases[0])
            Restart();
        data->gameResult = c.outcome;
        data->gameResultMine->bonus_win_coin = 700;
        data->gameResultMine->bonus_lose_coin = 300;
        data->profile.invenPin.SetEquipedPinID(c.pin);
        Open();
        // The panel is checked at 4.6 s, while the bonus is being counted, and the total 3 s
        // later, when it has been added.
        Run(4.6f);
        EXPECT_EQ(Shown(kRoot + "ResultPlayerL/PinEffect"), c.panelShown) << c.what;
        if (c.panelShown)
        {
            EXPECT_NE(Mine("PinEffect/Caption"), "") << c.what;
        }
        Run(3.0f);
        EXPECT_EQ(Mine("Coin/Value"), c.coins) << c.what;
    }
}

TEST_F(GameResultDialog, ATapEndsTheRunningStepAtItsFinalValues)
{
    Open();
    Run(1.1f); // the cards are counting
    Tap();
    Step();
    EXPECT_EQ(Mine("Coin/Value"), "+10,000");
    EXPECT_EQ(Mine("Star/Value"), "+20");
    EXPECT_EQ(Rival("Coin/Value"), "-5,000") << "one tap reaches both cards";
    // Taps made while nothing counts are kept for the next step: a few taps and the exit is there.
    for (int i = 0; i < 6 && !Dialog().IsExitShown(); ++i)
    {
        Tap();
        Step(3);
    }
    EXPECT_TRUE(Dialog().IsExitShown());
}

TEST_F(GameResultDialog, WithoutMyResultTheExitStillComesAndTheOverlayLifts)
{
    // With no result of my own there is no card on the left to count. The steps must still finish,
    // since the exit and the lifting of the overlay come at their end.
    data->gameResultMine.reset();
    Open();
    Run(1.0f);
    EXPECT_FALSE(Shown(kRoot + "ResultPlayerL"));
    EXPECT_TRUE(Shown(kRoot + "ResultPlayerR"));
    Run(6.0f);
    EXPECT_TRUE(Dialog().IsExitShown());
    EXPECT_FALSE(PreventInputMgr::IsPreventInput);
}

TEST_F(GameResultDialog, TheBackKeyExitsOnlyOnceTheOverlayIsGone)
{
    PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 1);
    Open();
    Run(0.5f);
    // The first press comes while the overlay blocks input and must be ignored; the second, once
    // the exit is shown, closes the dialog as the button would.
    BackButtonMgr::Instance().OnBackKey();
    Run(0.5f);
    EXPECT_FALSE(Dialog().IsExitShown());
    EXPECT_TRUE(ZorvoUIDialogGameResult::IsActivate) << "nothing while the overlay is up";
    Run(8.0f);
    ASSERT_TRUE(Dialog().IsExitShown());
    BackButtonMgr::Instance().OnBackKey();
    Run(3.0f);
    EXPECT_FALSE(ZorvoUIDialogGameResult::IsActivate);
    EXPECT_FALSE(Shown(kRoot));
}

TEST_F(GameResultDialog, CoinsAboveTheCapRaiseTheRetentionNotice)
{
    // Adding 1000 brings the balance to exactly 10,000,000,000 and raises the notice; adding 999
    // stops at 9,999,999,999 and does not.
    for (const int64_t add : {1000, 999})
    {
        if (add != 1000)
            Restart();
        data->gameResultMine = Result(9999999000LL, 9999999000LL + add, 20);
        Open();
        Run(0.6f);
        const bool noticed = !ear->notices.empty() &&
                             ear->notices.front() == static_cast<int>(eCENTER_NOTI::RETENTION_EXCEEDED);
        EXPECT_EQ(noticed, add == 1000) << add;
    }
}

TEST_F(GameResultDialog, InDoubleModeTheGameIsReleasedOnlyAfterTheStopAnswer)
{
    // Set before opening, because the dialog chooses on opening between releasing the game at once
    // and asking for the stop first.
    lane->IsDoubleMode = true;
    Open();
    EXPECT_EQ(ear->heard, std::vector<std::string>{"EVENT_NET_SEND_DOUBLE_MODE_STOP"});
    // Plays the server's answer. The two release events must follow inside this broadcast, in the
    // same order as in a normal game.
    Raise("EVENT_NET_RECEIVE_DOUBLEMODE_STOP");
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"EVENT_NET_SEND_DOUBLE_MODE_STOP", "EVENT_GOTO_IDLE",
                                                    "EVENT_NET_FORCE_GOTO_LOBBY"}));
}

TEST(RewardBagIcon, OnlyTheFiveGradesHaveABag)
{
    // Values on both sides of 0 to 4 are tried. -1 is the ordinary "no bag" of a result, so it
    // must give an empty name and not an error.
    for (const int grade : {-2, -1, 5, 99})
        EXPECT_FALSE(dialogs::BagIconName(grade).has_value()) << grade;
    for (const int grade : {0, 1, 2, 3, 4})
        EXPECT_TRUE(dialogs::BagIconName(grade).has_value()) << grade;
}
} // namespace
} // namespace zorvo
