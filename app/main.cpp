/*
 * Picks one registered mode from the command line and returns its exit code: help comes first,
 * then the first mode whose flag is present, then "--play" as the default.
 */
#include "app/AppMode.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace zorvo::app
{
std::vector<AppMode>& AppModes()
{
    // Built on the first call, so static initialisers in other files can add modes whatever their
    // order.
    static std::vector<AppMode> modes;
    return modes;
}

std::string ArgValue(const std::vector<std::string>& args, const std::string& name,
                     const std::string& fallback)
{
    // Writing i + 1 keeps the unsigned bound from wrapping on empty args; a name in last place has
    // no value and yields the fallback.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return args[i + 1];
    return fallback;
}

bool HasArg(const std::vector<std::string>& args, const std::string& name)
{
    return std::find(args.begin(), args.end(), name) != args.end();
}
} // namespace zorvo::app

int main(int argc, char** argv)
{
    using namespace zorvo::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        if (HasArg(args, "--help"))
        {
            std::printf("usage: zorvo [mode] [options]\n");
            for (const AppMode& mode : AppModes())
                std::printf("  %-24s %s\n", mode.flag.c_str(), mode.help.c_str());
            return 0;
        }
        // List order decides, not argument order, when two mode flags are given.
        for (const AppMode& mode : AppModes())
            if (HasArg(args, mode.flag))
                return mode.run(args);
        for (const AppMode& mode : AppModes())
            if (mode.flag == "--play")
                return mode.run(args);
        zorvo::log::Info("Zorvo Bowling: nothing to run yet");
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "zorvo: fatal: %s\n", e.what());
        return 1;
    }
}
