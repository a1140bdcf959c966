#pragma once
// The encoder of client messages: one operation per message, returning a new {cmd, data} map
// (GameMessage.h) and sending nothing; the caller hands it to the session and room manager. Encoders
// check nothing and never fail; a null string is written as nil.
//
// Here are the messages without a payload (twelve with no `data` key, the others with an empty map),
// the test text and the ball equip; the messages with payloads are added beside the handlers of their
// command family. Names that differ from their command: RQ_USER_INVENTORY (RQ_LOBBY_USER_INVENTORY),
// RQ_USER_CHEST, RQ_USER_INFO, RQ_USER_ALLEY (likewise), Lobby_Test (NT_LOBBY_MESSAGE).

#include "game/codec/GameMessage.h"

#include <optional>
#include <string>
#include <vector>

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

    // Lobby economy and social requests (defined in game/net/lobby/ZorvoPacketEncodeLobby.cpp); the
    // data keys go in the order of the parameters.
    static net::MsgValue RQ_LOBBY_USER_STORE_REFLASH(bool ad);
    static net::MsgValue RQ_LOBBY_BUY_BOWL(int32_t item);
    static net::MsgValue RQ_LOBBY_BUY_PINS(int32_t item);
    static net::MsgValue RQ_LOBBY_BUY_ITEM(const std::optional<std::string>& type, int32_t item,
                                           const std::optional<std::string>& receipt);
    static net::MsgValue RQ_LOBBY_EQUIP_PINS(int32_t item);
    static net::MsgValue RQ_LOBBY_EQUIP_ITEM(const std::optional<std::string>& item);
    static net::MsgValue RQ_LOBBY_UPGRADE_BOWL(int32_t bowl);
    static net::MsgValue RQ_LOBBY_OPEN_FREEBOX(bool ad, bool gold);
    static net::MsgValue RQ_LOBBY_OPEN_SLOTBOX(uint32_t slot, bool gold);
    static net::MsgValue RQ_LOBBY_UNLOCK_SLOTBOX(uint32_t slot);
    static net::MsgValue RQ_LOBBY_AD_SLOTBOX(uint32_t slot);
    static net::MsgValue RQ_LOBBY_BUY_SLOTBOX(uint32_t slot);
    static net::MsgValue RQ_LOBBY_DROP_SLOTBOX(uint32_t slot);
    // ranktype: a RANK_TYPE member, written as its number.
    static net::MsgValue RQ_COMMON_RANK(int32_t ranktype);
    static net::MsgValue RQ_COMMON_RANK_LIST(int32_t ranktype, int32_t start, int32_t stop);
    static net::MsgValue RQ_FRIEND_RANK_LIST(const std::optional<std::string>& platformType,
                                             const std::vector<std::string>& list, int32_t start,
                                             int32_t stop);
    static net::MsgValue RQ_AUTH_REGIST(const std::optional<std::string>& firebase,
                                        const std::optional<std::string>& platformId,
                                        const std::optional<std::string>& platformType,
                                        const std::optional<std::string>& email,
                                        const std::optional<std::string>& password);
    static net::MsgValue RQ_AUTH_EXIST(const std::optional<std::string>& firebase,
                                       const std::optional<std::string>& platformId,
                                       const std::optional<std::string>& platformType,
                                       const std::optional<std::string>& email,
                                       const std::optional<std::string>& password);
    static net::MsgValue RQ_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid);
    static net::MsgValue RQ_LOBBY_MISSION_REWARD(uint32_t misid);
    static net::MsgValue RQ_LOBBY_MISSION_COMPLETE(uint32_t misid);
    static net::MsgValue RQ_LOBBY_EVENT_REWARD_LIST(uint32_t evid);
    static net::MsgValue RQ_LOBBY_INBOX_GET(uint32_t inboxid);

    // --- lobby session and profile (defined in game/net/session/ZorvoPacketEncodeLobby.cpp)
    // {cmd 130, data {nickname}}.
    static net::MsgValue RQ_CHANGE_NICKNAME(const std::optional<std::string>& nickname);
    // {cmd 132, data {pushalarm}}: "3" push messages on, "0" off.
    static net::MsgValue RQ_CHANGE_ACCOUNT(const std::optional<std::string>& pushalarm);
};
} // namespace zorvo::ZorvoSocket
