#pragma once
// A list of callbacks, the way widgets expose onClick and a tween component onFinished. Invoke calls
// a snapshot, so a callback may add or remove listeners (the change counts from the next invoke).
// Main thread.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zorvo
{
template <class... Args> class CallbackList
{
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    uint64_t AddListener(Callback callback)
    {
        m_listeners.push_back({m_nextId, std::move(callback)});
        return m_nextId++;
    }
    void RemoveListener(uint64_t id)
    {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t GetListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const
    {
        const auto snapshot = m_listeners;
        for (const Entry& e : snapshot)
            e.callback(args...);
    }

private:
    struct Entry
    {
        uint64_t id;
        Callback callback;
    };
    std::vector<Entry> m_listeners;
    uint64_t m_nextId = 1;
};
} // namespace zorvo
