#pragma once
// The encoder of client messages: one operation per message, returning a new {cmd, data} map
// (GameMessage.h) and sending nothing; the caller hands it to the session and room manager. Encoders
// check nothing and never fail; a null string is written as nil.
//
// Here are the messages without a payload (twelve with no `data` key, the others with an empty map),
// the test text and the ball equip; the messages with payloads are added beside the handlers of their
// command family. Names that differ from their command: RQ_USER_INVENTORY (RQ_LOBBY_USER_INVENTORY),
// RQ_USER_CHEST, RQ_USER_INFO, RQ_USER_ALLEY (likewise), Lobby_Test (NT_LOBBY_MESSAGE).

#include "game/net/protocol/GameMessage.h"

#include <optional>
#include <string>

namespace zorvo::ZorvoSocket
{
struct ZorvoPacketEncode
{
    // No data key.
    static net::MsgValue NT_PING();
    static net::MsgValue NT_PONG();
    static net::MsgValue RQ_SERVER_VERSION();
    static net::MsgValue RQ_LOBBY_ENTER();
    static net::MsgValue RQ_USER_INVENTORY();
    static net::MsgValue RQ_USER_CHEST();
    static net::MsgValue RQ_USER_INFO();
    static net::MsgValue RQ_USER_ALLEY();
    static net::MsgValue NT_GAME_READY();
    static net::MsgValue NT_GAME_ACTION_READY();
    static net::MsgValue NT_GAME_END_TURN();
    static net::MsgValue RQ_GAME_GIVEUP();

    // An empty data map.
    static net::MsgValue RQ_LOBBY_OPEN_VICBOX();
    static net::MsgValue RQ_LOBBY_ACHIEVEMENT_LIST();
    static net::MsgValue RQ_LOBBY_MISSION_LIST();
    static net::MsgValue RQ_LOBBY_SIDEVIEW_AD_COIN();
    static net::MsgValue RQ_AUTH_LIST();
    static net::MsgValue RQ_LOBBY_EVENT_LIST();
    static net::MsgValue RQ_LOBBY_TUT_COMPLETE();
    static net::MsgValue RQ_LOBBY_USER_STORE();
    static net::MsgValue RQ_LOBBY_INBOX_LIST();
    static net::MsgValue RQ_LOBBY_USER_LEAGUE_LIST();
    static net::MsgValue RQ_LOBBY_USER_UNREG();
    static net::MsgValue RQ_GAME_BET_GO();
    static net::MsgValue RQ_GAME_BET_STOP();
    // Developer commands; the server refuses them unless it runs in developer mode.
    static net::MsgValue NT_GAME_CHEAT_WIN();
    static net::MsgValue NT_GAME_CHEAT_LOSE();
    static net::MsgValue NT_GAME_CHEAT_DRAW();
    static net::MsgValue NT_GAME_ACTION_CHEAT();
    static net::MsgValue NT_GAME_CHEAT_TUT_RECORD();

    // NT_LOBBY_MESSAGE with the bare text as data (nil for a null text).
    static net::MsgValue Lobby_Test(const std::optional<std::string>& text);
    // {cmd 300, data {bowl, equip}}.
    static net::MsgValue RQ_LOBBY_EQUIP_BOWL(int32_t bowl, int32_t equip);
};
} // namespace zorvo::ZorvoSocket
