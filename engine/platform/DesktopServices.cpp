/*
 * Connects the game to the desktop: it opens web addresses, sets the clipboard and reports the
 * user's language, country and time zone. Addresses pass IsOpenableUrl before they reach an
 * installed opener or xdg-open. The opener and clipboard writer are process-wide replaceable
 * functions, and while one is empty the real desktop service is used. Locale details come from
 * environment variables and system files, with fallbacks when these are absent.
 */
#include "engine/platform/DesktopServices.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace zorvo::platform
{
namespace
{
UrlOpener& Opener()
{
    static UrlOpener opener;
    return opener;
}

std::function<bool(const std::string&)>& ClipboardWriter()
{
    static std::function<bool(const std::string&)> writer;
    return writer;
}

// An unset variable and an empty one look the same to callers. The view points into the
// environment, so it must not be kept across a change to it.
std::string_view Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// The address without its query and fragment, for log lines.
std::string WithoutQuery(std::string_view url)
{
    // Without a query or fragment the cut is npos and the whole address is kept. Refused addresses
    // are logged through here too, which is why unprintable bytes are replaced and the length is
    // limited.
    const size_t cut = url.find_first_of("?#");
    std::string out(url.substr(0, cut));
    for (char& c : out)
        if (!std::isprint(static_cast<unsigned char>(c)))
            c = '?';
    return out.size() > 120 ? out.substr(0, 120) + "..." : out;
}

bool SpawnXdgOpen(const std::string& url)
{
    // The address is one element of the argument vector; nothing parses it as a command line.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH and involves no shell. Zero means the process was started, not that a browser
    // opened the page.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
    {
        log::Warn("cannot start xdg-open for {}", WithoutQuery(url));
        return false;
    }
    // xdg-open hands the address to the browser and exits; it is collected without blocking the
    // frame, at this call or a later one.
    static std::vector<pid_t> started;
    started.push_back(pid);
    // waitpid gives 0 while the child still runs, so that one is kept; a collected child or an
    // error gives nonzero and is dropped. Without this, finished children would remain as zombies.
    std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    return true;
}

std::string TimeZoneName()
{
    // POSIX permits a leading colon in TZ, so ":Europe/Paris" yields "Europe/Paris".
    if (std::string_view tz = Env("TZ"); !tz.empty())
        return std::string(tz.front() == ':' ? tz.substr(1) : tz);
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec)
    {
        const std::string s = link.string();
        // The zone name is what follows the 9 characters of "zoneinfo/":
        // /usr/share/zoneinfo/Asia/Tokyo gives "Asia/Tokyo". Other link targets fall through to
        // the text file, and if that is missing the name stays empty.
        if (const size_t at = s.find("zoneinfo/"); at != std::string::npos)
            return s.substr(at + 9);
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    std::getline(file, name);
    return name;
}

std::string OffsetText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16] = {};
    // %z yields a sign and four digits, such as "+0530", which becomes "+05:30"; any other length
    // is treated as UTC.
    if (std::strftime(buf, sizeof buf, "%z", &local) != 5)
        return "+00:00";
    return std::string(buf, 3) + ":" + std::string(buf + 3, 2);
}
} // namespace

LocaleInfo ParseLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang)
{
    // The first non-empty value decides alone, even if it proves unusable: "C" in lcAll hides a
    // valid lang.
    std::string_view name = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    LocaleInfo info;
    // Drops the encoding and modifier, so "pt_BR.UTF-8" becomes "pt_BR" and then "pt" and "BR",
    // and "C.UTF-8" is recognised as "C".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return info;
    const size_t sep = name.find('_');
    const std::string_view language = name.substr(0, sep);
    const auto letters = [](std::string_view s)
    {
        return !s.empty() && s.size() <= 3 &&
               std::all_of(s.begin(), s.end(),
                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    };
    if (!letters(language))
        return info;
    for (const char c : language)
        info.languageCode += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An unsuitable country leaves the language in place: "es_419" gives "es" and no country.
    if (sep != std::string_view::npos && letters(name.substr(sep + 1)))
        for (const char c : name.substr(sep + 1))
            info.countryCode += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return info;
}

LocaleInfo QueryLocale()
{
    LocaleInfo info = ParseLocale(Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"));
    info.timeZone = TimeZoneName();
    info.timeZoneTime = OffsetText();
    return info;
}

bool IsOpenableUrl(std::string_view url)
{
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 4096)
        return false;
    for (const char c : url)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    }
    return true;
}

bool OpenExternalUrl(const std::string& url)
{
    if (!IsOpenableUrl(url))
    {
        log::Warn("refused to open an address that is not a plain http(s) address: {}", WithoutQuery(url));
        return false;
    }
    // The check above comes first, so a replacement opener receives the same restricted addresses
    // as xdg-open.
    if (Opener())
        return Opener()(url);
    return SpawnXdgOpen(url);
}

void SetUrlOpener(UrlOpener opener)
{
    Opener() = std::move(opener);
}

bool SetClipboardText(const std::string& text)
{
    if (ClipboardWriter())
        return ClipboardWriter()(text);
    // SDL's clipboard needs the video subsystem; without it the call reports failure. An installed
    // writer is asked earlier and so works without a window.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void SetClipboardWriter(std::function<bool(const std::string&)> writer)
{
    ClipboardWriter() = std::move(writer);
}
} // namespace zorvo::platform
