#pragma once
// The game's own server when no server is configured: the first game on a machine starts one
// in-process on the loopback at the default port, and every later game finds that one and talks to
// it like any other server (so two windows on one machine can play each other). The hosting game
// keeps the server until it quits.
//
//   auto embedded = EmbeddedServer::StartOrJoin(config);   // config.listenAddress is the loopback
//   embedded->IsHosting();   embedded->Url();               // ws://127.0.0.1:8011/
//
// Purchases and account links: when the config gives neither key, the server checks them with this
// installation's stand-in keys (InstallationStandInKeys, kept beside the server's data), which Keys()
// hands to the game's store and sign-in stand-ins; a game that joins another's server reads the same
// keys. Without a place to keep them both stay empty, and every purchase and link is refused.
//
// A game joins a server on the port only when it proves to be this installation's own: the joining
// game sends a random challenge to GET /own and checks the answer against the installation's key
// (own-server.key, kept beside the server's data, private), so a foreign process holding the port
// never receives the guest credential. Without a place to keep the key, a game can host but never
// join.
//
// Main thread; the server itself runs on its own threads.

#include "server/ServerConfig.h"
#include "server/StoreStandIn.h"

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
    // The keys the server checks receipts and link tokens with (empty: every one is refused).
    const StandInKeys& Keys() const { return m_keys; }

private:
    EmbeddedServer() = default;
    std::unique_ptr<GameServer> m_server;
    std::string m_url;
    StandInKeys m_keys;
};

// Whether the server at address:port proves to be this installation's own: it answers a fresh
// challenge with its HMAC under `ownKey` (a few tries over about two seconds, for a server that is
// still starting). Never, for an empty key.
bool IsOwnServerAt(const std::string& address, uint16_t port, const std::string& ownKey);
} // namespace zorvo::server
