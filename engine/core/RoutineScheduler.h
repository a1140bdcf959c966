#pragma once
// Runs the routines of one Runtime. The frame loop calls the Resume* functions at their points of the
// frame (docs/frame-order.md); components start and stop routines through Component's functions.
// Routines resume in the order they were started. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorvo
{
class Clock;
class Component;

enum class RoutinePhase
{
    Other,
    Fixed,
    Routines,
    EndOfFrame
};

struct RoutineRecord
{
    enum class Wait
    {
        None,
        Tick,
        Fixed,
        EndOfFrame,
        Seconds,
        RealSeconds,
        Until,
        Child
    };

    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    Routine::CoHandle handle;
    Handle<Component> owner;
    std::string name;
    Wait wait = Wait::None;
    double until = 0.0;
    uint64_t readyFrame = 0;
    uint64_t readyFixedStep = 0;
    std::function<bool()> predicate;
    RoutineRecord* ownedChild = nullptr;  // a child started by co_await Routine; stops with us
    RoutineRecord* ownerParent = nullptr; // the routine that owns us as its child
    RoutineRecord* waitingOn = nullptr;   // the routine whose end we wait for
    std::vector<RoutineRecord*> waiters;  // routines waiting for this one to end
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    std::exception_ptr error;
};

class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Clock& clock) : m_clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, runs it to its first wait. Returns a handle even when it ended at once.
    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    bool IsRunning(RoutineHandle h) const;
    void Stop(RoutineHandle h);
    void StopNamed(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    size_t CountRunning(const Component& owner) const;
    size_t CountRunning() const { return m_byId.size(); }

    void ResumeFixed();
    void ResumeRoutines();
    void ResumeEndOfFrame();
    void StopEverything();

    // For the awaiters.
    void Suspend(RoutineRecord& r, RoutineRecord::Wait wait, double amount,
                 std::function<bool()>&& predicate);
    bool StartChild(RoutineRecord& parent, Routine child);
    bool WaitFor(RoutineRecord& waiter, RoutineHandle target);
    bool IsFinished(RoutineHandle target) const { return !IsRunning(target); }

private:
    RoutineRecord* Create(Component& owner, Routine routine, std::string name);
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    void Retire(RoutineRecord& r);
    void StopRecord(RoutineRecord& r);
    void Compact();
    template <class Pred> void ResumeWhere(Pred pred);
    // The routines waiting for `wait` whose ready mark `now` has reached, in phase; skipped while
    // mayWait says none waits.
    void ResumeDue(RoutineRecord::Wait wait, RoutinePhase phase, bool& mayWait, uint64_t now,
                   uint64_t RoutineRecord::*ready);
    bool OwnerCanRun(const RoutineRecord& r) const;

    const Clock& m_clock;
    RoutinePhase m_phase = RoutinePhase::Other;
    uint64_t m_nextId = 1;
    std::vector<std::unique_ptr<RoutineRecord>> m_records; // start order
    std::unordered_map<uint64_t, RoutineRecord*> m_byId;   // live records only
    int m_resumeDepth = 0;
    // Whether a routine may be waiting for the next fixed step or the end of the frame: set by every
    // such wait, cleared by a pass that finds none left waiting, so the passes skip the walk over
    // every routine while nobody waits for them.
    bool m_mayWaitFixed = false;
    bool m_mayWaitEndOfFrame = false;

    friend class Runtime;
};
} // namespace zorvo
