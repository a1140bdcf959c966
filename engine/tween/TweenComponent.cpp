/*
 * Moves a property of the component's object between two values. Update passes the clock's delta
 * to Advance, which uses up the delay, moves the factor in the current direction, treats the ends
 * according to the style and calls Sample; Sample stores the factor, eases it and gives it to the
 * subclass's OnApply. Factor and direction outlast a disable, so playing again continues from
 * where the tween stood unless ResetToBeginning is called.
 */
#include "engine/tween/TweenComponent.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"

#include <algorithm>

namespace zorvo::tween
{
ZORVO_CLASS_INFO(TweenComponent, )
ZORVO_CLASS_INFO(TweenAlpha, )
ZORVO_CLASS_INFO(TweenColor, )
ZORVO_CLASS_INFO(TweenPosition, )
ZORVO_CLASS_INFO(TweenScale, )
ZORVO_CLASS_INFO(TweenRotation, )

namespace
{
// The plain ease methods use the sine curves, and a value outside the enum plays linearly. None of
// the curves chosen here overshoots, so applied values stay between from and to.
Ease ToEase(TweenMethod m)
{
    switch (m)
    {
    case TweenMethod::Linear:
        return Ease::Linear;
    case TweenMethod::EaseIn:
        return Ease::InSine;
    case TweenMethod::EaseOut:
        return Ease::OutSine;
    case TweenMethod::EaseInOut:
        return Ease::InOutSine;
    case TweenMethod::BounceIn:
        return Ease::InBounce;
    case TweenMethod::BounceOut:
        return Ease::OutBounce;
    }
    return Ease::Linear;
}
} // namespace

void TweenComponent::Sample(float factor)
{
    m_factor = std::clamp(factor, 0.0f, 1.0f);
    OnApply(Evaluate(ToEase(method), m_factor));
}

void TweenComponent::ResetToBeginning()
{
    // The start value is applied at once and so shows during the delay; a reverse tween begins at
    // factor 1. This does not enable the component.
    m_delayLeft = startDelay;
    Sample(m_direction > 0.0f ? 0.0f : 1.0f);
}

void TweenComponent::Play(bool forward)
{
    m_direction = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void TweenComponent::OnEnable()
{
    // Enabling waits out the delay again but leaves the factor alone.
    m_delayLeft = startDelay;
}

void TweenComponent::Advance(float dt)
{
    if (m_delayLeft > 0.0f)
    {
        m_delayLeft -= dt;
        if (m_delayLeft > 0.0f)
            return;
        // The part of the step past the delay is played now: 0.1 left and a step of 0.25 leave
        // 0.15.
        dt = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    // Without a duration one step covers the whole range, even when dt is 0; TweenAlpha::Begin
    // relies on this.
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    float f = m_factor + step * m_direction;
    bool finished = false;
    switch (style)
    {
    case TweenStyle::Once:
        // Only the end it is heading for finishes it: a step of no time (paused, or a delay that
        // ran out exactly on this frame) leaves a forward tween at its start, still playing.
        finished = m_direction > 0.0f ? f >= 1.0f : f <= 0.0f;
        f = std::clamp(f, 0.0f, 1.0f);
        break;
    case TweenStyle::Loop:
        // The overshoot carries into the next round, so 1.2 becomes 0.2 and the pace stays even.
        if (f > 1.0f)
            f -= 1.0f;
        else if (f < 0.0f)
            f += 1.0f;
        break;
    case TweenStyle::PingPong:
        if (f > 1.0f)
        {
            // Reflects the overshoot at the end: 1.2 becomes 0.8, now heading back.
            f = 2.0f - f;
            m_direction = -m_direction;
        }
        else if (f < 0.0f)
        {
            f = -f;
            m_direction = -m_direction;
        }
        break;
    }
    Sample(f);
    if (finished)
    {
        // Disabled before the listeners run, so one that calls Play leaves the component enabled;
        // the other order would cancel the restart.
        SetEnabled(false);
        onFinished.Invoke();
    }
}

void TweenComponent::Update()
{
    const Clock& clock = Runtime::Current().GetClock();
    Advance(ignoreTimeScale ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

float TweenAlpha::CurrentAlpha(const SceneObject& target)
{
    // Looks in the same order as OnApply, so Begin starts from the alpha that OnApply is going to
    // replace.
    if (const GroupAlphaTarget* g = target.GetComponent<GroupAlphaTarget>())
        return g->GetAlpha();
    if (const ColorTarget* g = target.GetComponent<ColorTarget>())
        return g->GetColor().a;
    return 1.0f;
}

TweenAlpha* TweenAlpha::Begin(SceneObject& target, float seconds, float alpha)
{
    TweenAlpha* t = target.GetComponent<TweenAlpha>();
    if (!t)
        t = target.AddComponent<TweenAlpha>();
    // Must be read before ResetToBeginning, which writes the from value to the object.
    t->from = CurrentAlpha(target);
    t->to = alpha;
    t->duration = seconds;
    t->style = TweenStyle::Once;
    // The direction is set first because ResetToBeginning depends on it: after an earlier reverse
    // play it would otherwise jump to the far end.
    t->PlayForward();
    t->ResetToBeginning();
    // Without a start delay this finishes inside Begin, so onFinished has already run when the
    // caller gets the pointer.
    if (seconds <= 0.0f)
        t->Advance(0.0f); // nothing to wait for
    return t;
}

void TweenAlpha::OnApply(float eased)
{
    const float a = from + (to - from) * eased;
    SceneObject& o = GetSceneObject();
    if (GroupAlphaTarget* g = o.GetComponent<GroupAlphaTarget>())
    {
        g->SetAlpha(a);
        return;
    }
    for (ColorTarget* g : o.GetComponents<ColorTarget>())
        g->SetAlpha(a);
}

void TweenColor::OnApply(float eased)
{
    // Blends the whole colour, alpha included, so it competes with a TweenAlpha on the same
    // object.
    for (ColorTarget* g : GetSceneObject().GetComponents<ColorTarget>())
        g->SetColor(from + (to - from) * eased);
}

void TweenPosition::OnApply(float eased)
{
    const glm::vec3 p = from + (to - from) * eased;
    if (worldSpace)
        GetTransform().SetPosition(p);
    else
        GetTransform().SetLocalPosition(p);
}

void TweenScale::OnApply(float eased)
{
    GetTransform().SetLocalScale(from + (to - from) * eased);
}

void TweenRotation::OnApply(float eased)
{
    // Angles are blended as plain numbers: 350 to 10 turns back through 180. To cross the full
    // turn, use 350 to 370.
    GetTransform().SetLocalEulerAngles(from + (to - from) * eased);
}
} // namespace zorvo::tween
