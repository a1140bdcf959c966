#pragma once
// The screen control of a shown game window: the swap interval goes to the window's GL context
// and the screen sleep to the desktop (SDL's screen saver switch), and a frame limiter holds the
// asked rate (the display's refresh rate / the interval) where the driver refuses the interval or
// ignores it (software and virtual displays). The real-time loop calls FrameDone() after every
// presented frame.
//
// A window opened without vertical sync (benchmarks, screenshots) keeps presenting at once: the
// interval is recorded and neither the driver nor the limiter is touched. The screen sleep is put
// back as it was when the control goes. Main thread only.

#include "engine/render/FrameLimiter.h"
#include "engine/render/ScreenControl.h"

namespace zorvo::render
{
class Window;

class WindowScreenControl : public render::ScreenControl
{
public:
    WindowScreenControl(Window& window, bool vsync, FrameLimiter::Clock clock);
    // The real clock and sleep.
    WindowScreenControl(Window& window, bool vsync);
    ~WindowScreenControl() override;
    WindowScreenControl(const WindowScreenControl&) = delete;
    WindowScreenControl& operator=(const WindowScreenControl&) = delete;

    void SetSwapInterval(int refreshes) override;
    int GetSwapInterval() const override { return m_interval; }
    void SetScreenSleepAllowed(bool allowed) override;
    bool IsScreenSleepAllowed() const override;

    void FrameDone() { m_limiter.FrameDone(); }
    const FrameLimiter& Limiter() const { return m_limiter; }

private:
    Window& m_window;
    bool m_vsync;
    int m_interval = 1;
    bool m_sleepAllowedBefore;
    FrameLimiter m_limiter;
};
} // namespace zorvo::render
