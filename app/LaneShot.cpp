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
#include "game/host/GameHost.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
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

    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen});
    host.GetRuntime().LoadScene(GameHost::AlleySceneNames().front(), LoadSceneMode::Single);
    SceneObject* lane = host.GetRuntime().FindObject("Lane");
    ZorvoPinManager* pins = lane->GetComponent<ZorvoPinManager>();
    ZorvoBall* ball =
        lane->GetComponent<ZorvoLaneInfo>()->transformBallSpawn->FindChild("Ball")->GetComponent<ZorvoBall>();
    host.Tick(1.0 / 60.0);

    // A rolling ball from the foul line into the 1-3 pocket; the lane steps it automatically.
    constexpr float speed = 8.0f;
    pins->EnablePinCollider(true);
    ball->Shoot(BallRelease::RollingOnLane(0.2f, 0.3f, 0.06f, R::HeadPinDistance, speed), false);
    const float shotTime = (R::HeadPinDistance - 0.3f - R::BallRadius) / speed + after;
    const int frames = static_cast<int>(std::ceil(shotTime * 60.0f));
    const auto image = RenderFramesToPng(host.GetRuntime(), host.GetRenderer(), frames, output);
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
