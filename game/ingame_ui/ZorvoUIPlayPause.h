#pragma once
// The pause panel: shown by the HUD's pause button, toggled by the back key during play
// (ActivateByBackButton), hidden by its continue button. Showing it stops nothing: the game, its
// clocks and the rival go on. Its give-up button ends the game the way the mode needs: in a 1-vs-1
// or death match it asks the server (EVENT_NET_SEND_GIVEUP; the server decides the result); in every
// other mode the lane tears the game down (EVENT_FORCE_GAME_END), the session goes back to the lobby
// room (EVENT_NET_FORCE_GOTO_LOBBY) and the lobby shows its loading screen (through the lobby's
// hook, eventmode::LobbyHooks). The panel then hides. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace ui
{
class Button;
}

class ZorvoUIPlayPause : public Component
{
    ZORVO_CLASS(ZorvoUIPlayPause, Component)

public:
    Handle<SceneObject> root; // the panel
    Handle<ui::Button> buttonGiveup, buttonContinue;

    void Activate(bool isActive);
    void ActivateByBackButton();
    bool IsShown() const;
    void OnClick_GiveUp();

protected:
    void Awake() override;
};
} // namespace zorvo
