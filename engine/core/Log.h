#pragma once
// Diagnostics for the engine and the game: the log channel "zorvo" (engine/log/LogChannel.h).
// Release builds keep warnings and errors only; tests can lower the level or capture lines.
// Never pass a token, session id or password: log lines are diagnostics and may be shared.

#include "engine/log/LogChannel.h"

namespace zorvo::log
{
using Level = LogLevel;

// The channel; lives for the whole process (objects with static lifetime, the preferences flushed at
// exit for one, may still log while statics are torn down).
LogChannel& Channel();

inline void SetLevel(Level level)
{
    Channel().SetLevel(level);
}
inline Level GetLevel()
{
    return Channel().GetLevel();
}
// Receives every line that passes the level, in addition to the console; for tests. Empty clears it.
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
} // namespace zorvo::log
