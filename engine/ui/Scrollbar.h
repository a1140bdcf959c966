#pragma once
// A scroll bar: a handle that slides along the bar's own rect. value (0..1) is where the handle
// sits along the free length, size (0..1) how much of the bar the handle covers (the visible part
// of a list). Dragging the handle moves it with the pointer; pressing the bar beside the handle
// moves the handle's centre to the pointer. onValueChanged gets every change made by the player
// or by SetValue. A scroll view linked to the bar keeps value and size in step with its content
// (ScrollView::SetVerticalScrollbar). Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"

namespace zorvo::ui
{
class RectTransform;

class Scrollbar : public Selectable, public DragHandler
{
    ZORVO_CLASS(Scrollbar, Selectable)
public:
    UiEvent<float> onValueChanged;

    float GetValue() const { return m_value; }
    void SetValue(float v, bool notify = true); // clamped to 0..1
    float GetSize() const { return m_size; }
    void SetSize(float s); // clamped to 0..1
    // BottomToTop: value 1 puts the handle at the top (a vertical list at its start).
    void SetDirection(SliderDirection d);
    SliderDirection GetDirection() const { return m_direction; }
    // The handle's rect, a child of the bar; its anchors are written.
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    // Where along the bar (0..1 from the start edge) a screen point is.
    float AlongBar(glm::vec2 screen) const;
    void UpdateVisuals();

    float m_value = 0.0f;
    float m_size = 0.2f;
    float m_grab = 0.0f; // pointer offset from the handle's start edge while dragging, 0..1 of the bar
    SliderDirection m_direction = SliderDirection::BottomToTop;
    Handle<RectTransform> m_handle;
};
} // namespace zorvo::ui
