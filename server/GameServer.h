#pragma once
// The companion game server: HTTP services and room WebSockets on one port, the status service on a
// port of its own, rooms on strands, the SQLite store.
//
//   GameServer server(config);
//   server.Start();          // binds and serves on its own threads; throws when it cannot bind
//   server.Port();           // the bound port (config.port 0 picks one)
//   server.Stop();           // closes every socket and joins the threads (also on destruction)
//
// Start() refuses a listener off the loopback without TLS unless config.allowInsecure is set.
// Thread-safe: Start and Stop from one owning thread; everything else runs on the server's threads.

#include "server/ServerConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zorvo::server
{
class AuthService;
class StatusService;
class Store;
class Economy;
struct ServerCore;

class GameServer
{
public:
    explicit GameServer(ServerConfig config);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    void Start();
    void Stop();
    bool Running() const;

    uint16_t Port() const;
    // Room sockets whose reading waits until their room has handled what they sent (backpressure).
    int PausedSockets() const;
    uint16_t StatusPort() const;
    // A drill of a lost link (tests, operators): every room socket drops without a close frame, so
    // seats wait for their reconnection, and new connections on the game port are refused until
    // RestoreLinks. The status service stays up.
    void CutLinks();
    void RestoreLinks();
    // The status service's script (its answer, a delay).
    StatusService& Status();
    // ws://<listen address>:<port>/ (wss with TLS): where a client on this machine reaches the server.
    std::string Url() const;

    const ServerConfig& Config() const;
    Store& GetStore();
    // What players buy, own and earn in the lobby; game rooms report finished games to it.
    Economy& GetEconomy();
    AuthService& GetAuth();

private:
    std::unique_ptr<ServerCore> m_impl;
};
} // namespace zorvo::server
