/*
 * Turns a command number, plus at most two plain values, into a message ready for sending. Each
 * function pairs one ZorvoPacket constant with its payload and lets net::MakeMessage build the
 * result, so the payload takes one of four shapes: absent, an empty map, a bare string, or a
 * two-key map. No state is kept between calls, so the functions can be called in any order; a
 * message travels only once it is given to something like ZorvoSocketManager::SendLobbyMessage.
 */
#include "game/net/session/ZorvoPacketEncode.h"

namespace zorvo::ZorvoSocket
{
using net::MakeMessage;
using net::MsgValue;

MsgValue ZorvoPacketEncode::NT_PING()
{
    return MakeMessage(ZorvoPacket::NT_PING);
}
MsgValue ZorvoPacketEncode::NT_PONG()
{
    return MakeMessage(ZorvoPacket::NT_PONG);
}
MsgValue ZorvoPacketEncode::RQ_SERVER_VERSION()
{
    return MakeMessage(ZorvoPacket::RQ_SERVER_VERSION);
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_ENTER()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_ENTER);
}
MsgValue ZorvoPacketEncode::NT_GAME_READY()
{
    return MakeMessage(ZorvoPacket::NT_GAME_READY);
}
MsgValue ZorvoPacketEncode::NT_GAME_ACTION_READY()
{
    return MakeMessage(ZorvoPacket::NT_GAME_ACTION_READY);
}
MsgValue ZorvoPacketEncode::NT_GAME_END_TURN()
{
    return MakeMessage(ZorvoPacket::NT_GAME_END_TURN);
}
MsgValue ZorvoPacketEncode::RQ_GAME_GIVEUP()
{
    return MakeMessage(ZorvoPacket::RQ_GAME_GIVEUP);
}
MsgValue ZorvoPacketEncode::RQ_USER_INVENTORY()
{
    // The constant has LOBBY in its name where the function does not, so a search for the
    // function's name will not find the command. The next three functions differ in the same way.
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_INVENTORY);
}
MsgValue ZorvoPacketEncode::RQ_USER_CHEST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_CHEST);
}
MsgValue ZorvoPacketEncode::RQ_USER_INFO()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_INFO);
}
MsgValue ZorvoPacketEncode::RQ_USER_ALLEY()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_ALLEY);
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_OPEN_VICBOX()
{
    // The explicit EmptyMap is what gives the message a data entry. Dropping the argument would
    // produce the shape used by the functions above, which is a different message on the wire.
    return MakeMessage(ZorvoPacket::RQ_LOBBY_OPEN_VICBOX, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_ACHIEVEMENT_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_MISSION_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_MISSION_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_SIDEVIEW_AD_COIN()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_AUTH_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_AUTH_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_EVENT_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_EVENT_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_TUT_COMPLETE()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_TUT_COMPLETE, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_USER_STORE()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_STORE, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_INBOX_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_INBOX_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_USER_LEAGUE_LIST()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_USER_UNREG()
{
    return MakeMessage(ZorvoPacket::RQ_LOBBY_USER_UNREG, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_GAME_BET_GO()
{
    // No stake or game is named in the message, so the room it is sent through is its only
    // context.
    return MakeMessage(ZorvoPacket::RQ_GAME_BET_GO, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::RQ_GAME_BET_STOP()
{
    return MakeMessage(ZorvoPacket::RQ_GAME_BET_STOP, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::NT_GAME_CHEAT_WIN()
{
    return MakeMessage(ZorvoPacket::NT_GAME_CHEAT_WIN, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::NT_GAME_CHEAT_LOSE()
{
    return MakeMessage(ZorvoPacket::NT_GAME_CHEAT_LOSE, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::NT_GAME_CHEAT_DRAW()
{
    return MakeMessage(ZorvoPacket::NT_GAME_CHEAT_DRAW, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::NT_GAME_ACTION_CHEAT()
{
    return MakeMessage(ZorvoPacket::NT_GAME_ACTION_CHEAT, MsgValue::EmptyMap());
}
MsgValue ZorvoPacketEncode::NT_GAME_CHEAT_TUT_RECORD()
{
    return MakeMessage(ZorvoPacket::NT_GAME_CHEAT_TUT_RECORD, MsgValue::EmptyMap());
}

MsgValue ZorvoPacketEncode::Lobby_Test(const std::optional<std::string>& text)
{
    // The data is the string itself, not a map with a text key. The optional is handed over
    // unopened, so a missing text needs no test here.
    return MakeMessage(ZorvoPacket::NT_LOBBY_MESSAGE, MsgValue::String(text));
}

MsgValue ZorvoPacketEncode::RQ_LOBBY_EQUIP_BOWL(int32_t bowl, int32_t equip)
{
    // Both parameters are int32_t, so swapped arguments still compile: (7, 2) gives bowl 7 and
    // equip 2, while (2, 7) asks for something else. Neither value is range-checked before it is
    // written.
    return MakeMessage(
        ZorvoPacket::RQ_LOBBY_EQUIP_BOWL,
        MsgValue(MsgValue::Map{{"bowl", net::IntValue(bowl)}, {"equip", net::IntValue(equip)}}));
}
} // namespace zorvo::ZorvoSocket
