/*
 * Wires the engine's systems into one running game and drives its frames. The constructor builds
 * the systems in dependency order, choosing real or silent, windowed or null versions from the
 * options, then registers scenes and templates; the destructor takes them down so that nothing
 * outlives what it points to. Each frame goes through Tick into the runtime, whose first hook
 * refits the portrait frame and then updates input and audio. The host also counts the lanes it
 * built, to restore the clock's fixed step, and turns window events into pause and resume.
 */
#include "game/host/GameHost.h"
#include "game/host/HookWiring.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"
#include "engine/render/WindowScreenControl.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UiSystem.h"
#include "game/core/WyPhysicsQueries.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/host/AlleyScene.h"
#include "game/host/BootScenes.h"
#include "game/host/HostTemplates.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneLook.h"

#include <SDL.h>

namespace zorvo
{
namespace
{
// Each host remembers the value it replaced here and puts it back when destroyed.
GameHost* g_current = nullptr;
} // namespace

// Sits on the root of a lane the host built and tells the host when that lane goes.
class HostLaneGuard : public Component
{
    ZORVO_CLASS(HostLaneGuard, Component)

public:
    // Set by BuildLane right after the component is added; while it is null, destruction reports
    // nothing.
    GameHost* host = nullptr;

protected:
    void OnDestroy() override
    {
        // The comparison with the current host comes before the call, so a lane that belongs to
        // another host does not reach LaneGone.
        if (host && GameHost::Current() == host)
            host->LaneGone();
    }
};

ZORVO_CLASS_INFO(HostLaneGuard)

GameHost::GameHost(const GameHostOptions& options) : m_options(options), m_previous(g_current)
{
    using Display = GameHostOptions::Display;
    // Set before any system is made, so code run during construction already finds this host.
    g_current = this;
    m_runtime = std::make_unique<Runtime>();
    m_physics = std::make_unique<PhysicsSystem>(*m_runtime);
    m_queries = std::make_unique<WyPhysicsWorldQueries>(m_physics->World());
    WyUtil::SetPhysics(m_queries.get());

    audio::AudioOptions audioOptions;
    // Sound needs a shown window and no request for silence; offscreen and headless hosts stay
    // silent whatever the flag says.
    if (options.display != Display::Window || options.silent)
        audioOptions.backend = audio::AudioOptions::Backend::Silent;
    audioOptions.assetRoots = platform::Assets::Roots();
    m_audio = std::make_unique<audio::AudioSystem>(audioOptions);

    m_input = std::make_unique<input::Input>();
    if (options.display == Display::Window && !options.scriptedInput)
    {
        m_sdlInput = std::make_unique<input::SdlInputSource>();
        // The input source passes on the events it does not use itself; only window events matter
        // here, for pause and resume.
        m_sdlInput->SetOtherEvents(
            [this](const SDL_Event& event)
            {
                if (event.type == SDL_WINDOWEVENT)
                    OnWindowEvent(event.window.event);
            });
        m_input->SetSource(m_sdlInput.get());
    }
    else
    {
        m_scripted = std::make_unique<input::ScriptedInput>();
        m_input->SetSource(m_scripted.get());
    }

    const auto font = platform::Assets::Resolve("fonts/DejaVuSans", {".ttf"});
    if (!font)
        log::Warn("packaged font not found; texts will not show");
    m_text = std::make_unique<render::TextCache>(font ? font->string() : std::string());

    if (options.display == Display::Headless)
    {
        // Both sides must be positive: a request of 800 by 0 falls back to 540 by 960 as a whole,
        // not just for the missing side.
        const glm::ivec2 size =
            options.windowSize.x > 0 && options.windowSize.y > 0 ? options.windowSize : kPortraitWindowSize;
        m_renderer = std::make_unique<render::NullRenderer>(size);
    }
    else
    {
        const bool shown = options.display == Display::Window;
        glm::ivec2 size = options.windowSize;
        // Only the default size is shrunk to the desktop, and only for a shown window; an explicit
        // size is passed on as given.
        const bool fit = size.x <= 0 || size.y <= 0;
        if (fit)
            size = kPortraitWindowSize;
        m_window =
            std::make_unique<render::Window>(render::WindowOptions{.title = options.title,
                                                                   .width = size.x,
                                                                   .height = size.y,
                                                                   .hidden = !shown,
                                                                   .resizable = shown && options.resizable,
                                                                   .vsync = shown && options.vsync,
                                                                   .fitToDesktop = shown && fit});
        m_renderer = std::make_unique<render::GlRenderer>(
            *m_window, render::GlRendererOptions{.msaaSamples = options.msaaSamples});
        if (shown)
        {
            m_screen = std::make_unique<render::WindowScreenControl>(*m_window, options.vsync);
            // The earlier screen control is kept so that the destructor can put it back.
            m_previousScreen = render::SetScreen(m_screen.get());
        }
        // Needs the GL renderer made just above, so headless hosts skip it.
        ZorvoLaneLook::LoadPictures();
    }
    m_sceneRenderer = std::make_unique<render::SceneRenderer>(*m_runtime, *m_renderer, m_text.get());

    m_ui = std::make_unique<ui::UiSystem>();
    m_ui->SetTextCache(m_text.get());
    m_pointer = std::make_unique<ui::InputPointerSource>(*m_input);
    m_ui->SetPointerSource(m_pointer.get());

    // The frame, then input and sound, then the UI (its hook comes after this one).
    m_runtime->AddHook(FramePoint::BeginFrame,
                       [this]
                       {
                           UpdateFrame();
                           m_input->NewFrame(m_runtime->GetClock().GetFrameCount());
                           m_audio->Update(m_runtime->GetClock().UnscaledDeltaTime());
                       });
    m_ui->AttachTo(*m_runtime);
    // The canvases draw into the frame: over the cameras, or between them where a canvas asks.
    m_overlay = m_sceneRenderer->AddFrameDrawer(
        [this](render::RenderFrame& frame, glm::vec2) {
            m_ui->Draw(frame,
                       [](const std::string& path) { return ZorvoResourceManager::LoadSprite(path).image; });
        });
    if (options.display == Display::Headless && !options.gatherFrames)
    {
        // What the canvases' drawing does first, at the same point of the frame.
        m_sceneRenderer->SetDrawing(false);
        // With drawing off the UI's draw callback is not there to lay out the canvases, so the
        // Render hook does it and rects stay correct.
        m_runtime->SetFramesSeen(false);
        m_runtime->AddHook(FramePoint::Render, [this] { m_ui->UpdateLayout(); });
    }
    // Gives every system a valid frame before the first tick, so a scene built before then already
    // has the right screen size.
    UpdateFrame();
    RegisterScenesAndTemplates();
}

GameHost::~GameHost()
{
    wiring::LogReport("at the end of the run");
    // The scene renderer leaves the runtime's hooks first; then the objects go (their components
    // still reach the systems), then the systems in reverse.
    m_sceneRenderer->RemoveOverlay(m_overlay);
    // The scene renderer holds references to the runtime, renderer and text cache, so it goes
    // before all three.
    m_sceneRenderer.reset();
    m_runtime.reset();
    m_ui.reset();
    m_pointer.reset();
    // WyUtil must stop pointing at these queries before they are destroyed; it gets the previous
    // host's queries, or null.
    WyUtil::SetPhysics(m_previous ? m_previous->m_queries.get() : nullptr);
    m_queries.reset();
    m_physics.reset();
    m_renderer.reset();
    if (m_screen)
    {
        // Put back before m_screen is destroyed, so the global screen control does not dangle.
        render::SetScreen(m_previousScreen);
        m_screen.reset();
    }
    // The renderer and the screen control both refer to the window, so it goes after them.
    m_window.reset();
    m_text.reset();
    m_input.reset();
    m_scripted.reset();
    m_sdlInput.reset();
    m_audio.reset();
    if (g_current == this)
        g_current = m_previous;
}

GameHost* GameHost::Current()
{
    return g_current;
}

// A drawable of 900 by 960 gives a frame of 540 by 960 starting at x = 180, with an empty bar on
// each side.
ui::Rect GameHost::FitFrame(glm::vec2 drawableSize)
{
    return ui::LetterboxRect(drawableSize, kPortraitAspect);
}

void GameHost::UpdateFrame()
{
    // The floor of one pixel keeps a drawable of zero size from producing an empty frame and
    // divisions by zero.
    const glm::vec2 drawable = glm::max(glm::vec2(m_renderer->DrawableSize()), glm::vec2(1.0f));
    m_frame = FitFrame(drawable);
    m_ui->SetWindowSize(drawable);
    m_ui->SetFrameRect(m_frame);
    m_input->SetFrame(m_frame.min, m_frame.Size());
    m_sceneRenderer->SetFrameRect(
        render::RectF{m_frame.min.x, m_frame.min.y, m_frame.Width(), m_frame.Height()});
    // Static, so the size applies to all cameras, including those created later.
    render::Camera::SetScreenSize(m_frame.Size());
}

const std::vector<std::string>& GameHost::AlleySceneNames()
{
    // looked up by name: keep as written (the stage table names these scenes)
    static const std::vector<std::string> names = {"alley_tutorial", "alley_01",    "alley_02",    "alley_03",
                                                   "alley_04",       "alley_05",    "alley_06",    "alley_07",
                                                   "alley_08",       "alley_spare", "alley_strike"};
    return names;
}

void GameHost::RegisterScenesAndTemplates()
{
    for (const std::string& name : AlleySceneNames())
        m_runtime->RegisterScene(name, [this](Scene&) { AlleyScene::Build(*this); });
    BootScenes::Register(*this);
    HostTemplates::Register(*m_runtime);
}

SceneObject* GameHost::BuildLane(SceneObject* parent, int laneNumber)
{
    return BuildLane(parent, laneNumber, LaneTuning{});
}

SceneObject* GameHost::BuildLane(SceneObject* parent, int laneNumber, const LaneTuning& tuning)
{
    Clock& clock = m_runtime->GetClock();
    // Saved only for the first lane. With one already alive the clock runs at the lane step, and
    // saving again would lose the original value.
    if (m_lanes == 0)
        m_fixedBeforeLane = clock.GetFixedDeltaTime();
    SceneObject* lane = ZorvoLaneBuilder::BuildLane(parent, laneNumber, tuning);
    clock.SetFixedDeltaTime(LanePhysics::kFixedStep);
    // Every lane counted here carries a guard, so each increment is matched by one LaneGone when
    // the lane is destroyed.
    lane->AddComponent<HostLaneGuard>()->host = this;
    ++m_lanes;
    return lane;
}

void GameHost::LaneGone()
{
    // With two lanes, the first to go leaves the count at 1 and the step alone; the second
    // restores it. During host teardown, unique_ptr::reset clears m_runtime before deleting the
    // runtime, so lanes dying with it lower the count but do not touch the clock.
    if (m_lanes > 0 && --m_lanes == 0 && m_runtime)
        m_runtime->GetClock().SetFixedDeltaTime(m_fixedBeforeLane);
}

void GameHost::OnWindowEvent(uint8_t windowEvent)
{
    bool paused = m_appPaused;
    switch (windowEvent)
    {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        paused = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        paused = false;
        break;
    default:
        return;
    }
    // Minimising a window can send both a minimise and a focus-lost event; the second finds the
    // state already set and sends no further notice.
    if (paused == m_appPaused)
        return;
    // Updated before the notice goes out, so a component asking IsApplicationPaused in its handler
    // gets the new state.
    m_appPaused = paused;
    log::Info("application {}", paused ? "paused (the window went to the background)" : "resumed");
    m_runtime->SendApplicationPause(paused);
}

void GameHost::Tick(double realSeconds)
{
    m_runtime->Tick(realSeconds);
}

void GameHost::RunFrames(int n, double realSeconds)
{
    for (int i = 0; i < n; ++i)
        Tick(realSeconds);
}

int GameHost::Run(int frameLimit)
{
    // Read just before the loop, so the first frame gets a time step close to zero.
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    int frames = 0;
    while (frameLimit <= 0 || frames < frameLimit)
    {
        const uint64_t now = SDL_GetPerformanceCounter();
        Tick(static_cast<double>(now - last) / frequency);
        if (m_screen)
            m_screen->FrameDone(); // holds the asked rate where the display does not
        // Takes the value read at the start of the frame, not a fresh one, so time spent ticking
        // and waiting in FrameDone counts towards the next frame's step.
        last = now;
        ++frames;
        // Checked after the tick, so the frame that saw the quit request is finished and counted.
        if (m_input->IsQuitRequested())
            break;
    }
    // Sent whether the loop ended by a quit request or by the frame limit.
    m_runtime->SendApplicationQuit();
    return frames;
}
} // namespace zorvo
