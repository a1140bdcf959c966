#pragma once
// The lobby's display settings: the vertical-sync count (display refreshes per presented frame: 2
// while the lobby's screens show, 1 while a game is played, so a still lobby draws at half the rate)
// and no screen sleep while the lobby scene is loaded.
//
// SetVSyncCount goes to the installed screen control (render::Screen()), whose window holds the
// rate with a frame limiter where the display does not. LobbyScreenAwake keeps the screen awake
// from its creation to its destruction and then puts back what was set before; the lobby's manager
// carries one. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace zorvo
{
class LobbyDisplay
{
public:
    LobbyDisplay() = delete;

    static constexpr int kLobbyVSyncCount = 2; // the lobby's screens
    static constexpr int kPlayVSyncCount = 1;  // a game

    static void SetVSyncCount(int count);
    static int GetVSyncCount();
};

class LobbyScreenAwake : public Component
{
    ZORVO_CLASS(LobbyScreenAwake, Component)

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_bSleepAllowedBefore = true;
};
} // namespace zorvo
