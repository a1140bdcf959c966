// zorvo-server: the companion game server, standalone.
//
//   zorvo-server [--listen ADDR:PORT] [--tls-cert FILE --tls-key FILE | --insecure]
//                [--status-listen ADDR:PORT] [--public-url URL] [--data FILE] [--assets DIR]
//                [--developer] [--threads N]

#include "server/GameServer.h"
#include "server/ServerLog.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using zorvo::server::ServerConfig;

// Help goes to standard output, while the error messages in main go to standard error with exit
// code 2.
void PrintUsage()
{
    std::puts(
        "usage: zorvo-server [options]\n"
        "  --listen ADDR:PORT         where to serve HTTP and the room sockets (default 127.0.0.1:8011)\n"
        "  --tls-cert FILE            TLS certificate chain (PEM); with --tls-key\n"
        "  --tls-key FILE             TLS private key (PEM)\n"
        "  --insecure                 allow a listener off the loopback without TLS\n"
        "  --status-listen ADDR:PORT  also serve the service-status check (its port is usually 10030)\n"
        "  --public-url URL           the ws:// or wss:// address clients reach this server at\n"
        "  --data FILE                the SQLite store (default $XDG_DATA_HOME/zorvo-bowling/server/)\n"
        "  --assets DIR               the assets folder (server tables and the client table version)\n"
        "  --developer                accept developer and cheat commands\n"
        "  --threads N                network threads (default 2)");
}

// "ADDR:PORT", "[v6]:PORT"; nothing when malformed.
std::optional<std::pair<std::string, uint16_t>> ParseHostPort(const std::string& text)
{
    // Splits at the last colon because an IPv6 address has colons of its own: "[::1]:8011" gives
    // "[::1]" and "8011". A colon at position 0 means there is no address, and is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::string host = text.substr(0, colon);
    // The brackets only mark where the address ends, so "[::1]" is passed on as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    unsigned port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    // An empty port gives an error code, and "80x" stops before the end, so both are refused. The
    // range test must come before the cast: 65536 would wrap to 0 in 16 bits.
    if (ec != std::errc() || ptr != end || port > 65535)
        return std::nullopt;
    return std::make_pair(host, static_cast<uint16_t>(port));
}

// Looks beside the executable, found through its /proc link, so the result does not depend on the
// working directory. That folder counts only if it holds fixtures/server; otherwise the path built
// into the program is used.
fs::path DefaultAssets()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(exe.parent_path() / "assets" / "fixtures" / "server"))
        return exe.parent_path() / "assets";
    return ZORVO_SOURCE_ASSETS;
}
} // namespace

// Exit codes: 0 after help or a stop by signal, 1 when the server throws, 2 for a bad command
// line.
int main(int argc, char** argv)
{
    ServerConfig config;
    // No option below changes this.
    config.welcomeNewAccounts = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Steps the shared index past the value so that the loop does not read it as an option.
        // Each call uses up one argument, so a branch may call it only once. It exits directly
        // because a lambda cannot return from main.
        auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "zorvo-server: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h")
        {
            PrintUsage();
            return 0;
        }
        else if (arg == "--listen" || arg == "--status-listen")
        {
            const std::string text = value();
            const auto parsed = ParseHostPort(text);
            if (!parsed)
            {
                std::fprintf(stderr, "zorvo-server: %s wants ADDR:PORT, not %s\n", arg.c_str(), text.c_str());
                return 2;
            }
            if (arg == "--listen")
                std::tie(config.listenAddress, config.port) = *parsed;
            else
            {
                std::tie(config.statusAddress, config.statusPort) = *parsed;
                config.serveStatus = true;
            }
        }
        else if (arg == "--tls-cert")
            config.tlsCertificate = value();
        else if (arg == "--tls-key")
            config.tlsPrivateKey = value();
        else if (arg == "--insecure")
            config.allowInsecure = true;
        else if (arg == "--public-url")
            config.publicUrl = value();
        else if (arg == "--data")
            config.dataFile = value();
        else if (arg == "--assets")
            config.assets = value();
        else if (arg == "--developer")
            config.developerMode = true;
        else if (arg == "--threads")
            config.threads = std::max(1, std::atoi(value().c_str()));
        else
        {
            std::fprintf(stderr, "zorvo-server: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    // Done after the loop so that a folder given with --assets wins.
    if (config.assets.empty())
        config.assets = DefaultAssets();

    // The server's threads inherit this mask, so only the wait below sees the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must run before the server is built: a thread started earlier would keep the signals
    // unblocked, and SIGTERM could then end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try
    {
        zorvo::server::GameServer server(config);
        server.Start();
        std::printf("zorvo-server: serving %s\n", server.Url().c_str());
        // Standard output is buffered when it is not a terminal, so without the flush a parent
        // process reading it might not see the address while main waits.
        std::fflush(stdout);
        int received = 0;
        // Main spends the whole run here; the signal is taken from the pending set and no handler
        // runs.
        sigwait(&signals, &received);
        zorvo::server::log::Info("server: signal {} received; stopping", received);
        server.Stop();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "zorvo-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
