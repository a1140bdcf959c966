/*
 * Steps a game host or a bare UI stack frame by frame and reads back what was drawn. The waiting
 * helpers all run their frames through RunWindowFrames and differ in what bounds them: a frame
 * count, real time or the virtual clock. HostWindowTest puts those helpers around a host, while
 * UiWindow wires the engine parts together itself and ticks its runtime directly. Both take
 * pictures through CapturePng.
 */
#include "tests/support/WindowCapture.h"

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/host/GameHost.h"
#include "tests/support/VirtualClock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace zorvo::test
{
GameHostOptions OffscreenHostOptions()
{
    return GameHostOptions{.display = GameHostOptions::Display::Offscreen, .windowSize = kPortraitWindowSize};
}

void RunWindowFrames(GameHost& host, int frames, double dt)
{
    for (int i = 0; i < frames; ++i)
    {
        SDL_PumpEvents();
        host.Tick(dt);
    }
}

bool RunWindowFramesUntil(GameHost& host, const std::function<bool()>& done, int frameLimit)
{
    // done() is asked before each frame, so no frame runs when it already holds. It is asked again
    // for the return value, so it must stay true once it has been.
    for (int i = 0; i < frameLimit && !done(); ++i)
        RunWindowFrames(host, 1);
    return done();
}

bool RunWindowUntilRealTime(GameHost& host, const std::function<bool()>& done, double seconds,
                            std::chrono::milliseconds pause)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is looked at between frames, after done(): a condition met by a slow last frame
    // still counts, even past the limit.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        RunWindowFrames(host, 1);
        std::this_thread::sleep_for(pause);
    }
    return true;
}

bool RunWindowUntil(GameHost& host, VirtualClock& clock, const std::function<bool()>& done, double seconds)
{
    constexpr double kFrame = 1.0 / 60.0;
    // ran sums whole frames: with seconds at 0.04, frames run at 0, 0.017 and 0.033, and the check
    // at 0.05 gives up.
    for (double ran = 0; !done(); ran += kFrame)
    {
        if (ran >= seconds)
            return false;
        RunWindowFrames(host, 1, kFrame);
        clock.Advance(kFrame);
    }
    return true;
}

std::optional<render::Image> CapturePng(render::Renderer& renderer, const std::string& path)
{
    std::optional<render::Image> image = renderer.Capture();
    if (image)
        image->SavePng(path);
    return image;
}

render::Color PixelAt(const render::Image& image, glm::vec2 point)
{
    const int x = std::clamp(static_cast<int>(point.x), 0, image.Width() - 1);
    // Image rows count from the top, screen y from the bottom: in a picture 960 high, y 0 reads
    // row 959 and y 959.5 reads row 0.
    const int y = std::clamp(image.Height() - 1 - static_cast<int>(point.y), 0, image.Height() - 1);
    return image.Pixel(x, y);
}

bool ColorNear(render::Color a, render::Color b, float tolerance)
{
    // Strictly less, so a tolerance of 0 rejects even equal colours; alpha is not compared.
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

void HostWindowTest::SetUp()
{
    WyEventListener::ClearAll();
    PrefsMgr::UseStore(nullptr);
}

void HostWindowTest::TearDown()
{
    host.reset();
    WyEventListener::ClearAll();
}

void HostWindowTest::OpenHost()
{
    host = std::make_unique<GameHost>(OffscreenHostOptions());
}

void HostWindowTest::Capture(const std::string& path)
{
    // ASSERT_TRUE returns from this method only; the calling test goes on after a failure.
    ASSERT_TRUE(CapturePng(host->GetRenderer(), path)) << path;
}

UiWindow::UiWindow(const std::string& title, glm::ivec2 size)
{
    m_window = std::make_unique<render::Window>(render::WindowOptions{.title = title,
                                                                      .width = size.x,
                                                                      .height = size.y,
                                                                      .hidden = true,
                                                                      .resizable = false,
                                                                      .vsync = false});
    m_renderer = std::make_unique<render::GlRenderer>(*m_window);
    m_text = std::make_unique<render::TextCache>(kit::Theme().RegularFont());
    m_runtime = std::make_unique<Runtime>();
    m_ui = std::make_unique<ui::UiSystem>();
    m_ui->SetTextCache(m_text.get());
    m_sprites = std::make_unique<ui::SpriteCache>();
    m_ui->SetSpriteResolver(m_sprites->Resolver());
    m_ui->AttachTo(*m_runtime);
    m_scene = std::make_unique<render::SceneRenderer>(*m_runtime, *m_renderer, m_text.get());
    ui::UiSystem* uiSystem = m_ui.get();
    // The overlay keeps a bare pointer to the UI, which stays valid because the destructor drops
    // m_scene first.
    m_scene->AddOverlay(
        [uiSystem](render::DrawList2D& list, glm::vec2 drawable)
        {
            uiSystem->SetWindowSize(drawable);
            uiSystem->Draw(list);
        });
}

UiWindow::~UiWindow()
{
    // m_ui goes before m_sprites, which gave it its resolver; left to the order of the members,
    // m_sprites would go first.
    m_scene.reset();
    m_ui.reset();
    m_sprites.reset();
    m_runtime.reset();
    m_text.reset();
    m_renderer.reset();
    m_window.reset();
}

void UiWindow::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        SDL_PumpEvents();
        m_runtime->Tick(1.0 / 60.0);
    }
}

std::optional<render::Image> UiWindow::Capture(const std::string& path)
{
    return CapturePng(*m_renderer, path);
}
} // namespace zorvo::test
