#pragma once
// Request targets: the path and the query of an HTTP request line, with the percent-encoding undone
// (PercentDecode, engine/log/PercentDecode.h). Bounded: a target past kMaxTarget characters, more than
// kMaxParams keys or a broken escape is refused as a whole (nothing is half-read).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvo::server
{
struct Target
{
    std::string path;                                        // percent-decoded
    std::vector<std::pair<std::string, std::string>> params; // in order, decoded ('+' is a space)

    // The last value of `key`, or nothing.
    std::optional<std::string> Get(std::string_view key) const;
};

inline constexpr std::size_t kMaxTarget = 4096;
inline constexpr std::size_t kMaxParams = 64;

std::optional<Target> ParseTarget(std::string_view target);

// A room socket's target "/<processId>/<roomId>?sessionId=..." split into its parts; nothing for
// another shape or a missing or overlong session id.
struct SocketTarget
{
    std::string processId;
    std::string roomId;
    std::string sessionId;
};
std::optional<SocketTarget> ParseSocketTarget(std::string_view target);
} // namespace zorvo::server
