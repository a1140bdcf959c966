/*
 * Plays a block's entrance and exit states and schedules what follows them with routines. The
 * Appear overloads share one path: switch on, stop older steps, play, then time the animator's
 * switch-off. Disappear plays the exit state, and StartDisappearSteps leads to FinishDisappear,
 * either through a timed routine or at once when the control's object is inactive. The targets are
 * resolved on first use, so the accessors also work before Start has run.
 */
#include "game/core/ui/appear/UIAppearCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIAnimation.h"

namespace zorvo
{
namespace
{
// The margin after an entrance before the animator is switched off.
constexpr float kSwitchOffMargin = 0.1f;
} // namespace

ZORVO_CLASS_INFO(UIAppearCtrl, )

void UIAppearCtrl::Start()
{
    ResolveTargets();
}

void UIAppearCtrl::ResolveTargets()
{
    if (m_resolved)
        return;
    // Set before the search, so the search runs once even when it finds no animator; an animator
    // assigned later does not fill the other targets.
    m_resolved = true;
    if (m_anim.Get() == nullptr)
        m_anim = GetSceneObject().GetComponentInChildren<ui::UIAnimation>(true);
    if (ui::UIAnimation* anim = m_anim.Get())
    {
        if (m_objAppearTarget.Get() == nullptr)
            m_objAppearTarget = &anim->GetSceneObject();
        if (m_objDisableTarget.Get() == nullptr)
            m_objDisableTarget = &anim->GetSceneObject();
    }
}

ui::UIAnimation* UIAppearCtrl::Animator()
{
    ResolveTargets();
    return m_anim.Get();
}

SceneObject* UIAppearCtrl::AppearTarget()
{
    ResolveTargets();
    return m_objAppearTarget.Get();
}

SceneObject* UIAppearCtrl::DisableTarget()
{
    ResolveTargets();
    return m_objDisableTarget.Get();
}

void UIAppearCtrl::PlayAppearState()
{
    if (SceneObject* target = AppearTarget(); target && !target->ActiveSelf())
        target->SetActive(true);
    ui::UIAnimation* anim = Animator();
    if (anim && !anim->IsEnabled())
        anim->SetEnabled(true);
    // A switch-off or disappearance left from an earlier call would otherwise cut into the
    // entrance about to play. New timed steps must therefore be started after this point.
    StopAllRoutines();
    if (anim)
        anim->Play(kAppear, m_bForceAppear);
}

void UIAppearCtrl::Appear()
{
    PlayAppearState();
    ui::UIAnimation* anim = Animator();
    if (anim == nullptr)
        return;
    const float length = anim->GetCurrentStateLength();
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(SwitchAnimatorOffAfter(length + kSwitchOffMargin));
}

void UIAppearCtrl::Appear(bool bDisableAnimComponent)
{
    Appear();
    ui::UIAnimation* anim = Animator();
    // Runs beside the later switch-off started by Appear(): for a 0.5 s state the animator goes
    // off at 0.5 s, and the other routine switches it off again at 0.6 s.
    if (bDisableAnimComponent && anim && GetSceneObject().ActiveInHierarchy())
        StartRoutine(SwitchAnimatorOffAfter(anim->GetCurrentStateLength()));
}

void UIAppearCtrl::Appear(float fTimeToDisappear)
{
    // Appear() comes first, since its stop would cancel the timer started below.
    Appear();
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(DisappearAfter(fTimeToDisappear));
}

void UIAppearCtrl::DelayedAppear(float fDelay)
{
    if (SceneObject* target = AppearTarget())
        target->SetActive(false);
    // The control must be active for the wait to be started; under an inactive parent nothing is
    // scheduled.
    GetSceneObject().SetActive(true);
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(AppearAfter(fDelay));
}

void UIAppearCtrl::Disappear(bool bDisable, bool bDestroy)
{
    StopAllRoutines();
    ui::UIAnimation* anim = Animator();
    // Without an animator, the disable target decides whether there is anything to hide.
    SceneObject* animated = anim ? &anim->GetSceneObject() : DisableTarget();
    if (animated == nullptr || !animated->ActiveInHierarchy())
        return;
    if (anim)
    {
        if (!anim->IsEnabled())
            anim->SetEnabled(true);
        anim->Play(kDisAppear);
    }
    StartDisappearSteps(bDisable, bDestroy);
}

void UIAppearCtrl::StartDisappearSteps(bool bDisable, bool bDestroy)
{
    // The measured length is stored in the field, so later disappearances reuse it: 0 with a 0.4 s
    // exit state becomes 0.4. Without an animator it becomes 0 and the routine finishes without
    // waiting.
    if (m_fDelayDeactive <= 0.0f)
    {
        const ui::UIAnimation* anim = Animator();
        m_fDelayDeactive = anim ? anim->GetCurrentStateLength() : 0.0f;
    }
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(WaitThenFinishDisappear(m_fDelayDeactive, bDisable, bDestroy));
    else
        FinishDisappear(bDisable, bDestroy);
}

Routine UIAppearCtrl::WaitThenFinishDisappear(float seconds, bool bDisable, bool bDestroy)
{
    if (seconds > 0.0f)
        co_await WaitSeconds{seconds};
    FinishDisappear(bDisable, bDestroy);
}

void UIAppearCtrl::FinishDisappear(bool bDisable, bool bDestroy)
{
    // Destroying wins over switching off; with neither a flag nor an argument set, the block stays
    // on after its exit state.
    if (m_bDestroyAfterDisappear || bDestroy)
    {
        SceneObject* doomed = m_objDestroyTarget.Get() ? m_objDestroyTarget.Get() : DisableTarget();
        if (doomed)
            SceneObject::Destroy(doomed);
    }
    else if (m_bDeactivateAfterDisappear || bDisable)
    {
        if (SceneObject* target = DisableTarget())
            target->SetActive(false);
    }
}

void UIAppearCtrl::DisableImmediate()
{
    if (SceneObject* target = DisableTarget())
        target->SetActive(false);
}

Routine UIAppearCtrl::SwitchAnimatorOffAfter(float seconds)
{
    co_await WaitSeconds{seconds};
    // The animator is fetched after the wait, as it may have gone in the meantime.
    if (ui::UIAnimation* anim = Animator())
        anim->SetEnabled(false);
}

Routine UIAppearCtrl::DisappearAfter(float seconds)
{
    co_await WaitSeconds{seconds};
    Disappear(true, false);
}

Routine UIAppearCtrl::AppearAfter(float seconds)
{
    co_await WaitSeconds{seconds};
    Appear();
}
} // namespace zorvo
