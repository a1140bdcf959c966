#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zorvo::log
{
namespace
{
#ifdef NDEBUG
Level g_level = Level::Warning;
#else
Level g_level = Level::Info;
#endif
std::function<void(Level, std::string_view)> g_capture;

spdlog::logger& Logger()
{
    static std::shared_ptr<spdlog::logger> logger = []
    {
        auto l = spdlog::stderr_color_mt("zorvo");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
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
    g_capture = std::move(capture);
}

void Write(Level level, std::string_view text)
{
    if (level < g_level || level == Level::Off)
        return;
    if (g_capture)
        g_capture(level, text);
    switch (level)
    {
    case Level::Debug:
        Logger().debug(text);
        break;
    case Level::Info:
        Logger().info(text);
        break;
    case Level::Warning:
        Logger().warn(text);
        break;
    case Level::Error:
        Logger().error(text);
        break;
    case Level::Off:
        break;
    }
}
} // namespace zorvo::log
