/*
 * Converts a value and a size into the handle's anchors, and a pointer position back into a value.
 * Each setter stores its field and then redraws the handle through UpdateVisuals, so they can be
 * called in any order. A press stores m_grab, which the drags that follow subtract.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Scrollbar, )

void Scrollbar::SetValue(float v, bool notify)
{
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    const bool changed = clamped != m_value;
    m_value = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float s)
{
    m_size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SliderDirection d)
{
    m_direction = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* handle)
{
    m_handle = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals()
{
    RectTransform* handle = m_handle.Get();
    if (!handle)
        return;
    const int axis = IsVertical(m_direction) ? 1 : 0;
    // The start edge travels only the free length: value 0.25 with size 0.2 starts at 0.2, or at
    // 0.6 when reversed.
    float start = m_value * (1.0f - m_size);
    if (IsReversed(m_direction))
        start = 1.0f - m_size - start;
    glm::vec2 lo(0.0f);
    glm::vec2 hi(1.0f);
    lo[axis] = start;
    hi[axis] = start + m_size;
    handle->SetAnchors(lo, hi);
}

float Scrollbar::AlongBar(glm::vec2 screen) const
{
    const RectTransform* bar = GetSceneObject().GetComponent<RectTransform>();
    if (!bar)
        return 0.0f;
    const Rect r = bar->GetRect();
    const int axis = IsVertical(m_direction) ? 1 : 0;
    const float length = r.Size()[axis];
    if (length <= 0.0f)
        return 0.0f;
    // Not clamped: a pointer beyond the bar gives a result outside 0..1, which SetValue limits.
    float t = (bar->ScreenToLocal(screen)[axis] - r.min[axis]) / length;
    if (IsReversed(m_direction))
        t = 1.0f - t;
    return t;
}

void Scrollbar::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (!IsInteractable())
        return;
    const float at = AlongBar(e.position);
    // No reversal is needed here, since AlongBar already measures in the direction the value
    // grows.
    const float start = m_value * (1.0f - m_size);
    if (at >= start && at <= start + m_size)
    {
        m_grab = at - start; // on the handle: it follows the pointer from where it was taken
        return;
    }
    m_grab = m_size * 0.5f;
    // A press at 0.7 with size 0.2 gives (0.7 - 0.1) / 0.8 = 0.75, so the handle covers 0.6 to
    // 0.8.
    if (m_size < 1.0f)
        SetValue((at - m_grab) / (1.0f - m_size));
}

void Scrollbar::OnBeginDrag(PointerEventData& e)
{
    OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e)
{
    // A full-size handle has no free length, and the division below would be by zero.
    if (!IsInteractable() || m_size >= 1.0f)
        return;
    SetValue((AlongBar(e.position) - m_grab) / (1.0f - m_size));
}
} // namespace zorvo::ui
