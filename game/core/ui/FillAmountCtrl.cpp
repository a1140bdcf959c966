/*
 * Moves a gauge from one fill to another in a routine that reads the current request from fields.
 * Both overloads share one path, which either settles a full gauge at once or restarts the
 * routine. The stored start outlives the animation, since enabling the component puts it back on
 * the image.
 */
#include "game/core/ui/FillAmountCtrl.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(FillAmountCtrl)

void FillAmountCtrl::OnEnable()
{
    if (ui::Image* gauge = m_imgProgress.Get())
        gauge->SetFillAmount(m_fStartFillAmount);
}

void FillAmountCtrl::SetFill(float amount)
{
    if (ui::Image* gauge = m_imgProgress.Get())
        gauge->SetFillAmount(amount);
}

void FillAmountCtrl::RefreshFillAmount(float fStartFillAmount, float fTargetFillAmount, render::Color color,
                                       float fDuration, bool bNeedDelay, bool bUseFullGauge)
{
    // Set before handing over, because the already-full path reads the overlay switch straight
    // away.
    m_bUseFullGuage = bUseFullGauge;
    if (ui::Image* gauge = m_imgProgress.Get())
        gauge->SetColor(color);
    RefreshFillAmount(fStartFillAmount, fTargetFillAmount, fDuration, bNeedDelay);
}

void FillAmountCtrl::RefreshFillAmount(float fStartFillAmount, float fTargetFillAmount, float fDuration,
                                       bool bNeedDelay)
{
    if (fStartFillAmount >= 1.0f && fTargetFillAmount >= 1.0f)
    {
        StopRoutine(m_animate);
        SetFill(1.0f);
        // Kept as the start too, so a gauge switched on later shows full, not its old start.
        m_fStartFillAmount = m_fTargetFillAmount = 1.0f;
        m_fCurFillAmount = 1.0f;
        ActivateFullGauge(m_bUseFullGuage);
        return;
    }
    m_fStartFillAmount = fStartFillAmount;
    m_fTargetFillAmount = fTargetFillAmount;
    m_fDuration = fDuration;
    m_bNeedDelay = bNeedDelay;
    StopRoutine(m_animate);
    m_animate = StartRoutine(Animate(), "Animate");
}

Routine FillAmountCtrl::Animate()
{
    // The wait comes before the reset, so the gauge keeps its earlier fill during that half
    // second.
    if (m_bNeedDelay)
        co_await WaitSeconds{0.5f};
    float elapsed = 0.0f;
    SetFill(0.0f);
    if (ui::Image* full = m_imgProgressFull.Get())
        full->SetFillAmount(0.0f);
    // A duration of 0 skips the loop and lands on the target below.
    while (elapsed < m_fDuration)
    {
        elapsed += Runtime::Current().GetClock().GetFixedDeltaTime();
        const float t = m_fDuration > 0.0f ? std::clamp(elapsed / m_fDuration, 0.0f, 1.0f) : 1.0f;
        // From 0.2 to 0.8 over 2 s, at 0.5 s t is 0.25 and the fill is 0.35.
        m_fCurFillAmount = m_fStartFillAmount + (m_fTargetFillAmount - m_fStartFillAmount) * t;
        SetFill(m_fCurFillAmount);
        co_await WaitFixedUpdate{};
    }
    // Writing the target itself removes any rounding left by the steps, so the exact comparison
    // with 1 below can be relied on.
    SetFill(m_fTargetFillAmount);
    m_fCurFillAmount = m_fTargetFillAmount;
    if (m_fCurFillAmount == 1.0f)
        ActivateFullGauge(m_bUseFullGuage);
}

void FillAmountCtrl::ActivateFullGauge(bool bActivate)
{
    ui::Image* full = m_imgProgressFull.Get();
    if (!full)
        return;
    full->GetSceneObject().SetActive(bActivate);
    if (bActivate)
        full->SetFillAmount(1.0f);
}
} // namespace zorvo
