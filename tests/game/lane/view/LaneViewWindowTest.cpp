// The lane's views drawn for real in a hidden portrait window under a virtual display: a training
// throw through the pointer; the aiming view with the trajectory preview's dots, line and lit guide
// LEDs, then the camera at HIT with the pins flying. Both pictures go to test-output/.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/lane/view/ZorvoGuideLed.h"
#include "game/lane/view/ZorvoSimmulateBall.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
constexpr double kFrame = 1.0 / 60.0;

void Tick(GameHost& host, int n = 1)
{
    for (int i = 0; i < n; ++i)
    {
        SDL_PumpEvents();
        host.Tick(kFrame);
    }
}

bool RunUntil(GameHost& host, const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit && !done(); ++i)
        Tick(host);
    return done();
}

void Save(GameHost& host, const char* name)
{
    const auto image = host.GetRenderer().Capture();
    ASSERT_TRUE(image.has_value());
    ASSERT_TRUE(image->SavePng(std::string(ZORVO_LANE_VIEW_PNG_DIR) + "/" + name));
}

TEST(LaneViewWindow, TheAimingViewShowsThePreviewAndTheHitViewThePinsFlying)
{
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen});
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    LM* lane = master->arrayGM[0].Get();
    ASSERT_TRUE(RunUntil(
        host, [&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900));
    Tick(host, 5);
    const ZorvoBall* ball = lane->scriptBall.Get();
    ASSERT_NE(ball, nullptr);
    const glm::vec3 onBall = render::Camera::GetMain()->WorldToScreenPoint(ball->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    input::ScriptedInput& finger = *host.GetScriptedInput();
    const uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    constexpr int steps = 30;
    finger.Down(f, {onBall.x, onBall.y});
    for (int i = 1; i <= steps; ++i)
        finger.Move(f + i, {onBall.x, onBall.y - pull * static_cast<float>(i) / steps});
    Tick(host, steps + 2);
    ASSERT_EQ(lane->GetState(), LM::State::CONTROL_SPIN);

    // Aiming: a finished preview, its dots and the lamps along its path.
    const auto* preview = lane->GetSceneObject().GetComponent<ZorvoSimmulateBall>();
    const auto* leds = lane->GetSceneObject().GetComponent<ZorvoGuideLed>();
    ASSERT_TRUE(RunUntil(
        host, [&] { return preview->FinishedRuns() >= 2; }, 300));
    // A still finger reruns the preview for a second more: picture the run that then stays.
    Tick(host, 70);
    ASSERT_TRUE(RunUntil(
        host, [&] { return !preview->isSimmulating; }, 300));
    Tick(host, 20);
    EXPECT_GE(preview->PlacedDotCount(), 10);
    EXPECT_GE(preview->listSimPosition.size(), 8u);
    int lit = 0;
    for (const Handle<SceneObject>& led : leds->arrayLed2)
        lit += ZorvoGuideLed::IsLit(*led.Get()) ? 1 : 0;
    EXPECT_GT(lit, 0);
    Save(host, "lane-aim-preview.png");

    // Let go as the arrow crosses the centre; the camera turns to the pins as they fly.
    const ZorvoShootArrow* arrow = lane->GetArrow();
    RunUntil(
        host, [&] { return arrow->AngleBetweenArrow() < 0.6f; }, 600);
    finger.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});
    const auto* cameras = lane->GetSceneObject().GetComponent<ZorvoCameraControl>();
    ASSERT_TRUE(RunUntil(
        host, [&] { return cameras->GetState() == ZorvoCameraControl::State::HIT; }, 900));
    ZorvoPinManager* pins = lane->GetPinManager();
    ASSERT_TRUE(RunUntil(
        host,
        [&]
        {
            std::vector<ZorvoPin*> all;
            pins->GetSceneObject().GetComponentsInChildren<ZorvoPin>(all);
            int flying = 0;
            for (const ZorvoPin* pin : all)
                flying += pin->GetPosition().y > 0.05f ? 1 : 0;
            return flying >= 2;
        },
        300));
    Tick(host, 6);
    EXPECT_EQ(cameras->GetState(), ZorvoCameraControl::State::HIT);
    Save(host, "lane-hit.png");

    // Above the lowest quality the camera's colour grade darkens the picture's corners.
    const auto plain = host.GetRenderer().Capture();
    WyEventListener::Broadcast("EVENT_GRAPHIC_OPTION_CHANGED", {0});
    host.GetRuntime().GetClock().SetTimeScale(0.0f); // the same picture, graded
    Tick(host, 1);
    Save(host, "lane-hit-graded.png");
    const auto graded = host.GetRenderer().Capture();
    ASSERT_TRUE(plain && graded);
    const render::Color before = plain->Pixel(4, 4), after = graded->Pixel(4, 4);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
    WyEventListener::Broadcast("EVENT_GRAPHIC_OPTION_CHANGED", {2});
}
} // namespace
} // namespace zorvo
