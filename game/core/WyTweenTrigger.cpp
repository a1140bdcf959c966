/*
 * Restarts a group of tweens through one routine, which rewinds them all, waits, then plays them
 * all.
 */
#include "game/core/WyTweenTrigger.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyTweenTrigger, ZORVO_ROUTINE(PLAY_STATE))

void WyTweenTrigger::OnEnable()
{
    if (trigger == Trigger::ON_ENABLE)
        Play();
}

void WyTweenTrigger::Start()
{
    if (trigger == Trigger::ON_START)
        Play();
}

void WyTweenTrigger::Play()
{
    // A second Play during the delay must not leave two routines that would each start the tweens.
    StopRoutine("PLAY_STATE");
    StartRoutine("PLAY_STATE");
}

Routine WyTweenTrigger::PLAY_STATE()
{
    if (arrayTweener.empty())
        co_return;
    for (const auto& h : arrayTweener)
        if (tween::TweenComponent* t = h.Get())
        {
            t->style = style;
            t->method = method;
            t->ResetToBeginning();
        }
    if (delay > 0.01f)
        co_await WaitSeconds{delay};
    // Handles are resolved again because a tween may be destroyed during the wait.
    for (const auto& h : arrayTweener)
        if (tween::TweenComponent* t = h.Get())
        {
            t->SetEnabled(true);
            t->PlayForward();
        }
}
} // namespace zorvo
