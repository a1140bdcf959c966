#pragma once
// An animated gauge over a filled image, with an optional full-gauge overlay (ball cards, pins).
//
// RefreshFillAmount(start, target, duration, needDelay): when start and target are both full the
// gauge shows full at once (the overlay when m_bUseFullGuage); otherwise the gauge (and the overlay)
// drop to 0, then after 0.5 s of game time when needDelay, the fill runs from start to target over
// duration seconds in physics steps, and shows the overlay when it ends full. A new request restarts
// it. The six-argument form also sets the overlay switch and the gauge's colour. Enabled: the gauge
// shows the start. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"

namespace zorvo
{
class FillAmountCtrl : public Component
{
    ZORVO_CLASS(FillAmountCtrl, Component)

public:
    Handle<ui::Image> m_imgProgress;
    Handle<ui::Image> m_imgProgressFull; // may be absent
    float m_fCurFillAmount = 0.0f;
    float m_fStartFillAmount = 0.0f;
    float m_fTargetFillAmount = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bNeedDelay = false;
    bool m_bUseFullGuage = true;

    void RefreshFillAmount(float fStartFillAmount, float fTargetFillAmount, float fDuration, bool bNeedDelay);
    void RefreshFillAmount(float fStartFillAmount, float fTargetFillAmount, render::Color color,
                           float fDuration, bool bNeedDelay, bool bUseFullGauge);
    void ActivateFullGauge(bool bActivate);

protected:
    void OnEnable() override;

private:
    void SetFill(float amount);
    Routine Animate();
    RoutineHandle m_animate;
};
} // namespace zorvo
