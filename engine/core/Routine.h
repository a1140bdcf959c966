#pragma once
// Routines: resumable behaviours written as C++20 coroutines, owned by a component.
//
//   Routine Foo::BLINK_STATE() {
//       while (true) { Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(BLINK_STATE());       // or StartRoutine("BLINK_STATE") through the class table
//
// Starting a routine runs it at once up to its first wait. Waits:
//   co_await NextTick{}            the routine phase of the next frame (a tick is one frame)
//   co_await WaitFixedUpdate{}     after the next fixed step (its physics step and contacts included)
//   co_await WaitEndOfFrame{}      the end-of-frame phase (this frame's when called before it)
//   co_await WaitSeconds{s}        scaled game time; with time scale 0 it never ends
//   co_await WaitRealSeconds{s}    unscaled (real) time
//   co_await WaitUntil{predicate}  checked each routine phase, from the next frame on
//   co_await OtherRoutine()        runs a child routine now; when the child ends without waiting the
//                                  parent goes on in the same tick, else when the child ends
//   co_await handle                waits for an independently started routine to end or stop
// A routine stops when its object is deactivated or destroyed, not when its component is disabled.
// An exception that leaves a routine is logged and ends that routine only. Main thread only.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace zorvo
{
class Component;
class RoutineScheduler;
struct RoutineRecord;

struct NextTick
{
};
struct WaitFixedUpdate
{
};
struct WaitEndOfFrame
{
};
struct WaitSeconds
{
    float seconds;
};
struct WaitRealSeconds
{
    float seconds;
};
struct WaitUntil
{
    std::function<bool()> predicate;
};

// Identifies a started routine; stays valid (and reports not running) after the routine ends.
struct RoutineHandle
{
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

class Routine
{
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the scheduler.
    CoHandle Release() { return std::exchange(m_handle, {}); }
    bool IsEmpty() const { return !m_handle; }

private:
    CoHandle m_handle;
};

namespace detail
{
struct SimpleAwaiter
{
    RoutineRecord* record;
    int kind;
    double amount;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

struct ChildAwaiter
{
    RoutineRecord* record;
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
};

struct HandleAwaiter
{
    RoutineRecord* record;
    RoutineHandle target;
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
};
} // namespace detail

struct Routine::promise_type
{
    RoutineRecord* record = nullptr;

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    detail::SimpleAwaiter await_transform(NextTick);
    detail::SimpleAwaiter await_transform(WaitFixedUpdate);
    detail::SimpleAwaiter await_transform(WaitEndOfFrame);
    detail::SimpleAwaiter await_transform(WaitSeconds w);
    detail::SimpleAwaiter await_transform(WaitRealSeconds w);
    detail::SimpleAwaiter await_transform(WaitUntil w);
    detail::ChildAwaiter await_transform(Routine&& child);
    detail::HandleAwaiter await_transform(RoutineHandle target);
};
} // namespace zorvo
