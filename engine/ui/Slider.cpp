/*
 * Keeps a value within a range and maps it to anchors for the fill and the handle. Pointer input
 * takes the opposite path: screen point, fraction of the track, normalized value, then SetValue.
 * Range and rounding changes also end in SetValue, so clamping, redrawing and notifying happen in
 * one place.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Slider, )

float Slider::Clamp(float v) const
{
    // The limits are sorted first because std::clamp needs low <= high, while SetRange accepts
    // them in either order.
    v = std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v, bool notify)
{
    const float clamped = Clamp(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    const bool changed = clamped != m_value;
    m_value = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

float Slider::GetNormalizedValue() const
{
    // An empty range reports 0 instead of dividing by zero; 15 in the range 10..20 gives 0.5.
    return m_max == m_min ? 0.0f : (m_value - m_min) / (m_max - m_min);
}

void Slider::SetNormalizedValue(float t)
{
    SetValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetRange(float min, float max)
{
    m_min = min;
    m_max = max;
    // Brings the value into the new range and notifies if that moved it: 8 becomes 5 under 0..5.
    SetValue(m_value);
}

void Slider::SetWholeNumbers(bool on)
{
    m_wholeNumbers = on;
    SetValue(m_value);
}

void Slider::SetDirection(SliderDirection d)
{
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = IsVertical(m_direction) ? 1 : 0;
    const bool reversed = IsReversed(m_direction);
    const float t = GetNormalizedValue();
    if (RectTransform* fill = m_fill.Get())
    {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the other axis stays
        // fully stretched.
        if (reversed)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = m_handle.Get())
    {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // Both anchors meet at one point along the track, so the handle marks the value rather
        // than spanning up to it.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screen)
{
    const RectTransform* track = GetSceneObject().GetComponent<RectTransform>();
    if (!track)
        return;
    const Rect r = track->GetRect();
    const glm::vec2 local = track->ScreenToLocal(screen);
    const int axis = IsVertical(m_direction) ? 1 : 0;
    const float size = r.Size()[axis];
    if (size <= 0.0f)
        return;
    // Measured from the rect's minimum, as local coordinates need not start at 0: 50 on a track
    // from -100 to 100 gives 0.75.
    float t = std::clamp((local[axis] - r.min[axis]) / size, 0.0f, 1.0f);
    if (IsReversed(m_direction))
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    // The base call comes first so the press is recorded and tinted before the value changes.
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e)
{
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e)
{
    if (IsInteractable())
        SetFromPointer(e.position);
}
} // namespace zorvo::ui
