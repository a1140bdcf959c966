#pragma once
// The queue through which other threads hand work to the main thread: the network thread posts every
// socket and HTTP completion here, and the runtime delivers them at the frame's BeginFrame point
// (after input), in the order they were posted, so each connection's events arrive in order.
//
// Post may be called from any thread; Drain only from the main thread. A callback posted while Drain
// runs waits for the next Drain (the next frame), so a burst of messages cannot starve the frame. An
// exception that leaves a callback is logged and ends that callback only.
//
// Held by shared_ptr: a connection keeps the queue alive while its thread may still post, and a post
// to a queue whose runtime is gone is simply never delivered.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace zorvo
{
class MainThreadQueue
{
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before this call; returns how many ran.
    size_t Drain();
    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
};
} // namespace zorvo
