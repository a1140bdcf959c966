/*
 * Schedules a whole drag on the scripted input in advance, runs frames so the game consumes it,
 * then watches the arrow frame by frame and releases.
 */
#include "tests/support/LaneGesture.h"

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

namespace zorvo::test
{
bool ThrowTheBall(GameHost& host, ZorvoLaneMaster& lane, const std::function<void()>& tick)
{
    input::ScriptedInput* script = host.GetScriptedInput();
    const render::Camera* camera = render::Camera::GetMain();
    const ZorvoBall* ball = lane.scriptBall.Get();
    if (script == nullptr || camera == nullptr || ball == nullptr)
        return false;
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    // One past the clock's current count, so input is stamped for the frame the next tick runs.
    const auto frame = [&] { return host.GetRuntime().GetClock().GetFrameCount() + 1; };
    constexpr int kSteps = 30;
    const uint64_t f = frame();
    script->Down(f, {onBall.x, onBall.y});
    // The drag is linear: at a screen height of 1080 the pull is 270, so step 15 of 30 sits 135
    // from the ball.
    for (int i = 1; i <= kSteps; ++i)
        script->Move(f + i, {onBall.x, onBall.y - pull * static_cast<float>(i) / kSteps});
    for (int i = 0; i < kSteps + 10; ++i)
        tick();
    // The arrow swings to and fro: at most a few seconds until it passes the middle.
    for (int i = 0; i < 600; ++i)
    {
        const ZorvoShootArrow* arrow = lane.GetArrow();
        // After 600 ticks without a small enough angle the ball is released anyway.
        if (arrow == nullptr || arrow->AngleBetweenArrow() < 0.6f)
            break;
        tick();
    }
    script->Up(frame(), {onBall.x, onBall.y - pull});
    tick();
    return true;
}
} // namespace zorvo::test
