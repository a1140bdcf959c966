/*
 * Turns relative resource names into files on disk by trying an ordered list of root folders. The
 * list is process-wide state that ConfigureFromArgs or SetRoots fills; otherwise the first call to
 * Roots fills it with the defaults. Resolve and ResolveNamed check the text of a path, then Find
 * joins it to each root and ExistingInside confirms that the real file lies under that root.
 * FindIn runs the same two checks over roots supplied by its caller and leaves the shared list
 * alone.
 */
#include "engine/platform/Assets.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace zorvo::platform
{
namespace
{
namespace fs = std::filesystem;

std::vector<fs::path>& RootList()
{
    static std::vector<fs::path> roots;
    return roots;
}

// Kept apart from the list because an empty list is a valid configured state: after SetRoots({}),
// Roots must not fall back to the defaults.
bool& RootsConfigured()
{
    static bool configured = false;
    return configured;
}

fs::path SourceAssets()
{
#ifdef ZORVO_SOURCE_ASSETS_FALLBACK
    return fs::path(ZORVO_SOURCE_ASSETS_FALLBACK);
#else
    return {};
#endif
}

// Explicit ASCII ranges make the answer independent of the C locale and reject '/', '\\', control
// bytes and each byte of a multi-byte UTF-8 character.
bool IsNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ' ';
}

// True when `inner` (canonical) lies inside `root` (canonical).
bool IsInside(const fs::path& inner, const fs::path& root)
{
    auto r = root.begin();
    auto i = inner.begin();
    // Compares whole path components, not characters, so root /a/b accepts /a/b/c but not /a/bc. A
    // path equal to the root also counts as inside.
    for (; r != root.end(); ++r, ++i)
    {
        if (r->empty())
            continue; // trailing separator of the root
        if (i == inner.end() || *i != *r)
            return false;
    }
    return true;
}

// The root must already be canonical, since it is compared with the canonical file. The error_code
// overloads turn a missing or unreadable file into nothing instead of an exception.
std::optional<fs::path> ExistingInside(const fs::path& root, const fs::path& candidate)
{
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec))
        return std::nullopt;
    // Links are resolved before the comparison, so a link inside the root that points outside it
    // is refused. The caller receives the resolved path, not the one it asked for.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec || !IsInside(real, root))
        return std::nullopt;
    return real;
}
} // namespace

std::vector<fs::path> Assets::Locate(const std::optional<fs::path>& flagRoot, const fs::path& executableDir,
                                     const fs::path& fallback)
{
    std::vector<fs::path> found;
    auto add = [&](const fs::path& p)
    {
        if (p.empty())
            return;
        std::error_code ec;
        if (!fs::is_directory(p, ec))
            return;
        // Comparing canonical paths makes two spellings of one folder, or a link to it, count as a
        // repeat; the earlier position in the search order is kept.
        const fs::path real = fs::canonical(p, ec);
        if (ec || std::find(found.begin(), found.end(), real) != found.end())
            return;
        found.push_back(real);
    };
    if (flagRoot)
        add(*flagRoot);
    if (!executableDir.empty())
        add(executableDir / "assets");
    add(fallback);
    return found;
}

void Assets::ConfigureFromArgs(const std::vector<std::string>& args)
{
    std::optional<fs::path> flag;
    // There is no break, so the last --assets wins. Stopping one short of the end ignores a
    // trailing --assets that has no value.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--assets")
            flag = fs::path(args[i + 1]);
    if (flag)
    {
        std::error_code ec;
        if (!fs::is_directory(*flag, ec))
        {
            log::Error("assets: --assets {} is not a folder; using the default folders",
                       Printable(flag->string()));
            // Locate would drop the missing folder anyway; checking here is what lets the user be
            // told.
            flag.reset();
        }
    }
    RootList() = Locate(flag, ExecutableDir(), SourceAssets());
    RootsConfigured() = true;
    if (RootList().empty())
        log::Error("assets: no assets folder found");
}

void Assets::SetRoots(const std::vector<fs::path>& roots)
{
    std::vector<fs::path> result;
    // Each root goes through Locate by itself, which removes repeats within one call only, so
    // repeats between roots are caught here.
    for (const fs::path& root : roots)
        for (const fs::path& p : Locate(root, {}, {}))
            if (std::find(result.begin(), result.end(), p) == result.end())
                result.push_back(p);
    RootList() = std::move(result);
    RootsConfigured() = true;
}

// The reference is to the shared list itself, so a later ConfigureFromArgs or SetRoots changes
// what its holder sees.
const std::vector<fs::path>& Assets::Roots()
{
    if (!RootsConfigured())
    {
        RootList() = Locate(std::nullopt, ExecutableDir(), SourceAssets());
        RootsConfigured() = true;
    }
    return RootList();
}

fs::path Assets::ExecutableDir()
{
    std::error_code ec;
    // Linux exposes the running program as this link, so the result does not depend on the working
    // directory or on how the program was started.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool Assets::IsPlainResourceName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    // Refusing a leading dot rules out ".", ".." and hidden files in one test; dots further in, as
    // in "020.texture", stay allowed.
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ')
        return false;
    return std::all_of(name.begin(), name.end(), IsNameByte);
}

bool Assets::IsSafeRelativePath(std::string_view path)
{
    if (path.empty())
        return true;
    if (path.front() == '/')
        return false;
    std::size_t start = 0;
    while (start < path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Each part between slashes must be a plain name. "a//b" fails on its empty middle part,
        // while "a/b/" passes because start reaches the end of the path after the last slash and
        // the loop stops.
        if (!IsPlainResourceName(path.substr(start, end - start)))
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// Callers must have checked `relative` first: joining an absolute path with operator/ would
// discard the root. One root is tried with the exact name and all extensions before the next, so
// a.png in the first root beats an exact "a" in the second.
std::optional<fs::path> Assets::Find(const std::string& relative,
                                     std::initializer_list<std::string_view> extensions)
{
    for (const fs::path& root : Roots())
    {
        const fs::path base = root / relative;
        if (auto hit = ExistingInside(root, base))
            return hit;
        for (std::string_view ext : extensions)
        {
            fs::path withExt = base;
            // Appends instead of replacing the extension, because names may contain dots: "a.b"
            // with ".png" becomes "a.b.png", not "a.png".
            withExt += std::string(ext);
            if (auto hit = ExistingInside(root, withExt))
                return hit;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Assets::FindIn(const std::vector<fs::path>& roots, std::string_view relativePath,
                                       std::initializer_list<std::string_view> extensions)
{
    if (relativePath.empty() || relativePath.back() == '/' || !IsSafeRelativePath(relativePath))
        return std::nullopt;
    const std::string relative(relativePath);
    for (const fs::path& given : roots)
    {
        std::error_code ec;
        // These roots have not been through Locate, so they are made canonical here as
        // ExistingInside requires; one that cannot be resolved is skipped.
        const fs::path root = fs::canonical(given, ec);
        if (ec)
            continue;
        const fs::path base = root / relative;
        if (auto hit = ExistingInside(root, base))
            return hit;
        for (std::string_view ext : extensions)
        {
            fs::path withExt = base;
            withExt += std::string(ext);
            if (auto hit = ExistingInside(root, withExt))
                return hit;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Assets::Resolve(std::string_view relativePath,
                                        std::initializer_list<std::string_view> extensions)
{
    // IsSafeRelativePath accepts an empty path and a trailing slash because folders may be written
    // so; neither can name a file, hence the two extra tests.
    if (relativePath.empty() || relativePath.back() == '/' || !IsSafeRelativePath(relativePath))
    {
        log::Error("assets: refused resource path \"{}\"", Printable(relativePath));
        return std::nullopt;
    }
    return Find(std::string(relativePath), extensions);
}

std::optional<fs::path> Assets::ResolveNamed(std::string_view folder, std::string_view outsideName,
                                             std::initializer_list<std::string_view> extensions,
                                             std::string_view what)
{
    // A bad folder is logged as an error because the game chose it; a bad name comes from outside
    // and gets just a warning.
    if (!IsSafeRelativePath(folder))
    {
        log::Error("assets: refused resource folder \"{}\"", Printable(folder));
        return std::nullopt;
    }
    if (!IsPlainResourceName(outsideName))
    {
        log::Warn("assets: {} name \"{}\" is not a plain resource name; using the default", what,
                  Printable(outsideName));
        return std::nullopt;
    }
    std::string relative(folder);
    // Lets the folder be given with or without its final slash. An empty folder gets none, as a
    // leading slash would make the path absolute.
    if (!relative.empty() && relative.back() != '/')
        relative += '/';
    relative += outsideName;
    auto hit = Find(relative, extensions);
    if (!hit)
        log::Warn("assets: no {} resource \"{}\" in {}; using the default", what, Printable(outsideName),
                  Printable(folder));
    return hit;
}

std::vector<std::string> Assets::List(std::string_view relativeFolder, std::string_view extension)
{
    // The set both sorts the names and merges those found in several roots.
    std::set<std::string> names;
    if (!IsSafeRelativePath(relativeFolder))
    {
        log::Error("assets: refused resource folder \"{}\"", Printable(relativeFolder));
        return {};
    }
    for (const fs::path& root : Roots())
    {
        std::error_code ec;
        const fs::path dir = root / std::string(relativeFolder);
        if (!fs::is_directory(dir, ec))
            continue;
        // Iteration errors end the walk of this folder without throwing; names collected so far
        // are kept.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        {
            const fs::path& p = it->path();
            if (!it->is_regular_file(ec) || p.extension() != extension)
                continue;
            const std::string stem = p.stem().string();
            // A file whose stem is not a plain name is left out, so a listed name also passes the
            // name check in ResolveNamed.
            if (IsPlainResourceName(stem))
                names.insert(stem);
        }
    }
    return {names.begin(), names.end()};
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath,
                                            std::initializer_list<std::string_view> extensions)
{
    const auto file = Resolve(relativePath, extensions);
    if (!file)
        return std::nullopt;
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never loaded; exactly
    // kMaxTextBytes is still accepted.
    const auto size = fs::file_size(*file, ec);
    if (ec || size > kMaxTextBytes)
    {
        log::Error("assets: {} is unreadable or too large", file->string());
        return std::nullopt;
    }
    // Binary mode returns the bytes as stored. An empty file gives an empty string, which differs
    // from nothing.
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return std::move(buffer).str();
}

std::string Assets::Printable(std::string_view untrusted)
{
    constexpr std::size_t kMax = 64;
    std::string out;
    for (std::size_t i = 0; i < untrusted.size(); ++i)
    {
        // Tested before each input byte, so an escape begun at 63 characters is completed and the
        // text can reach 67 before the dots.
        if (out.size() >= kMax)
        {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(untrusted[i]);
        // Backslash and quote are escaped too, so the result can stand between quotes and an
        // escape cannot be confused with literal text. A newline becomes \x0a.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"')
            out += static_cast<char>(c);
        else
        {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace zorvo::platform
