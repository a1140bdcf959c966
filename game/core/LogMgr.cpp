#include "game/core/LogMgr.h"

#include "engine/core/Object.h"

#include <string>

LogMgr& LogMgr::Instance()
{
    static LogMgr instance;
    return instance;
}

void LogMgr::Log([[maybe_unused]] std::string_view message, [[maybe_unused]] const zorvo::Object* context) const
{
    if constexpr (kEnabled)
        Write(zorvo::log::Level::Info, message, context);
}

void LogMgr::LogWarning([[maybe_unused]] std::string_view message, [[maybe_unused]] const zorvo::Object* context) const
{
    if constexpr (kEnabled)
        Write(zorvo::log::Level::Warning, message, context);
}

void LogMgr::LogError([[maybe_unused]] std::string_view message, [[maybe_unused]] const zorvo::Object* context) const
{
    if constexpr (kEnabled)
        Write(zorvo::log::Level::Error, message, context);
}

void LogMgr::LogAssertion([[maybe_unused]] std::string_view message, [[maybe_unused]] const zorvo::Object* context) const
{
    if constexpr (kEnabled)
        Write(zorvo::log::Level::Error, std::string("assertion: ").append(message), context);
}

void LogMgr::Write(zorvo::log::Level level, std::string_view text, const zorvo::Object* context)
{
    if (context == nullptr)
    {
        zorvo::log::Write(level, text);
        return;
    }
    const zorvo::ObjectId id = context->GetId();
    zorvo::log::Write(level, fmt::format("{} [object {}.{}]", text, id.slot, id.generation));
}
