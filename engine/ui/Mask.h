#pragma once
// Clips the widgets below it to its own rect, for drawing and for pointer hits alike (a scroll
// view's viewport), or with the Ellipse shape to the ellipse inside its rect (a round profile
// picture). The mask's own graphic is drawn only when showMaskGraphic is set. A turned mask clips
// to its bounding box. Main thread only.

#include "engine/core/Component.h"

namespace zorvo::ui
{
enum class MaskShape
{
    Rectangle,
    Ellipse,
};

class Mask : public Component
{
    ZORVO_CLASS(Mask, Component)
public:
    bool GetShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }
    MaskShape GetShape() const { return m_shape; }
    void SetShape(MaskShape shape) { m_shape = shape; }

protected:
    void Awake() override;

private:
    bool m_showMaskGraphic = true;
    MaskShape m_shape = MaskShape::Rectangle;
};
} // namespace zorvo::ui
