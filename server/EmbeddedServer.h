#pragma once
// The game's own server when no server is configured: the first game on a machine starts one
// in-process on the loopback at the default port, and every later game finds that one and talks to
// it like any other server (so two windows on one machine can play each other). The hosting game
// keeps the server until it quits.
//
//   auto embedded = EmbeddedServer::StartOrJoin(config);   // config.listenAddress is the loopback
//   embedded->IsHosting();   embedded->Url();               // ws://127.0.0.1:8011/
//
// Main thread; the server itself runs on its own threads.

#include "server/ServerConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zorvo::server
{
class GameServer;

class EmbeddedServer
{
public:
    // Starts a server with `config`, or, when its port is already held by a running game server,
    // joins that one. Throws std::runtime_error when the port is held by something else or the
    // address is not a loopback address.
    static std::unique_ptr<EmbeddedServer> StartOrJoin(ServerConfig config);
    ~EmbeddedServer();

    bool IsHosting() const { return m_server != nullptr; }
    const std::string& Url() const { return m_url; }

private:
    EmbeddedServer() = default;
    std::unique_ptr<GameServer> m_server;
    std::string m_url;
};

// Whether a game server answers its version path at address:port (a few tries over about two
// seconds, for a server that is still starting).
bool IsGameServerAt(const std::string& address, uint16_t port);
} // namespace zorvo::server
