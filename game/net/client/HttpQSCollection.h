#pragma once
// The query of an HTTP request: names and values in insertion order; setting an existing name
// replaces its value in place. The text form is name=value pairs joined by "&", every value
// URL-encoded (the names are the game's own and go as they are); an empty collection is "".
// Query texts may hold tokens: never log one.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvo::ZorvoSocket
{
class HttpQSCollection
{
public:
    void Set(std::string name, std::string value);
    const std::string* Get(std::string_view name) const;
    size_t Count() const { return m_entries.size(); }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return m_entries; }
    std::string ToString() const;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

struct HttpUtility
{
    // A new, empty collection: the text given is not parsed (every request starts from nothing).
    static HttpQSCollection ParseQueryString(std::string_view /*text*/) { return {}; }
};
} // namespace zorvo::ZorvoSocket
