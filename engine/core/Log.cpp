#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace zorvo::log
{
namespace
{
#ifdef NDEBUG
std::atomic<Level> g_level = Level::Warning;
#else
std::atomic<Level> g_level = Level::Info;
#endif

// The logger and the capture live for the whole process and are never destroyed: objects with static
// lifetime (the preferences flushed at exit, for one) may still log while statics are torn down.
struct Sink
{
    std::recursive_mutex mutex; // guards capture; lines may come from a background writer
    std::function<void(Level, std::string_view)> capture;
    std::shared_ptr<spdlog::logger> logger;
};

Sink& TheSink()
{
    static Sink* sink = []
    {
        auto* s = new Sink;
        s->logger = std::make_shared<spdlog::logger>("zorvo",
                                                     std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s->logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s->logger->set_level(spdlog::level::trace);
        return s;
    }();
    return *sink;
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
    Sink& sink = TheSink();
    const std::lock_guard lock(sink.mutex);
    sink.capture = std::move(capture);
}

void Write(Level level, std::string_view text)
{
    if (level < g_level || level == Level::Off)
        return;
    Sink& sink = TheSink();
    {
        const std::lock_guard lock(sink.mutex);
        if (sink.capture)
            sink.capture(level, text);
    }
    spdlog::logger& logger = *sink.logger;
    switch (level)
    {
    case Level::Debug:
        logger.debug(text);
        break;
    case Level::Info:
        logger.info(text);
        break;
    case Level::Warning:
        logger.warn(text);
        break;
    case Level::Error:
        logger.error(text);
        break;
    case Level::Off:
        break;
    }
}
} // namespace zorvo::log
