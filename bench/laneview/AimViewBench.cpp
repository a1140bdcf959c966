// Frames per second of the aiming view with the trajectory preview running, beside the plain lane
// view, at the portrait 540x960 through the game host, run by hand under Xvfb (the software
// rasteriser there is the slowest renderer a player may have):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench_laneview
// Each iteration is one whole frame of 1/60 s of game time, finished on the GPU (glFinish), so
// items_per_second is the frame rate. The label names the device that drew the frames (GL_RENDERER:
// llvmpipe or softpipe under Xvfb) and the drawable's size; a run at any other size is refused.
//
// What is compared: both run a training game through the game master on the same lane, camera and
// renderer. PlainLaneView waits with the ball at the spawn point (the lane and its cameras, no
// aiming). AimViewWithPreview holds the pull with a finger that keeps moving, so the preview reruns
// back to back: every frame its private physics world steps ten preview steps of four lane steps
// per fixed update, the dots, arrows, guide line and lamps move, and the aim arrow swings. The
// difference of the two frame times is what aiming with the preview costs.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/view/PreviewWorld.h"
#include "game/lane/view/ZorvoSimmulateBall.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{
using namespace zorvo;
using LM = ZorvoLaneMaster;
constexpr double kFrame = 1.0 / 60.0;

struct Game
{
    std::unique_ptr<GameHost> host;
    LM* lane = nullptr;
    glm::vec2 onBall{0.0f};
    float pull = 0.0f;

    Game()
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>(GameHostOptions{.display = GameHostOptions::Display::Offscreen,
                                                          .windowSize = kPortraitWindowSize});
        lane = MatchLobby::StartTraining()->arrayGM[0].Get();
        RunUntil([&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900);
        Tick(5);
        const glm::vec3 p = render::Camera::GetMain()->WorldToScreenPoint(lane->scriptBall->GetPosition());
        onBall = {p.x, p.y};
        pull = render::Camera::GetScreenSize().y * 0.2f;
    }
    ~Game()
    {
        host.reset();
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            SDL_PumpEvents();
            host->Tick(kFrame);
        }
    }
    void RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Tick();
    }
    uint64_t Next() const { return host->GetRuntime().GetClock().GetFrameCount() + 1; }
    // Takes the ball and pulls it back into the aim.
    bool Pull()
    {
        input::ScriptedInput& finger = *host->GetScriptedInput();
        const uint64_t f = Next();
        finger.Down(f, onBall);
        for (int i = 1; i <= 30; ++i)
            finger.Move(f + i, {onBall.x, onBall.y - pull * static_cast<float>(i) / 30.0f});
        Tick(32);
        return lane->GetState() == LM::State::CONTROL_SPIN;
    }
    render::GlRenderer& Renderer() { return static_cast<render::GlRenderer&>(host->GetRenderer()); }
    // False (and the run skipped) unless the frames are drawn at the portrait size; labels the run
    // with the device and the size.
    bool Describe(benchmark::State& state)
    {
        const glm::ivec2 size = Renderer().DrawableSize();
        state.SetLabel(Renderer().DeviceName() + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
        if (size != kPortraitWindowSize)
        {
            state.SkipWithError("the frames are not drawn at 540x960");
            return false;
        }
        return true;
    }
};

void PlainLaneView(benchmark::State& state)
{
    Game game;
    if (!game.Describe(state))
        return;
    game.Tick();
    game.Renderer().Finish();
    for (auto _ : state)
    {
        game.host->Tick(kFrame);
        game.Renderer().Finish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["draw_calls"] = double(game.Renderer().Stats().drawCalls);
}
BENCHMARK(PlainLaneView)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void AimViewWithPreview(benchmark::State& state)
{
    Game game;
    if (!game.Describe(state))
        return;
    if (!game.Pull())
    {
        state.SkipWithError("the pull did not reach the aim");
        return;
    }
    auto* preview = game.lane->GetSceneObject().GetComponent<ZorvoSimmulateBall>();
    input::ScriptedInput& finger = *game.host->GetScriptedInput();
    const int runsBefore = preview->FinishedRuns();
    const long long stepsBefore = preview->LaneStepsTaken();
    int frame = 0;
    for (auto _ : state)
    {
        // A finger that sways by up to 12 pixels, never twice to the same spot, keeps the preview
        // rolling afresh (a release the same as the last run's would show the last path at once).
        const float sway = 12.0f * std::sin(0.7f * static_cast<float>(frame++));
        finger.Move(game.Next(), {game.onBall.x + sway, game.onBall.y - game.pull});
        game.host->Tick(kFrame);
        game.Renderer().Finish();
    }
    state.SetItemsProcessed(state.iterations());
    // Whole preview runs finished, per frame: a run spans a few frames (ten preview steps per fixed
    // update), so back-to-back reruns show as a steady fraction well above zero.
    state.counters["preview_runs_per_frame"] =
        benchmark::Counter(double(preview->FinishedRuns() - runsBefore), benchmark::Counter::kAvgIterations);
    state.counters["preview_lane_steps_per_frame"] = benchmark::Counter(
        double(preview->LaneStepsTaken() - stepsBefore), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = double(game.Renderer().Stats().drawCalls);
    if (game.lane->GetState() != LM::State::CONTROL_SPIN)
        state.SkipWithError("the aim ended during the run");
}
BENCHMARK(AimViewWithPreview)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
