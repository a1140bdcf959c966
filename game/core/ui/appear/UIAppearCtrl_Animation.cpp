/*
 * Plays a block's entrance, idle and exit clips by name on one clip player, with routines timing
 * the steps in between. Appear starts the entrance at once and queues the idle clip; DelayedAppear
 * hides the target and reaches Appear through a timed routine. Appear and Disappear both stop the
 * routines before they start a clip, so an idle step still waiting from an earlier call can't fade
 * in over the new one.
 */
#include "game/core/ui/appear/UIAppearCtrl_Animation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UIAppearCtrl_Animation,
    ZORVO_HANDLER(EVENT_LOBBY_DISAPPEAR_START)
)
// clang-format on

void UIAppearCtrl_Animation::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UIAppearCtrl_Animation::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UIAppearCtrl_Animation::Appear()
{
    if (SceneObject* target = m_objAppearTarget.Get(); target && !target->ActiveSelf())
        target->SetActive(true);
    StopAllRoutines();
    ui::UIAnimation* player = m_animation.Get();
    if (player == nullptr)
        return;
    // An unset callback or an empty bounce clip name falls back to the plain appear clip.
    const bool bounce = firstBallIsBounce && firstBallIsBounce() && !m_strAppearClip_Bounce.empty();
    player->Stop();
    if (!player->IsEnabled())
        player->SetEnabled(true);
    player->CrossFade(bounce ? m_strAppearClip_Bounce : m_strAppearClip, kAppearFade);
    // The idle clip follows after the plain entrance's length, whichever entrance played.
    const ui::AnimationClip* plain = player->FindClip(m_strAppearClip);
    // The wait is 0 seconds when the plain clip isn't found.
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(IdleAfter(plain ? plain->length : 0.0f));
}

Routine UIAppearCtrl_Animation::IdleAfter(float seconds)
{
    co_await WaitSeconds{seconds};
    // Fetched again after the wait, because the player may have gone in the meantime.
    ui::UIAnimation* player = m_animation.Get();
    if (player && player->FindClip(m_strIdleClip))
        player->CrossFade(m_strIdleClip, kIdleFade);
}

void UIAppearCtrl_Animation::DelayedAppear(float fDelay)
{
    if (!GetSceneObject().ActiveSelf())
        GetSceneObject().SetActive(true);
    // Hidden for the length of the delay; Appear switches it back on.
    if (SceneObject* target = m_objAppearTarget.Get(); target && target->ActiveSelf())
        target->SetActive(false);
    if (GetSceneObject().ActiveInHierarchy())
        m_delayedAppear = StartRoutine(DelayedEntrance(fDelay));
}

Routine UIAppearCtrl_Animation::DelayedEntrance(float seconds)
{
    co_await WaitSeconds{seconds};
    Appear();
}

void UIAppearCtrl_Animation::Disappear(bool bDisable, bool bDestroy)
{
    StopAllRoutines();
    if (ui::UIAnimation* player = m_animation.Get())
    {
        if (!player->IsEnabled())
            player->SetEnabled(true);
        player->CrossFade(m_strDisappearClip, kDisappearFade);
    }
    StartDisappearSteps(bDisable, bDestroy);
}

void UIAppearCtrl_Animation::EVENT_LOBBY_DISAPPEAR_START()
{
    // Stops the delayed entrance alone; a waiting idle step goes on.
    StopRoutine(m_delayedAppear);
}
} // namespace zorvo
