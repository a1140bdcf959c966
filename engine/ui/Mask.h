#pragma once
// Clips the widgets below it to its own rect, for drawing and for pointer hits alike (a scroll
// view's viewport). The mask's own graphic is drawn only when showMaskGraphic is set. A turned
// mask clips to its bounding box. Main thread only.

#include "engine/core/Component.h"

namespace zorvo::ui
{
class Mask : public Component
{
    ZORVO_CLASS(Mask, Component)
public:
    bool GetShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

protected:
    void Awake() override;

private:
    bool m_showMaskGraphic = true;
};
} // namespace zorvo::ui
