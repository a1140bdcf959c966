#pragma once
// What a widget asks of the layout group it sits in: a preferred and a minimum size per axis
// (canvas units; below 0: none), or to be left out of the layout altogether. A group that controls
// a child's size along an axis (without force-expand) gives it, in this order: the element's
// preferred size, the fitted size of the child's own fit-content group, its graphic's preferred
// size (a text's laid-out size, a wrapping text's height at the width it gets), else the size it has; never
// below the minimum. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace zorvo::ui
{
class LayoutElement : public Component
{
    ZORVO_CLASS(LayoutElement, Component)
public:
    glm::vec2 preferredSize{-1.0f};
    glm::vec2 minSize{-1.0f};
    bool ignoreLayout = false; // the group neither places nor counts this child

protected:
    void Awake() override;
};
} // namespace zorvo::ui
