#pragma once
// What the client sends where: the login's credential and token travel in request queries and bodies
// (the server wants them there), so they go in the clear only to this machine. A plain (ws or http)
// address off the loopback is refused for the login and for matchmaking unless a player explicitly
// allowed it (a LAN server started without TLS). Main thread only.

#include "engine/net/Url.h"

#include <optional>
#include <string>

namespace zorvo::ZorvoSocket
{
struct TransportPolicy
{
    static inline bool allowPlainRemote = false; // set only from an explicit player choice

    // Why url may not carry secrets, or nothing when it may.
    static std::optional<std::string> RefuseSecretsTo(const net::Url& url)
    {
        if (url.IsSecure() || url.IsLoopback() || allowPlainRemote)
            return std::nullopt;
        return "a server off this machine needs a secure (wss) address";
    }
};
} // namespace zorvo::ZorvoSocket
