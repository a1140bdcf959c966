/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on it. The constructor goes
 * through a fixed order: video subsystem, context attributes, window, context, swap interval; the
 * destructor undoes the owned parts in reverse. A constructor that throws gets no destructor call,
 * so each failure path releases what was acquired before it.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/common.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zorvo::render
{
glm::ivec2 FitWindowSize(glm::ivec2 wanted, glm::ivec2 usable)
{
    wanted = glm::max(wanted, glm::ivec2(1));
    // An area of zero or less counts as unknown and leaves the wanted size alone; a window that
    // already fits is never enlarged.
    if (usable.x <= 0 || usable.y <= 0 || (wanted.x <= usable.x && wanted.y <= usable.y))
        return wanted;
    // The tighter axis decides, which keeps the shape. For 540 x 960 on 1280 x 720 the ratios are
    // 2.37 and 0.75, so the window becomes 405 x 720. The final max guards against a very thin
    // shape being truncated to 0.
    const double scale = std::min(double(usable.x) / wanted.x, double(usable.y) / wanted.y);
    return glm::max(glm::ivec2(int(wanted.x * scale), int(wanted.y * scale)), glm::ivec2(1));
}

Window::Window(const WindowOptions& options) : m_hidden(options.hidden)
{
    // The desktop's screen saver stays as the player set it; the game keeps the screen awake only
    // where it asks to (SDL would otherwise switch it off for the whole run).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video init failed: ") + SDL_GetError());

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into our own framebuffer; the window's needs neither depth nor stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    glm::ivec2 size(options.width, options.height);
    SDL_Rect usable{};
    // If the display's bounds cannot be read, the requested size is used unchanged.
    if (options.fitToDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = FitWindowSize(size, glm::ivec2(usable.w, usable.h));
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                size.y, flags);
    if (!m_window)
    {
        // The message is copied first, because the clean-up calls may replace SDL's stored error.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create window: " + error);
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
    {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + error);
    }
    // Works on the current context, which SDL_GL_CreateContext has just made this one; glGetString
    // below depends on that too. The result is not checked, so a refused interval does not stop
    // start-up.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Window::~Window()
{
    // The context goes before its window, and the subsystem that both came from goes last.
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return glm::ivec2(w, h);
}

void Window::Swap()
{
    SDL_GL_SwapWindow(m_window);
}

bool Window::SetSwapInterval(int refreshes)
{
    return SDL_GL_SetSwapInterval(refreshes) == 0;
}

double Window::RefreshRate() const
{
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it is unspecified, so that case takes the fallback as a failed
    // query does.
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
        return double(mode.refresh_rate);
    return 60.0;
}

void Window::MakeCurrent()
{
    SDL_GL_MakeCurrent(m_window, m_context);
}
} // namespace zorvo::render
