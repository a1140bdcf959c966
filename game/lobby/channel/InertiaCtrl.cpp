/*
 * Switches scroll inertia off on enable and leaves a timed routine to switch it back on, unless a
 * disable cancels that routine first.
 */
#include "game/lobby/channel/InertiaCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace zorvo
{
ZORVO_CLASS_INFO(InertiaCtrl)

void InertiaCtrl::OnEnable()
{
    if (m_scrollView.Get() == nullptr)
        m_scrollView = GetSceneObject().GetComponent<ui::ScrollView>();
    if (ui::ScrollView* view = m_scrollView.Get())
        view->inertia = false;
    // A wait still pending would end the new hold early, so it is stopped before another starts.
    if (m_routine.IsValid())
        StopRoutine(m_routine);
    m_routine = StartRoutine(TurnOnLater(), "TurnOnLater");
}

void InertiaCtrl::OnDisable()
{
    if (m_routine.IsValid())
        StopRoutine(m_routine);
    m_routine = {};
    if (ui::ScrollView* view = m_scrollView.Get())
        view->inertia = false;
}

Routine InertiaCtrl::TurnOnLater()
{
    co_await WaitSeconds{m_fDelay};
    if (ui::ScrollView* view = m_scrollView.Get())
        view->inertia = true;
}
} // namespace zorvo
