// Room state bytes as the client decodes them: the handshake against the game's state classes, then
// the same bytes as a full state of a collection-holding class and of the room's class.

#include "engine/core/Log.h"
#include "game/net/client/Schema.h"

#include <cstddef>
#include <cstdint>

using namespace zorvo::ZorvoSocket::Schema;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        zorvo::log::SetLevel(zorvo::log::Level::Off);
        return true;
    }();
    (void)quiet;
    try
    {
        Handshake(data, size, 0, zorvo::GameStateClasses());
    }
    catch (const zorvo::net::SchemaError&)
    {
    }
    for (auto* make : {+[] { return std::shared_ptr<Schema>(std::make_shared<zorvo::LobbyState>()); },
                       +[] { return std::shared_ptr<Schema>(std::make_shared<zorvo::LobbySchema>()); }})
    {
        const std::shared_ptr<Schema> state = make();
        try
        {
            zorvo::net::SchemaReader in(data, size);
            state->Decode(in);
            // A patch over the decoded state, from wherever the first decode stopped.
            state->Decode(in);
        }
        catch (const zorvo::net::SchemaError&)
        {
        }
        (void)state->ToMsgValue().ToDebugString();
    }
    return 0;
}
