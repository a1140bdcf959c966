#pragma once
// An awaitable result that completes on the main thread: what every network operation hands back.
//
//   TaskSource<Room*> source;            // the producer keeps the source
//   Task<Room*> task = source.GetTask(); // and hands out the task
//   task.Then([](const Task<Room*>& t) { if (t.IsFailed()) ...; else use(t.Value()); });
//   co_await WaitTask(task);             // inside a routine: waits until it is done
//
// A task completes once: Resolve or Fail settle it, and any later Resolve or Fail is ignored (and
// reported as false), so a producer that hears twice cannot complete a caller twice. Continuations
// run in the order they were added, at once when added to a task that is already done. Main thread
// only; the network thread reaches it through the MainThreadQueue.

#include "engine/core/Routine.h"

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvo
{
// Why an operation failed: a message for logs and popups (never a token or a URL with a query) and,
// for refusals by a server, the server's code.
struct TaskError
{
    std::string message;
    int code = 0;
};

// The value of a task that yields nothing.
struct Done
{
};

template <class T> class TaskSource;

template <class T> class Task
{
public:
    Task() = default;

    bool IsValid() const { return m_state != nullptr; }
    bool IsDone() const { return m_state && (m_state->value || m_state->error); }
    bool IsFailed() const { return m_state && m_state->error.has_value(); }
    const T& Value() const
    {
        assert(m_state && m_state->value);
        return *m_state->value;
    }
    const TaskError& Error() const
    {
        assert(m_state && m_state->error);
        return *m_state->error;
    }

    void Then(std::function<void(const Task<T>&)> continuation) const
    {
        assert(m_state);
        if (IsDone())
            continuation(*this);
        else
            m_state->continuations.push_back(std::move(continuation));
    }

    // A task that is already done.
    static Task FromValue(T value)
    {
        TaskSource<T> source;
        source.Resolve(std::move(value));
        return source.GetTask();
    }
    static Task FromError(TaskError error)
    {
        TaskSource<T> source;
        source.Fail(std::move(error));
        return source.GetTask();
    }

private:
    friend class TaskSource<T>;
    struct State
    {
        std::optional<T> value;
        std::optional<TaskError> error;
        std::vector<std::function<void(const Task<T>&)>> continuations;
    };
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};

template <class T> class TaskSource
{
public:
    TaskSource() : m_state(std::make_shared<typename Task<T>::State>()) {}

    Task<T> GetTask() const { return Task<T>(m_state); }
    bool IsSettled() const { return m_state->value || m_state->error; }

    // False (and nothing happens) when the task was already settled.
    bool Resolve(T value)
    {
        if (IsSettled())
            return false;
        m_state->value = std::move(value);
        Finish();
        return true;
    }
    bool Fail(TaskError error)
    {
        if (IsSettled())
            return false;
        m_state->error = std::move(error);
        Finish();
        return true;
    }

private:
    void Finish()
    {
        auto continuations = std::move(m_state->continuations);
        m_state->continuations.clear();
        const Task<T> task(m_state);
        for (auto& c : continuations)
            c(task);
    }

    std::shared_ptr<typename Task<T>::State> m_state;
};

// For routines: co_await WaitTask(task) resumes in the first routine phase after the task is done.
template <class T> WaitUntil WaitTask(Task<T> task)
{
    return WaitUntil{[task] { return task.IsDone(); }};
}
} // namespace zorvo
