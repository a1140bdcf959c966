// A whole 1-vs-1 game, headless, between the game's own client and a scripted rival through the real
// server: the new player (given the welcome's coins) signs in, takes the lobby's 1 VS 1 button to the
// stage carousel, drags it to the next stage (locked: tour 2) and back to the first tour's, starts
// there, plays every one of its turns by pulling the ball back, replays the rival's rolls, and the
// game ends with the server's result. Both boards, the result records and the coins in the server's
// store must agree. A second run starts training from the carousel.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/codec/MsgConvert.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyStartButtons.h"
#include "game/lobby/channel/UIChannelCtrl.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "server/Store.h"
#include "tests/support/LaneGesture.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
using namespace zorvo;
using LM = ZorvoLaneMaster;

constexpr int kStage = 10001; // three frames, stake 50
constexpr int64_t kWelcome = 500;
constexpr int64_t kStake = 50;

TEST(OnlineGame, AWholeGameFromTheLobbysButtonToTheResultAgreesOnBothBoardsAndInTheStore)
{
    const std::filesystem::path state = test::FreshTestFolder("online-game-state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    PrefsMgr::UseStore(nullptr);
    WyEventListener::ClearAll();
    test::VirtualClock clock; // the server's: it moves with the game's ticks
    test::TestServer server(
        [&](server::ServerConfig& c)
        {
            c.welcomeNewAccounts = true;
            c.steadyClock = clock.Reader();
        });
    NetSession::localServerUrl = server.Url();
    NetSession::signInOnTitle = true;

    {
        GameHost host(GameHostOptions{.display = GameHostOptions::Display::Headless});
        ui::UITestDriver driver(host.GetUi());
        // A tick of game time moves the server's clock as far. The short pause keeps the game from
        // running far ahead of the rival's and the server's threads while they answer.
        constexpr double kTick = 1.0 / 60.0;
        const auto tick = [&]
        {
            host.Tick(kTick);
            clock.Advance(kTick);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        // Ticks until done(), false once `seconds` of game time passed without it.
        const auto runUntil = [&](const std::function<bool()>& done, double seconds)
        {
            for (double ran = 0; !done(); ran += kTick)
            {
                if (ran >= seconds)
                    return false;
                tick();
            }
            return true;
        };
        BootScenes::StartBoot();
        const auto matchButton = [&]() -> ui::Button*
        {
            SceneObject* o = driver.Find("Canvas/Lobby/Main/Content/StartSlot/Match");
            return o ? o->GetComponent<ui::Button>() : nullptr;
        };
        ASSERT_TRUE(runUntil(
            [&]
            {
                const ZorvoNetManager* net = ZorvoNetManager::Get();
                return net != nullptr && net->GetState() == ZorvoNetManager::State::ON_LOBBY &&
                       ZorvoNetData::PROFILE().coin() == kWelcome && matchButton() != nullptr &&
                       matchButton()->IsInteractable();
            },
            60.0))
            << "the lobby never offered the 1-vs-1 game to a new player with the welcome's coins";
        EXPECT_EQ(LobbyStartButtons::MatchStage(), kStage);

        // 1 VS 1 opens the stage carousel on the first focus: the first tour's stage.
        driver.Click(matchButton()->GetSceneObject());
        UIChannelMgr* carousel = nullptr;
        ASSERT_TRUE(runUntil(
            [&]
            {
                SceneObject* o = driver.Find("Canvas/Lobby/Channel/Carousel");
                carousel = o && o->ActiveInHierarchy() ? o->GetComponent<UIChannelMgr>() : nullptr;
                return carousel != nullptr && LobbyMgr::GetLobbyState() == LobbyMgr::State::CHANNEL &&
                       !LobbyMgr::IsTransitioning;
            },
            10.0))
            << "the stage carousel never came";
        runUntil([] { return false; }, 1.0); // the block's entrance and the cards settle
        EXPECT_EQ(carousel->FocusedSlot(), 0);
        // A drag to the left through the pointer: the next stage, still locked for a new player.
        input::ScriptedInput& script = *host.GetScriptedInput();
        const glm::vec2 middle = driver.ScreenCenter(*driver.Find("Canvas/Lobby/Channel/Carousel/Cards"));
        const auto drag = [&](float dx)
        {
            script.Drag(host.GetRuntime().GetClock().GetFrameCount() + 1, middle, middle + glm::vec2(dx, 0),
                        12);
            runUntil([] { return false; }, 1.5);
        };
        drag(-middle.x * 0.6f);
        EXPECT_EQ(carousel->FocusedSlot(), 1);
        ASSERT_NE(carousel->FocusedCard(), nullptr);
        EXPECT_TRUE(carousel->FocusedCard()->IsLocked);
        EXPECT_FALSE(carousel->FocusedCard()->m_buttonStart.Get()->GetSceneObject().ActiveInHierarchy());
        EXPECT_FALSE(carousel->m_buttonTrain.Get()->GetSceneObject().ActiveSelf());
        // And back to the first stage, where the player can pay the fee.
        drag(middle.x * 0.6f);
        ASSERT_EQ(carousel->FocusedSlot(), 0);
        EXPECT_EQ(ZorvoNetData::STAGE_INFO().GetSelectedStageID(), kStage);
        SceneObject* start = &carousel->FocusedCard()->m_buttonStart.Get()->GetSceneObject();
        ASSERT_TRUE(driver.IsReachable(*start));

        // The rival asks first and waits; it bowls first (slot 0) at a real client's pace.
        test::ScriptedPlayer rival(server.Port(), 4242);
        rival.PaceOn(clock);
        ASSERT_TRUE(rival.JoinMatchRoom());
        auto rivalGame =
            std::async(std::launch::async,
                       [&]
                       {
                           const auto match = rival.AskForMatch(kStage, 60);
                           rival.Leave();
                           if (match.failure != 0 || !rival.JoinGameRoom(match.roomId, match.password))
                               return test::ScriptedPlayer::Board{};
                           return rival.PlayGame({7, 2, 10, 5, 5, 10}, -1, 300, 3.0);
                       });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(driver.Click(*start));
        EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strFinalOpenTour), 1)
            << "the tour map's starting point";

        ASSERT_TRUE(runUntil(
            []
            {
                const LM* lane = LM::Static;
                return lane != nullptr && lane->modeGame == LM::Mode::PVP && lane->dicPlayer.size() == 2;
            },
            60.0))
            << "the networked game never started";
        LM* lane = LM::Static;
        EXPECT_EQ(ZorvoNetData::STAGE_INFO().GetSelectedStageID(), kStage);
        ASSERT_TRUE(ZorvoNetData::Static->matchDealInfo);
        EXPECT_EQ(ZorvoNetData::Static->matchDealInfo->coin_deal, kStake);

        // The display is there for the online game, with both players.
        SceneObject* hud = driver.Find(HudBuilder::kCanvasName);
        ASSERT_NE(hud, nullptr) << "no in-game display in the online game";
        EXPECT_TRUE(hud->ActiveInHierarchy());
        for (const char* card : {"PlayerL", "PlayerR"})
        {
            SceneObject* o = driver.Find(card);
            ASSERT_NE(o, nullptr) << card;
            EXPECT_TRUE(o->ActiveInHierarchy()) << card;
        }
        EXPECT_FALSE(driver.Find("Canvas/Lobby/Main/Content")->ActiveInHierarchy());

        // Every turn of ours is thrown as a player would, until the server's result arrives. Each
        // running total the server sends must reach both cards (left: mine) within a second.
        const auto cardSays = [&](const char* card)
        {
            SceneObject* o =
                hud->Find(std::string(card == std::string("PlayerL") ? "TopLeft/" : "TopRight/") + card +
                          "/Point/Value");
            const ui::Text* text = o ? o->GetComponent<ui::Text>() : nullptr;
            return text ? text->GetText() : std::string("?");
        };
        std::pair<int, int> totals{0, 0};
        int sinceChange = 0, totalsSeen = 0;
        std::vector<std::string> cardMismatches;
        const auto watchCards = [&]
        {
            const std::pair<int, int> now{ZorvoNetData::Static->scoreMine, ZorvoNetData::Static->scoreRival};
            if (now != totals)
            {
                totals = now;
                sinceChange = 0;
                return;
            }
            if (++sinceChange != 60)
                return;
            ++totalsSeen;
            const std::string mine = cardSays("PlayerL"), rival = cardSays("PlayerR");
            if (mine != std::to_string(totals.first) || rival != std::to_string(totals.second))
                cardMismatches.push_back("server " + std::to_string(totals.first) + ":" +
                                         std::to_string(totals.second) + ", cards " + mine + ":" + rival);
        };
        int throws = 0;
        const bool ended = runUntil(
            [&]
            {
                if (ZorvoNetData::Static->gameResultMine.has_value())
                    return true;
                watchCards();
                const ZorvoPlayer* me = lane->ActivePlayer();
                if (lane->IsLocalTurn() && lane->GetState() == LM::State::CONTROL_READY &&
                    dynamic_cast<const ZorvoPlayerLocalNet*>(me) != nullptr &&
                    lane->scriptBall.Get() != nullptr)
                {
                    for (int i = 0; i < 5; ++i)
                        tick();
                    if (test::ThrowTheBall(host, *lane, tick))
                        ++throws;
                    // The ball leaves the aiming state before the next look.
                    runUntil([&] { return lane->GetState() != LM::State::CONTROL_READY; }, 10.0);
                }
                return false;
            },
            300.0);
        ASSERT_TRUE(ended) << "the game never ended: lane " << EnumName(lane->GetState()) << ", flags "
                           << lane->flagPVP.to_string() << ", throws " << throws;
        runUntil([] { return false; }, 1.0); // the last messages settle
        EXPECT_GE(throws, 3) << "at least one throw a frame";
        EXPECT_GE(totalsSeen, 4) << "the server's totals changed during the game";
        EXPECT_TRUE(cardMismatches.empty()) << ::testing::PrintToString(cardMismatches);

        const test::ScriptedPlayer::Board board = rivalGame.get();
        ASSERT_TRUE(board.finished);
        EXPECT_EQ(board.mySlot, 0);
        // Both boards show the same game: ours (slot 1) and the rival's.
        EXPECT_EQ(ZorvoNetData::Static->scoreRival, board.score[0]);
        EXPECT_EQ(ZorvoNetData::Static->scoreMine, board.score[1]);
        EXPECT_EQ(board.score[0], 7 + 2 + 10 + 5 + 5 + 5 + 5 + 10) << "the rival's script: 7 2 | X | 5 / X";

        // The server's result, as each side was told it.
        const ZorvoSocket::GamePlayResult& mine = *ZorvoNetData::Static->gameResultMine;
        EXPECT_EQ(mine.slot, 1u);
        EXPECT_EQ(mine.totalscore, board.score[1]);
        const bool won = board.score[1] > board.score[0];
        const bool draw = board.score[1] == board.score[0];
        if (!draw)
        {
            EXPECT_EQ(mine.result, won ? "win" : "lose");
            EXPECT_EQ(board.result, won ? "lose" : "win");
        }
        ASSERT_EQ(board.records.size(), 2u);

        // The coins: the stake taken from both, the pot to the winner, nothing made or lost.
        server::Store& store = server.Server().GetStore();
        const int64_t rivalCoins = store.GetWallet(rival.AccountIdx())->coin;
        int64_t myIdx = 0;
        for (int64_t idx = 1; store.GetWallet(idx); ++idx)
            if (idx != rival.AccountIdx())
                myIdx = idx;
        ASSERT_GT(myIdx, 0);
        const int64_t myCoins = store.GetWallet(myIdx)->coin;
        // (A drawn game goes on to a death match, which takes the stakes again.)
        if (!draw)
        {
            EXPECT_EQ(myCoins + rivalCoins, 2 * kWelcome);
            EXPECT_EQ(won ? myCoins : rivalCoins, kWelcome + kStake);
            EXPECT_EQ(won ? rivalCoins : myCoins, kWelcome - kStake);
            EXPECT_EQ(mine.coin_after, myCoins);
            EXPECT_EQ(ZorvoNetData::PROFILE().coin(), myCoins) << "the client's coins are the store's";
        }
    }

    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}

TEST(OnlineGame, TrainingStartsFromTheStageCarouselOnTheFocusedStage)
{
    const std::filesystem::path state = test::FreshTestFolder("online-training-state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    PrefsMgr::UseStore(nullptr);
    WyEventListener::ClearAll();
    test::VirtualClock clock;
    test::TestServer server(
        [&](server::ServerConfig& c)
        {
            c.welcomeNewAccounts = true;
            c.steadyClock = clock.Reader();
        });
    NetSession::localServerUrl = server.Url();
    NetSession::signInOnTitle = true;
    {
        GameHost host(GameHostOptions{.display = GameHostOptions::Display::Headless});
        ui::UITestDriver driver(host.GetUi());
        constexpr double kTick = 1.0 / 60.0;
        const auto runUntil = [&](const std::function<bool()>& done, double seconds)
        {
            for (double ran = 0; !done(); ran += kTick)
            {
                if (ran >= seconds)
                    return false;
                host.Tick(kTick);
                clock.Advance(kTick);
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the server's threads answer
            }
            return true;
        };
        BootScenes::StartBoot();
        const auto ready = [&](const char* path)
        {
            SceneObject* o = driver.Find(path);
            const ui::Button* b = o ? o->GetComponent<ui::Button>() : nullptr;
            return b != nullptr && o->ActiveInHierarchy() && b->IsInteractable();
        };
        ASSERT_TRUE(runUntil(
            [&] { return ready("Canvas/Lobby/Main/Content/StartSlot/Match") && LobbyMgr::m_bIsMain; }, 60.0));
        runUntil([] { return false; }, 0.5);
        ASSERT_TRUE(driver.Click("Canvas/Lobby/Main/Content/StartSlot/Match"));
        ASSERT_TRUE(runUntil(
            [&]
            {
                return ready("Canvas/Lobby/Channel/Carousel/Training") &&
                       LobbyMgr::GetLobbyState() == LobbyMgr::State::CHANNEL && !LobbyMgr::IsTransitioning;
            },
            10.0))
            << "the carousel's training button never came";
        runUntil([] { return false; }, 1.0);
        ASSERT_TRUE(driver.Click("Canvas/Lobby/Channel/Carousel/Training"));
        EXPECT_TRUE(runUntil(
            []
            {
                return LM::Static != nullptr && LM::Static->modeGame == LM::Mode::TRAIN &&
                       LobbyMgr::GetLobbyState() == LobbyMgr::State::PLAY;
            },
            30.0))
            << "training never started";
        EXPECT_EQ(ZorvoNetData::STAGE_INFO().GetSelectedStageID(), kStage) << "on the focused stage";
    }
    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}
} // namespace
