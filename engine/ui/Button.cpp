/*
 * Sends pointer clicks and clicks from code through the same interactable check before invoking
 * onClick.
 */
#include "engine/ui/Button.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Button, )

void Button::OnPointerClick(PointerEventData&)
{
    Click();
}

bool Button::Click()
{
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}
} // namespace zorvo::ui
