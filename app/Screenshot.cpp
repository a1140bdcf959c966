// --screenshot: renders the game's view (the first alley and its panel, LaneView) in a hidden
// window of the portrait size (or --width x --height, letterboxed) for a number of frames and writes
// the last one as a PNG. What the window tests and anyone checking the renderer by eye look at.

#include "app/AppMode.h"
#include "app/FrameCapture.h"
#include "app/FrameCount.h"
#include "app/LaneView.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/host/GameHost.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorvo::app
{
namespace
{
int ParsePositive(const std::vector<std::string>& args, const std::string& name, int fallback)
{
    const std::string text = ArgValue(args, name, "");
    if (text.empty())
        return fallback;
    try
    {
        const int value = std::stoi(text);
        if (value > 0)
            return value;
    }
    catch (const std::exception&)
    {
    }
    log::Warn("{} wants a positive number, not '{}'; using {}", name, text, fallback);
    return fallback;
}

int RunScreenshot(const std::vector<std::string>& args)
{
    const std::string output = ArgValue(args, "--screenshot", "");
    if (output.empty() || output.starts_with("--"))
    {
        std::fprintf(stderr, "usage: zorvo --screenshot out.png [--frames N] [--width W --height H]\n");
        return 2;
    }
    const std::optional<int> framesArg = FramesArg(args, 30);
    if (!framesArg)
        return 2;
    const int frames = *framesArg;
    const int width = std::clamp(ParsePositive(args, "--width", kPortraitWindowSize.x), 16, 8192);
    const int height = std::clamp(ParsePositive(args, "--height", kPortraitWindowSize.y), 16, 8192);

    platform::Assets::ConfigureFromArgs(args);
    GameHost host(
        GameHostOptions{.display = GameHostOptions::Display::Offscreen, .windowSize = {width, height}});
    const LaneView view(host);
    const auto image = RenderFramesToPng(host.GetRuntime(), host.GetRenderer(), frames, output);
    if (!image)
        return 1;
    log::Info("wrote {} ({}x{}, {} frames)", output, image->Width(), image->Height(), frames);
    return 0;
}
} // namespace

ZORVO_APP_MODE("--screenshot", "render the game view for --frames N and write a PNG (--width, --height)",
               RunScreenshot);
} // namespace zorvo::app
