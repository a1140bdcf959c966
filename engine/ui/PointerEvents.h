#pragma once
// Pointer events of the widget tree and the interfaces that receive them.
//
// A component receives an event by deriving from its handler interface. The UI system sends each
// event to the first object, from the hit object up through its parents, that has a component with
// that handler: so a button inside a scroll view gets the click while the scroll view gets the
// drag. Enter and exit go to every object between the old and the new hovered object.

#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
// One pointer's state as handlers see it. Positions are screen pixels (window, y up).
struct PointerEventData
{
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};         // since the last event of this pointer
    glm::vec2 pressPosition{0.0f}; // where it went down
    glm::vec2 scrollDelta{0.0f};   // wheel notches this event (x right, y up); scroll events only
    bool dragging = false;
    bool eligibleForClick = false;
    Handle<SceneObject> hovered;     // the raycast hit now
    Handle<SceneObject> pressTarget; // received the down (or will receive the click)
    Handle<SceneObject> dragTarget;  // receives the drag
};

class PointerDownHandler
{
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler
{
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler
{
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class PointerEnterHandler
{
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler
{
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Drag handlers receive begin, every move, and end; all three belong together.
class DragHandler
{
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Mouse-wheel scrolling over the object (or a child).
class ScrollHandler
{
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Told when the UI system's selection (keyboard focus) leaves the object.
class DeselectHandler
{
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
} // namespace zorvo::ui
