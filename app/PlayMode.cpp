// The default mode: opens the game window and runs the frame loop in real time until the window is
// closed (or, with --frames N, for N frames, which is how the smoke test runs it). The game itself
// boots as far as it is built; today that is the lit lane scene.

#include "app/AppMode.h"
#include "app/DemoPanel.h"
#include "app/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Assets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"
#include "game/core/PrefsMgr.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace zorvo::app
{
namespace
{
int RunPlay(const std::vector<std::string>& args)
{
    platform::Assets::ConfigureFromArgs(args);
    int frameLimit = 0;
    try
    {
        frameLimit = std::max(0, std::stoi(ArgValue(args, "--frames", "0")));
    }
    catch (const std::exception&)
    {
        log::Warn("--frames wants a number; running until the window closes");
    }

    const auto font = platform::Assets::Resolve("fonts/DejaVuSans", {".ttf"});
    render::Window window(render::WindowOptions{.title = "Zorvo Bowling",
                                                .width = 1280,
                                                .height = 720,
                                                .hidden = false,
                                                .resizable = true,
                                                .vsync = true});
    render::GlRenderer renderer(window);
    render::TextCache text(font ? font->string() : std::string());
    audio::AudioSystem audio;
    input::Input input;
    input::SdlInputSource sdlInput;
    input.SetSource(&sdlInput);

    Runtime runtime;
    runtime.AddHook(FramePoint::BeginFrame,
                    [&]
                    {
                        input.NewFrame(runtime.GetClock().GetFrameCount());
                        audio.Update(runtime.GetClock().UnscaledDeltaTime());
                    });
    const DemoScene scene;
    scene.Build();
    render::SceneRenderer sceneRenderer(runtime, renderer, &text);
    const DemoPanel panel(runtime, sceneRenderer, text);

    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; frameLimit == 0 || frame < frameLimit; ++frame)
    {
        const uint64_t now = SDL_GetPerformanceCounter();
        runtime.Tick(static_cast<double>(now - last) / frequency);
        last = now;
        if (input.IsQuitRequested())
            break;
    }
    runtime.SendApplicationQuit();
    PrefsMgr::Instance().Flush();
    return 0;
}
} // namespace

ZORVO_APP_MODE("--play", "open the game window (the default; --frames N stops after N frames)", RunPlay);
} // namespace zorvo::app
