#pragma once
// The appear control: shows and hides one block of the interface with its authored "Appear" and
// "DisAppear" clips (a UIAnimation on the block), switching the block on before it appears and off
// (or destroying it) after it has disappeared. Callers say appear, appear later, disappear; how long
// a clip runs is the block's own business.
//
// Targets, all optional: the animator (unset: the first UIAnimation on the control's object or below
// it, taken when the control starts or is first used), the appear target (switched on before
// appearing; unset: the animator's object), the disable target (switched off after disappearing and
// by DisableImmediate; unset: the animator's object) and the destroy target (destroyed after a
// destroying disappearance; unset: the disable target).
//
// Each control owns its timed steps: Appear and Disappear stop all of them first, so at most one
// appearance or disappearance is pending. DelayedAppear does not. The animator is switched off a
// little after an entrance has finished and stays off while the block stands still. Times are game
// time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zorvo
{
class SceneObject;
namespace ui
{
class UIAnimation;
}

class UIAppearCtrl : public Component
{
    ZORVO_CLASS(UIAppearCtrl, Component)

public:
    // The animator's state names every block carries. looked up by name: keep as written
    static constexpr const char* kAppear = "Appear";
    static constexpr const char* kDisAppear = "DisAppear";

    Handle<ui::UIAnimation> m_anim;
    Handle<SceneObject> m_objAppearTarget;
    Handle<SceneObject> m_objDisableTarget;
    Handle<SceneObject> m_objDestroyTarget;
    bool m_bForceAppear = false;   // restart "Appear" even when it is the current state
    float m_fDelayDeactive = 1.0f; // s from the disappear clip's start to the switch-off; 0: measure it once
    bool m_bDeactivateAfterDisappear = false; // always switch off after disappearing
    bool m_bDestroyAfterDisappear = false;    // always destroy after disappearing

    // Shows the block now: appear target and animator on, pending steps stopped, "Appear" played (from
    // its start only with m_bForceAppear or when another state is current), and the animator switched
    // off 0.1 s after the state's length (when the control's object is active).
    virtual void Appear();
    // Appear; with bDisableAnimComponent also switches the animator off right at the state's length.
    void Appear(bool bDisableAnimComponent);
    // Appear, then Disappear(true, false) fTimeToDisappear seconds later.
    void Appear(float fTimeToDisappear);
    // Appear target off, own object on, Appear after fDelay seconds. Pending steps keep running.
    virtual void DelayedAppear(float fDelay);
    // Stops pending steps; when the animator's object is active, plays "DisAppear" and after
    // m_fDelayDeactive destroys (bDestroy or the flag) or switches off (bDisable or the flag) the block.
    // Nothing at all when the animated object is already inactive.
    virtual void Disappear(bool bDisable, bool bDestroy);
    // Switches the disable target off at once, without a clip.
    void DisableImmediate();

    // The resolved targets (null when there is none).
    ui::UIAnimation* Animator();
    SceneObject* AppearTarget();
    SceneObject* DisableTarget();

protected:
    void Start() override;
    // Fills the unset targets from the animator (idempotent).
    void ResolveTargets();
    // The base steps the variants reuse.
    void PlayAppearState();
    void StartDisappearSteps(bool bDisable, bool bDestroy);
    Routine WaitThenFinishDisappear(float seconds, bool bDisable, bool bDestroy);
    void FinishDisappear(bool bDisable, bool bDestroy);
    Routine SwitchAnimatorOffAfter(float seconds);
    Routine DisappearAfter(float seconds);
    Routine AppearAfter(float seconds);

private:
    bool m_resolved = false;
};
} // namespace zorvo
