/*
 * Ties the panel's visibility to one scale tween: enabling the object plays it forward, and the
 * close routine plays it back before deactivating the object, so the next activation opens it
 * afresh.
 */
#include "game/ingame_ui/EventRulePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EventRulePanel, )

void EventRulePanel::Awake()
{
    WyEventListener::AddListener(GetClass(), this, "EVENT_");
}

void EventRulePanel::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void EventRulePanel::OnEnable()
{
    if (tween::TweenScale* t = m_tweenScale.Get())
    {
        t->ResetToBeginning();
        t->PlayForward();
    }
    if (!m_bFirstRun)
        return;
    // Cleared before the hook runs, so a re-enable from inside OnFirstShow cannot run it twice.
    m_bFirstRun = false;
    OnFirstShow();
}

void EventRulePanel::OnClick_BackButton()
{
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    // A repeated click replaces the pending close, and the wait starts again from that click.
    StopRoutine(m_closing);
    m_closing = StartRoutine(Close());
}

Routine EventRulePanel::Close()
{
    tween::TweenScale* t = m_tweenScale.Get();
    if (t != nullptr)
        t->PlayReverse();
    co_await WaitSeconds{t ? t->duration : 0.0f};
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
