#pragma once
// The rectangle of a widget inside its parent's rectangle: every UI object carries one.
//
// Anchors (min, max; fractions of the parent's rect) give the anchor rect; the size is the anchor
// rect's size plus sizeDelta; the pivot (fractions of the own rect) is placed at the anchor
// reference point (the anchor rect's point at the pivot fractions) plus the anchored position.
// The anchored position is the object's Transform local position (x, y), so moving or tweening
// the transform moves the widget; local scale (x, y) and the rotation about z apply around the
// pivot. Units are canvas units (the reference resolution), y up.
//
// The rect queries compute from the current values of the whole parent chain, any time. The UI
// system's layout pass also caches each widget's canvas matrix for hit testing and drawing; the
// layout groups write their children's anchors, positions and sizes in that pass. Main thread.

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace zorvo::ui
{
class Canvas;

enum class Axis
{
    Horizontal,
    Vertical
};

class RectTransform : public Component
{
    ZORVO_CLASS(RectTransform, Component)
public:
    glm::vec2 GetAnchorMin() const { return m_anchorMin; }
    glm::vec2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMin(glm::vec2 a) { m_anchorMin = a; }
    void SetAnchorMax(glm::vec2 a) { m_anchorMax = a; }
    void SetAnchors(glm::vec2 min, glm::vec2 max)
    {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    glm::vec2 GetPivot() const { return m_pivot; }
    void SetPivot(glm::vec2 p) { m_pivot = p; }
    glm::vec2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(glm::vec2 s) { m_sizeDelta = s; }
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    // Anchors over the whole parent, no margins: the widget fills its parent.
    void Stretch();
    // Sets sizeDelta so the rect has this size along axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in its own space (pivot at the origin), from the current parent chain.
    Rect GetRect() const;
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // Own space -> canvas space, from the current parent chain.
    glm::mat3 ComputeCanvasMatrix() const;
    // The own rect's bounding box in canvas space.
    Rect GetCanvasRect() const;
    // The canvas this widget belongs to (nearest in its parents), or nullptr.
    Canvas* GetCanvas() const;
    // A point in screen pixels (window, y up) in this widget's own space, through its canvas.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // --- layout (the UI system's layout pass)
    // The rect and pivot position this widget gets inside a parent rect (both in parent space).
    void Resolve(const Rect& parentRect, Rect& ownRect, glm::vec2& pivotInParent) const;
    // The local matrix (pivot position, rotation about z, scale) for a pivot position in the parent.
    glm::mat3 LocalMatrix(glm::vec2 pivotInParent) const;
    // Values cached by the last layout pass.
    const Rect& CachedRect() const { return m_cachedRect; }
    const glm::mat3& CachedMatrix() const { return m_cachedMatrix; }
    void SetCached(const Rect& rect, const glm::mat3& canvasMatrix)
    {
        m_cachedRect = rect;
        m_cachedMatrix = canvasMatrix;
    }

private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
    Rect m_cachedRect;
    glm::mat3 m_cachedMatrix{1.0f};
};

// A new UI object under parent with a RectTransform of the given size, centred.
SceneObject* CreateWidget(std::string name, SceneObject* parent, glm::vec2 size = glm::vec2(100.0f));
// The RectTransform of o, added when missing.
RectTransform& RectOf(SceneObject& o);
} // namespace zorvo::ui
