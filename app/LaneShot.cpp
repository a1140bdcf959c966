// --lane-shot (developer builds): plays a pocket ball on the game's own lane, physics and all, and
// writes the frame in which the pins are falling as a PNG through the screenshot path. A look at the
// real lane (not the demo), for whoever tunes the lane or its look.

#ifdef ZORVO_DEVELOPER

#include "app/AppMode.h"
#include "app/FrameCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zorvo::app
{
namespace
{
namespace R = LaneRegulation;

void AddCameraAndLight(SceneObject& parent)
{
    SceneObject* sun = SceneObject::Create("Light", &parent);
    sun->GetTransform().SetRotation(render::CameraView::LookRotation(glm::vec3(0.15f, -0.8f, 0.6f)));
    render::Light* light = sun->AddComponent<render::Light>();
    light->color = render::Rgba8(0xFFF6EAFF);
    light->intensity = 0.8f;
    light->ambient = render::Color(0.38f, 0.39f, 0.43f, 1.0f);

    // Behind and above the bowler's line, close enough to see the pins fly.
    SceneObject* eye = SceneObject::Create("Camera", &parent);
    eye->SetTag("MainCamera");
    const glm::vec3 position(0.0f, 0.95f, 14.8f);
    eye->GetTransform().SetPosition(position);
    eye->GetTransform().SetRotation(
        render::CameraView::LookRotation(glm::vec3(0.0f, 0.15f, 18.9f) - position));
    render::Camera* camera = eye->AddComponent<render::Camera>();
    camera->fieldOfView = 32.0f;
    camera->nearClip = 0.1f;
    camera->farClip = 60.0f;
    camera->background = render::Rgba8(0x0C0E16FF);
}

int RunLaneShot(const std::vector<std::string>& args)
{
    const std::string output = ArgValue(args, "--lane-shot", "");
    if (output.empty() || output.starts_with("--"))
    {
        std::fprintf(stderr, "usage: zorvo --lane-shot out.png [--after seconds]\n");
        return 2;
    }
    float after = 0.3f; // seconds after the ball meets the head pin
    try
    {
        after = std::stof(ArgValue(args, "--after", "0.3"));
    }
    catch (const std::exception&)
    {
        log::Warn("--after wants seconds; using {}", after);
    }
    platform::Assets::ConfigureFromArgs(args);

    render::Window window(render::WindowOptions{.title = "Zorvo Bowling",
                                                .width = 1280,
                                                .height = 720,
                                                .hidden = true,
                                                .resizable = false,
                                                .vsync = false});
    render::GlRenderer renderer(window);
    Runtime runtime;
    SceneObject* lane = ZorvoLaneBuilder::BuildLane();
    ZorvoPinManager* pins = lane->GetComponent<ZorvoPinManager>();
    pins->SetupPinIfNeed();
    ZorvoBall* ball =
        ZorvoLaneBuilder::MakeBall(lane->GetComponent<ZorvoLaneInfo>()->transformBallSpawn.Get(), 15.0f);
    AddCameraAndLight(*lane);
    render::SceneRenderer sceneRenderer(runtime, renderer, nullptr);
    runtime.Tick(1.0 / 60.0);

    // A rolling ball from the foul line into the 1-3 pocket; the lane steps it automatically.
    const glm::vec3 from(0.2f, R::BallRadius, 0.3f);
    const glm::vec3 pocket(0.06f, R::BallRadius, R::HeadPinDistance);
    const glm::vec3 dir = glm::normalize(pocket - from);
    constexpr float speed = 8.0f;
    pins->EnablePinCollider(true);
    ball->Shoot(from, glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), dir) * (speed / R::BallRadius), dir * speed,
                false);
    const float shotTime = (R::HeadPinDistance - 0.3f - R::BallRadius) / speed + after;
    const int frames = static_cast<int>(std::ceil(shotTime * 60.0f));
    const auto image = RenderFramesToPng(runtime, renderer, frames, output);
    if (!image)
        return 1;
    log::Info("wrote {} ({}x{}) {:.2f} s after the release", output, image->Width(), image->Height(),
              shotTime);
    return 0;
}
} // namespace

ZORVO_APP_MODE("--lane-shot",
               "developer: a pocket ball on the game's lane, the frame of the pins falling as a PNG",
               RunLaneShot);
} // namespace zorvo::app

#endif
