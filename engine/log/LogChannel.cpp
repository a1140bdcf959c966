/*
 * Drops lines below the channel's level, shows the rest to the optional capture and then writes
 * them to standard error through spdlog. Write does all the filtering, and the level can change at
 * any time because it is atomic.
 */
#include "engine/log/LogChannel.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zorvo
{
LogChannel::LogChannel(const std::string& name, const std::string& pattern, LogLevel level)
    : m_level(level), m_logger(std::make_shared<spdlog::logger>(
                          name, std::make_shared<spdlog::sinks::stderr_color_sink_mt>()))
{
    m_logger->set_pattern(pattern);
    // spdlog lets everything through, so m_level alone decides.
    m_logger->set_level(spdlog::level::trace);
}

LogChannel::~LogChannel() = default;

void LogChannel::SetCapture(std::function<void(LogLevel, std::string_view)> capture)
{
    const std::lock_guard lock(m_captureMutex);
    m_capture = std::move(capture);
}

void LogChannel::Write(LogLevel level, std::string_view text)
{
    if (level < m_level || level == LogLevel::Off)
        return;
    {
        // Held during the capture call, so SetCapture on another thread waits for a running
        // capture to return.
        const std::lock_guard lock(m_captureMutex);
        if (m_capture)
            m_capture(level, text);
    }
    switch (level)
    {
    case LogLevel::Debug:
        m_logger->debug(text);
        break;
    case LogLevel::Info:
        m_logger->info(text);
        break;
    case LogLevel::Warning:
        m_logger->warn(text);
        break;
    case LogLevel::Error:
        m_logger->error(text);
        break;
    case LogLevel::Off:
        break;
    }
}
} // namespace zorvo
