#pragma once
// The game's logger: thin typed entry points over the engine log (engine/core/Log.h, spdlog behind it).
//
// Release configuration (NDEBUG without ZORVO_DEVELOPER): every call accepts its arguments and does
// nothing at all, not even errors; the formatted forms are not even formatted. Log texts are
// diagnostics only and no behaviour may depend on them. Debug and developer builds write Log as info,
// LogWarning as warning, LogError and the assertion forms as errors.
//
// Never pass a token, a session id or a password, in any build: lines may be shared in bug reports.
//
// Main thread only.

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <string_view>

namespace zorvo
{
class Object;

class LogMgr
{
public:
#if defined(NDEBUG) && !defined(ZORVO_DEVELOPER)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    static LogMgr& Instance();

    // `context` names the object the line is about (its id is printed); null or a live object.
    void Log(std::string_view message, const Object* context = nullptr) const;
    void LogWarning(std::string_view message, const Object* context = nullptr) const;
    void LogError(std::string_view message, const Object* context = nullptr) const;
    void LogAssertion(std::string_view message, const Object* context = nullptr) const;

    template <class... Args>
    void LogFormat([[maybe_unused]] fmt::format_string<Args...> f, [[maybe_unused]] Args&&... args) const
    {
        if constexpr (kEnabled)
            Write(log::Level::Info, fmt::format(f, std::forward<Args>(args)...), nullptr);
    }
    template <class... Args>
    void LogWarningFormat([[maybe_unused]] fmt::format_string<Args...> f,
                          [[maybe_unused]] Args&&... args) const
    {
        if constexpr (kEnabled)
            Write(log::Level::Warning, fmt::format(f, std::forward<Args>(args)...), nullptr);
    }
    template <class... Args>
    void LogErrorFormat([[maybe_unused]] fmt::format_string<Args...> f, [[maybe_unused]] Args&&... args) const
    {
        if constexpr (kEnabled)
            Write(log::Level::Error, fmt::format(f, std::forward<Args>(args)...), nullptr);
    }
    template <class... Args>
    void LogAssertionFormat([[maybe_unused]] fmt::format_string<Args...> f,
                            [[maybe_unused]] Args&&... args) const
    {
        if constexpr (kEnabled)
            Write(log::Level::Error, "assertion: " + fmt::format(f, std::forward<Args>(args)...), nullptr);
    }

private:
    LogMgr() = default;
    static void Write(log::Level level, std::string_view text, const Object* context);
};
} // namespace zorvo
