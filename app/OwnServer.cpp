/*
 * Settles which game server a game talks to. ServerArg checks an address from the command line,
 * and its empty result tells the caller to go on to HostOrJoinOwnServer, which fills in a
 * configuration and turns a failed start into a null pointer with a message.
 */
#include "app/OwnServer.h"

#include "engine/platform/Assets.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

namespace zorvo::app
{
std::unique_ptr<server::EmbeddedServer> HostOrJoinOwnServer(uint16_t port, std::string& error)
{
    server::ServerConfig config;
    config.welcomeNewAccounts = true;
    config.port = port;
    // The first root with the tables wins; if none has them, config.assets keeps its default.
    for (const std::filesystem::path& root : platform::Assets::Roots())
        if (std::filesystem::exists(root / "fixtures" / "server"))
        {
            config.assets = root;
            break;
        }
    try
    {
        return server::EmbeddedServer::StartOrJoin(config);
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

std::optional<std::string> ServerArg(const std::vector<std::string>& args)
{
    const auto flag = std::find(args.begin(), args.end(), "--server");
    if (flag == args.end())
        return std::string();
    // A flag without a value becomes an empty text, which fails the scheme test and is reported
    // like other bad input.
    const std::string text = flag + 1 == args.end() ? std::string() : *(flag + 1);
    const auto valid = [&]
    {
        std::string_view rest = text;
        if (rest.starts_with("wss://"))
            rest.remove_prefix(6);
        else if (rest.starts_with("ws://"))
            rest.remove_prefix(5);
        else
            return false;
        if (rest.ends_with('/'))
            rest.remove_suffix(1);
        // The last colon splits host from port, so "[::1]:8080" gives "[::1]" and 8080.
        const std::size_t colon = rest.rfind(':');
        // A colon in first place means an empty host.
        if (colon == std::string_view::npos || colon == 0 || rest.size() > 255)
            return false;
        const std::string_view host = rest.substr(0, colon), port = rest.substr(colon + 1);
        if (!std::all_of(host.begin(), host.end(),
                         [](char c)
                         {
                             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '[' || c == ']' ||
                                    c == ':';
                         }))
            return false;
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end check refuses "80a" and "80/path", where parsing stops early; the range check
        // refuses port 0 and 65536.
        return !port.empty() && ec == std::errc() && end == port.data() + port.size() && value >= 1 &&
               value <= 65535;
    }();
    if (!valid)
    {
        std::fprintf(stderr, "--server wants ws://HOST:PORT/ or wss://HOST:PORT/, not \"%.64s\"\n",
                     text.c_str());
        return std::nullopt;
    }
    // Both accepted spellings leave with exactly one closing slash.
    return text.ends_with('/') ? text : text + "/";
}
} // namespace zorvo::app
