#pragma once
// Where the game's packaged resources live, and the one safe way to turn a resource name into a file.
//
// Resources are addressed by a path relative to the assets root, without a file extension
// ("020.texture/000.UserInfo/DefaultPicture"); the file on disk may carry one of the extensions the
// caller lists. There can be several roots, searched in order (the packaged folder, the build tree's
// generated folder, the source tree's folder for tests); the first that holds the file wins.
//
// Names that come from outside (server tables, a peer's country code, ball and pin names, scene and
// music names) go through ResolveNamed(): only a plain name (IsPlainResourceName) inside a folder the
// game itself chose is looked up, and the resolved file must lie inside a root even after symbolic
// links are followed. Anything else resolves to nothing; the caller uses its default and the rejection
// is logged (with the name made printable and cut short).
//
// Main thread only.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::platform
{
class Assets
{
public:
    // Longest plain resource name accepted, in bytes.
    static constexpr std::size_t kMaxNameLength = 128;
    // Largest text resource ReadText() returns, in bytes.
    static constexpr std::uintmax_t kMaxTextBytes = 64u * 1024u * 1024u;

    // The roots in search order: `flagRoot` (from --assets) first, then "assets" next to the
    // executable, then `fallback` (the source tree's folder); only folders that exist, without repeats.
    static std::vector<std::filesystem::path> Locate(const std::optional<std::filesystem::path>& flagRoot,
                                                     const std::filesystem::path& executableDir,
                                                     const std::filesystem::path& fallback);
    // Sets the roots from a command line: "--assets <dir>" when present, else the defaults. A missing
    // --assets folder is logged and skipped.
    static void ConfigureFromArgs(const std::vector<std::string>& args);
    // Replaces the search roots (tests use this). Paths are made canonical; missing folders are dropped.
    static void SetRoots(const std::vector<std::filesystem::path>& roots);
    // The current roots; on first use without SetRoots, Locate(nothing, executable dir, source assets).
    static const std::vector<std::filesystem::path>& Roots();
    // Folder holding the running executable (empty when unknown).
    static std::filesystem::path ExecutableDir();

    // A plain name: 1 to kMaxNameLength bytes of ASCII letters, digits, '_', '-', '.', and inner
    // spaces; not starting with '.' or a space, not ending with a space. No separators, no "..".
    static bool IsPlainResourceName(std::string_view name);
    // A relative path of plain names joined by '/', optionally ending in '/' (the game's own folder
    // constants such as "020.texture/010.Bowl/"). Empty is allowed (the root itself).
    static bool IsSafeRelativePath(std::string_view path);

    // The file of a resource the game names itself (`relativePath` must pass IsSafeRelativePath;
    // otherwise nothing and an error line). Tries the exact name, then each extension in order.
    static std::optional<std::filesystem::path>
    Resolve(std::string_view relativePath, std::initializer_list<std::string_view> extensions = {});
    // The same look-up under other roots (a subsystem with roots of its own, such as audio in tests):
    // the path must pass IsSafeRelativePath and the file must lie inside a root once links are
    // followed. Nothing, without a log line, otherwise; the caller reports with Printable().
    static std::optional<std::filesystem::path>
    FindIn(const std::vector<std::filesystem::path>& roots, std::string_view relativePath,
           std::initializer_list<std::string_view> extensions = {});
    // The file of `folder` + `outsideName` where the name comes from outside. Nothing (and a warning
    // naming `what`) when the name is not plain or no such file exists.
    static std::optional<std::filesystem::path>
    ResolveNamed(std::string_view folder, std::string_view outsideName,
                 std::initializer_list<std::string_view> extensions, std::string_view what);
    // Resource names (file names without extension) in a folder across all roots, sorted, without
    // repeats; only regular files whose extension is `extension` (with the dot, e.g. ".json").
    static std::vector<std::string> List(std::string_view relativeFolder, std::string_view extension);

    // The whole text of a resource, or nothing when it is missing, too large or unreadable.
    static std::optional<std::string> ReadText(std::string_view relativePath,
                                               std::initializer_list<std::string_view> extensions = {});

    // An outside string fit for a log line: control and non-ASCII bytes escaped, cut to 64 bytes.
    static std::string Printable(std::string_view untrusted);

private:
    static std::optional<std::filesystem::path> Find(const std::string& relative,
                                                     std::initializer_list<std::string_view> extensions);
};
} // namespace zorvo::platform
