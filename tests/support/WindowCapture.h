#pragma once
// What the window tests share: a game host, or a bare UI stack, drawing into a hidden 540 x 960
// window under the virtual display; frames run with the window's events pumped; pictures captured,
// written as PNGs for a person to open, and read back at screen points. Main thread only.

#include "engine/render/Image.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvo
{
class GameHost;
class Runtime;
struct GameHostOptions;
namespace render
{
class GlRenderer;
class Renderer;
class SceneRenderer;
class TextCache;
class Window;
} // namespace render
namespace ui
{
class SpriteCache;
class UiSystem;
} // namespace ui
} // namespace zorvo

namespace zorvo::test
{
class VirtualClock;

// A host drawing off screen into the portrait window (540 x 960).
GameHostOptions OffscreenHostOptions();

// `frames` frames of dt seconds each, the window's events pumped before each.
void RunWindowFrames(GameHost& host, int frames, double dt = 1.0 / 60.0);
// Frames of 1/60 s until done() or `frameLimit` frames; returns done().
bool RunWindowFramesUntil(GameHost& host, const std::function<bool()>& done, int frameLimit);
// For tests that wait on a server: frames of 1/60 s, with `pause` of real time after each, until
// done(); false once `seconds` of real time have passed without it.
bool RunWindowUntilRealTime(GameHost& host, const std::function<bool()>& done, double seconds,
                            std::chrono::milliseconds pause = std::chrono::milliseconds(1));
// For tests against a test server on `clock` (its steadyClock): frames of 1/60 s, each moving the
// clock as far, until done(); false once `seconds` of that time passed without it. The game and the
// server keep one time however slowly the frames come, so nothing waits on the wall clock.
bool RunWindowUntil(GameHost& host, VirtualClock& clock, const std::function<bool()>& done, double seconds);

// The renderer's last frame, also written as a PNG at `path`; nothing when it cannot capture.
std::optional<render::Image> CapturePng(render::Renderer& renderer, const std::string& path);
// The pixel under a screen point (frame pixels, origin bottom left, y up), clamped to the picture.
render::Color PixelAt(const render::Image& image, glm::vec2 point);
// Whether two colours agree in red, green and blue within `tolerance`.
bool ColorNear(render::Color a, render::Color b, float tolerance);

// The fixture of the window tests over a whole game host: a fresh bus and no preferences file for
// each test; a test's SetUp calls this one's, sets what it needs, then OpenHost(). The host goes
// before the bus is cleared.
class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void OpenHost();
    void Run(int frames, double dt = 1.0 / 60.0) { RunWindowFrames(*host, frames, dt); }
    bool RunUntil(const std::function<bool()>& done, int frameLimit)
    {
        return RunWindowFramesUntil(*host, done, frameLimit);
    }
    // Writes the frame as a PNG at `path`; fails the test when there is no picture.
    void Capture(const std::string& path);

    std::unique_ptr<GameHost> host;
};

// A bare UI stack in a hidden window, for the tests of screens without the game: the window, the GL
// renderer, the text cache on the theme's regular font, a runtime, the UI system with its sprites,
// and a scene renderer that draws the UI over the scene. Destroyed in the reverse order. The asset
// roots are set by the caller first.
class UiWindow
{
public:
    UiWindow(const std::string& title, glm::ivec2 size);
    ~UiWindow();
    UiWindow(const UiWindow&) = delete;
    UiWindow& operator=(const UiWindow&) = delete;

    Runtime& GetRuntime() { return *m_runtime; }
    ui::UiSystem& GetUi() { return *m_ui; }
    ui::SpriteCache& GetSprites() { return *m_sprites; }
    render::GlRenderer& GetRenderer() { return *m_renderer; }
    // `frames` frames of 1/60 s, the window's events pumped before each.
    void Run(int frames);
    // As CapturePng.
    std::optional<render::Image> Capture(const std::string& path);

private:
    std::unique_ptr<render::Window> m_window;
    std::unique_ptr<render::GlRenderer> m_renderer;
    std::unique_ptr<render::TextCache> m_text;
    std::unique_ptr<Runtime> m_runtime;
    std::unique_ptr<ui::UiSystem> m_ui;
    std::unique_ptr<ui::SpriteCache> m_sprites;
    std::unique_ptr<render::SceneRenderer> m_scene;
};
} // namespace zorvo::test
