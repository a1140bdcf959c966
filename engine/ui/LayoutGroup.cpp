/*
 * Runs one layout pass for row, column and grid groups. Settle is the entry point: it calls the
 * group's own Arrange, lets fitted child groups settle, then calls Arrange again if there were
 * any. Each Arrange gathers Children, works out sizes and the space they use, writes them through
 * Place, and ends with Fit, which may resize the group itself. Nothing is kept between calls, so
 * every Arrange starts from the current rects and sizes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>
#include <cmath>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(LayoutGroup, )
ZORVO_CLASS_INFO(HorizontalOrVerticalLayoutGroup, )
ZORVO_CLASS_INFO(HorizontalLayoutGroup, )
ZORVO_CLASS_INFO(VerticalLayoutGroup, )
ZORVO_CLASS_INFO(GridLayoutGroup, )

namespace
{
// Alignment fractions along x (0 left .. 1 right) and down the y axis (0 top .. 1 bottom).
glm::vec2 AlignFractions(TextAnchor a)
{
    // Relies on the enum running row by row, three anchors to a row: value 5 gives column 2 and
    // row 1, so (1.0, 0.5), the middle right.
    const int i = static_cast<int>(a);
    return glm::vec2(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f);
}
} // namespace

void LayoutGroup::Awake()
{
    // Called for its side effect: RectOf adds a RectTransform when the object has none.
    RectOf(GetSceneObject());
}

std::vector<RectTransform*> LayoutGroup::Children() const
{
    std::vector<RectTransform*> out;
    const SceneObject& o = GetSceneObject();
    for (size_t i = 0; i < o.GetChildCount(); ++i)
    {
        SceneObject* c = o.GetChild(i);
        if (!c->ActiveSelf() || c->IsDestroyed())
            continue;
        // Only an enabled LayoutElement can take a child out of the layout; a disabled one counts
        // as absent here and in PreferredSize.
        if (const LayoutElement* e = FindUi<LayoutElement>(*c); e && e->IsEnabled() && e->ignoreLayout)
            continue;
        if (RectTransform* rt = FindUi<RectTransform>(*c))
            out.push_back(rt);
    }
    return out;
}

// Anchoring both corners to the parent's top left makes the size delta equal the size. The
// position then has to name the pivot, with y turned to point up: a 100 by 40 child with a centred
// pivot at x 10, yDown 20 gets the anchored position (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float yDown, glm::vec2 size)
{
    const glm::vec2 topLeft(0.0f, 1.0f);
    child.SetAnchors(topLeft, topLeft);
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.GetPivot();
    child.SetAnchoredPosition(glm::vec2(x + pivot.x * size.x, -(yDown + (1.0f - pivot.y) * size.y)));
}

void LayoutGroup::Fit(RectTransform& self, glm::vec2 contentSize)
{
    // A fitted group never shrinks below the minimum its own layout element asks for.
    if (const LayoutElement* e = FindUi<LayoutElement>(GetSceneObject()); e && e->IsEnabled())
        contentSize = glm::max(contentSize, e->minSize);
    if (fitContentWidth)
        self.SetSizeWithCurrentAnchors(Axis::Horizontal, contentSize.x);
    if (fitContentHeight)
        self.SetSizeWithCurrentAnchors(Axis::Vertical, contentSize.y);
}

LayoutGroup* LayoutGroup::FittingGroupOf(const SceneObject& o)
{
    LayoutGroup* g = FindUi<LayoutGroup>(o);
    return g && g->IsEnabled() && g->FitsContent() ? g : nullptr;
}

// The first Arrange hands widths down, so a child group measures its content at the right width.
// The second moves the siblings to match the sizes the child groups have just fitted; without it
// they would keep positions based on the old ones.
void LayoutGroup::Settle(RectTransform& self)
{
    Arrange(self);
    bool settled = false;
    for (RectTransform* child : Children())
        if (LayoutGroup* g = FittingGroupOf(child->GetSceneObject()))
        {
            g->Settle(*child);
            settled = true;
        }
    if (settled)
        Arrange(self);
}

// Takes the first source that applies: an explicit preferred size (negative means unset), the size
// a fitted child group already gave itself, then the graphic's wish. With none of them the current
// size stays. The element's minimum is applied last, so it also raises an explicit preferred size.
float LayoutGroup::PreferredSize(const RectTransform& child, int axis, float current)
{
    const SceneObject& o = child.GetSceneObject();
    const LayoutElement* e = FindUi<LayoutElement>(o);
    if (e && !e->IsEnabled())
        e = nullptr;
    const float minimum = e ? e->minSize[axis] : -1.0f;
    float size = current;
    if (e && e->preferredSize[axis] >= 0.0f)
        size = e->preferredSize[axis];
    else if (const LayoutGroup* g = FittingGroupOf(o);
             g && (axis == 0 ? g->fitContentWidth : g->fitContentHeight))
        ; // its own fitted size, already settled
    else if (const Graphic* graphic = FindUi<Graphic>(o); graphic && graphic->IsEnabled())
    {
        // A text wants its laid-out size, nothing when empty; a picture only when it has one.
        const float wanted = graphic->GetPreferredSize()[axis];
        if (wanted > 0.0f || IsUi<Text>(*graphic))
            size = wanted;
    }
    return std::max(size, minimum);
}

// Resolves against a rect the caller already has; the pivot is a required output and is dropped.
glm::vec2 LayoutGroup::SizeIn(const RectTransform& child, const Rect& selfRect)
{
    Rect own;
    glm::vec2 pivot;
    child.Resolve(selfRect, own, pivot);
    return own.Size();
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self)
{
    const std::vector<RectTransform*> children = Children();
    const Rect selfRect = self.GetRect();
    const glm::vec2 inner =
        selfRect.Size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Main is the axis the children line up along and cross the other one, both as vector indices,
    // so one body serves rows and columns.
    const int main = m_vertical ? 1 : 0;
    const int cross = 1 - main;
    const bool controlMain = m_vertical ? controlChildHeight : controlChildWidth;
    const bool controlCross = m_vertical ? controlChildWidth : controlChildHeight;
    const bool expandMain = m_vertical ? forceExpandHeight : forceExpandWidth;
    const size_t n = children.size();
    // The test for more than one child also keeps the unsigned n - 1 from wrapping when there are
    // none.
    const float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0.0f;
    // Three children in 320 units with spacing 10 leave 300 after the gaps, so each share is 100.
    // Gaps wider than the space give 0, not a negative size.
    const float share = n ? std::max(0.0f, (inner[main] - gaps) / static_cast<float>(n)) : 0.0f;

    std::vector<glm::vec2> sizes;
    float total = gaps;
    for (RectTransform* c : children)
    {
        glm::vec2 s = SizeIn(*c, selfRect); // the group's rect is known: no walk up the tree
        if (controlCross && s[cross] != inner[cross])
        {
            s[cross] = inner[cross];
            Place(*c, 0.0f, 0.0f, s); // the width first: a wrapping text's height follows from it
        }
        if (controlMain)
            s[main] = expandMain ? share : PreferredSize(*c, main, s[main]);
        sizes.push_back(s);
        total += s[main];
    }
    const glm::vec2 align = AlignFractions(childAlignment);
    const float alignMain = main == 0 ? align.x : align.y;
    const float alignCross = cross == 0 ? align.x : align.y;
    // Spare length goes in front of the first child by the alignment fraction. When the children
    // overflow, the clamp starts them at the padding edge whatever the alignment.
    float cursor = std::max(0.0f, inner[main] - total) * alignMain;
    for (size_t i = 0; i < n; ++i)
    {
        const glm::vec2 s = sizes[i];
        // This one isn't clamped, so a child larger than the cross space sticks out by its
        // alignment, on both sides when centred.
        const float crossPos = (inner[cross] - s[cross]) * alignCross;
        const float x = padding.left + (main == 0 ? cursor : crossPos);
        const float y = padding.top + (main == 1 ? cursor : crossPos);
        Place(*children[i], x, y, s);
        cursor += s[main] + spacing;
    }
    // The content is the sum along the main axis and the largest child across it. An empty group
    // still reaches Fit, with its padding alone.
    glm::vec2 content(0.0f);
    content[main] = total;
    for (const glm::vec2& s : sizes)
        content[cross] = std::max(content[cross], s[cross]);
    Fit(self, content + glm::vec2(padding.left + padding.right, padding.top + padding.bottom));
}

glm::ivec2 GridLayoutGroup::GridShape(int n, float innerWidth) const
{
    if (n <= 0)
        return glm::ivec2(0);
    const int count = std::max(1, constraintCount);
    int columns = 1;
    switch (constraint)
    {
    case GridConstraint::FixedColumnCount:
        columns = count;
        break;
    case GridConstraint::FixedRowCount:
        // Rounds up so the rows never exceed the count: 7 children in 2 rows need 4 columns.
        columns = (n + count - 1) / count;
        break;
    case GridConstraint::Flexible:
        // Adding one spacing to the width makes up for the last column having no gap after it:
        // width 320, cells of 100 and spacing 10 give 330 / 110, so 3 columns. The 0.001 keeps an
        // exact fit from rounding down to 2.
        columns = std::max(
            1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        break;
    }
    // Fewer children than columns shrink the grid, so alignment and fitting count only the columns
    // in use.
    columns = std::min(columns, n);
    return glm::ivec2(columns, (n + columns - 1) / columns);
}

void GridLayoutGroup::Arrange(RectTransform& self)
{
    const std::vector<RectTransform*> children = Children();
    const glm::vec2 inner =
        self.GetRect().Size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::ivec2 shape = GridShape(static_cast<int>(children.size()), inner.x);
    const glm::vec2 used(
        static_cast<float>(shape.x) * cellSize.x + static_cast<float>(std::max(0, shape.x - 1)) * spacing.x,
        static_cast<float>(shape.y) * cellSize.y + static_cast<float>(std::max(0, shape.y - 1)) * spacing.y);
    const glm::vec2 align = AlignFractions(childAlignment);
    // Only spare space is shared out by alignment; a grid larger than the inner area starts at the
    // padding corner.
    const glm::vec2 start =
        glm::vec2(padding.left, padding.top) + glm::max(glm::vec2(0.0f), inner - used) * align;
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Fills row by row from the top left. The max guards the division, as GridShape returns
        // zero columns for an empty group.
        const int col = static_cast<int>(i) % std::max(1, shape.x);
        const int row = static_cast<int>(i) / std::max(1, shape.x);
        Place(*children[i], start.x + static_cast<float>(col) * (cellSize.x + spacing.x),
              start.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
    Fit(self, used + glm::vec2(padding.left + padding.right, padding.top + padding.bottom));
}
} // namespace zorvo::ui
