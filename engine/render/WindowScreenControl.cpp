/*
 * Passes the game's display wishes on to the window and SDL, and gives the frame limiter its rate.
 * Each change of interval goes to the driver first, and the driver's answer is then handed to the
 * limiter along with the resulting rate.
 */
#include "engine/render/WindowScreenControl.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <utility>

namespace zorvo::render
{
namespace
{
FrameLimiter::Clock RealClock()
{
    // Counter ticks divided by ticks per second give seconds, the unit sleepFor takes as well.
    return FrameLimiter::Clock{
        .now = [] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); },
        .sleepFor = [](double seconds)
        { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
    };
}
} // namespace

// The screen saver state is read before this object can change it, so the destructor has the
// earlier setting to put back.
WindowScreenControl::WindowScreenControl(Window& window, bool vsync, FrameLimiter::Clock clock)
    : m_window(window), m_vsync(vsync), m_sleepAllowedBefore(SDL_IsScreenSaverEnabled() == SDL_TRUE),
      m_limiter(std::move(clock))
{
    // Goes through the setter so that the driver and the limiter start out agreeing on one frame
    // per refresh.
    if (m_vsync)
        SetSwapInterval(1);
}

WindowScreenControl::WindowScreenControl(Window& window, bool vsync)
    : WindowScreenControl(window, vsync, RealClock())
{
}

WindowScreenControl::~WindowScreenControl()
{
    SetScreenSleepAllowed(m_sleepAllowedBefore);
}

void WindowScreenControl::SetSwapInterval(int refreshes)
{
    m_interval = refreshes < 1 ? 1 : refreshes;
    if (!m_vsync)
        return;
    const bool taken = m_window.SetSwapInterval(m_interval);
    if (!taken)
        log::Info("the display refused a swap interval of {}; the frame limiter holds the rate", m_interval);
    // The rate is set even when the driver accepts: a 60 Hz display with interval 2 gives 30
    // frames per second, and the flag tells the limiter whether the driver refused.
    m_limiter.SetTargetRate(m_window.RefreshRate() / m_interval, !taken);
}

void WindowScreenControl::SetScreenSleepAllowed(bool allowed)
{
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool WindowScreenControl::IsScreenSleepAllowed() const
{
    // Asks SDL rather than a stored copy, so changes made elsewhere through SDL show up too.
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}
} // namespace zorvo::render
