// Window test: the alley's front board drawn by the GL renderer in a hidden window under Xvfb, a
// camera close to the pin deck. First the new rack lit after the reset sequence, then a pocket ball
// rolled by the lane's own physics and the board after the throw result: every lamp of a pin that
// fell is out. The PNGs stay in the build tree for a person to open.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/BallRelease.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/props/ZorvoFrontDispaly.h"
#include "game/match/AlleyLook.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <optional>
#include <vector>

namespace zorvo
{
namespace
{
namespace R = LaneRegulation;

void RunFrames(GameHost& host, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        SDL_PumpEvents();
        host.Tick(1.0 / 60.0);
    }
}

// Whether the lamp of pin n shows lit in the picture: warm and bright at its centre.
bool LitInPicture(const render::Image& image, const render::Camera& camera, const ZorvoFrontDispaly& board,
                  int n)
{
    const glm::vec3 at = board.arrayPinState[static_cast<size_t>(n - 1)]->GetTransform().GetPosition();
    const glm::vec3 screen = camera.WorldToScreenPoint(at);
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.Width() - 1);
    const int y = std::clamp(image.Height() - 1 - static_cast<int>(screen.y), 0, image.Height() - 1);
    const render::Color c = image.Pixel(x, y);
    return c.r > 0.8f && c.g > 0.55f && c.b < 0.5f;
}

TEST(FrontDisplayWindow, TheBoardLightsTheRackAndPutsOutThePinsAStrikeKnockedDown)
{
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen});
    Runtime& runtime = host.GetRuntime();
    Scene* scene = runtime.LoadScene("alley_01", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    AlleyLook::Dress("alley_01", *scene);
    SceneObject* lane = runtime.FindObject("Lane");
    ASSERT_NE(lane, nullptr);
    ZorvoFrontDispaly* board = lane->GetComponentInChildren<ZorvoFrontDispaly>();
    ASSERT_NE(board, nullptr);
    ZorvoPinManager* pins = lane->GetComponent<ZorvoPinManager>();
    ZorvoBall* ball =
        lane->GetComponent<ZorvoLaneInfo>()->transformBallSpawn->FindChild("Ball")->GetComponent<ZorvoBall>();

    // Close to the deck, a little below the board, looking down the last metres of the lane.
    render::Camera* camera = render::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 eye{0.0f, 0.95f, 14.9f}, target{0.0f, 0.95f, 19.3f};
    camera->GetTransform().SetPosition(eye);
    camera->GetTransform().SetRotation(render::CameraView::LookRotation(target - eye));

    WyEventListener::Broadcast("EVENT_FRONT_DISPLAY_RESET");
    RunFrames(host, 110); // the 1.6 s reset sequence
    std::optional<render::Image> rack = host.GetRenderer().Capture();
    ASSERT_TRUE(rack);
    rack->SavePng(ZORVO_FRONT_DISPLAY_RACK_PNG);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(LitInPicture(*rack, *camera, *board, n)) << "lamp " << n << " lit over a full rack";

    // A pocket ball, 5 degrees into the 1-3 pocket at 7.5 m/s, stepped by the lane.
    constexpr float offset = 0.065f, angle = 5.0f, runUp = 2.5f;
    pins->EnablePinCollider(true);
    ball->Shoot(BallRelease::RollingOnLane(offset + std::tan(glm::radians(angle)) * runUp,
                                           R::HeadPinDistance - runUp, offset, R::HeadPinDistance, 7.5f),
                false);
    RunFrames(host, 300);
    pins->CompleteDeadPin();
    const std::vector<int> dead = pins->GetDeadPinNumberList();
    const bool strike = dead.size() == 10;
    // The lane's replay state raises the result like this: a strike is the first of its run.
    WyEventListener::Broadcast("EVENT_THROW_RESULT",
                               {strike ? ZorvoFrontDispaly::kResultStrike : ZorvoFrontDispaly::kResultNone,
                                strike ? 1 : 0, Value(std::any(dead)), static_cast<int>(dead.size()), true});
    RunFrames(host, 45);
    std::optional<render::Image> after = host.GetRenderer().Capture();
    ASSERT_TRUE(after);
    after->SavePng(ZORVO_FRONT_DISPLAY_STRIKE_PNG);
    EXPECT_TRUE(strike) << dead.size() << " pins fell";
    EXPECT_EQ(board->GetState(),
              strike ? ZorvoFrontDispaly::State::STRIKE : ZorvoFrontDispaly::State::PIN_STATE);
    for (int n = 1; n <= 10; ++n)
    {
        const bool fell = std::find(dead.begin(), dead.end(), n) != dead.end();
        EXPECT_EQ(LitInPicture(*after, *camera, *board, n), !fell) << "lamp " << n;
    }
}
} // namespace
} // namespace zorvo
