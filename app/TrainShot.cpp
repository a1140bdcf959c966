// --train-shot out.png [--aim-shot aim.png]: a training game through the game master in a hidden portrait
// window; one throw through the pointer (take the ball, pull it back, let go as the arrow crosses the
// centre), a picture of the pins falling, then the frame's score. Exits 0 when pins fell and the roll was
// scored; what the window test runs.

#include "app/AppMode.h"
#include "app/FrameCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <cstdio>
#include <functional>
#include <string>

namespace zorvo::app
{
namespace
{
using LM = ZorvoLaneMaster;

// Ticks until done() or the limit; whether done() held.
bool RunUntil(GameHost& host, const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit && !done(); ++i)
        host.Tick(1.0 / 60.0);
    return done();
}

int RunTrainShot(const std::vector<std::string>& args)
{
    const std::string output = ArgValue(args, "--train-shot", "");
    if (output.empty() || output.starts_with("--"))
    {
        std::fprintf(stderr, "usage: zorvo --train-shot out.png [--aim-shot aim.png]\n");
        return 2;
    }
    platform::Assets::ConfigureFromArgs(args);
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen});
    ZorvoGameMaster* master = PlayScreens::StartTraining();
    LM* lane = master->arrayGM[0].Get();
    if (!RunUntil(
            host, [&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900))
    {
        log::Error("train-shot: the lane never became ready to aim");
        return 1;
    }
    host.RunFrames(5, 1.0 / 60.0);
    const render::Camera* camera = render::Camera::GetMain();
    const ZorvoBall* ball = lane->scriptBall.Get();
    if (camera == nullptr || ball == nullptr)
        return 1;
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    input::ScriptedInput& script = *host.GetScriptedInput();
    const uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    constexpr int steps = 30;
    script.Down(f, {onBall.x, onBall.y});
    for (int i = 1; i <= steps; ++i)
        script.Move(f + i, {onBall.x, onBall.y - pull * static_cast<float>(i) / steps});
    host.RunFrames(steps + 10, 1.0 / 60.0);
    // With --aim-shot, a picture of the pulled ball and the swinging arrow first.
    if (const std::string aim = ArgValue(args, "--aim-shot", ""); !aim.empty() && !aim.starts_with("--"))
        if (!RenderFramesToPng(host.GetRuntime(), host.GetRenderer(), 1, aim))
            return 1;
    const ZorvoShootArrow* arrow = lane->GetArrow();
    RunUntil(
        host, [&] { return arrow->AngleBetweenArrow() < 0.6f; }, 600);
    script.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});

    if (!RunUntil(
            host, [&] { return lane->GetState() == LM::State::HIT; }, 900))
        log::Warn("train-shot: the ball never reached the pins");
    if (!RenderFramesToPng(host.GetRuntime(), host.GetRenderer(), 40, output))
        return 1;
    ZorvoFrameManager* sheet = lane->GetFrameManager();
    RunUntil(
        host, [&] { return sheet->GetCurrentRollCount(0) >= 1; }, 900);
    const auto* score = sheet->GetScoreFromTurn(0);
    const auto* frame = score ? score->GetFrame(1) : nullptr;
    const int pins = frame ? frame->arrayDead[0] : -1;
    std::printf("train-shot: %s, first roll %d pins, mark %s\n", output.c_str(), pins,
                frame ? ZorvoFrameManager::MarkText(frame->arrayResult[0], pins).c_str() : "none");
    return pins > 0 ? 0 : 1;
}
} // namespace

ZORVO_APP_MODE("--train-shot", "one training throw through the pointer, written as a PNG", RunTrainShot);
} // namespace zorvo::app
