#pragma once
// The appear control of the lobby's main block: besides showing and hiding it, it tells the rest of
// the lobby when the lobby comes and goes. Appear raises EVENT_LOBBY_APPEAR_START, and one second
// later switches the play button's particle on, sets LobbyAppearDone and raises
// EVENT_LOBBY_APPEAR_DONE; Disappear switches the particle off, clears LobbyAppearDone, raises
// EVENT_LOBBY_DISAPPEAR_START and disappears as the base does. The animator is not switched off after
// an appearance. DelayedAppear is the base one and ends in this Appear. Main thread only.

#include "game/core/ui/appear/UIAppearCtrl.h"

namespace zorvo
{
class UIAppearCtrl_Lobby : public UIAppearCtrl
{
    ZORVO_CLASS(UIAppearCtrl_Lobby, UIAppearCtrl)

public:
    // Raised events. looked up by name: keep as written
    static constexpr const char* kAppearStart = "EVENT_LOBBY_APPEAR_START";
    static constexpr const char* kAppearDone = "EVENT_LOBBY_APPEAR_DONE";
    static constexpr const char* kDisappearStart = "EVENT_LOBBY_DISAPPEAR_START";
    static constexpr float kAnnounceDelay = 1.0f; // s from the start of the entrance to "done"

    // True from kAnnounceDelay after an appearance until the next disappearance; the lobby manager's
    // LobbyAppearDone reads and clears this one flag.
    static inline bool LobbyAppearDone = false;

    Handle<SceneObject> m_objPlayBtnParticle; // optional

    using UIAppearCtrl::Appear;
    void Appear() override;
    void Disappear(bool bDisable, bool bDestroy) override;

private:
    Routine AnnounceDone();
};
} // namespace zorvo
