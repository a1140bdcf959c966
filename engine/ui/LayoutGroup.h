#pragma once
// Simple layout groups: they place their active children in a row, a column or a grid, in
// sibling order, inside their rect less the padding. The UI system's layout pass runs them before
// it resolves the children, writing each child's anchors (the group's top-left corner), anchored
// position and, when the group controls sizes, its size. Children keep their own size otherwise.
// With fitContent the group also sizes itself to its children along that axis (scroll lists), not
// below the minimum of a LayoutElement on its own object.
// A row or column that controls its children's size along its own axis without force-expand gives
// each child its preferred size (LayoutElement.h), so rows of wrapping text take their text's
// height. Nested fit-content groups settle in one layout pass: widths flow down, then each child
// group fits itself before its parent arranges the fitted sizes (Settle). Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

#include <vector>

namespace zorvo::ui
{
class RectTransform;

struct Padding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component
{
    ZORVO_CLASS(LayoutGroup, Component)
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContentWidth = false;
    bool fitContentHeight = false;

    // Writes the children's rects; self is this object's rect. Called by the layout pass.
    virtual void Arrange(RectTransform& self) = 0;
    // Arranges, lets every child that has its own fit-content group settle, and arranges again
    // with the children's fitted sizes. The layout pass calls this on the groups it reaches.
    void Settle(RectTransform& self);
    bool FitsContent() const { return fitContentWidth || fitContentHeight; }
    // The enabled fit-content group on o, or null.
    static LayoutGroup* FittingGroupOf(const SceneObject& o);

protected:
    void Awake() override;
    // Active children with a rect that take part in layout, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Places a child with its top-left corner at (x, yDown) from the group rect's top-left
    // corner, with the given size.
    static void Place(RectTransform& child, float x, float yDown, glm::vec2 size);
    // Resizes self along an axis to a content extent when fitting is on.
    void Fit(RectTransform& self, glm::vec2 contentSize);
    // The size a controlling group gives child along axis (0 x, 1 y; current: what it has now);
    // see LayoutElement.h.
    static float PreferredSize(const RectTransform& child, int axis, float current);
    // A child's size inside the group's rect.
    static glm::vec2 SizeIn(const RectTransform& child, const Rect& selfRect);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
    ZORVO_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool forceExpandWidth = false; // with control: equal shares of the free length
    bool forceExpandHeight = false;

    void Arrange(RectTransform& self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    ZORVO_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    ZORVO_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint
{
    Flexible, // as many columns as fit the width
    FixedColumnCount,
    FixedRowCount,
};

class GridLayoutGroup : public LayoutGroup
{
    ZORVO_CLASS(GridLayoutGroup, LayoutGroup)
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self) override;
    // Columns and rows the grid uses for n children inside the given width.
    glm::ivec2 GridShape(int n, float innerWidth) const;
};
} // namespace zorvo::ui
