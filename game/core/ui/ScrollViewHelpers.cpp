/*
 * Snapping works with two values: the bar's own value, and m_fScrollPos, the value last read while
 * the pointer was held. Start collects the children and fixes the spacing; each Update picks the
 * page from m_fScrollPos, eases the bar towards it and scales the pages. The height helper acts
 * once, at its start, and is independent of the swiping.
 */
#include "game/core/ui/ScrollViewHelpers.h"

#include "engine/input/Input.h"

#include <cmath>

namespace zorvo
{
ZORVO_CLASS_INFO(ScrollViewContentHeightCtrl)
ZORVO_CLASS_INFO(ScrollViewSwipe)

void ScrollViewContentHeightCtrl::Start()
{
    ui::RectTransform* rect = m_transform.Get();
    const ui::GridLayoutGroup* grid = m_gridLayout.Get();
    if (rect && grid)
        rect->SetSizeWithCurrentAnchors(ui::Axis::Vertical, grid->cellSize.y);
}

void ScrollViewSwipe::Start()
{
    if (SceneObject* bar = m_objScrollBar.Get())
        m_scrollBar = bar->GetComponent<ui::Scrollbar>();
    const size_t n = GetSceneObject().GetChildCount();
    m_fArrPos.assign(n, 0.0f);
    m_arrTransChild.clear();
    for (size_t i = 0; i < n; ++i)
        m_arrTransChild.emplace_back(GetSceneObject().GetChild(i));
    // One page has no spacing: it is the only snap position.
    m_fDistanceBetween = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    // Five pages give a spacing of 0.25, snap positions 0, 0.25, 0.5, 0.75 and 1, and a half
    // spacing of 0.125.
    m_fHalfDistanceBetween = m_fDistanceBetween * 0.5f;
}

void ScrollViewSwipe::Update()
{
    ui::Scrollbar* bar = m_scrollBar.Get();
    if (!bar || m_fArrPos.empty())
        return;
    for (size_t i = 0; i < m_fArrPos.size(); ++i)
        m_fArrPos[i] = m_fDistanceBetween * static_cast<float>(i);
    const bool held = isPointerHeld
                          ? isPointerHeld()
                          : (input::Input::Current() && input::Input::Current()->GetTouchCount() > 0);
    const bool single = m_fArrPos.size() == 1;
    // After release m_fScrollPos keeps its last value, so the chosen page stays the same while the
    // bar moves. With five pages, a release at 0.3 picks 0.25 and the bar goes 0.3, 0.29, 0.282.
    if (held)
        m_fScrollPos = bar->GetValue();
    else
        for (const float pos : m_fArrPos)
            if (single || std::abs(m_fScrollPos - pos) < m_fHalfDistanceBetween)
                bar->SetValue(bar->GetValue() + (pos - bar->GetValue()) * 0.2f);
    for (size_t i = 0; i < m_arrTransChild.size() && i < m_fArrPos.size(); ++i)
    {
        SceneObject* child = m_arrTransChild[i].Get();
        if (!child)
            continue;
        const bool focused = single || std::abs(m_fScrollPos - m_fArrPos[i]) < m_fHalfDistanceBetween;
        const float target = focused ? 1.0f : 0.7f;
        const float rate = focused ? 0.1f : 0.2f;
        Transform& t = child->GetTransform();
        const glm::vec3 s = t.GetLocalScale();
        t.SetLocalScale(glm::vec3(s.x + (target - s.x) * rate, s.y + (target - s.y) * rate, 0.0f));
    }
}
} // namespace zorvo
