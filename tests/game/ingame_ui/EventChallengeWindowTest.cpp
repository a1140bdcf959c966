// The spare and the strike challenges for real, through their screens and a game server on a loopback
// port, drawn by the GL renderer in a hidden window under a virtual display. The game signs in and
// reaches the lobby; the lobby's SPARE (STRIKE) state opens the waiting room, whose entry asks for the
// challenge; the server makes the player's room and the game loads, which closes the panels; our
// bowler takes the ball, pulls and lets go, and the server scores the roll. The spare clock (15 s
// here) runs out, the bonus advert is declined and the result panel shows the spares; the strike run
// (one frame here) ends with the result panel and the rank from the server. Exit goes back to the
// lobby. The result pictures are written for a person to open.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/lane/ZorvoBall.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "server/Store.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
namespace fs = std::filesystem;

// The server's tables with a short spare clock and a one-frame strike run.
fs::path ShortChallengeAssets()
{
    const fs::path root = test::FreshTestFolder("event-challenge-assets");
    fs::create_directories(root / "fixtures" / "server");
    fs::create_directories(root / "000.table");
    for (const auto& file : fs::directory_iterator(fs::path(ZORVO_TEST_ASSETS) / "fixtures" / "server"))
        fs::copy_file(file.path(), root / "fixtures" / "server" / file.path().filename());
    fs::copy_file(fs::path(ZORVO_TEST_ASSETS) / "000.table" / "version.csv",
                  root / "000.table" / "version.csv");
    const fs::path alleys = root / "fixtures" / "server" / "alleys.json";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(alleys));
    for (nlohmann::json& row : table["message"])
    {
        if (row["alley_id"] == 10302)
            row["match_time"] = 15;
        if (row["alley_id"] == 10201)
            row["frame"] = 1;
    }
    std::ofstream(alleys) << table.dump(1);
    return root;
}

class EventChallengeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state = test::FreshTestFolder("event-challenge-state");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        PrefsMgr::UseStore(nullptr);
        WyEventListener::ClearAll();
        server = std::make_unique<test::TestServer>(
            [&](server::ServerConfig& c)
            {
                c.assets = ShortChallengeAssets();
                c.steadyClock = clock.Reader();
            });
        NetSession::localServerUrl = server->Url();
        NetSession::signInOnTitle = true;
        host = std::make_unique<GameHost>(test::OffscreenHostOptions());
        BootScenes::StartBoot();
        ASSERT_TRUE(RunUntil(
            []
            {
                const ZorvoNetManager* net = ZorvoNetManager::Get();
                return net != nullptr && net->GetState() == ZorvoNetManager::State::ON_LOBBY &&
                       LobbyMgr::Current() != nullptr;
            },
            60.0));
        Frames(30);                  // the lobby's first frames
        MyGlobals::TutorialStep = 2; // past the tutorial: the challenges are open
        auto& store = server->Server().GetStore();
        for (int64_t idx = 1; store.GetWallet(idx); ++idx)
            store.Apply(server::Change{idx, "", 5000, 0, {}});
        ZorvoNetData::PROFILE().coin(ZorvoNetData::PROFILE().coin() +
                                     5000); // as the next user information says
    }
    void TearDown() override
    {
        host.reset();
        server.reset();
        NetSession::localServerUrl.clear();
        NetSession::signInOnTitle = false;
        WyEventListener::ClearAll();
        ::unsetenv("XDG_STATE_HOME");
    }
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        return test::RunWindowUntil(*host, clock, done, seconds);
    }
    // `frames` frames of 1/60 s, the server's clock moved as far.
    void Frames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            test::RunWindowFrames(*host, 1);
            clock.Advance(1.0 / 60.0);
        }
    }
    static bool Shown(const SceneObject* root, const char* path)
    {
        const SceneObject* o = root ? root->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    static std::string Said(const SceneObject* root, const char* path)
    {
        const SceneObject* o = root ? root->Find(path) : nullptr;
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Our bowler takes the ball, pulls it back a quarter of the frame and lets go near the arrow's middle.
    void Bowl(LM& lane)
    {
        ASSERT_TRUE(RunUntil(
            [&] { return lane.GetState() == LM::State::CONTROL_READY && lane.scriptBall.Get() != nullptr; },
            60.0))
            << "the turn never came: lane state " << EnumName(lane.GetState());
        Frames(5);
        const render::Camera* camera = render::Camera::GetMain();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 onBall = camera->WorldToScreenPoint(lane.scriptBall.Get()->GetPosition());
        const float pull = render::Camera::GetScreenSize().y * 0.25f;
        input::ScriptedInput& script = *host->GetScriptedInput();
        const uint64_t f = host->GetRuntime().GetClock().GetFrameCount() + 1;
        script.Down(f, {onBall.x, onBall.y});
        for (int i = 1; i <= 30; ++i)
            script.Move(f + i, {onBall.x, onBall.y - pull * static_cast<float>(i) / 30.0f});
        Frames(40);
        const ZorvoShootArrow* arrow = lane.GetArrow();
        RunUntil([&] { return arrow == nullptr || arrow->AngleBetweenArrow() < 0.6f; }, 10.0);
        script.Up(host->GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});
        ASSERT_TRUE(RunUntil([&] { return lane.GetState() == LM::State::HIT; }, 30.0))
            << "the ball never rolled";
    }
    // The modes' canvases, as the lobby holds them.
    static SpareModeMgr* Spare()
    {
        LobbyMgr* lobby = LobbyMgr::Current();
        return lobby ? lobby->m_scriptSpareModeMgr.Get() : nullptr;
    }
    static StrikeModeMgr* Strike()
    {
        LobbyMgr* lobby = LobbyMgr::Current();
        return lobby ? lobby->m_scriptStrikeModeMgr.Get() : nullptr;
    }
    void Capture(const std::string& path) { ASSERT_TRUE(test::CapturePng(host->GetRenderer(), path)); }

    fs::path state;
    test::VirtualClock clock; // the server's: it moves with the frames
    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<GameHost> host;
};

TEST_F(EventChallengeWindow, ASpareChallengeThroughItsScreens)
{
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiSpare});
    ASSERT_TRUE(RunUntil([] { return Spare() != nullptr; }, 5.0))
        << "the lobby leaves home and opens the canvas";
    Frames(30);
    SpareModeMgr* spare = Spare();
    ASSERT_NE(spare, nullptr);
    SceneObject* canvas = &spare->GetSceneObject();
    ASSERT_TRUE(Shown(canvas, "Root/WaitingRoom"));
    EXPECT_TRUE(Shown(canvas, "Root/WaitingRoom/Fee/Free")) << "the first entry is free";
    if (Shown(canvas, "Root/Rule"))
        canvas->Find("Root/Rule/Header/BackButton")->GetComponent<ui::Button>()->Click();
    const int64_t coins = ZorvoNetData::PROFILE().coin();
    canvas->Find("Root/WaitingRoom/Entry")->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(ZorvoNetData::PROFILE().coin(), coins);

    ASSERT_TRUE(RunUntil(
        []
        { return LM::Static && LM::Static->modeGame == LM::Mode::SPARE && !LM::Static->dicPlayer.empty(); },
        60.0))
        << "the challenge never started: session " << EnumName(ZorvoNetManager::Get()->GetState());
    ASSERT_TRUE(RunUntil([&] { return !Shown(canvas, "Root"); }, 10.0)) << "the panels stay over the game";
    Bowl(*LM::Static);

    // The clock runs out; the bonus advert is declined; the result panel shows the run.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            WyEventListener::Broadcast("EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS", {false});
            Frames(30);
            return Shown(canvas, "Root/Result");
        },
        90.0))
        << "no result: lane state " << EnumName(LM::Static->GetState());
    Frames(40);
    // A new player has no nickname yet: the result calls it "Guest", as the lobby does.
    EXPECT_EQ(Said(canvas, "Root/Result/Name"), PlayerPictures::ShownName(ZorvoNetData::PROFILE().name));
    EXPECT_FALSE(Said(canvas, "Root/Result/Name").empty());
    Capture(ZORVO_EVENT_PNG_DIR "/spare-challenge-online-result.png");
    canvas->Find("Root/Result/Exit")->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(RunUntil([] { return Spare() == nullptr; }, 10.0));
}

TEST_F(EventChallengeWindow, AStrikeChallengeThroughItsScreens)
{
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiStrike});
    ASSERT_TRUE(RunUntil([] { return Strike() != nullptr; }, 5.0))
        << "the lobby leaves home and opens the canvas";
    Frames(30);
    StrikeModeMgr* strike = Strike();
    ASSERT_NE(strike, nullptr);
    SceneObject* canvas = &strike->GetSceneObject();
    ASSERT_TRUE(Shown(canvas, "Root/WaitingRoom"));
    EXPECT_EQ(Said(canvas, "Root/WaitingRoom/Fee/Amount/Text"), "300");
    canvas->Find("Root/WaitingRoom/Entry")->GetComponent<ui::Button>()->Click();

    ASSERT_TRUE(RunUntil(
        []
        { return LM::Static && LM::Static->modeGame == LM::Mode::STRIKE && !LM::Static->dicPlayer.empty(); },
        60.0))
        << "the challenge never started: session " << EnumName(ZorvoNetManager::Get()->GetState());
    ASSERT_TRUE(RunUntil([&] { return !Shown(canvas, "Root"); }, 10.0)) << "the panels stay over the game";
    Bowl(*LM::Static);
    ASSERT_TRUE(RunUntil([&] { return Shown(canvas, "Root/Result"); }, 60.0))
        << "no result: lane state " << EnumName(LM::Static->GetState());
    ASSERT_TRUE(RunUntil([&] { return Said(canvas, "Root/Result/Rank/Value") == "1"; }, 10.0))
        << "the rank never came: " << Said(canvas, "Root/Result/Rank/Value");
    Frames(40);
    Capture(ZORVO_EVENT_PNG_DIR "/strike-challenge-online-result.png");
    canvas->Find("Root/Result/Exit")->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(RunUntil([] { return Strike() == nullptr; }, 10.0));
}
} // namespace
} // namespace zorvo
