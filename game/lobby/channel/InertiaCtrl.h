#pragma once
// Holds a scroll view's inertia off for a moment each time it is shown (m_fDelay, 1 s by default), so
// a list that opens under a moving finger does not fly off; hidden, the inertia is off. Takes the
// scroll view of its own object when none is set. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zorvo
{
namespace ui
{
class ScrollView;
}

class InertiaCtrl : public Component
{
    ZORVO_CLASS(InertiaCtrl, Component)

public:
    Handle<ui::ScrollView> m_scrollView;
    float m_fDelay = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine TurnOnLater();
    RoutineHandle m_routine;
};
} // namespace zorvo
