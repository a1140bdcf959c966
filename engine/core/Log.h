#pragma once
// Diagnostics for the engine and the game. Everything goes through one spdlog logger named "zorvo".
// Release builds keep warnings and errors only; tests can lower the level or capture lines.
// Never pass a token, session id or password: log lines are diagnostics and may be shared.

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace zorvo::log
{
enum class Level
{
    Debug,
    Info,
    Warning,
    Error,
    Off
};

void SetLevel(Level level);
Level GetLevel();

// Receives every line that passes the level, in addition to the console; for tests. Empty clears it.
void SetCapture(std::function<void(Level, std::string_view)> capture);

void Write(Level level, std::string_view text);

template <class... Args> void Debug(fmt::format_string<Args...> f, Args&&... args)
{
    if (GetLevel() <= Level::Debug)
        Write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Info(fmt::format_string<Args...> f, Args&&... args)
{
    if (GetLevel() <= Level::Info)
        Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Warn(fmt::format_string<Args...> f, Args&&... args)
{
    if (GetLevel() <= Level::Warning)
        Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> f, Args&&... args)
{
    if (GetLevel() <= Level::Error)
        Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}
} // namespace zorvo::log
