#pragma once
// How one server runs: where it listens, whether it speaks TLS, where it keeps its data, and the
// limits it enforces. Filled from the command line (zorvo-server) or by the game's embedded start.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zorvo::server
{
struct ServerConfig
{
    static constexpr uint16_t kDefaultPort = 8011;
    static constexpr uint16_t kDefaultStatusPort = 10030;

    std::string listenAddress = "127.0.0.1";
    uint16_t port = kDefaultPort; // 0 picks a free port (tests)

    // TLS on the game port: both files (PEM) or neither. A listener off the loopback needs them
    // unless allowInsecure is set explicitly.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsPrivateKey;
    bool allowInsecure = false;

    // The status service on a port of its own (port 0 picks a free one). Answers the status check
    // with "normal" and the server's address.
    bool serveStatus = false;
    uint16_t statusPort = kDefaultStatusPort;
    std::string statusAddress = "127.0.0.1";

    // The address clients reach this server at (ws://host:port/ or wss://...), written into room
    // reservations and the status answer. Empty: taken from each request's Host header.
    std::string publicUrl;

    std::filesystem::path assets;   // the assets root (fixtures/server, 000.table)
    std::filesystem::path dataFile; // the SQLite file; empty: the default data folder
    bool developerMode = false;
    // A new account is given the reward table's tutorial coins and gold (every player counts as past
    // the tutorial). The game's servers (zorvo-server, the game's own) turn it on; off, accounts start
    // empty, which tests that count coins from zero rely on.
    bool welcomeNewAccounts = false;
    // Keys of the desktop store stand-in's purchase receipts and of sign-in link tokens
    // (server/economy/SignedToken.h); empty refuses every receipt or link. Never logged.
    std::string receiptKey;
    std::string linkKey;
    // The key access tokens are signed with (server/AuthService.h). Empty: the key kept in the
    // store's folder (access-token.key, made on the first start), so every process on that store
    // signs and checks tokens alike and a restart signs nobody out. Never logged.
    std::string tokenKey;
    // The game's own server (EmbeddedServer): the installation's key it proves itself with to the
    // game's other windows, answering GET /own?challenge=<64 hex digits> with the challenge's
    // HMAC-SHA256 under it. Empty: /own is not served. Never logged.
    std::string ownProofKey;
    int threads = 2;

    int64_t tokenLifetimeSeconds = 12 * 3600;
    std::size_t maxHttpBody = 16 * 1024;
    std::size_t maxFrameBytes = 64 * 1024;
    uint32_t lobbyClients = 500;
    double messagesPerSecond = 100;
    double messageBurst = 200;
    // Open connections (HTTP and room sockets) in all, and from one address; one over either is
    // answered 503 and closed. 0 for the total: the process's descriptor limit less a margin.
    int maxConnections = 0;
    int maxConnectionsPerAddress = 2048;
    // Sign-ins and matchmaking requests, as token buckets (a second's rate, the burst at once): per
    // address (peers on the loopback are not counted by address: they are this machine's windows,
    // or a proxy in front that counts its own) and per installation (the guest credential) or account.
    // Over one, /auth is answered 429 and matchmaking refused. A rate of 0 turns that bucket off.
    double authPerAddressRate = 10, authPerAddressBurst = 60;
    double authPerInstallationRate = 1, authPerInstallationBurst = 20;
    double matchPerAddressRate = 50, matchPerAddressBurst = 300;
    double matchPerAccountRate = 5, matchPerAccountBurst = 60;
    // The clock the rooms, the seats and the games' time limits read, in steady seconds. Empty: the
    // machine's steady clock. Tests pass a virtual one, so a game's time limits follow the test's time
    // rather than how fast a loaded machine gets through it.
    std::function<double()> steadyClock;

    bool UsesTls() const { return !tlsCertificate.empty(); }
};

// Whether `address` is a loopback address (127.0.0.0/8, ::1, "localhost").
bool IsLoopbackAddress(const std::string& address);
} // namespace zorvo::server
