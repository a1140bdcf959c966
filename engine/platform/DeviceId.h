#pragma once
// A stable, anonymous identifier of this installation, the desktop stand-in for a phone's device id.
// It is 32 random hexadecimal digits made on first use and kept in the user's state directory
// ($XDG_STATE_HOME, else ~/.local/state, then the game's folder) in a file only the user can read.
// It is not derived from any hardware or machine id. When the file cannot be kept, a fresh id lives
// for this run only. Never log it.
//
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>

namespace zorvo::platform
{
class DeviceId
{
public:
    // The id (read or made on first call, then cached).
    static std::string Get();
    // Where the id is kept by default; nothing when no home folder is known.
    static std::optional<std::filesystem::path> DefaultFile();
    // Uses another file (tests) and forgets the cached id. An empty path keeps the id in memory only.
    static void SetFile(std::filesystem::path file);
};
} // namespace zorvo::platform
