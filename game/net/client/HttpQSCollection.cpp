/*
 * Stores query pairs in a vector searched by exact, case-sensitive name, which keeps names unique
 * and ToString's order stable.
 */
#include "game/net/client/HttpQSCollection.h"

#include "engine/net/Url.h"

namespace zorvo::ZorvoSocket
{
void HttpQSCollection::Set(std::string name, std::string value)
{
    for (auto& [n, v] : m_entries)
        if (n == name)
        {
            v = std::move(value);
            return;
        }
    m_entries.emplace_back(std::move(name), std::move(value));
}

// The pointer refers into the vector, so use it before the next Set, which may move the entries.
// An absent name gives null.
const std::string* HttpQSCollection::Get(std::string_view name) const
{
    for (const auto& [n, v] : m_entries)
        if (n == name)
            return &v;
    return nullptr;
}

std::string HttpQSCollection::ToString() const
{
    std::string out;
    for (const auto& [n, v] : m_entries)
    {
        if (!out.empty())
            out.append(1, '&');
        out.append(n).append(1, '=').append(net::UrlEncode(v));
    }
    return out;
}
} // namespace zorvo::ZorvoSocket
