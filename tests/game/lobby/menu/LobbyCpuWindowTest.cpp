// What a still lobby costs the machine in a shown window under the virtual display, whose driver
// presents at once whatever swap interval it is told: the lobby's vertical-sync count of 2 holds
// it to half the display rate (the frame limiter stands in for the display), so it keeps well
// under one core busy; a game's count of 1 holds the full rate. Process time over real time, two
// seconds of frames.

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/FrameLimiter.h"
#include "engine/render/ScreenControl.h"
#include "engine/render/Window.h"
#include "engine/render/WindowScreenControl.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lobby/menu/LobbyDisplay.h"
#include "game/shell/Transition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace
{
using namespace zorvo;

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Spent
{
    double cores; // process time per second of real time
    double framesPerSecond;
};

// `frames` frames of the host's real-time loop, after the frames the limiter watches the display.
Spent Measure(GameHost& host, int frames)
{
    host.Run(render::FrameLimiter::kWatchFrames + 4);
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessSeconds();
    host.Run(frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return Spent{(ProcessSeconds() - cpu0) / wall, frames / wall};
}

TEST(LobbyCpuWindow, AStillLobbyDrawsAtHalfTheDisplayRateAndKeepsUnderACoreBusy)
{
    WyEventListener::ClearAll();
    PrefsMgr::UseStore(nullptr);
    {
        GameHost host(
            GameHostOptions{.display = GameHostOptions::Display::Window, .resizable = false, .silent = true});
        ASSERT_NE(host.GetWindow(), nullptr);
        host.GetRuntime().LoadScene(Transition::SceneName_Lobby, LoadSceneMode::Single);
        host.RunFrames(5, 1.0 / 60.0);
        const double refresh = host.GetWindow()->RefreshRate();

        LobbyDisplay::SetVSyncCount(LobbyDisplay::kLobbyVSyncCount);
        EXPECT_EQ(render::Screen().GetSwapInterval(), 2);
        const Spent lobby = Measure(host, int(refresh)); // two seconds
        const auto* screen = dynamic_cast<const render::WindowScreenControl*>(&render::Screen());
        ASSERT_NE(screen, nullptr) << "a shown window's control is installed";
        const render::FrameLimiter& limiter = screen->Limiter();
        EXPECT_DOUBLE_EQ(limiter.GetTargetRate(), refresh / 2);
        EXPECT_TRUE(limiter.IsPacing()) << "the virtual display does not hold the rate itself";
        // Upper bounds only: on a loaded machine the frames may come slower, never faster.
        EXPECT_LT(lobby.framesPerSecond, refresh / 2 * 1.1);
        EXPECT_LT(lobby.cores, 1.0) << "a still lobby at " << lobby.framesPerSecond << " frames a second";

        LobbyDisplay::SetVSyncCount(LobbyDisplay::kPlayVSyncCount);
        const Spent play = Measure(host, int(refresh) / 2); // half a second
        EXPECT_LT(play.framesPerSecond, refresh * 1.1);
        EXPECT_DOUBLE_EQ(limiter.GetTargetRate(), refresh);
        RecordProperty("lobby_cores", std::to_string(lobby.cores));
        RecordProperty("play_cores", std::to_string(play.cores));
        std::printf("lobby: %.1f frames/s, %.2f cores; play: %.1f frames/s, %.2f cores\n",
                    lobby.framesPerSecond, lobby.cores, play.framesPerSecond, play.cores);
    }
    WyEventListener::ClearAll();
}
} // namespace
