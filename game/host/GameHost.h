#pragma once
// The game's one composition root: what the executable, the tests and the benchmarks make first,
// and the only place that wires the platform pieces together. One GameHost per running game; it
// owns, in this order of construction (destroyed in reverse):
//
//   the Runtime (the clock, scenes, templates; Runtime::Current() while the host lives),
//   the PhysicsSystem and its world, with WyUtil's physics queries installed on it,
//   audio (the device in a shown window, silent otherwise or when asked),
//   input (SDL's events in a shown window unless asked for a scripted one, a ScriptedInput otherwise),
//   the text cache with the packaged font, the UI system with the host's sprite resolver and the
//   input's pointer source,
//   a window with the GL renderer (Display::Window, Display::Offscreen) or the null renderer
//   (Display::Headless), and the scene renderer drawing the UI over the 3D frame;
//   a shown window's screen control (render::Screen(): the swap interval the game asks for, the
//   screen sleep, and the frame limiter Run() holds the interval's rate with where the display
//   does not).
//
// It registers the game's scenes (the alleys, AlleySceneNames(), and the boot scenes of BootScenes) and the
// object templates the resource manager instantiates (the default ball, pin and guide dot at
// ZorvoResourceManager's paths).
//
// The portrait frame: the game is 9:16. At the start of every frame (before input and UI) the host
// takes the drawable size and fits the largest centred 9:16 rect into it; bars around it stay
// empty. That frame rect is handed to the input (touches are frame pixels), the cameras (viewports
// are fractions of the frame, screen points are frame pixels), the UI (root canvases cover the
// frame and are clipped to it) and the scene renderer. One screen-point convention everywhere:
// pixels of the frame, origin at its bottom left, y up.
//
// Lanes: BuildLane() builds the game's lane through ZorvoLaneBuilder. A lane runs the clock at
// the lane's physics step; when the last lane the host built is destroyed, the clock's fixed step
// goes back to what it was before the first.
//
// Pictures: with a GL renderer the host loads the lane's generated pictures once (they are made at
// build time); headless hosts load none and draw nothing.
//
// Headless frames: nobody sees them, so unless gatherFrames asks for it the render point walks no
// camera, renderable or canvas drawing (SceneRenderer::SetDrawing(false)) and only lays the UI out
// as its drawing would have, so every rect reads as it would after a drawn frame. The runtime is
// told that its frames go unseen (Runtime::FramesSeen), so the aiming preview rolls no path that
// nobody would see; a test of the preview says the frames are seen.
//
// Main thread only. Only one host may live at a time (GameHost::Current()).

#include "engine/ui/UiGeometry.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class Runtime;
class PhysicsSystem;
class SceneObject;
class WyPhysicsQueries;
struct LaneTuning;

namespace audio
{
class AudioSystem;
}
namespace input
{
class Input;
class InputSource;
class ScriptedInput;
class SdlInputSource;
} // namespace input
namespace render
{
class Renderer;
class SceneRenderer;
class TextCache;
class Window;
class ScreenControl;
class WindowScreenControl;
} // namespace render
namespace ui
{
class UiSystem;
class InputPointerSource;
} // namespace ui

// The portrait window a desktop player gets by default.
constexpr glm::ivec2 kPortraitWindowSize{540, 960};
constexpr float kPortraitAspect = 9.0f / 16.0f;

struct GameHostOptions
{
    enum class Display
    {
        Headless,  // null renderer, scripted input, silent audio: tests and benchmarks
        Window,    // a shown window with SDL input; the player's game
        Offscreen, // a hidden window with the GL renderer and scripted input: pictures, window tests
    };
    Display display = Display::Headless;
    // Window and Offscreen: the window's size. Zero: the portrait default, scaled down to fit the
    // desktop when it is smaller (Window) or as is (Offscreen). Headless: the drawable size the
    // null renderer reports (zero: the portrait default).
    glm::ivec2 windowSize{0, 0};
    bool resizable = true; // Window only
    bool vsync = true;     // Window only
    bool silent = false;   // no audio device even in a window
    // Window only: a scripted input instead of SDL's (the developer build's self-playing game); the
    // caller then pumps the window's events itself.
    bool scriptedInput = false;
    int msaaSamples = -1; // the GL renderer's samples per pixel (-1: its own choice)
    // Headless only: gather every frame as a window would (SceneRenderer::LastFrame() holds the
    // cameras, renderables and canvas layers the null renderer was handed), for tests that check
    // what would be drawn. Window and Offscreen always gather.
    bool gatherFrames = false;
    std::string title = "Zorvo Bowling";
};

class GameHost
{
public:
    explicit GameHost(const GameHostOptions& options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The live host, or null.
    static GameHost* Current();

    // --- what it owns
    Runtime& GetRuntime() { return *m_runtime; }
    PhysicsSystem& GetPhysics() { return *m_physics; }
    audio::AudioSystem& GetAudio() { return *m_audio; }
    input::Input& GetInput() { return *m_input; }
    // The scripted source of headless and off-screen hosts (and of a window that asked for one); null
    // in a shown window.
    input::ScriptedInput* GetScriptedInput() { return m_scripted.get(); }
    render::TextCache& GetText() { return *m_text; }
    ui::UiSystem& GetUi() { return *m_ui; }
    render::Renderer& GetRenderer() { return *m_renderer; }
    render::SceneRenderer& GetSceneRenderer() { return *m_sceneRenderer; }
    // Null when headless.
    render::Window* GetWindow() { return m_window.get(); }
    bool IsHeadless() const { return m_window == nullptr; }

    // --- the portrait frame
    // The frame inside the drawable, drawable pixels, origin bottom left (as of the last frame's
    // start, or of construction).
    ui::Rect GetFrameRect() const { return m_frame; }
    // The largest centred 9:16 rect in a drawable of that size, whole pixels.
    static ui::Rect FitFrame(glm::vec2 drawableSize);
    // Recomputes the frame from the renderer's drawable size and hands it out (each frame does).
    void UpdateFrame();

    // --- scenes and lanes
    // The alley scenes the host registers; each builds a lane seen from behind the bowler.
    static const std::vector<std::string>& AlleySceneNames();
    // Builds the game's lane under parent (a root of the active scene when null), on the clock's
    // lane step; see the header comment for how the step comes back.
    SceneObject* BuildLane(SceneObject* parent = nullptr, int laneNumber = 1);
    SceneObject* BuildLane(SceneObject* parent, int laneNumber, const LaneTuning& tuning);

    // --- the window's state
    // A window event of SDL (SDL_WINDOWEVENT_*), as a phone's pause and resume: minimised, hidden or
    // losing the focus pauses the application (every component's OnApplicationPause(true)); restored,
    // shown or focused again resumes it; each once per change. A shown window feeds its events here.
    void OnWindowEvent(uint8_t windowEvent);
    bool IsApplicationPaused() const { return m_appPaused; }

    // --- running
    // One frame of realSeconds.
    void Tick(double realSeconds);
    // n frames of the same length.
    void RunFrames(int n, double realSeconds);
    // The real-time loop: frames until the window is closed (or frameLimit frames when > 0). Then
    // the application-quit notice goes out. Returns the frames run.
    int Run(int frameLimit = 0);

private:
    friend class HostLaneGuard;
    void LaneGone();
    void RegisterScenesAndTemplates();

    GameHostOptions m_options;
    GameHost* m_previous = nullptr;
    std::unique_ptr<Runtime> m_runtime;
    std::unique_ptr<PhysicsSystem> m_physics;
    std::unique_ptr<WyPhysicsQueries> m_queries;
    std::unique_ptr<audio::AudioSystem> m_audio;
    std::unique_ptr<input::Input> m_input;
    std::unique_ptr<input::ScriptedInput> m_scripted;
    std::unique_ptr<input::SdlInputSource> m_sdlInput;
    bool m_appPaused = false;
    std::unique_ptr<render::TextCache> m_text;
    std::unique_ptr<ui::UiSystem> m_ui;
    std::unique_ptr<ui::InputPointerSource> m_pointer;
    std::unique_ptr<render::Window> m_window;
    // A shown window's swap interval, screen sleep and frame limiter, installed as render::Screen().
    std::unique_ptr<render::WindowScreenControl> m_screen;
    render::ScreenControl* m_previousScreen = nullptr;
    std::unique_ptr<render::Renderer> m_renderer;
    std::unique_ptr<render::SceneRenderer> m_sceneRenderer;
    ui::Rect m_frame;
    int m_lanes = 0;             // lanes built by the host and still alive
    float m_fixedBeforeLane = 0; // the clock's fixed step before the first of them
    int m_overlay = 0;
};
} // namespace zorvo
