/*
 * Wires the pause panel's two buttons and keeps its open state solely in the active flag of the
 * root object, which the back key flips, continue clears and giving up clears after broadcasting
 * the ending that the mode needs.
 */
#include "game/ingame_ui/ZorvoUIPlayPause.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/HudSupport.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPlayPause, )

void ZorvoUIPlayPause::Awake()
{
    // The callbacks hold a handle rather than this, so a click that comes after the panel is
    // destroyed finds null and does nothing.
    Handle<ZorvoUIPlayPause> self(this);
    if (ui::Button* b = buttonContinue.Get())
        b->onClick.AddListener(
            [self]
            {
                if (ZorvoUIPlayPause* p = self.Get())
                    p->Activate(false);
            });
    if (ui::Button* b = buttonGiveup.Get())
        b->onClick.AddListener(
            [self]
            {
                if (ZorvoUIPlayPause* p = self.Get())
                    p->OnClick_GiveUp();
            });
}

void ZorvoUIPlayPause::Activate(bool isActive)
{
    if (SceneObject* r = root.Get())
        r->SetActive(isActive);
}

bool ZorvoUIPlayPause::IsShown() const
{
    // A missing root counts as hidden, and Activate ignores it too.
    const SceneObject* r = root.Get();
    return r && r->ActiveSelf();
}

void ZorvoUIPlayPause::ActivateByBackButton()
{
    Activate(!IsShown());
}

void ZorvoUIPlayPause::OnClick_GiveUp()
{
    if (hud::IsPVPOrDeathMatch())
        WyEventListener::Broadcast("EVENT_NET_SEND_GIVEUP");
    else
    {
        WyEventListener::Broadcast("EVENT_FORCE_GAME_END");
        WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
        eventmode::LobbyHooks::ForceActivateLoadDialogue(true);
    }
    Activate(false);
}
} // namespace zorvo
