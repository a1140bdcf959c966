#include "engine/net/Url.h"

#include "engine/log/PercentDecode.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zorvo::net
{
namespace
{
bool IsSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool HasBadChar(std::string_view s)
{
    // Bytes from 0x80 up pass; without the cast a signed char would make them negative and so
    // count as control characters.
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

} // namespace

std::optional<Url> Url::Parse(std::string_view text)
{
    if (text.empty() || text.size() > 8192 || HasBadChar(text))
        return std::nullopt;
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    Url url;
    for (const char c : text.substr(0, colon))
    {
        if (!IsSchemeChar(c))
            return std::nullopt;
        url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view rest = text.substr(colon + 3);
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    const size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view portText;
    if (authority.front() == '[')
    {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty())
        {
            if (after.front() != ':')
                return std::nullopt;
            portText = after.substr(1);
        }
    }
    else
    {
        // The last colon splits off the port. A colon still left in the host means an IPv6 address
        // without brackets, which is refused: "::1" splits into ":" and "1".
        const size_t portColon = authority.rfind(':');
        url.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos)
            portText = authority.substr(portColon + 1);
        if (url.host.empty() || url.host.find(':') != std::string::npos)
            return std::nullopt;
    }
    // "host:" leaves portText empty, so the second test sends it in to be refused.
    if (!portText.empty() || authority.back() == ':')
    {
        unsigned port = 0;
        // from_chars stops at the first non-digit, so the end check refuses "80a"; too large a
        // number sets ec. Zero is refused because a port of 0 stands for the scheme's default.
        const auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || ec != std::errc() || ptr != portText.data() + portText.size() || port == 0 ||
            port > 65535)
            return std::nullopt;
        url.port = static_cast<uint16_t>(port);
    }
    const size_t q = tail.find('?');
    const std::string_view path = tail.substr(0, q);
    url.path = path.empty() ? "/" : std::string(path);
    if (q != std::string_view::npos)
        url.query = std::string(tail.substr(q + 1));
    return url;
}

uint16_t Url::EffectivePort() const
{
    if (port != 0)
        return port;
    return IsSecure() ? 443 : 80;
}

std::string Url::Authority() const
{
    // Parse strips the brackets, so a colon in the host is what marks an IPv6 address.
    const bool bracket = host.find(':') != std::string::npos;
    std::string out;
    out.reserve(host.size() + 8);
    if (bracket)
        out.append(1, '[');
    out.append(host);
    if (bracket)
        out.append(1, ']');
    if (port != 0 && port != (IsSecure() ? 443 : 80))
        out.append(1, ':').append(std::to_string(port));
    return out;
}

std::string Url::Target() const
{
    std::string out(path);
    if (!query.empty())
        out.append(1, '?').append(query);
    return out;
}

std::string Url::ToString() const
{
    std::string out(scheme);
    out.append("://").append(Authority()).append(Target());
    return out;
}

std::string Url::ForLog() const
{
    std::string out(scheme);
    out.append("://").append(Authority()).append(path);
    return out;
}

Url Url::WithHttpScheme() const
{
    Url copy = *this;
    if (scheme == "ws")
        copy.scheme = "http";
    else if (scheme == "wss")
        copy.scheme = "https";
    return copy;
}

bool Url::IsLoopback() const
{
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~')
            out += c;
        else
        {
            out += '%';
            // High half of the byte first: '/' is 0x2F, so 2 and F give %2F. A multi-byte UTF-8
            // character gets one escape per byte.
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

std::optional<std::string> UrlDecode(std::string_view text)
{
    // A literal plus survives the round trip, since UrlEncode writes it as %2B.
    return PercentDecode(text, true);
}
} // namespace zorvo::net
