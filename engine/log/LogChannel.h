#pragma once
// One named log channel on standard error, with its own level and its own test capture. The engine's
// log (engine/core/Log.h) and the companion server's (server/ServerLog.h) are one channel each. This
// piece needs only {fmt} and spdlog (library zorvo_log), so the server links it without the engine.
//
// Thread-safe. Never pass a token, session id, password or a URL with its query: log lines are
// diagnostics and may be shared.

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace spdlog
{
class logger;
}

namespace zorvo
{
enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
    Off
};

class LogChannel
{
public:
    // name: the spdlog logger's name; pattern: its line pattern; level: the starting level.
    LogChannel(const std::string& name, const std::string& pattern, LogLevel level);
    ~LogChannel();
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    void SetLevel(LogLevel level) { m_level = level; }
    LogLevel GetLevel() const { return m_level; }
    // Receives every line that passes the level, before standard error; for tests. Empty clears it.
    // Called on whatever thread wrote the line.
    void SetCapture(std::function<void(LogLevel, std::string_view)> capture);
    // Writes text when level passes the channel's level (Off never does).
    void Write(LogLevel level, std::string_view text);

private:
    std::atomic<LogLevel> m_level;
    std::recursive_mutex m_captureMutex; // a capture may itself write a line
    std::function<void(LogLevel, std::string_view)> m_capture;
    std::shared_ptr<spdlog::logger> m_logger;
};

// The formatting front of a channel at one level: `Warn("x {}", y)` formats its line only when the
// channel passes the level. theChannel gives a channel that lives for the whole process.
template <LogLevel level, LogChannel& (*theChannel)()> struct LogLine
{
    template <class... Args> void operator()(fmt::format_string<Args...> f, Args&&... args) const
    {
        LogChannel& channel = theChannel();
        if (channel.GetLevel() <= level)
            channel.Write(level, fmt::format(f, std::forward<Args>(args)...));
    }
};
} // namespace zorvo
