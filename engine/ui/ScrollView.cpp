/*
 * Scrolls by moving the content's anchored position under the viewport. Drag, wheel and scrollbar
 * input write it through SetContentPosition, and Step, run from LateUpdate, adds spring and
 * inertia, refreshes the bars and reports changes. Bounds puts content and view into the
 * viewport's space, and CalculateOffset turns them into the correction that brings the content
 * back over the view, which drag, wheel and Step share. Velocity is measured in Step during a drag
 * and spent there after release.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(ScrollView, )

namespace
{
// Turns an overstretch into a resisted one of the same sign that approaches the view size but
// never reaches it: 100 units past the edge of a 100 unit view give 1 - 1 / 1.55, about 35.5. An
// empty view returns early, as the formula divides by its size.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// The classic critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step has passed the target. The result then snaps to it, which makes the
    // velocity zero. The division needs a dt above zero, which Step ensures.
    if ((target - current > 0.0f) == (result > target))
    {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}
} // namespace

void ScrollView::Awake()
{
    RectOf(GetSceneObject());
}

RectTransform* ScrollView::GetViewport() const
{
    if (RectTransform* v = m_viewport.Get())
        return v;
    // With no viewport set, or one that is gone, the scroll view's own rect serves as the view.
    return GetSceneObject().GetComponent<RectTransform>();
}

void ScrollView::Bounds(Rect& content, Rect& view) const
{
    const RectTransform* vp = GetViewport();
    const RectTransform* c = m_content.Get();
    view = vp ? vp->GetRect() : Rect{};
    // Content equal to the view means no offset and no scroll range, so callers need no case of
    // their own.
    if (!c || !vp)
    {
        content = view;
        return;
    }
    // Goes through canvas space, so any scale or nesting between the two objects is accounted for.
    const glm::mat3 toView = glm::inverse(vp->ComputeCanvasMatrix()) * c->ComputeCanvasMatrix();
    content = affine::Bounds(toView, c->GetRect());
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const glm::vec2 excess = view.Size() - content.Size();
    // Example: a view 300 high with content 200 high and pivot y 1 has an excess of 100. All of it
    // goes below, so the content's real top edge is the one held to the view's top.
    const glm::vec2 pivot = c->GetPivot();
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0.0f)
        {
            content.min[i] -= excess[i] * pivot[i];
            content.max[i] += excess[i] * (1.0f - pivot[i]);
        }
}

// Tells how far the content, once moved by delta, must shift to cover the view again. With a view
// of 0 to 300 and content of 0 to 500, a delta of 20 opens a gap at the low edge and gives -20.
// Bounds makes the content at least as large as the view, so one edge at most needs correcting.
// The 0.001 slack ignores rounding noise.
glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const
{
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted)
        return offset;
    Rect content;
    Rect view;
    Bounds(content, view);
    for (int i = 0; i < 2; ++i)
    {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical))
            continue;
        const float lo = content.min[i] + delta[i];
        const float hi = content.max[i] + delta[i];
        if (lo > view.min[i] + 0.001f)
            offset[i] = view.min[i] - lo;
        else if (hi < view.max[i] - 0.001f)
            offset[i] = view.max[i] - hi;
    }
    return offset;
}

glm::vec2 ScrollView::ContentPosition() const
{
    const RectTransform* c = m_content.Get();
    return c ? c->GetAnchoredPosition() : glm::vec2(0.0f);
}

// The one place that enforces the axis switches: a locked axis keeps its present value whatever
// the caller passes.
void ScrollView::SetContentPosition(glm::vec2 p)
{
    RectTransform* c = m_content.Get();
    if (!c)
        return;
    const glm::vec2 now = c->GetAnchoredPosition();
    if (!horizontal)
        p.x = now.x;
    if (!vertical)
        p.y = now.y;
    if (p != now)
        c->SetAnchoredPosition(p);
}

// 0 shows the left or bottom end, 1 the right or top. Content 500 high in a view of 300 has a
// range of 200, so content starting 100 below the view gives 0.5. Overstretched content goes
// outside 0 to 1, and an axis with nothing to scroll reads 0.
glm::vec2 ScrollView::GetNormalizedPosition() const
{
    Rect content;
    Rect view;
    Bounds(content, view);
    glm::vec2 out(0.0f);
    for (int i = 0; i < 2; ++i)
    {
        const float range = content.Size()[i] - view.Size()[i];
        out[i] = range > 0.001f ? (view.min[i] - content.min[i]) / range : 0.0f;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(glm::vec2 p)
{
    Rect content;
    Rect view;
    Bounds(content, view);
    glm::vec2 pos = ContentPosition();
    for (int i = 0; i < 2; ++i)
    {
        const float range = content.Size()[i] - view.Size()[i];
        if (range <= 0.0f)
            continue;
        // Inverts GetNormalizedPosition: finds where the content's low edge should be and moves by
        // the difference. An axis without range is left alone.
        const float wantedMin = view.min[i] - p[i] * range;
        pos[i] += wantedMin - content.min[i];
    }
    SetContentPosition(pos);
    // Stops leftover inertia from carrying the content away from the place just set.
    m_velocity = glm::vec2(0.0f);
}

void ScrollView::OnBeginDrag(PointerEventData& e)
{
    const RectTransform* vp = GetViewport();
    if (!vp || !m_content)
        return;
    m_dragging = true;
    m_velocity = glm::vec2(0.0f);
    // From where the finger went down, so the content stays under it past the drag threshold.
    m_pointerStart = vp->ScreenToLocal(e.pressPosition);
    m_contentStart = ContentPosition();
}

// The position is rebuilt from the drag's start on each event, not added up, so neither rounding
// nor the rubber effect accumulates.
void ScrollView::OnDrag(PointerEventData& e)
{
    const RectTransform* vp = GetViewport();
    if (!m_dragging || !vp)
        return;
    const glm::vec2 pointer = vp->ScreenToLocal(e.position);
    glm::vec2 pos = m_contentStart + (pointer - m_pointerStart);
    // CalculateOffset measures from where the content is now, so it gets the distance still to go
    // and not the total drag.
    const glm::vec2 offset = CalculateOffset(pos - ContentPosition());
    pos += offset;
    // The offset has already pulled the content back to the edge; elastic movement gives part of
    // it back. Dragged 100 too far in a 100 unit view, it ends up about 35.5 past the edge.
    if (movementType == MovementType::Elastic)
    {
        const glm::vec2 viewSize = vp->GetRect().Size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f)
                pos[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&)
{
    // The velocity is kept on purpose: Step goes on with it as inertia or as the spring's starting
    // speed.
    m_dragging = false;
}

void ScrollView::OnScroll(PointerEventData& e)
{
    if (!m_content)
        return;
    glm::vec2 delta = e.scrollDelta * scrollSensitivity;
    delta.y = -delta.y; // the wheel turned up shows what is above: the content moves down
    // In a view that only scrolls vertically, a purely sideways wheel movement drives the vertical
    // axis.
    if (vertical && !horizontal && delta.y == 0.0f)
        delta.y = -e.scrollDelta.x * scrollSensitivity;
    glm::vec2 pos = ContentPosition() + delta;
    // Elastic views stop at the edge here as well; only dragging stretches them.
    if (movementType != MovementType::Unrestricted)
        pos += CalculateOffset(pos - ContentPosition());
    m_velocity = glm::vec2(0.0f);
    SetContentPosition(pos);
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar)
{
    LinkBar(m_bars[1], m_barListeners[1], bar, 1);
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar)
{
    LinkBar(m_bars[0], m_barListeners[0], bar, 0);
}

void ScrollView::LinkBar(Handle<Scrollbar>& slot, uint64_t& listener, Scrollbar* bar, int axis)
{
    // Must come before the slot is overwritten, or the old bar would go on moving this view.
    if (Scrollbar* old = slot.Get())
        old->onValueChanged.RemoveListener(listener);
    slot = bar;
    listener = 0;
    if (!bar)
        return;
    // The listener holds a handle and not a pointer, because the bar can outlive the scroll view;
    // it then does nothing.
    Handle<ScrollView> self(this);
    listener = bar->onValueChanged.AddListener(
        [self, axis](float v)
        {
            if (ScrollView* s = self.Get())
            {
                // Reads the current position first so that the other axis stays as it is.
                glm::vec2 p = s->GetNormalizedPosition();
                p[axis] = v;
                s->SetNormalizedPosition(p);
            }
        });
    UpdateBars();
}

void ScrollView::UpdateBars()
{
    if (m_bars[0].IsEmpty() && m_bars[1].IsEmpty())
        return;
    Rect content;
    Rect view;
    Bounds(content, view);
    const glm::vec2 normalized = GetNormalizedPosition();
    for (int i = 0; i < 2; ++i)
        if (Scrollbar* bar = m_bars[i].Get())
        {
            const float length = content.Size()[i];
            // The visible share of the content: a view of 300 over content of 600 gives 0.5.
            // Content that fits was widened to the view by Bounds and gives 1, which hides the
            // bar.
            const float size = length > 0.0f ? std::min(1.0f, view.Size()[i] / length) : 1.0f;
            bar->SetSize(size);
            bar->SetValue(normalized[i], false);
            // Nothing to scroll: the bar steps aside.
            if (SceneObject& o = bar->GetSceneObject(); o.ActiveSelf() != (size < 0.999f))
                o.SetActive(size < 0.999f);
        }
}

// Moves the content first, then samples the drag velocity, then updates the bars and tells
// listeners, so they see the final position and matching bars. A dt of zero is turned away because
// the velocity is a division by it.
void ScrollView::Step(float dt)
{
    if (!m_content || dt <= 0.0f)
        return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    glm::vec2 pos = ContentPosition();
    if (!m_dragging && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f)))
    {
        for (int i = 0; i < 2; ++i)
        {
            // Beyond an edge the spring takes over from inertia on that axis, starting from the
            // current velocity so the motion doesn't jump.
            if (movementType == MovementType::Elastic && offset[i] != 0.0f)
            {
                float v = m_velocity[i];
                pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], v, elasticity, dt);
                m_velocity[i] = std::abs(v) < 1.0f ? 0.0f : v;
            }
            else if (inertia)
            {
                // The rate is the share of speed left after one second, so the slowing doesn't
                // depend on the frame rate: at 0.25, half a second takes 200 units per second to
                // 100. Below 1 the axis stops, as the decay alone wouldn't reach zero.
                m_velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(m_velocity[i]) < 1.0f)
                    m_velocity[i] = 0.0f;
                pos[i] += m_velocity[i] * dt;
            }
            else
                m_velocity[i] = 0.0f;
        }
        // Inertia may have carried the content past an edge within this step, so the new position
        // is corrected before it is written.
        if (movementType == MovementType::Clamped)
        {
            const glm::vec2 now = ContentPosition();
            pos += CalculateOffset(pos - now);
        }
        SetContentPosition(pos);
    }
    if (m_dragging && inertia)
    {
        // Speed comes from how far the drag moved the content since the last step. It is blended
        // in by dt * 10, about 16% at 0.016 s and fully from 0.1 s, so one uneven frame doesn't
        // decide the throw.
        const glm::vec2 fresh = (ContentPosition() - m_previousPosition) / dt;
        m_velocity = m_velocity + (fresh - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Recorded on every step, dragging or not, so the first sample of a new drag doesn't include
    // older movement.
    m_previousPosition = ContentPosition();
    const glm::vec2 normalized = GetNormalizedPosition();
    UpdateBars();
    if (normalized != m_lastNormalized)
    {
        // Stored before the call, so a move made by a listener is compared with the value just
        // reported and is noticed on the next step.
        m_lastNormalized = normalized;
        onValueChanged.Invoke(normalized);
    }
}

void ScrollView::LateUpdate()
{
    Step(Runtime::Current().GetClock().UnscaledDeltaTime());
}

ScrollView* CreateScrollView(std::string name, SceneObject* parent, glm::vec2 size, float contentHeight)
{
    SceneObject* root = CreateWidget(std::move(name), parent, size);
    root->AddComponent<Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto* scroll = root->AddComponent<ScrollView>();
    SceneObject* viewport = CreateWidget("Viewport", root);
    RectOf(*viewport).Stretch();
    viewport->AddComponent<Image>()->SetColor(render::Color(1.0f));
    viewport->AddComponent<Mask>()->SetShowMaskGraphic(false);
    SceneObject* content = CreateWidget("Content", viewport);
    RectTransform& c = RectOf(*content);
    // Full viewport width, fixed to the top edge, with the pivot there too: a change of height
    // extends the content downwards and keeps its top in place.
    c.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
    c.SetPivot(glm::vec2(0.5f, 1.0f));
    c.SetSizeDelta(glm::vec2(0.0f, contentHeight));
    scroll->SetViewport(&RectOf(*viewport));
    scroll->SetContent(&c);
    return scroll;
}

Scrollbar* AddVerticalScrollbar(ScrollView& scroll, float width)
{
    // A child of the scroll view and not of the viewport, so the viewport's mask doesn't apply to
    // it.
    SceneObject* bar = CreateWidget("Scrollbar", &scroll.GetSceneObject());
    RectTransform& r = RectOf(*bar);
    r.SetAnchors(glm::vec2(1.0f, 0.0f), glm::vec2(1.0f, 1.0f));
    // With the pivot on the right edge, the bar's width extends inwards.
    r.SetPivot(glm::vec2(1.0f, 0.5f));
    r.SetSizeDelta(glm::vec2(width, 0.0f));
    r.SetAnchoredPosition(glm::vec2(0.0f));
    bar->AddComponent<Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.25f));
    auto* scrollbar = bar->AddComponent<Scrollbar>();
    SceneObject* handle = CreateWidget("Handle", bar);
    RectOf(*handle).SetSizeDelta(glm::vec2(0.0f));
    handle->AddComponent<Image>()->SetColor(render::Color(1.0f, 1.0f, 1.0f, 0.6f));
    scrollbar->SetTargetGraphic(handle->GetComponent<Image>());
    scrollbar->SetHandleRect(&RectOf(*handle));
    // Linked last, because linking updates the bar at once and its handle should be in place by
    // then.
    scroll.SetVerticalScrollbar(scrollbar);
    return scrollbar;
}
} // namespace zorvo::ui
