// A whole training game on a headless host: the game master loads the alley, the lane runs its ten
// frames from the first banner to the result screen, every throw played through the scripted
// pointer (down on the ball, a steady pull, let go as the arrow crosses the centre) and rolled by
// the lane's physics, hand-stepped from the release. Reported as game seconds per CPU second
// (game_x_realtime) with the throws and the final score, against the aim of 1000 times real time
// (aim_fraction: 1 is the aim reached), and how long after the last frame the result screen came
// (result_after_s, 4 s by the rules).
//
// A headless host draws nothing, so the aiming preview, whose path is only ever shown, rolls
// nothing either (Runtime::FramesSeen). BM_TrainingGameAsShown plays the same game with the frames
// marked as seen, so the preview rolls its path on every pull as it does in a window: the cost of
// the game a player sees, beside the cost of the headless one.
//
// Beside it, the reference does the lane's physics work alone: on a bare built lane (no lane
// master, no bowler, no match states) it rolls the game's own releases again (captured as the
// bowler let go, with the game's ball weight) through the same racks, one physics step per fixed
// update for the same game time per throw as the game took; pins_down and throws_at_pins show it
// knocks pins down as the game did (score is the game's). What differs is the match itself: states, bowlers,
// aiming feedback, the arrow and preview, scoring and the bus traffic. Building the objects is inside both
// timed regions (one game each).

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayer.h"
#include "game/match/ZorvoShootArrow.h"

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <vector>

namespace
{
using namespace zorvo;
using S = ZorvoLaneMaster::State;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kAimTimesRealTime = 1000.0;

// One throw as the game released it: what the reference rolls again.
struct Release
{
    glm::vec3 position{0.0f}, velocity{0.0f}, spin{0.0f};
    float pounds = 0.0f;
    bool freshRack = true; // the rack was set up anew for it (a frame's first ball)
};

struct GameRun
{
    double gameSeconds = 0.0;
    int throws = 0;
    std::vector<Release> releases;
    int score = 0;
    double resultAfter = -1.0; // s from END_GAME to the result screen
};

// Hears the lobby's screen switches: the result screen is state 5.
class ResultWatch : public Component
{
    ZORVO_CLASS(ResultWatch, Component)

public:
    bool shown = false;
    void EVENT_UI_STATE(int state) { shown = shown || state == 5; }
};
GameRun g_lastGame;

bool Throw(GameHost& host, ZorvoLaneMaster& lane)
{
    const ZorvoBall* ball = lane.scriptBall.Get();
    const render::Camera* camera = render::Camera::GetMain();
    if (ball == nullptr || camera == nullptr)
        return false;
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    input::ScriptedInput& script = *host.GetScriptedInput();
    const uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    script.Down(f, {onBall.x, onBall.y});
    constexpr int steps = 30;
    for (int i = 1; i <= steps; ++i)
        script.Move(f + static_cast<uint64_t>(i),
                    {onBall.x, onBall.y - pull * static_cast<float>(i) / steps});
    host.RunFrames(steps + 10, kFrame);
    if (lane.GetState() != S::CONTROL_SPIN)
        return false;
    for (int i = 0; i < 600 && lane.GetArrow()->AngleBetweenArrow() > 0.6f; ++i)
        host.RunFrames(1, kFrame);
    script.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});
    host.RunFrames(2, kFrame);
    return true;
}

GameRun PlayTrainingGame(bool framesSeen = false)
{
    GameHost host;
    if (framesSeen)
        host.GetRuntime().SetFramesSeen(true);
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    GameRun run;
    const double start = host.GetRuntime().GetClock().GetTime();
    for (int frame = 0; frame < 60000 && lane->GetState() != S::END_GAME; ++frame)
    {
        host.RunFrames(1, kFrame);
        if (lane->GetState() == S::CONTROL_READY)
        {
            host.RunFrames(5, kFrame);
            const ZorvoPinManager* pins = lane->NetPinManager();
            const bool fresh = pins == nullptr || pins->CountRemained() == pins->CountTotal();
            if (!Throw(host, *lane))
                break;
            ++run.throws;
            // The bowler has decided the release when the pull is let go; the ball leaves after
            // the run-up.
            if (const ZorvoPlayer* bowler = lane->ActivePlayer())
                if (const ZorvoBall* ball = lane->scriptBall.Get())
                    run.releases.push_back(
                        {bowler->rollPositionFinal, bowler->velocityFinal,
                         ZorvoBall::HandSpin(bowler->angularVelocityFinal, bowler->velocityFinal),
                         ball->m_fBallPound, fresh});
        }
    }
    if (const auto* score = lane->GetFrameManager()->GetScoreFromTurn(0))
        if (const auto* last = score->GetFrame(10))
            run.score = last->scoreCurrent;
    // The result screen comes 4 s after the last frame.
    auto* watch = SceneObject::Create("ResultWatch")->AddComponent<ResultWatch>();
    WyEventListener::AddListener(ResultWatch::StaticClass(), watch, "EVENT_");
    const double end = host.GetRuntime().GetClock().GetTime();
    for (int i = 0; i < static_cast<int>(6.0 / kFrame) && !watch->shown; ++i)
        host.RunFrames(1, kFrame);
    if (watch->shown)
        run.resultAfter = host.GetRuntime().GetClock().GetTime() - end;
    run.gameSeconds = host.GetRuntime().GetClock().GetTime() - start;
    return run;
}

void PlayGames(benchmark::State& state, bool framesSeen)
{
    double game = 0.0;
    for (auto _ : state)
    {
        const GameRun run = PlayTrainingGame(framesSeen);
        benchmark::DoNotOptimize(run.score);
        game += run.gameSeconds;
        g_lastGame = run;
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["throws"] = g_lastGame.throws;
    state.counters["score"] = g_lastGame.score;
    state.counters["game_x_realtime"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["aim_fraction"] =
        benchmark::Counter(game / kAimTimesRealTime, benchmark::Counter::kIsRate);
    state.counters["result_after_s"] = g_lastGame.resultAfter;
    if (g_lastGame.resultAfter < 0.0)
        state.SkipWithError("the game did not end on its result screen");
}

void BM_TrainingGame(benchmark::State& state)
{
    PlayGames(state, false);
}

void BM_TrainingGameAsShown(benchmark::State& state)
{
    PlayGames(state, true);
}

// The lane's physics alone for the same throws and game time: the game's own releases (where,
// how fast, how spun, with the game's ball weight) rolled again on a bare lane through the same
// pins, the rack set up anew where the game's was and the fallen pins hidden between a frame's
// balls as the game hides them.
void BM_LanePhysicsReference(benchmark::State& state)
{
    const GameRun shape = g_lastGame.throws > 0 ? g_lastGame : PlayTrainingGame();
    // The game steps its physics once per fixed update all game long (by hand during a roll,
    // automatically between rolls): the reference steps as often, all by hand.
    const int stepsPerThrow = static_cast<int>(shape.gameSeconds / shape.throws / LanePhysics::kFixedStep);
    double game = 0.0;
    int down = 0, hits = 0;
    for (auto _ : state)
    {
        GameHost host;
        SceneObject* root = host.BuildLane();
        auto* pins = root->GetComponent<ZorvoPinManager>();
        const auto* info = root->GetComponent<ZorvoLaneInfo>();
        LanePhysics& physics = *LanePhysics::Current();
        down = hits = 0;
        for (const Release& r : shape.releases)
        {
            if (pins)
            {
                if (r.freshRack)
                {
                    pins->ClearPin();
                    pins->SetupPinIfNeed();
                }
                else
                    pins->DeactiveDeadPin();
                pins->ClearHit();
                pins->EnablePinCollider(true);
            }
            ZorvoBall* ball = ZorvoLaneBuilder::MakeBall(info->transformBallSpawn.Get(), r.pounds);
            // As the bowler lets go: the automatic steps off, the ball dynamic, one hand step per
            // fixed update from the release on.
            physics.SetAutoSimulation(false);
            ball->SetKinematic(false);
            ball->Shoot(r.position, r.spin, r.velocity, false);
            for (int f = 0; f < stepsPerThrow; ++f)
            {
                physics.Simulate(LanePhysics::kFixedStep);
                host.RunFrames(1, LanePhysics::kFixedStep);
            }
            physics.SetAutoSimulation(true);
            if (pins)
            {
                pins->CompleteDeadPin();
                down += pins->CountDeadFromRoll();
                hits += pins->GetHitPinCount() > 0;
            }
            SceneObject::Destroy(&ball->GetSceneObject());
        }
        benchmark::DoNotOptimize(down);
        game += double(stepsPerThrow) * double(shape.releases.size()) * LanePhysics::kFixedStep;
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["game_x_realtime"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["pins_down"] = down;
    state.counters["throws_at_pins"] = hits;
    state.counters["score"] = g_lastGame.score;
}
} // namespace

namespace
{
// clang-format off
ZORVO_CLASS_INFO(ResultWatch, ZORVO_HANDLER(EVENT_UI_STATE))
// clang-format on
} // namespace

BENCHMARK(BM_TrainingGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_TrainingGameAsShown)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_LanePhysicsReference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK_MAIN();
