/*
 * Clicks, code, a new check object and enabling all end in ShowCheck, which sets the check
 * object's active flag to the on state.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Toggle, )

void Toggle::SetIsOn(bool on, bool notify)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    // Comes before the callbacks, so a listener finds the check mark already switched.
    ShowCheck();
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::SetCheckmark(SceneObject* check)
{
    m_check = check;
    ShowCheck();
}

void Toggle::ShowCheck()
{
    if (SceneObject* c = m_check.Get(); c && c->ActiveSelf() != m_isOn)
        c->SetActive(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowCheck();
}
} // namespace zorvo::ui
