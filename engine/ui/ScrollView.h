#pragma once
// A scrolling area: the content rect moves inside the viewport rect when dragged.
//
// Movement types: Unrestricted; Elastic (the content may be pulled past the edges with growing
// resistance and springs back in about `elasticity` seconds after release); Clamped (never past an
// edge). With inertia the content keeps its release velocity, slowing by decelerationRate per
// second. Content smaller than the viewport rests where its pivot puts it. Only the enabled axes
// move. The mouse wheel moves the content by scrollSensitivity canvas units a notch, never past
// the edges. Linked scroll bars show the visible share and the position and move the content when
// dragged; a bar hides while all the content is in view. Clipping is a Mask on the viewport
// (CreateScrollView sets one up). Times are real seconds, so scrolling works while the game is
// paused. Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiGeometry.h"

#include "engine/core/Component.h"

#include <string>

namespace zorvo::ui
{
class RectTransform;

enum class MovementType
{
    Unrestricted,
    Elastic,
    Clamped,
};

class Scrollbar;

class ScrollView : public Component, public DragHandler, public ScrollHandler
{
    ZORVO_CLASS(ScrollView, Component)
public:
    UiEvent<glm::vec2> onValueChanged; // the normalized position

    void SetContent(RectTransform* content) { m_content = content; }
    RectTransform* GetContent() const { return m_content.Get(); }
    // The clipping area; the scroll view's own rect when not set.
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    RectTransform* GetViewport() const;

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float dragThresholdScale = 1.0f;
    float scrollSensitivity = 60.0f; // canvas units per wheel notch

    // Scroll bars kept in step with the content (either may be null to unlink).
    void SetVerticalScrollbar(Scrollbar* bar);
    void SetHorizontalScrollbar(Scrollbar* bar);

    glm::vec2 GetVelocity() const { return m_velocity; }
    void StopMovement() { m_velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return m_dragging; }
    // 0 at the left / bottom edge, 1 at the right / top edge of the scroll range, per axis.
    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Advances the spring and inertia by dt real seconds (LateUpdate does it each frame).
    void Step(float dt);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Content and view bounds in the viewport's own space.
    void Bounds(Rect& content, Rect& view) const;
    // How far content moved by delta must move back to sit inside the view (0 where it does).
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    void LinkBar(Handle<Scrollbar>& slot, uint64_t& listener, Scrollbar* bar, int axis);
    void UpdateBars();
    glm::vec2 ContentPosition() const;

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    glm::vec2 m_velocity{0.0f};     // canvas units per second
    glm::vec2 m_pointerStart{0.0f}; // viewport space
    glm::vec2 m_contentStart{0.0f};
    glm::vec2 m_previousPosition{0.0f};
    glm::vec2 m_lastNormalized{-1.0f};
    bool m_dragging = false;
    Handle<Scrollbar> m_bars[2]; // horizontal, vertical
    uint64_t m_barListeners[2] = {0, 0};
};

// A scroll view with a masked viewport filling it and an empty content rect anchored at the top,
// as wide as the viewport and `contentHeight` tall (for vertical lists). Returns the scroll view.
ScrollView* CreateScrollView(std::string name, SceneObject* parent, glm::vec2 size, float contentHeight);
// A vertical scroll bar along the right edge of the scroll view (width canvas units), linked to it;
// the handle is a child named "Handle". Returns the bar.
Scrollbar* AddVerticalScrollbar(ScrollView& scroll, float width);
} // namespace zorvo::ui
