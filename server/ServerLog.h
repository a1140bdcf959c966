#pragma once
// The server's diagnostics: one spdlog logger named "zorvo-server" on standard error. The server runs
// unattended, so warnings and errors are always written; info lines by default too.
//
// Never pass a token, a guest credential, a session id or a URL with its query: log lines may be
// shared with whoever helps run the server. Thread-safe.

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace zorvo::server::log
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

// Receives every line that passes the level, in addition to standard error; for tests. Empty clears
// it. Called on whatever thread wrote the line.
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
} // namespace zorvo::server::log
