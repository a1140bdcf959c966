#pragma once
// The desktop window and its OpenGL 3.3 core context (SDL2 + libepoxy). Owns the SDL video
// subsystem reference, the SDL_Window and the GL context (RAII, not copyable or movable: the
// renderer keeps a reference). A hidden window still has a working context, which is how
// screenshots and window tests render under Xvfb without showing anything.
// Main thread only. Construction throws std::runtime_error when no GL 3.3 context can be made.

#include <glm/vec2.hpp>

#include <string>

struct SDL_Window;

namespace zorvo::render
{
struct WindowOptions
{
    std::string title = "Zorvo Bowling";
    int width = 540; // logical size in screen coordinates: the portrait frame by default
    int height = 960;
    bool hidden = false; // off-screen runs: screenshots, benchmarks, window tests
    bool resizable = true;
    bool vsync = true; // off for benchmarks and screenshots
    // Scale the size down (keeping its shape) when the desktop's usable area is smaller.
    bool fitToDesktop = false;
};

// The size a window of `wanted` gets on a desktop whose usable area is `usable`: as wanted when it
// fits, else the largest size of the same shape inside it (never below 1 x 1).
glm::ivec2 FitWindowSize(glm::ivec2 wanted, glm::ivec2 usable);

class Window
{
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return m_window; }
    // Size of the drawable in pixels (differs from the logical size on high-density screens).
    glm::ivec2 DrawableSize() const;
    bool IsHidden() const { return m_hidden; }
    // Presents the default framebuffer.
    void Swap();
    // Asks the driver to present one frame every `refreshes` display refreshes (0: at once); false
    // when the driver refuses that interval.
    bool SetSwapInterval(int refreshes);
    // The refresh rate of the window's display, frames per second (60 when the display names none).
    double RefreshRate() const;
    void MakeCurrent();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_hidden = false;
};
} // namespace zorvo::render
