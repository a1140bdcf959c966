/*
 * Picks a base folder from the named variable, or from HOME when that variable is unset, empty or
 * relative; the folder itself is neither created nor checked.
 */
#include "engine/platform/XdgDirs.h"

#include <cstdlib>

namespace zorvo::platform
{
std::optional<std::filesystem::path> XdgBaseDir(const char* variable,
                                                const std::filesystem::path& homeRelative)
{
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::nullopt;
    return std::filesystem::path(home) / homeRelative;
}
} // namespace zorvo::platform
