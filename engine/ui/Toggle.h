#pragma once
// An on/off switch: a click flips isOn, shows or hides its check graphic and calls onValueChanged
// with the new value. SetIsOn from code does the same unless told to stay silent. Main thread.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
class Toggle : public Selectable, public PointerClickHandler
{
    ZORVO_CLASS(Toggle, Selectable)
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on, bool notify = true);
    // The object shown while on (a check mark); may be unset.
    void SetCheckmark(SceneObject* check);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void ShowCheck();
    bool m_isOn = false;
    Handle<SceneObject> m_check;
};
} // namespace zorvo::ui
