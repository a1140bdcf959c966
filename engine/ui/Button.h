#pragma once
// A button: a selectable that calls its onClick listeners when clicked (pressed and released over
// it without a drag in between) while interactable. Click() does the same from code. Main thread.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace zorvo::ui
{
class Button : public Selectable, public PointerClickHandler
{
    ZORVO_CLASS(Button, Selectable)
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Invokes onClick when interactable; returns whether it did.
    bool Click();
};
} // namespace zorvo::ui
