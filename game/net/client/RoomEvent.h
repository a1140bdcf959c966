#pragma once
// A list of handlers called in subscription order. Add gives an id for Remove. A raise calls the
// handlers that were subscribed when it began, so a handler may subscribe or unsubscribe others (or
// itself) while it runs. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zorvo::ZorvoSocket
{
template <class... Args> class RoomEvent
{
public:
    using Handler = std::function<void(Args...)>;

    uint64_t Add(Handler handler)
    {
        m_handlers.emplace_back(m_next, std::move(handler));
        return m_next++;
    }
    void Remove(uint64_t id)
    {
        std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
    }
    size_t Count() const { return m_handlers.size(); }
    void Raise(Args... args) const
    {
        const auto handlers = m_handlers;
        for (const auto& [id, handler] : handlers)
            handler(args...);
    }

private:
    std::vector<std::pair<uint64_t, Handler>> m_handlers;
    uint64_t m_next = 1;
};
} // namespace zorvo::ZorvoSocket
