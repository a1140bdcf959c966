#pragma once
// Command-line modes of the zorvo executable. A mode registers itself from its own source file in
// app/ with ZORVO_APP_MODE; main() runs the first mode whose flag is on the command line, or the game.

#include <functional>
#include <string>
#include <vector>

namespace zorvo::app
{
struct AppMode
{
    std::string flag;                                             // for example "--check-data"
    std::string help;                                             // one line for --help
    std::function<int(const std::vector<std::string>& args)> run; // returns the process exit code
};

std::vector<AppMode>& AppModes();

struct AppModeRegistrar
{
    explicit AppModeRegistrar(AppMode mode) { AppModes().push_back(std::move(mode)); }
};

// Value of "--name value" in args, or fallback.
std::string ArgValue(const std::vector<std::string>& args, const std::string& name,
                     const std::string& fallback);
bool HasArg(const std::vector<std::string>& args, const std::string& name);
} // namespace zorvo::app

#define ZORVO_APP_MODE_CAT2(a, b) a##b
#define ZORVO_APP_MODE_CAT(a, b) ZORVO_APP_MODE_CAT2(a, b)
#define ZORVO_APP_MODE(flag, help, fn)                                                                       \
    static ::zorvo::app::AppModeRegistrar ZORVO_APP_MODE_CAT(s_appMode, __LINE__)                            \
    {                                                                                                        \
        ::zorvo::app::AppMode                                                                                \
        {                                                                                                    \
            flag, help, fn                                                                                   \
        }                                                                                                    \
    }
