#pragma once
// The game server a game with no server configured uses: the one it hosts itself on the loopback, or
// the one another game on this machine already runs at that port. New accounts are welcomed, and the
// server's tables come from the first assets root that holds them (fixtures/server).

#include "server/EmbeddedServer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::app
{
// The server at `port`; null, with the reason in `error`, when this game can neither host nor join
// one there.
std::unique_ptr<server::EmbeddedServer> HostOrJoinOwnServer(uint16_t port, std::string& error);

// The game server given with "--server URL" (ws://HOST:PORT/ or wss://HOST:PORT/, such as a LAN's
// zorvo-server): an empty text when the flag is not given (the game then hosts or joins its own),
// nothing (after a message on stderr) when the value is not such an address.
std::optional<std::string> ServerArg(const std::vector<std::string>& args);
} // namespace zorvo::app
