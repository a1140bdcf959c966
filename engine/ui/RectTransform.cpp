/*
 * Works out a widget's rect and canvas matrix on demand from its anchors, pivot, size delta and
 * Transform. GetRect and ComputeCanvasMatrix both go through Place and ParentFrame, which ask the
 * parent the same questions, so a query climbs until it meets a root canvas or an object whose
 * parent has no RectTransform. Screen conversions add the canvas's own mapping to that matrix.
 * These queries don't use the cached values, so a changed setter shows at once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLookup.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(RectTransform, )

glm::vec2 RectTransform::GetAnchoredPosition() const
{
    const glm::vec3 p = GetTransform().GetLocalPosition();
    return glm::vec2(p.x, p.y);
}

// Keeps the local z, which the layout doesn't own.
void RectTransform::SetAnchoredPosition(glm::vec2 p)
{
    Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(p, t.GetLocalPosition().z));
}

void RectTransform::Stretch()
{
    m_anchorMin = glm::vec2(0.0f);
    m_anchorMax = glm::vec2(1.0f);
    m_sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

// Solves Resolve's size formula for the size delta: a width of 150 with anchors 0 to 1 in a parent
// 200 wide stores -50. With both anchors together the parent term is zero and the size itself is
// stored. The result holds for the parent's present size; with spread anchors, a later resize of
// the parent changes this rect too.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const SceneObject* parent = GetSceneObject().GetParent();
    const RectTransform* pr = parent ? parent->GetComponent<RectTransform>() : nullptr;
    const float parentSize = pr ? pr->GetRect().Size()[i] : 0.0f;
    m_sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
}

// For a parent spanning 0 to 200 with anchors 0 to 1, size delta -20, a centred pivot and position
// 0, the size is 180, the pivot lands at 100 and the own rect runs from -90 to 90.
void RectTransform::Resolve(const Rect& parentRect, Rect& ownRect, glm::vec2& pivotInParent) const
{
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 anchorLo = parentRect.min + parentSize * m_anchorMin;
    const glm::vec2 anchorHi = parentRect.min + parentSize * m_anchorMax;
    const glm::vec2 size = (anchorHi - anchorLo) + m_sizeDelta;
    pivotInParent = anchorLo + (anchorHi - anchorLo) * m_pivot + GetAnchoredPosition();
    ownRect = Rect{-m_pivot * size, (glm::vec2(1.0f) - m_pivot) * size};
}

glm::mat3 RectTransform::LocalMatrix(glm::vec2 pivotInParent) const
{
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.GetLocalScale();
    // The factors apply from right to left: scale, then turn, then move. The own rect has its
    // pivot at the origin, so scaling and turning leave the pivot where it is.
    glm::mat3 m = affine::Translate(pivotInParent);
    const glm::quat q = t.GetLocalRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f)
        m = m * affine::Rotate(t.GetLocalEulerAngles().z);
    return m * affine::Scale(glm::vec2(scale.x, scale.y));
}

namespace
{
// The parent's rect in its own space and its canvas matrix; the canvas root's virtual parent
// is the canvas area itself.
void ParentFrame(const RectTransform& rt, Rect& parentRect, glm::mat3& parentMatrix)
{
    const SceneObject& o = rt.GetSceneObject();
    // Tested before the parent, so a root canvas ignores whatever it hangs under.
    if (const Canvas* canvas = FindUi<Canvas>(o); canvas && canvas->IsRootCanvas())
    {
        parentRect = Rect{glm::vec2(0.0f), canvas->GetCanvasSize()};
        parentMatrix = glm::mat3(1.0f);
        return;
    }
    const SceneObject* parent = o.GetParent();
    const RectTransform* pr = parent ? FindUi<RectTransform>(*parent) : nullptr;
    if (!pr)
    {
        parentRect = Rect{};
        parentMatrix = glm::mat3(1.0f);
        return;
    }
    parentRect = pr->GetRect();
    parentMatrix = pr->ComputeCanvasMatrix();
}

// Where a rect transform sits now: its rect and pivot in its parent's space, and the parent's
// canvas matrix.
struct PlacedRect
{
    Rect own;
    glm::vec2 pivot;
    glm::mat3 parentMatrix;
};

PlacedRect Place(const RectTransform& rt)
{
    Rect parentRect;
    PlacedRect placed;
    ParentFrame(rt, parentRect, placed.parentMatrix);
    rt.Resolve(parentRect, placed.own, placed.pivot);
    return placed;
}
} // namespace

Rect RectTransform::GetRect() const
{
    return Place(*this).own;
}

glm::mat3 RectTransform::ComputeCanvasMatrix() const
{
    const PlacedRect placed = Place(*this);
    if (const Canvas* canvas = FindUi<Canvas>(GetSceneObject()); canvas && canvas->IsRootCanvas())
        return affine::Translate(placed.pivot); // a root canvas is never moved, scaled or turned
    return placed.parentMatrix * LocalMatrix(placed.pivot);
}

// Boxes the transformed rect, so a turned widget reports more than its own area.
Rect RectTransform::GetCanvasRect() const
{
    return affine::Bounds(ComputeCanvasMatrix(), GetRect());
}

Canvas* RectTransform::GetCanvas() const
{
    Canvas* found = nullptr;
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>())
            found = c; // the outermost canvas owns the screen mapping
    return found;
}

// Goes from screen to canvas units, then back through the canvas matrix. Without a canvas the
// screen point is taken as a canvas point, and LocalToScreen does the same in reverse.
glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const
{
    const Canvas* canvas = GetCanvas();
    const glm::vec2 canvasPoint = canvas ? canvas->ScreenToCanvas(screen) : screen;
    return affine::Apply(glm::inverse(ComputeCanvasMatrix()), canvasPoint);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const
{
    const Canvas* canvas = GetCanvas();
    const glm::vec2 canvasPoint = affine::Apply(ComputeCanvasMatrix(), local);
    return canvas ? canvas->CanvasToScreen(canvasPoint) : canvasPoint;
}

// Tests in the widget's own space, so a turned widget is hit on its real shape and not on its
// bounding box.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const
{
    return GetRect().Contains(ScreenToLocal(screen));
}

SceneObject* CreateWidget(std::string name, SceneObject* parent, glm::vec2 size)
{
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    RectOf(*o).SetSizeDelta(size);
    return o;
}

// Looks before adding, so repeated calls give the same component.
RectTransform& RectOf(SceneObject& o)
{
    if (RectTransform* rt = o.GetComponent<RectTransform>())
        return *rt;
    return *o.AddComponent<RectTransform>();
}
} // namespace zorvo::ui
