/*
 * Splits a request target into a decoded path and its parameters, and takes a room socket's target
 * apart into process, room and session. ParseSocketTarget starts with ParseTarget, so the same
 * limits and escape checks hold for both. Query separators are found in the raw text before
 * decoding, so an escaped '&' or '=' stays inside its name or value.
 */
#include "server/Query.h"

#include "engine/log/PercentDecode.h"

namespace zorvo::server
{
std::optional<std::string> Target::Get(std::string_view key) const
{
    // The loop runs to the end, so a repeated key gives its last value: "a=1&a=2" gives "2".
    std::optional<std::string> found;
    for (const auto& [name, value] : params)
        if (name == key)
            found = value;
    return found;
}

std::optional<Target> ParseTarget(std::string_view target)
{
    if (target.empty() || target.size() > kMaxTarget || target[0] != '/')
        return std::nullopt;
    Target parsed;
    const std::size_t question = target.find('?');
    auto path = PercentDecode(target.substr(0, question), false);
    if (!path)
        return std::nullopt;
    parsed.path = std::move(*path);
    if (question == std::string_view::npos)
        return parsed;
    std::string_view query = target.substr(question + 1);
    while (!query.empty())
    {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty())
            continue;
        // Empty pairs such as in "a=1&&b=2" were skipped above and do not count; a 65th real pair
        // refuses the target.
        if (parsed.params.size() == kMaxParams)
            return std::nullopt;
        const std::size_t eq = pair.find('=');
        auto name = PercentDecode(pair.substr(0, eq), true);
        auto value =
            PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
        if (!name || !value)
            return std::nullopt;
        parsed.params.emplace_back(std::move(*name), std::move(*value));
    }
    return parsed;
}

std::optional<SocketTarget> ParseSocketTarget(std::string_view text)
{
    const auto target = ParseTarget(text);
    if (!target)
        return std::nullopt;
    const std::string& path = target->path;
    // For "/p1/r1" the slash is at 3, giving "p1" and "r1"; empty or extra segments are refused.
    const std::size_t slash = path.find('/', 1);
    if (slash == std::string::npos || slash == 1 || slash + 1 >= path.size() ||
        path.find('/', slash + 1) != std::string::npos)
        return std::nullopt;
    SocketTarget parsed{path.substr(1, slash - 1), path.substr(slash + 1),
                        target->Get("sessionId").value_or("")};
    if (parsed.sessionId.empty() || parsed.sessionId.size() > 64)
        return std::nullopt;
    return parsed;
}
} // namespace zorvo::server
