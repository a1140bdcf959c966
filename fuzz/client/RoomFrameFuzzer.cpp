// Room frames from the server, as the client reads them. The input is a run of frames, each a 2-byte
// little-endian length and that many bytes, fed to one room in order (so a join, its handshake and
// state frames can follow each other).

#include "engine/core/Log.h"
#include "game/net/client/Room.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        zorvo::log::SetLevel(zorvo::log::Level::Off);
        return true;
    }();
    (void)quiet;
    zorvo::ZorvoSocket::Room<zorvo::LobbySchema> room("lobby");
    room.OnMessage.Add([](const zorvo::net::MsgValue& m) { (void)m.ToDebugString(); });
    size_t at = 0;
    while (at + 2 <= size)
    {
        const size_t n = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        room.ParseMessage(zorvo::net::Bytes(data + at + 2, data + at + 2 + n));
        at += 2 + n;
    }
    return 0;
}
