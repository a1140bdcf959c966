// From launch to the lobby for real, drawn by the GL renderer in a hidden window under a virtual
// display: the logo, the title signing in to a game server on a loopback port, the 13 table steps,
// the lobby room and the version check, then the lobby's home (its state machine at MAIN) with the
// player's card, written as a PNG for a person to open. The PLAY button, clicked through the pointer,
// then starts the practice game and the lobby steps aside into its game state.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/lobby/LobbyMgr.h"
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

protected:
    void Awake() override
    {
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        WyEventListener::AddListener("POPUP_NETWORK_CONNECTION_FAILED", this);
    }
};
ZORVO_CLASS_INFO(SessionReports,
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS) ZORVO_HANDLER(EVENT_CONNECT_RESULT)
                     ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY) ZORVO_HANDLER(POPUP_NETWORK_CONNECTION_FAILED))

TEST(LobbyWindow, FromLaunchThroughTheTitlesSignInToTheLobbyScreen)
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
    const auto runUntil = [&](const std::function<bool()>& done, double seconds)
    { return test::RunWindowUntilRealTime(host, done, seconds, std::chrono::milliseconds(2)); };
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

    // PLAY starts the practice game against the computer rival.
    SceneObject* play = driver.Find("Canvas/Lobby/Main/Content/StartSlot/Play");
    ASSERT_NE(play, nullptr);
    driver.Click(*play);
    EXPECT_TRUE(runUntil(
        []
        {
            return ZorvoLaneMaster::Static != nullptr &&
                   ZorvoLaneMaster::Static->modeGame == ZorvoLaneMaster::Mode::SINGLE &&
                   LobbyMgr::GetLobbyState() == LobbyMgr::State::PLAY;
        },
        20.0))
        << "the lobby never reached its game state";
    EXPECT_FALSE(driver.Find("Canvas/Lobby/Main/Content")->ActiveInHierarchy())
        << "the home hides during a game";
    EXPECT_FALSE(driver.Find("Canvas/Lobby/TitleBar/Content")->ActiveInHierarchy())
        << "so does the title bar";
    EXPECT_TRUE(LobbyMgr::IsTransitioning) << "the menu's clicks wait until the lobby is back";

    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}
} // namespace
