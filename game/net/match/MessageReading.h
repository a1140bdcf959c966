#pragma once
// What the match and game-room handlers share: raising a bus event, and reading a message's map
// under the decoder rule (keys in order; the first error ends the reading and is logged, what was
// read so far stays).

#include "game/codec/MsgValue.h"
#include "game/core/WyEventListener.h"
#include "game/net/session/ZorvoPacketDecode.h"

#include <string_view>

namespace zorvo::netmatch
{
inline void Raise(std::string_view name, const ValueList& args = {})
{
    WyEventListener::Broadcast(name, args);
}

// `read` takes a net::MsgFieldReader over `data`; `name` names the message in the log.
template <class F> void Read(const char* name, const net::MsgValue& data, F&& read)
{
    ZorvoSocket::ZorvoPacketDecode::Guarded(name, [&] { read(net::MsgFieldReader(data)); });
}
} // namespace zorvo::netmatch
