/*
 * Collects callbacks under a mutex and runs them in batches, oldest first, on the thread that
 * calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>

namespace zorvo
{
void MainThreadQueue::Post(std::function<void()> callback)
{
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(callback));
}

size_t MainThreadQueue::Drain()
{
    std::unique_lock lock(m_mutex);
    if (m_pending.empty())
        return 0; // most frames: no batch to make
    std::deque<std::function<void()>> batch;
    batch.swap(m_pending);
    // Callbacks run unlocked: one that calls Post would otherwise lock a non-recursive mutex
    // twice, and posting threads would wait for the whole batch.
    lock.unlock();
    for (auto& callback : batch)
    {
        try
        {
            callback();
        }
        catch (const std::exception& e)
        {
            log::Error("main-thread callback failed: {}", e.what());
        }
        catch (...)
        {
            log::Error("main-thread callback failed");
        }
    }
    // Callbacks that threw are counted too.
    return batch.size();
}

size_t MainThreadQueue::Size() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending.size();
}
} // namespace zorvo
