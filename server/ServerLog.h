#pragma once
// The server's diagnostics: the log channel "zorvo-server" on standard error (engine/log/LogChannel.h,
// which the server links without the engine). The server runs unattended, so warnings and errors are
// always written; info lines by default too.
//
// Never pass a token, a guest credential, a session id or a URL with its query: log lines may be
// shared with whoever helps run the server. Thread-safe.

#include "engine/log/LogChannel.h"

namespace zorvo::server::log
{
using Level = LogLevel;

// The channel; lives for the whole process.
LogChannel& Channel();

inline void SetLevel(Level level)
{
    Channel().SetLevel(level);
}
inline Level GetLevel()
{
    return Channel().GetLevel();
}
// Receives every line that passes the level, in addition to standard error; for tests. Empty clears
// it. Called on whatever thread wrote the line.
inline void SetCapture(std::function<void(Level, std::string_view)> capture)
{
    Channel().SetCapture(std::move(capture));
}
inline void Write(Level level, std::string_view text)
{
    Channel().Write(level, text);
}

inline constexpr LogLine<Level::Debug, &Channel> Debug{};
inline constexpr LogLine<Level::Info, &Channel> Info{};
inline constexpr LogLine<Level::Warning, &Channel> Warn{};
inline constexpr LogLine<Level::Error, &Channel> Error{};
} // namespace zorvo::server::log
