/*
 * Drives coroutines on behalf of components. An awaited value is turned by await_transform into an
 * awaiter that knows the routine's record, and its await_suspend writes into that record what the
 * routine waits for. The Resume* passes walk the records in start order and hand those that are
 * due to Resume, which runs the coroutine to its next wait. A routine ends through Finish or
 * StopRecord, which both free its frame in Retire. The record itself outlives the frame until
 * Compact, so raw pointers between records hold while routines run inside one another.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace zorvo
{
// The frame already held is destroyed before the other is taken over, and the source is left empty
// so that a frame has one owner. Without the self check, a self-move would keep a handle to a
// frame just destroyed.
Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

void Routine::promise_type::unhandled_exception()
{
    if (record)
        record->error = std::current_exception();
}

namespace detail
{
void SimpleAwaiter::await_suspend(std::coroutine_handle<>) noexcept
{
    record->scheduler->Suspend(*record, static_cast<RoutineRecord::Wait>(kind), amount, std::move(predicate));
}

// The result decides who runs next: true leaves the parent suspended, false makes it go on at
// once.
bool ChildAwaiter::await_suspend(std::coroutine_handle<>)
{
    return record->scheduler->StartChild(*record, std::move(child));
}

bool HandleAwaiter::await_ready() const noexcept
{
    return record->scheduler->IsFinished(target);
}

bool HandleAwaiter::await_suspend(std::coroutine_handle<>)
{
    return record->scheduler->WaitFor(*record, target);
}
} // namespace detail

using Wait = RoutineRecord::Wait;

detail::SimpleAwaiter Routine::promise_type::await_transform(NextTick)
{
    return {record, int(Wait::Tick), 0.0, {}};
}
detail::SimpleAwaiter Routine::promise_type::await_transform(WaitFixedUpdate)
{
    return {record, int(Wait::Fixed), 0.0, {}};
}
detail::SimpleAwaiter Routine::promise_type::await_transform(WaitEndOfFrame)
{
    return {record, int(Wait::EndOfFrame), 0.0, {}};
}
detail::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w)
{
    return {record, int(Wait::Seconds), w.seconds, {}};
}
detail::SimpleAwaiter Routine::promise_type::await_transform(WaitRealSeconds w)
{
    return {record, int(Wait::RealSeconds), w.seconds, {}};
}
detail::SimpleAwaiter Routine::promise_type::await_transform(WaitUntil w)
{
    return {record, int(Wait::Until), 0.0, std::move(w.predicate)};
}
detail::ChildAwaiter Routine::promise_type::await_transform(Routine&& child)
{
    return {record, std::move(child)};
}
detail::HandleAwaiter Routine::promise_type::await_transform(RoutineHandle target)
{
    return {record, target};
}

RoutineScheduler::~RoutineScheduler()
{
    StopEverything();
}

// Takes the coroutine frame over from the Routine. The record sits behind a unique_ptr, so its
// address holds when m_records grows and raw pointers to it stay valid. Ids only count up, so an
// old handle can't match a later routine.
RoutineRecord* RoutineScheduler::Create(Component& owner, Routine routine, std::string name)
{
    auto record = std::make_unique<RoutineRecord>();
    record->scheduler = this;
    record->id = m_nextId++;
    record->handle = routine.Release();
    record->owner = Handle<Component>(&owner);
    record->name = std::move(name);
    // Must be set before the first resume, because await_transform and unhandled_exception read
    // it.
    record->handle.promise().record = record.get();
    RoutineRecord* r = record.get();
    m_records.push_back(std::move(record));
    m_byId.emplace(r->id, r);
    return r;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name)
{
    if (routine.IsEmpty())
        return {};
    RoutineRecord* r = Create(owner, std::move(routine), std::move(name));
    const RoutineHandle h{r->id};
    Resume(*r);
    return h;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const
{
    return m_byId.count(h.id) != 0;
}

void RoutineScheduler::Stop(RoutineHandle h)
{
    auto it = m_byId.find(h.id);
    if (it != m_byId.end())
        StopRecord(*it->second);
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name)
{
    // Walks by index: destroying a frame runs the destructors of its locals, which may start
    // routines and make m_records reallocate.
    for (size_t i = 0; i < m_records.size(); ++i)
    {
        RoutineRecord& r = *m_records[i];
        if (!r.finished && r.owner.GetId() == owner.GetId() && r.name == name)
            StopRecord(r);
    }
}

void RoutineScheduler::StopAll(const Component& owner)
{
    for (size_t i = 0; i < m_records.size(); ++i)
    {
        RoutineRecord& r = *m_records[i];
        if (!r.finished && r.owner.GetId() == owner.GetId())
            StopRecord(r);
    }
}

size_t RoutineScheduler::CountRunning(const Component& owner) const
{
    return static_cast<size_t>(std::count_if(m_records.begin(), m_records.end(),
                                             [&](const auto& r)
                                             { return !r->finished && r->owner.GetId() == owner.GetId(); }));
}

void RoutineScheduler::StopEverything()
{
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!m_records[i]->finished)
            StopRecord(*m_records[i]);
    Compact();
}

// False also for an inactive object, and Resume then stops the routine for good instead of pausing
// it. Whether the component itself is enabled isn't asked.
bool RoutineScheduler::OwnerCanRun(const RoutineRecord& r) const
{
    const Component* c = r.owner.Get();
    return c && !c->IsDestroyed() && c->GetSceneObject().ActiveInHierarchy();
}

void RoutineScheduler::Suspend(RoutineRecord& r, Wait wait, double amount, std::function<bool()>&& predicate)
{
    const uint64_t frame = m_clock.GetFrameCount();
    r.wait = wait;
    // The earliest frame for the next resume, which also binds timed waits: a wait of 0 seconds
    // begun in frame 10 goes on in frame 11 at the earliest.
    r.readyFrame = frame + 1;
    switch (wait)
    {
    case Wait::Seconds:
        r.until = m_clock.GetTimeD() + amount;
        break;
    case Wait::RealSeconds:
        r.until = m_clock.GetUnscaledTimeD() + amount;
        break;
    case Wait::Until:
        r.predicate = std::move(predicate);
        break;
    case Wait::EndOfFrame:
        // Begun during Update of frame 10, the wait ends at the end of frame 10. Begun inside the
        // end-of-frame pass it gets 11, or a routine further down the list could be resumed twice
        // in one pass.
        r.readyFrame = m_phase == RoutinePhase::EndOfFrame ? frame + 1 : frame;
        m_mayWaitEndOfFrame = true;
        break;
    case Wait::Fixed:
        r.readyFixedStep = m_clock.GetFixedStepCount() + 1;
        m_mayWaitFixed = true;
        break;
    default:
        break;
    }
}

bool RoutineScheduler::StartChild(RoutineRecord& parent, Routine child)
{
    Component* owner = parent.owner.Get();
    if (!owner || child.IsEmpty())
        return false;
    RoutineRecord* c = Create(*owner, std::move(child), std::string());
    c->ownerParent = &parent;
    // Linked before the first run, so that a stop of the parent made from inside the child reaches
    // the child too.
    parent.ownedChild = c;
    Resume(*c);
    if (parent.stopRequested)
        return true; // unwound by the scheduler once we are back in Resume
    if (c->finished)
        return false; // the child ended without waiting: go on in the same tick
    // No pass looks for Wait::Child; the parent moves on when Finish or StopRecord of the child
    // goes through its waiters.
    parent.wait = Wait::Child;
    parent.waitingOn = c;
    c->waiters.push_back(&parent);
    return true;
}

// Waits without owning: if the waiter is stopped, the target runs on. Waiting for oneself would
// hang, so the routine just goes on.
bool RoutineScheduler::WaitFor(RoutineRecord& waiter, RoutineHandle target)
{
    auto it = m_byId.find(target.id);
    if (it == m_byId.end() || it->second == &waiter)
        return false;
    waiter.wait = Wait::Child;
    waiter.waitingOn = it->second;
    it->second->waiters.push_back(&waiter);
    return true;
}

void RoutineScheduler::Resume(RoutineRecord& r)
{
    if (r.finished || r.running)
        return;
    if (!OwnerCanRun(r))
    {
        StopRecord(r);
        return;
    }
    r.running = true;
    r.wait = Wait::None;
    ++m_resumeDepth;
    r.handle.resume();
    --m_resumeDepth;
    r.running = false;
    // A running frame can't be destroyed, so a stop asked for meanwhile is carried out here. It is
    // tested before done(): a routine that ended after such a request counts as stopped, and its
    // waiters go on at the next tick instead of at once.
    if (r.stopRequested)
    {
        r.stopRequested = false;
        StopRecord(r);
    }
    else if (r.handle.done())
        Finish(r);
}

// The routine must be suspended or done, not running. r.waiters is left to the caller, as Finish
// and StopRecord wake them in different ways.
void RoutineScheduler::Retire(RoutineRecord& r)
{
    // Frees the coroutine frame and unlinks the record from the routines it was tied to; the record
    // itself goes at the next compaction.
    r.handle.destroy();
    r.handle = {};
    r.finished = true;
    m_byId.erase(r.id);
    if (r.ownerParent)
    {
        r.ownerParent->ownedChild = nullptr;
        r.ownerParent = nullptr;
    }
    if (r.waitingOn)
    {
        auto& w = r.waitingOn->waiters;
        w.erase(std::remove(w.begin(), w.end(), &r), w.end());
        r.waitingOn = nullptr;
    }
}

void RoutineScheduler::Finish(RoutineRecord& r)
{
    if (r.error)
    {
        try
        {
            std::rethrow_exception(r.error);
        }
        catch (const std::exception& e)
        {
            log::Error("routine '{}' ended by an exception: {}", r.name, e.what());
        }
        catch (...)
        {
            log::Error("routine '{}' ended by an unknown exception", r.name);
        }
    }
    Retire(r);
    // Resuming one waiter may stop another in this list. Its record isn't compacted while a
    // routine runs, so the finished flag can still be read.
    const std::vector<RoutineRecord*> waiters = std::move(r.waiters);
    for (RoutineRecord* w : waiters)
    {
        w->waitingOn = nullptr;
        if (!w->finished && w->wait == Wait::Child)
            Resume(*w);
    }
}

void RoutineScheduler::StopRecord(RoutineRecord& r)
{
    if (r.finished)
        return;
    // Comes before the running test, so a stop reaches the child even when the parent itself has
    // to run on to its next suspension.
    if (r.ownedChild)
        StopRecord(*r.ownedChild);
    if (r.running)
    {
        r.stopRequested = true; // ends when it next suspends
        return;
    }
    Retire(r);
    // Whoever waited on a stopped routine goes on at the next tick rather than hang for ever.
    for (RoutineRecord* w : r.waiters)
    {
        w->waitingOn = nullptr;
        if (!w->finished)
        {
            w->wait = Wait::Tick;
            w->readyFrame = m_clock.GetFrameCount() + 1;
        }
    }
    r.waiters.clear();
}

template <class Pred> void RoutineScheduler::ResumeWhere(Pred pred)
{
    // Routines started during the pass have already run to their first wait, so they are left for
    // a later pass.
    const size_t n = m_records.size();
    for (size_t i = 0; i < n; ++i)
    {
        RoutineRecord& r = *m_records[i];
        if (!r.finished && !r.running && pred(r))
            Resume(r);
    }
}

void RoutineScheduler::ResumeDue(Wait wait, RoutinePhase phase, bool& mayWait, uint64_t now,
                                 uint64_t RoutineRecord::*ready)
{
    if (!mayWait)
        return;
    // Routines that wait again during the pass set the flag again through Suspend; one still
    // waiting for a later step or frame keeps it set.
    mayWait = false;
    m_phase = phase;
    ResumeWhere(
        [&](const RoutineRecord& r)
        {
            if (r.wait != wait)
                return false;
            if (now >= r.*ready)
                return true;
            mayWait = true;
            return false;
        });
    m_phase = RoutinePhase::Other;
}

void RoutineScheduler::ResumeFixed()
{
    ResumeDue(Wait::Fixed, RoutinePhase::Fixed, m_mayWaitFixed, m_clock.GetFixedStepCount(),
              &RoutineRecord::readyFixedStep);
}

void RoutineScheduler::ResumeRoutines()
{
    m_phase = RoutinePhase::Routines;
    const uint64_t frame = m_clock.GetFrameCount();
    const double time = m_clock.GetTimeD();
    const double real = m_clock.GetUnscaledTimeD();
    ResumeWhere(
        [&](RoutineRecord& r)
        {
            if (frame < r.readyFrame)
                return false;
            switch (r.wait)
            {
            case Wait::Tick:
                return true;
            case Wait::Seconds:
                // The margin absorbs small rounding errors: with until at 2.5, a time of 2.4999995
                // counts as reached.
                return time + 1e-6 >= r.until;
            case Wait::RealSeconds:
                return real + 1e-6 >= r.until;
            case Wait::Until:
                return !r.predicate || r.predicate();
            default:
                return false;
            }
        });
    m_phase = RoutinePhase::Other;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame()
{
    ResumeDue(Wait::EndOfFrame, RoutinePhase::EndOfFrame, m_mayWaitEndOfFrame, m_clock.GetFrameCount(),
              &RoutineRecord::readyFrame);
}

void RoutineScheduler::Compact()
{
    // A StopEverything made from inside a routine also gets here, with records still in use up the
    // call stack; they go in a later compaction.
    if (m_resumeDepth != 0)
        return;
    std::erase_if(m_records, [](const auto& r) { return r->finished && !r->running; });
}
} // namespace zorvo
