/*
 * Wraps the base control's appear and disappear in lobby-wide events and a shared done flag.
 * Appear plays the state, broadcasts the start and leaves the rest to a timed routine.
 */
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(UIAppearCtrl_Lobby, )

void UIAppearCtrl_Lobby::Appear()
{
    // Never forced: an entrance under way is not restarted.
    const bool forced = m_bForceAppear;
    // Cleared just for the call to PlayAppearState and put back afterwards, so the configured
    // value survives.
    m_bForceAppear = false;
    PlayAppearState();
    m_bForceAppear = forced;
    WyEventListener::Broadcast(kAppearStart);
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(AnnounceDone());
}

Routine UIAppearCtrl_Lobby::AnnounceDone()
{
    co_await WaitSeconds{kAnnounceDelay};
    if (SceneObject* particle = m_objPlayBtnParticle.Get())
        particle->SetActive(true);
    // Set before the broadcast, so listeners that read the flag find it true.
    LobbyAppearDone = true;
    WyEventListener::Broadcast(kAppearDone);
}

void UIAppearCtrl_Lobby::Disappear(bool bDisable, bool bDestroy)
{
    if (SceneObject* particle = m_objPlayBtnParticle.Get())
        particle->SetActive(false);
    LobbyAppearDone = false;
    WyEventListener::Broadcast(kDisappearStart);
    UIAppearCtrl::Disappear(bDisable, bDestroy);
}
} // namespace zorvo
