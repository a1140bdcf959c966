#pragma once
// A value between min and max set by pressing or dragging along the track (the slider's own rect).
// The fill rect's anchors grow from the start edge to the value, and the handle rect's anchors sit
// at it; both are optional. wholeNumbers rounds the value. onValueChanged gets every change.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace zorvo::ui
{
class RectTransform;

enum class SliderDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};
// A slider or scrollbar that runs up or down; one whose value grows right to left or top to bottom.
inline bool IsVertical(SliderDirection d)
{
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
inline bool IsReversed(SliderDirection d)
{
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

class Slider : public Selectable, public DragHandler
{
    ZORVO_CLASS(Slider, Selectable)
public:
    UiEvent<float> onValueChanged;

    float GetValue() const { return m_value; }
    void SetValue(float v, bool notify = true);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t);
    void SetRange(float min, float max);
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    void SetWholeNumbers(bool on);
    void SetDirection(SliderDirection d);
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float Clamp(float v) const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Handle<RectTransform> m_fill;
    Handle<RectTransform> m_handle;
};
} // namespace zorvo::ui
