// A 1-vs-1 game for real, drawn by the GL renderer in a hidden window under a virtual display: the
// game signs in to a game server on a loopback port as a new player (with the welcome's coins), takes
// the lobby's 1 VS 1 button to the stage carousel and starts on its first tour stage; it is paired
// with a scripted rival (who asked first, so bowls first); the rival's roll is replayed on our lane,
// then our bowler takes the ball, pulls and lets go, and the server scores our roll. A picture of the lane
// after our roll, with the in-game display of both players, is written for a person to open.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyScene.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "tests/support/LaneGesture.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
using namespace zorvo;
using LM = ZorvoLaneMaster;

TEST(OnlineWindow, AMatchAgainstAScriptedRivalThroughTheServer)
{
    const std::filesystem::path state = test::FreshTestFolder("online-window-state");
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

    GameHost host(test::OffscreenHostOptions());
    const auto runUntil = [&](const std::function<bool()>& done, double seconds)
    { return test::RunWindowUntil(host, clock, done, seconds); };
    BootScenes::StartBoot();
    ASSERT_TRUE(runUntil(
        []
        {
            const ZorvoNetManager* net = ZorvoNetManager::Get();
            return net != nullptr && net->GetState() == ZorvoNetManager::State::ON_LOBBY;
        },
        60.0));

    // The rival asks first and waits; both pay the stake from the welcome.
    test::ScriptedPlayer rival(server.Port(), 777);
    rival.PaceOn(clock);
    ui::UITestDriver driver(host.GetUi());
    ASSERT_TRUE(runUntil(
        [&]
        {
            SceneObject* o = driver.Find("Canvas/Lobby/Main/Content/StartSlot/Match");
            return o != nullptr && o->GetComponent<ui::Button>()->IsInteractable() &&
                   ZorvoNetData::PROFILE().coin() == 500;
        },
        30.0))
        << "the lobby's 1 VS 1 button never became ready for a new player with the welcome's coins";
    runUntil([] { return false; }, 0.5); // the fades settle
    ASSERT_TRUE(rival.JoinMatchRoom());
    auto rivalGame =
        std::async(std::launch::async,
                   [&]
                   {
                       const auto match = rival.AskForMatch(10001, 60);
                       rival.Leave();
                       if (match.failure != 0 || !rival.JoinGameRoom(match.roomId, match.password))
                           return test::ScriptedPlayer::Board{};
                       return rival.PlayGame({7, 2, 10, 5, 5, 10, 10}, -1, 290, 5.0);
                   });
    // 1 VS 1 opens the stage carousel, focused on the first tour's stage; its start button starts.
    driver.Click(*driver.Find("Canvas/Lobby/Main/Content/StartSlot/Match"));
    const auto start = [&]() -> SceneObject*
    {
        SceneObject* o = driver.Find("Canvas/Lobby/Channel/Carousel/Cards/Stage0/Body/Start");
        return o != nullptr && o->ActiveInHierarchy() &&
                       LobbyMgr::GetLobbyState() == LobbyMgr::State::CHANNEL && !LobbyMgr::IsTransitioning
                   ? o
                   : nullptr;
    };
    ASSERT_TRUE(runUntil([&] { return start() != nullptr; }, 10.0)) << "the stage carousel never came";
    runUntil([] { return false; }, 1.0); // the cards settle
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(driver.Click(*start()));

    // The loading screen while the stage's scene loads.
    if (runUntil(
            [&]
            {
                SceneObject* load = driver.Find(LobbyScene::kLoadingCanvas);
                return load != nullptr && load->ActiveInHierarchy() &&
                       LobbyMgr::GetLobbyState() == LobbyMgr::State::LOAD;
            },
            60.0))
    {
        EXPECT_TRUE(test::CapturePng(host.GetRenderer(), ZORVO_LOADING_PNG));
    }

    // The game starts on the stage; we are slot 1 and the rival bowls first.
    ASSERT_TRUE(runUntil(
        []
        {
            const LM* lane = LM::Static;
            return lane != nullptr && lane->modeGame == LM::Mode::PVP && lane->dicPlayer.size() == 2;
        },
        60.0))
        << "the networked game never started: session "
        << (ZorvoNetManager::Get() ? std::string(EnumName(ZorvoNetManager::Get()->GetState()))
                                   : std::string("none"))
        << ", lane " << (LM::Static ? std::string(EnumName(LM::Static->GetState())) : std::string("none"));
    LM* lane = LM::Static;
    EXPECT_EQ(lane->pvpLocalTurn, 1);
    // The rival's roll is replayed and scored; then the turn is ours and the lane waits for our aim.
    ASSERT_TRUE(runUntil(
        [&]
        {
            const ZorvoPlayer* me = lane->ActivePlayer();
            return lane->IsLocalTurn() && lane->GetState() == LM::State::CONTROL_READY && me != nullptr &&
                   dynamic_cast<const ZorvoPlayerLocalNet*>(me) != nullptr &&
                   lane->scriptBall.Get() != nullptr;
        },
        90.0))
        << "our turn never came: lane state " << EnumName(lane->GetState()) << ", local turn "
        << lane->IsLocalTurn() << ", flags " << lane->flagPVP.to_string() << ", rival score "
        << ZorvoNetData::Static->scoreRival << ", ball " << (lane->scriptBall.Get() != nullptr);
    EXPECT_GT(ZorvoNetData::Static->scoreRival, 0) << "the rival's roll was scored on our board";

    runUntil([] { return false; }, 5.0 / 60.0);
    ASSERT_TRUE(test::ThrowTheBall(host, *lane, [&] { runUntil([] { return false; }, 1.0 / 60.0); }));

    // The server echoes our throw, our ball rolls and the server scores what it knocked down.
    const int marksBefore = ZorvoNetData::Static->scoreMine;
    ASSERT_TRUE(runUntil([&] { return lane->GetState() == LM::State::HIT; }, 30.0))
        << "our ball never rolled";
    runUntil([] { return false; }, 1.5);
    ASSERT_TRUE(test::CapturePng(host.GetRenderer(), ZORVO_ONLINE_PNG));
    EXPECT_TRUE(runUntil(
        [&] { return !lane->IsLocalTurn() || ZorvoNetData::Static->scoreMine != marksBefore; }, 30.0))
        << "the server never scored our roll";

    // We give up: the rival wins and its game ends with the result.
    WyEventListener::Broadcast("EVENT_NET_SEND_GIVEUP");
    runUntil([] { return false; }, 1.0);
    const test::ScriptedPlayer::Board rivalBoard = rivalGame.get();
    EXPECT_TRUE(rivalBoard.finished);
    EXPECT_EQ(rivalBoard.result, "win");

    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}
} // namespace
