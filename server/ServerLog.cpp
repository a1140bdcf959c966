#include "server/ServerLog.h"

#include <atomic>
#include <mutex>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zorvo::server::log
{
namespace
{
std::atomic<Level> g_level{Level::Info};
std::mutex g_captureMutex;
std::function<void(Level, std::string_view)> g_capture;

spdlog::logger& Logger()
{
    static std::shared_ptr<spdlog::logger> logger = []
    {
        auto made = std::make_shared<spdlog::logger>("zorvo-server",
                                                     std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made->set_level(spdlog::level::trace);
        made->set_pattern("[%H:%M:%S.%e] [server] [%^%l%$] %v");
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(Level level)
{
    switch (level)
    {
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    case Level::Off:
        break;
    }
    return spdlog::level::off;
}
} // namespace

void SetLevel(Level level)
{
    g_level = level;
}

Level GetLevel()
{
    return g_level;
}

void SetCapture(std::function<void(Level, std::string_view)> capture)
{
    const std::lock_guard lock(g_captureMutex);
    g_capture = std::move(capture);
}

void Write(Level level, std::string_view text)
{
    if (level < g_level || level == Level::Off)
        return;
    Logger().log(ToSpd(level), "{}", text);
    const std::lock_guard lock(g_captureMutex);
    if (g_capture)
        g_capture(level, text);
}
} // namespace zorvo::server::log
