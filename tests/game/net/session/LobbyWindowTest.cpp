// From launch to the lobby for real, drawn by the GL renderer in a hidden window under a virtual
// display: the logo, the title signing in to a game server on a loopback port, the 13 table steps,
// the lobby room and the version check, then the lobby's home (its state machine at MAIN) with the
// player's card, written as a PNG for a person to open. Then, by taps through the host's pointer
// source, as a player: every item of the bottom menu and back home, the mail button, a training game
// whose result's OK goes back home behind the loading screen, and PLAY (the practice game).

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/TrainModeResultMgr.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/menu/MainMenuMgr.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
using namespace zorvo;

// Hears the session's reports to the title and the lobby, across scene loads.
class SessionReports : public Component
{
    ZORVO_CLASS(SessionReports, Component)

public:
    int tableSteps = 0, connectedTrue = 0, connectedFalse = 0, enteredLobby = 0, failedPopups = 0;
    float progress = 0;
    void EVENT_TITLE_LOADING_PROGRESS(float f)
    {
        progress += f;
        if (std::abs(f - 0.04f) < 1e-6f)
            ++tableSteps;
    }
    void EVENT_CONNECT_RESULT(bool ok) { ++(ok ? connectedTrue : connectedFalse); }
    void EVENT_NET_ENTER_LOBBY() { ++enteredLobby; }
    void POPUP_NETWORK_CONNECTION_FAILED() { ++failedPopups; }
    void EVENT_LOADING_PROGRESS_FULL() { loadingFullAt = Runtime::Current().GetClock().GetTime(); }
    double loadingFullAt = -1;

protected:
    void Awake() override
    {
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        WyEventListener::AddListener("POPUP_NETWORK_CONNECTION_FAILED", this);
    }
};
ZORVO_CLASS_INFO(SessionReports,
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS) ZORVO_HANDLER(EVENT_CONNECT_RESULT)
                     ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY) ZORVO_HANDLER(POPUP_NETWORK_CONNECTION_FAILED)
                         ZORVO_HANDLER(EVENT_LOADING_PROGRESS_FULL))

TEST(LobbyWindow, FromLaunchThroughTheTitlesSignInToTheLobbyAndAroundItByTaps)
{
    const std::filesystem::path state = test::FreshTestFolder("lobby-window-state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    PrefsMgr::UseStore(nullptr);
    WyEventListener::ClearAll();
    test::TestServer server;
    NetSession::localServerUrl = server.Url();
    NetSession::signInOnTitle = true;

    GameHost host(test::OffscreenHostOptions());
    SceneObject* recorder = SceneObject::Create("Reports");
    host.GetRuntime().KeepAcrossLoads(*recorder);
    auto* reports = recorder->AddComponent<SessionReports>();

    ui::UITestDriver driver(host.GetUi());
    // Frames of 1/30 s of game time: the lobby's own waits pass at twice the software renderer's pace.
    constexpr double kFrame = 1.0 / 30.0;
    const auto runUntil = [&](const std::function<bool()>& done, double seconds)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            test::RunWindowFrames(host, 1, kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };
    BootScenes::StartBoot();
    const auto inLobby = [&]
    {
        const ZorvoNetManager* net = ZorvoNetManager::Get();
        return net != nullptr && net->GetState() == ZorvoNetManager::State::ON_LOBBY &&
               reports->enteredLobby == 1 &&
               driver.Find("Canvas/Lobby/TitleBar/Content/PlayerCard/Name") != nullptr &&
               !driver.Find("Canvas/Lobby/TitleBar/Content/PlayerCard/Name")
                    ->GetComponent<ui::Text>()
                    ->GetText()
                    .empty() &&
               ZorvoNetData::PROFILE().listAlleyParticipateInfo.has_value();
    };
    ASSERT_TRUE(runUntil(inLobby, 30.0)) << "the lobby screen never came with the player's card";
    // The lobby's home shows once the session is in the lobby room, and takes clicks.
    ASSERT_TRUE(runUntil(
        [&]
        {
            return LobbyMgr::m_bIsMain && !LobbyMgr::IsTransitioning &&
                   driver.Find("Canvas/Lobby/Main/Content")->ActiveInHierarchy();
        },
        10.0));
    EXPECT_EQ(LobbyMgr::GetLobbyState(), LobbyMgr::State::MAIN);
    runUntil([] { return false; }, 0.5); // the fades settle

    EXPECT_EQ(reports->tableSteps, 13);
    EXPECT_EQ(reports->connectedTrue, 2) << "once connected, once the version matched";
    EXPECT_EQ(reports->connectedFalse, 0);
    EXPECT_EQ(reports->failedPopups, 0);
    EXPECT_TRUE(ZorvoNetData::Static->serverConnected);

    ASSERT_TRUE(test::CapturePng(host.GetRenderer(), ZORVO_LOBBY_PNG));

    // Real-time bounds of each step below, loose enough for a loaded machine (a passing run takes a
    // second or two of each).
    constexpr double kStepLimit = 15.0;
    // A tap at the widget's centre through the host's scripted pointer, the UI's pointer source and
    // its hit test, as a finger would.
    const auto tap = [&](SceneObject& widget)
    {
        const uint64_t next = host.GetRuntime().GetClock().GetFrameCount() + 1;
        host.GetScriptedInput()->Tap(next, driver.ScreenCenter(widget));
        test::RunWindowFrames(host, 3, kFrame);
    };
    const auto shows = [](const SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); };
    SceneObject* homeContent = driver.Find("Canvas/Lobby/Main/Content");

    // Every item of the bottom menu, then home again: only the chosen item's panel stands.
    SceneObject* menuObject = driver.Find("Canvas/Lobby/BottomMenu/Content/MainMenuMgr");
    ASSERT_NE(menuObject, nullptr);
    auto* menu = menuObject->GetComponent<MainMenuMgr>();
    ASSERT_NE(menu, nullptr);
    // What each item shows: its panel's block (as its appear control switches it), the home content.
    const auto block = [](const Handle<UIAppearCtrl>& h) { return h ? h.Get()->DisableTarget() : nullptr; };
    const struct
    {
        const char* item;
        eMAIN_MENU menu;
        SceneObject* panel;
    } walk[] = {
        {"BALLS", eMAIN_MENU::BALL, block(menu->m_scriptAppearInventoryBall)},
        {"TUNE", eMAIN_MENU::TUNE, block(menu->m_scriptAppearInventoryTune)},
        {"PINS", eMAIN_MENU::PIN, block(menu->m_scriptAppearInventoryPin)},
        {"SHOP", eMAIN_MENU::SHOP, block(menu->m_scriptAppearShop)},
        {"HOME", eMAIN_MENU::HOME, homeContent},
    };
    for (const auto& step : walk)
    {
        ASSERT_NE(step.panel, nullptr) << step.item << ": its panel was made";
        SceneObject* button = driver.Find(std::string("Canvas/Lobby/BottomMenu/Content/Bar/") + step.item);
        ASSERT_NE(button, nullptr) << step.item;
        tap(*button);
        EXPECT_EQ(LobbyMgr::GetMenuState(), static_cast<int>(step.menu)) << step.item;
        const auto alone = [&]
        {
            for (const auto& other : walk)
                if (shows(other.panel) != (other.panel == step.panel))
                    return false;
            return true;
        };
        EXPECT_TRUE(runUntil(alone, kStepLimit)) << step.item << ": its panel alone";
    }
    EXPECT_TRUE(runUntil([&] { return shows(driver.Find("Canvas/Lobby/Showcase/Content")); }, kStepLimit))
        << "the ball showcase is back home";

    // The mail button: the mailbox is not in the game yet, so it says so and closes on OK.
    SceneObject* mail = driver.Find("Canvas/Lobby/Main/Content/MissionsMailNews");
    ASSERT_NE(mail, nullptr);
    tap(*mail);
    const auto soon = [&] { return driver.Find("070.canvas_Pop/Popup_OpenSoon"); };
    ASSERT_TRUE(runUntil([&] { return soon() != nullptr; }, kStepLimit)) << "the mail button opens nothing";
    SceneObject* ok = soon()->FindDeep("OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(runUntil([&] { return driver.IsReachable(*ok); }, kStepLimit));
    runUntil([] { return false; }, 0.3); // its entrance settles
    ASSERT_TRUE(test::CapturePng(host.GetRenderer(), ZORVO_LOBBY_MAIL_PNG));
    tap(*ok);
    EXPECT_TRUE(runUntil([&] { return soon() == nullptr; }, kStepLimit));

    // TRAINING starts the ten-frame training game; the lobby steps aside into its game state.
    SceneObject* training = driver.Find("Canvas/Lobby/Main/Content/StartSlot/Training");
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(runUntil([&] { return driver.IsReachable(*training); }, kStepLimit));
    tap(*training);
    ASSERT_TRUE(runUntil(
        []
        {
            return ZorvoLaneMaster::Static != nullptr && ZorvoLaneMaster::Static->IsTrain() &&
                   LobbyMgr::GetLobbyState() == LobbyMgr::State::PLAY;
        },
        20.0))
        << "the lobby never reached its game state";
    EXPECT_FALSE(homeContent->ActiveInHierarchy()) << "the home hides during a game";
    EXPECT_FALSE(driver.Find("Canvas/Lobby/TitleBar/Content")->ActiveInHierarchy())
        << "so does the title bar";
    EXPECT_TRUE(LobbyMgr::IsTransitioning) << "the menu's clicks wait until the lobby is back";

    // The game's end (what the lane raises after its tenth frame): the training result, whose OK
    // goes home behind the loading screen, which fills and hides before the home shows.
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::RESULT)});
    SceneObject* resultCanvas = driver.Find(EventModeScreens::kTrainCanvas);
    ASSERT_NE(resultCanvas, nullptr);
    auto* result = resultCanvas->GetComponent<TrainModeResultMgr>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(runUntil([&] { return shows(result->m_objButton.Get()); }, 10.0)) << "no training result";
    ASSERT_NE(LobbyMgr::Current(), nullptr);
    SceneObject* loading = LobbyMgr::Current()->m_objLoad.Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->ActiveSelf());
    tap(*result->m_objButton.Get());
    EXPECT_TRUE(runUntil([&] { return loading->ActiveSelf(); }, kStepLimit))
        << "the exit shows the loading screen";
    reports->loadingFullAt = -1;
    ASSERT_TRUE(runUntil([&] { return LobbyMgr::m_bIsMain && homeContent->ActiveInHierarchy(); }, 10.0))
        << "the training result never went home";
    EXPECT_FALSE(loading->ActiveSelf()) << "the loading screen is gone";
    ASSERT_GE(reports->loadingFullAt, 0) << "the loading screen was completed";
    EXPECT_GE(host.GetRuntime().GetClock().GetTime() - reports->loadingFullAt, 0.5 - 1e-3)
        << "the home shows 0.5 s after the loading screen completes";
    EXPECT_FALSE(shows(result->root.Get())) << "the result is closed";
    EXPECT_EQ(LobbyMgr::GetLobbyState(), LobbyMgr::State::MAIN);

    // PLAY, from the home the training came back to, starts the practice game against the computer
    // rival.
    SceneObject* play = driver.Find("Canvas/Lobby/Main/Content/StartSlot/Play");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(
        runUntil([&] { return !LobbyMgr::IsTransitioning && driver.IsReachable(*play); }, kStepLimit));
    tap(*play);
    EXPECT_TRUE(runUntil(
        []
        {
            return ZorvoLaneMaster::Static != nullptr &&
                   ZorvoLaneMaster::Static->modeGame == ZorvoLaneMaster::Mode::SINGLE &&
                   LobbyMgr::GetLobbyState() == LobbyMgr::State::PLAY;
        },
        20.0))
        << "the practice game never started";

    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}
} // namespace
