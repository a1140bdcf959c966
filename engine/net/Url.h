#pragma once
// Absolute URLs of the network layer (ws, wss, http, https): parsing, building and query escaping.
//
// Parse accepts "scheme://host[:port][/path][?query][#fragment]" (the fragment is dropped; an IPv6 host
// is written in brackets) and refuses anything relative, without a host, with user info, with a bad
// port or with control characters or spaces. The scheme is lower-cased. A path is always set ("/"
// when the text has none).
//
// A URL with a query may carry a token: never log ToString() of one (use ForLog()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo::net
{
struct Url
{
    std::string scheme; // "ws", "wss", "http", "https"
    std::string host;   // without brackets
    uint16_t port = 0;  // 0: the scheme's default
    std::string path = "/";
    std::string query; // without '?'; already escaped

    static std::optional<Url> Parse(std::string_view text);

    bool IsSecure() const { return scheme == "wss" || scheme == "https"; }
    uint16_t EffectivePort() const;
    // host[:port] as the Host header wants it (the port only when not the default).
    std::string Authority() const;
    // path[?query]
    std::string Target() const;
    std::string ToString() const;
    // scheme://host:port/path, no query: safe for a log line.
    std::string ForLog() const;
    // ws -> http, wss -> https; others unchanged.
    Url WithHttpScheme() const;
    bool IsLoopback() const;
};

// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - _ . ~ (a space is %20).
std::string UrlEncode(std::string_view text);
// Decodes %XX and '+' (as a space); nothing for a malformed escape or a NUL (PercentDecode).
std::optional<std::string> UrlDecode(std::string_view text);
} // namespace zorvo::net
