/*
 * Asks uname for the names on each call and returns an empty string when that call fails.
 */
#include "engine/net/HostInfo.h"

#include <sys/utsname.h>

namespace zorvo::net
{
std::string MachineModel()
{
    utsname u{};
    if (uname(&u) != 0)
        return {};
    return std::string(u.machine) + " desktop";
}

std::string OperatingSystemText()
{
    utsname u{};
    if (uname(&u) != 0)
        return {};
    return std::string(u.sysname) + " " + u.release;
}
} // namespace zorvo::net
