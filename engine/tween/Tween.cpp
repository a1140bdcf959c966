/*
 * Plays a single tween and implements the handle that controls it. Advance uses up the delay,
 * starts the tween once, adds the step to the played time and passes the eased progress to apply;
 * Complete goes straight to the end state. The handle looks its tween up by id through the
 * TweenManager on each use, so it keeps no pointer that could outlive the tween. Setting killed
 * ends a tween, and the manager erases it later.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <cmath>

namespace zorvo::tween
{
void Tween::Start()
{
    // Set before the callback, so calling Complete from onStart does not start the tween a second
    // time.
    m_started = true;
    if (onStart)
        onStart();
}

float Tween::ProgressAt(float time) const
{
    // Avoids dividing by zero; such a tween is at its end at once, whatever its loop type.
    if (duration <= 0.0f)
        return 1.0f;
    const float loopsDone = std::floor(time / duration);
    float local = (time - loopsDone * duration) / duration;
    int loopIndex = static_cast<int>(loopsDone);
    // At the exact end the floor counts one loop too many: duration 2, loops 3 and time 6 give
    // index 3. Stepping back to index 2 at progress 1 rests on the last loop's end. With two
    // PingPong loops that end is progress 0, where the tween began.
    if (loops >= 0 && loopIndex >= loops)
    {
        loopIndex = loops - 1;
        local = 1.0f;
    }
    if (loopType == LoopType::PingPong && loopIndex % 2 == 1)
        local = 1.0f - local;
    return local;
}

bool Tween::Advance(float dt)
{
    if (killed)
        return false;
    if (paused)
        return true;
    // The delay is read on the first unpaused step, so one set through the handle after creation
    // still counts.
    if (m_delayLeft < 0.0f)
        m_delayLeft = delay;
    if (m_delayLeft > 0.0f)
    {
        m_delayLeft -= dt;
        if (m_delayLeft > 0.0f)
            return true;
        dt = -m_delayLeft; // the part of the step past the delay plays now
        m_delayLeft = 0.0f;
    }
    if (!m_started)
        Start();
    m_time += dt;
    // With a duration of 0 a finite tween finishes on its first step after the delay; an endless
    // one never finishes here.
    const bool finished = loops >= 0 && (duration <= 0.0f || m_time >= duration * static_cast<float>(loops));
    if (apply)
        apply(Evaluate(ease, ProgressAt(finished ? duration * static_cast<float>(loops) : m_time)));
    if (onUpdate)
        onUpdate();
    if (finished)
    {
        // Set before onComplete, so inside the callback the handle already reports inactive and a
        // further Complete returns at once.
        killed = true;
        if (onComplete)
            onComplete();
        return false;
    }
    return true;
}

void Tween::Complete()
{
    if (killed)
        return;
    // Any delay left is skipped, but onStart still runs first so that start values are captured
    // before apply writes the end.
    if (!m_started)
        Start();
    if (loops < 0)
        loops = 1; // an endless tween completes at the end of its current direction
    m_time = duration * static_cast<float>(loops);
    if (apply)
        apply(Evaluate(ease, ProgressAt(m_time)));
    killed = true;
    if (onComplete)
        onComplete();
}

Tween* TweenHandle::Get() const
{
    TweenManager* manager = m_id ? TweenManager::Find() : nullptr;
    Tween* t = manager ? manager->FindTween(m_id) : nullptr;
    // A killed tween stays in the manager until its next Advance, so it is treated as gone here.
    return t && !t->killed ? t : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (Tween* t = Get())
        t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    if (Tween* t = Get(); t && !t->IsStarted())
        t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type)
{
    if (Tween* t = Get())
    {
        // Zero loops would make Advance finish on its first step, so 0 counts as one play.
        t->loops = count == 0 ? 1 : count;
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled)
{
    if (Tween* t = Get())
        t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetInternal(bool internal)
{
    if (Tween* t = Get())
        t->internal = internal;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (Tween* t = Get())
        t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback)
{
    if (Tween* t = Get())
        t->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::From()
{
    // The function is taken out before it is called, so a second From does not swap the values
    // back.
    if (Tween* t = Get(); t && t->makeFrom && !t->IsStarted())
        std::exchange(t->makeFrom, nullptr)();
    return *this;
}

bool TweenHandle::IsActive() const
{
    return Get() != nullptr;
}

bool TweenHandle::IsPlaying() const
{
    const Tween* t = Get();
    return t && !t->paused;
}

void TweenHandle::Pause()
{
    if (Tween* t = Get())
        t->paused = true;
}

void TweenHandle::Play()
{
    if (Tween* t = Get())
        t->paused = false;
}

void TweenHandle::Kill(bool complete)
{
    if (Tween* t = Get())
    {
        if (complete)
            t->Complete();
        t->killed = true;
    }
}
} // namespace zorvo::tween
