#pragma once
// What the game asks of the display it runs on: how many display refreshes one presented frame
// takes (the swap interval: 1 every refresh, 2 every other one) and whether the screen may go to
// sleep while the game is up. The game reaches the one installed control through Screen(); the
// host installs the window's, tests install a fake, and without either a recording control keeps
// the last values asked for (headless runs). Main thread only.

namespace zorvo::render
{
class ScreenControl
{
public:
    virtual ~ScreenControl() = default;

    // Presents one frame every `refreshes` display refreshes (at least 1).
    virtual void SetSwapInterval(int refreshes) = 0;
    virtual int GetSwapInterval() const = 0;
    // Lets the screen blank and the desktop's screen saver start (true), or keeps it awake (false).
    virtual void SetScreenSleepAllowed(bool allowed) = 0;
    virtual bool IsScreenSleepAllowed() const = 0;
};

// A control that only keeps what it is told: the default one, and the base of fakes.
class RecordingScreenControl : public ScreenControl
{
public:
    void SetSwapInterval(int refreshes) override { m_interval = refreshes < 1 ? 1 : refreshes; }
    int GetSwapInterval() const override { return m_interval; }
    void SetScreenSleepAllowed(bool allowed) override { m_sleepAllowed = allowed; }
    bool IsScreenSleepAllowed() const override { return m_sleepAllowed; }

private:
    int m_interval = 1;
    bool m_sleepAllowed = true;
};

// The installed control (the recording default when none is).
ScreenControl& Screen();
// Installs control (null: back to the default); returns the one it replaces (null for the
// default). The caller keeps ownership and uninstalls before it goes.
ScreenControl* SetScreen(ScreenControl* control);
} // namespace zorvo::render
