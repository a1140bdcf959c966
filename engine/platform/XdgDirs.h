#pragma once
// The user's base folders under the XDG rules, where the game keeps its per-user files (the
// preferences in the config folder, the installation id in the state folder). Reads the
// environment on each call; main thread only.

#include <filesystem>
#include <optional>

namespace zorvo::platform
{
// $`variable` (e.g. "XDG_CONFIG_HOME") when it holds an absolute path, else $HOME/`homeRelative`
// (e.g. ".config"); nothing when HOME is unset or not absolute either.
std::optional<std::filesystem::path> XdgBaseDir(const char* variable,
                                                const std::filesystem::path& homeRelative);
} // namespace zorvo::platform
