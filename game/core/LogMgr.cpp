/*
 * Sends the four plain log calls through one Write, which adds the object's id when a context is
 * given and passes the line to the engine log; with kEnabled false the calls have empty bodies.
 */
#include "game/core/LogMgr.h"

#include "engine/core/Object.h"

#include <string>

namespace zorvo
{

LogMgr& LogMgr::Instance()
{
    static LogMgr instance;
    return instance;
}

void LogMgr::Log([[maybe_unused]] std::string_view message, [[maybe_unused]] const Object* context) const
{
    if constexpr (kEnabled)
        Write(log::Level::Info, message, context);
}

void LogMgr::LogWarning([[maybe_unused]] std::string_view message,
                        [[maybe_unused]] const Object* context) const
{
    if constexpr (kEnabled)
        Write(log::Level::Warning, message, context);
}

void LogMgr::LogError([[maybe_unused]] std::string_view message, [[maybe_unused]] const Object* context) const
{
    if constexpr (kEnabled)
        Write(log::Level::Error, message, context);
}

void LogMgr::LogAssertion([[maybe_unused]] std::string_view message,
                          [[maybe_unused]] const Object* context) const
{
    // The engine level is the same as for LogError, so this prefix alone tells the two apart.
    if constexpr (kEnabled)
        Write(log::Level::Error, std::string("assertion: ").append(message), context);
}

void LogMgr::Write(log::Level level, std::string_view text, const Object* context)
{
    if (context == nullptr)
    {
        log::Write(level, text);
        return;
    }
    const ObjectId id = context->GetId();
    // Slot 5, generation 2 turns "lost" into "lost [object 5.2]".
    log::Write(level, fmt::format("{} [object {}.{}]", text, id.slot, id.generation));
}
} // namespace zorvo
