/*
 * Derives one state from the interactable flag, the press and the hover, and fades the target
 * graphic to that state's tint. Pointer events change a flag and then call Refresh, and Update
 * calls it again to catch changes that arrive without an event. m_shownState remembers the last
 * state applied.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Selectable, )

void Selectable::SetInteractable(bool on)
{
    m_interactable = on;
    Refresh();
}

bool Selectable::IsInteractable() const
{
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetSceneObject());
}

void Selectable::SetTargetGraphic(Graphic* g)
{
    m_targetGraphic = g;
}

Graphic* Selectable::GetTargetGraphic() const
{
    // Only an empty handle falls back to the object's own graphic, which is looked up on each
    // call.
    if (m_targetGraphic.IsEmpty())
        return GetSceneObject().GetComponent<Graphic>();
    return m_targetGraphic.Get();
}

SelectionState Selectable::GetState() const
{
    // The order of the tests is the precedence: a pressed widget under the pointer shows Pressed,
    // not Highlighted.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (m_pressed)
        return SelectionState::Pressed;
    if (m_hovered)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh(bool instant)
{
    const SelectionState state = GetState();
    // Without this return the call from Update would start the fade afresh every time.
    if (state == m_shownState && !instant)
        return;
    m_shownState = state;
    Graphic* g = GetTargetGraphic();
    if (!g)
        return;
    const render::Color* tint = &colors.normal;
    switch (state)
    {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = &colors.highlighted;
        break;
    case SelectionState::Pressed:
        tint = &colors.pressed;
        break;
    case SelectionState::Disabled:
        tint = &colors.disabled;
        break;
    }
    g->CrossFadeColor(*tint, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    // A press on a disabled widget is not recorded, so enabling it while the pointer is held does
    // not show it pressed.
    m_pressed = IsInteractable();
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_pressed = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_hovered = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    m_hovered = false;
    Refresh();
}

void Selectable::OnEnable()
{
    // Instant also skips the unchanged-state test, so the tint is applied even when the state is
    // still Normal.
    Refresh(true);
}

void Selectable::OnDisable()
{
    // Cleared so that an old press or hover does not reappear when the widget is enabled again.
    m_pressed = false;
    m_hovered = false;
    if (Graphic* g = GetTargetGraphic())
        g->CrossFadeColor(colors.normal, 0.0f, true);
    m_shownState = SelectionState::Normal;
}

// Canvas groups and the own flag can change at any time; follow them.
void Selectable::Update()
{
    Refresh();
}
} // namespace zorvo::ui
