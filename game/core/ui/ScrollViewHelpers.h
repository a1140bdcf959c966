#pragma once
// Two scroll-view helpers.
//
// ScrollViewContentHeightCtrl: when it starts, its rect takes the grid layout's cell height.
// ScrollViewSwipe: the children of its object are the pages of a horizontal snapping list whose
// position is the scroll bar's value (0..1). The snap position of child i is spacing x i, spacing
// 1 / (children - 1). While the pointer is held the list follows the bar; released, the bar moves 20 %
// of the way a frame towards the snap position within half a spacing, and the page there grows 10 %
// of the way a frame towards full size while the others shrink 20 % towards 0.7. With a single child
// there is no spacing: it is the only snap position, 0, and stays at full size. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <functional>
#include <vector>

namespace zorvo
{
class ScrollViewContentHeightCtrl : public Component
{
    ZORVO_CLASS(ScrollViewContentHeightCtrl, Component)

public:
    Handle<ui::GridLayoutGroup> m_gridLayout;
    Handle<ui::RectTransform> m_transform;

protected:
    void Start() override;
};

class ScrollViewSwipe : public Component
{
    ZORVO_CLASS(ScrollViewSwipe, Component)

public:
    Handle<SceneObject> m_objScrollBar;
    Handle<ui::Scrollbar> m_scrollBar;
    float m_fScrollPos = 0.0f;
    std::vector<float> m_fArrPos;
    float m_fDistanceBetween = 0.0f;
    float m_fHalfDistanceBetween = 0.0f;
    std::vector<Handle<SceneObject>> m_arrTransChild;
    // Whether the primary pointer is held (the input's touches unless replaced, for tests).
    std::function<bool()> isPointerHeld;

protected:
    void Start() override;
    void Update() override;
};
} // namespace zorvo
