// --screenshot: renders the demo scene in a hidden window for a number of frames and writes the
// last one as a PNG. What the window test and anyone checking the renderer by eye look at.

#include "app/AppMode.h"
#include "app/DemoPanel.h"
#include "app/DemoScene.h"
#include "app/FrameCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"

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
    const int frames = ParsePositive(args, "--frames", 30);
    const int width = std::clamp(ParsePositive(args, "--width", 1280), 16, 8192);
    const int height = std::clamp(ParsePositive(args, "--height", 720), 16, 8192);

    platform::Assets::ConfigureFromArgs(args);
    const auto font = platform::Assets::Resolve("fonts/DejaVuSans", {".ttf"});
    if (!font)
        log::Warn("packaged font not found; the screenshot will have no text");

    render::Window window(render::WindowOptions{.title = "Zorvo Bowling",
                                                .width = width,
                                                .height = height,
                                                .hidden = true,
                                                .resizable = false,
                                                .vsync = false});
    render::GlRenderer renderer(window);
    render::TextCache text(font ? font->string() : std::string());
    Runtime runtime;
    const DemoScene scene;
    scene.Build();
    render::SceneRenderer sceneRenderer(runtime, renderer, &text);
    const DemoPanel panel(runtime, sceneRenderer, text);
    const auto image = RenderFramesToPng(runtime, renderer, frames, output);
    if (!image)
        return 1;
    log::Info("wrote {} ({}x{}, {} frames)", output, image->Width(), image->Height(), frames);
    return 0;
}
} // namespace

ZORVO_APP_MODE("--screenshot", "render the demo scene for --frames N and write a PNG", RunScreenshot);
} // namespace zorvo::app
