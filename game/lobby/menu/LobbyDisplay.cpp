/*
 * Passes the lobby's swap interval straight to the installed screen control, and keeps the screen
 * from sleeping while a LobbyScreenAwake lives.
 */
#include "game/lobby/menu/LobbyDisplay.h"

#include "engine/render/ScreenControl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LobbyScreenAwake)

void LobbyDisplay::SetVSyncCount(int count)
{
    render::Screen().SetSwapInterval(count);
}

int LobbyDisplay::GetVSyncCount()
{
    return render::Screen().GetSwapInterval();
}

void LobbyScreenAwake::Awake()
{
    render::ScreenControl& screen = render::Screen();
    // Read before the next line overwrites it, for OnDestroy.
    m_bSleepAllowedBefore = screen.IsScreenSleepAllowed();
    screen.SetScreenSleepAllowed(false);
}

void LobbyScreenAwake::OnDestroy()
{
    render::Screen().SetScreenSleepAllowed(m_bSleepAllowedBefore);
}
} // namespace zorvo
