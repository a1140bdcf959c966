#pragma once
// The command set of every room (lobby, match, game) and the result codes, in one enumeration; shared
// by the client and the server (zorvo_net_codec).
//
// Prefixes: RQ_ a client request, AK_ the server's answer to it (the request's value + 1), NT_ a
// notification (either way), CM_ a command or push from the server. The result codes sit in the same
// enumeration and travel only as the value of `res` inside an answer's data; RESPONSE_OK is the only
// success, and ED_PACKET never comes from the server: it is what a decoder reports when it could not
// read `res`. On the wire a command is its number (see GameMessage.h), never its name.
//
//   ZorvoPacketName(ZorvoPacket::RQ_LOBBY_ENTER)    -> "RQ_LOBBY_ENTER"   (nullptr for a non-member)
//   ZorvoPacketFromValue(300)                        -> RQ_LOBBY_EQUIP_BOWL (nothing for a non-member)
//   ResultText(42) -> "RESPONSE_OUT_OF_GOLD", ResultText(65535) -> "ED_PACKET", ResultText(99) -> "99"
//
// The member names are looked up by name (popup texts, logs): keep as written.

#include <cstdint>
#include <optional>
#include <string>

namespace zorvo::ZorvoSocket
{
// clang-format off
#define ZORVO_PACKET_MEMBERS(X) \
    X(RQ_SERVER_VERSION, 10) \
    X(AK_SERVER_VERSION, 11) \
    X(RQ_SERVER_LOGIN, 15) \
    X(AK_SERVER_LOGIN, 16) \
    X(RESPONSE_OK, 20) \
    X(RESPONSE_FAILED, 30) \
    X(RESPONSE_TIMEOUT, 40) \
    X(RESPONSE_OUT_OF_COIN, 41) \
    X(RESPONSE_OUT_OF_GOLD, 42) \
    X(RESPONSE_OUT_OF_FREEBOX, 43) \
    X(RESPONSE_OUT_OF_VICBOX, 44) \
    X(RESPONSE_OUT_OF_SLOTBOX, 45) \
    X(RESPONSE_OUT_OF_USER_STORE, 46) \
    X(RESPONSE_INVALID_RECEIPT, 90) \
    X(ED_PACKET, 65535) \
    X(NT_SUSPEND, 50) \
    X(NT_RESUME, 51) \
    X(NT_PING, 80) \
    X(NT_PONG, 81) \
    X(RQ_LOBBY_ENTER, 100) \
    X(AK_LOBBY_ENTER, 101) \
    X(NT_LOBBY_MESSAGE, 109) \
    X(CM_LOBBY_USER_INFO, 110) \
    X(CM_LOBBY_USER_INVENTORY, 120) \
    X(RQ_LOBBY_CHANGE_NICKNAME, 130) \
    X(AK_LOBBY_CHANGE_NICKNAME, 131) \
    X(RQ_LOBBY_CHANGE_ACCOUNT, 132) \
    X(AK_LOBBY_CHANGE_ACCOUNT, 133) \
    X(RQ_LOBBY_USER_INVENTORY, 140) \
    X(AK_LOBBY_USER_INVENTORY, 141) \
    X(RQ_LOBBY_USER_CHEST, 142) \
    X(AK_LOBBY_USER_CHEST, 143) \
    X(RQ_LOBBY_USER_INFO, 150) \
    X(AK_LOBBY_USER_INFO, 151) \
    X(RQ_LOBBY_USER_ALLEY, 160) \
    X(AK_LOBBY_USER_ALLEY, 161) \
    X(RQ_LOBBY_BUY_BOWL, 200) \
    X(AK_LOBBY_BUY_BOWL, 201) \
    X(RQ_LOBBY_BUY_PINS, 202) \
    X(AK_LOBBY_BUY_PINS, 203) \
    X(RQ_LOBBY_BUY_ITEM, 204) \
    X(AK_LOBBY_BUY_ITEM, 205) \
    X(RQ_LOBBY_EQUIP_BOWL, 300) \
    X(AK_LOBBY_EQUIP_BOWL, 301) \
    X(RQ_LOBBY_EQUIP_PINS, 302) \
    X(AK_LOBBY_EQUIP_PINS, 303) \
    X(RQ_LOBBY_EQUIP_ITEM, 304) \
    X(AK_LOBBY_EQUIP_ITEM, 305) \
    X(RQ_LOBBY_UPGRADE_BOWL, 310) \
    X(AK_LOBBY_UPGRADE_BOWL, 311) \
    X(RQ_LOBBY_UPGRADE_PINS, 312) \
    X(AK_LOBBY_UPGRADE_PINS, 313) \
    X(RQ_LOBBY_UPGRADE_ITEM, 314) \
    X(AK_LOBBY_UPGRADE_ITEM, 315) \
    X(RQ_LOBBY_OPEN_FREEBOX, 350) \
    X(AK_LOBBY_OPEN_FREEBOX, 351) \
    X(RQ_LOBBY_OPEN_VICBOX, 352) \
    X(AK_LOBBY_OPEN_VICBOX, 353) \
    X(RQ_LOBBY_OPEN_SLOTBOX, 354) \
    X(AK_LOBBY_OPEN_SLOTBOX, 355) \
    X(RQ_LOBBY_UNLOCK_SLOTBOX, 360) \
    X(AK_LOBBY_UNLOCK_SLOTBOX, 361) \
    X(RQ_LOBBY_AD_SLOTBOX, 362) \
    X(AK_LOBBY_AD_SLOTBOX, 363) \
    X(RQ_LOBBY_BUY_SLOTBOX, 364) \
    X(AK_LOBBY_BUY_SLOTBOX, 365) \
    X(RQ_LOBBY_DROP_SLOTBOX, 366) \
    X(AK_LOBBY_DROP_SLOTBOX, 367) \
    X(RQ_LOBBY_ACHIEVEMENT_LIST, 370) \
    X(AK_LOBBY_ACHIEVEMENT_LIST, 371) \
    X(RQ_LOBBY_ACHIEVEMENT_REWARD, 372) \
    X(AK_LOBBY_ACHIEVEMENT_REWARD, 373) \
    X(RQ_LOBBY_MISSION_LIST, 374) \
    X(AK_LOBBY_MISSION_LIST, 375) \
    X(RQ_LOBBY_MISSION_REWARD, 376) \
    X(AK_LOBBY_MISSION_REWARD, 377) \
    X(RQ_LOBBY_MISSION_COMPLETE, 378) \
    X(AK_LOBBY_MISSION_COMPLETE, 379) \
    X(RQ_LOBBY_SIDEVIEW_AD_COIN, 380) \
    X(AK_LOBBY_SIDEVIEW_AD_COIN, 381) \
    X(RQ_AUTH_REGIST, 400) \
    X(AK_AUTH_REGIST, 401) \
    X(RQ_AUTH_EXIST, 410) \
    X(AK_AUTH_EXIST, 411) \
    X(RQ_AUTH_LIST, 420) \
    X(AK_AUTH_LIST, 421) \
    X(NT_ACHIEVEMENT_ID, 450) \
    X(NT_MISSION_ID, 451) \
    X(NT_REWARD_ID, 460) \
    X(RQ_COMMON_LEADER_BOARD_LIST, 500) \
    X(AK_COMMON_LEADER_BOARD_LIST, 501) \
    X(RQ_COMMON_RANK, 510) \
    X(AK_COMMON_RANK, 511) \
    X(RQ_COMMON_RANK_LIST, 520) \
    X(AK_COMMON_RANK_LIST, 521) \
    X(RQ_FRIEND_RANK_LIST, 530) \
    X(AK_FRIEND_RANK_LIST, 531) \
    X(RQ_LOBBY_EVENT_LIST, 600) \
    X(AK_LOBBY_EVENT_LIST, 601) \
    X(RQ_LOBBY_EVENT_REWARD_LIST, 602) \
    X(AK_LOBBY_EVENT_REWARD_LIST, 603) \
    X(RQ_LOBBY_TUT_COMPLETE, 650) \
    X(AK_LOBBY_TUT_COMPLETE, 651) \
    X(RQ_LOBBY_USER_STORE, 660) \
    X(AK_LOBBY_USER_STORE, 661) \
    X(RQ_LOBBY_USER_STORE_REFLASH, 662) \
    X(AK_LOBBY_USER_STORE_REFLASH, 663) \
    X(RQ_LOBBY_INBOX_LIST, 700) \
    X(AK_LOBBY_INBOX_LIST, 701) \
    X(RQ_LOBBY_INBOX_GET, 702) \
    X(AK_LOBBY_INBOX_GET, 703) \
    X(NT_INBOX_NEW, 705) \
    X(NT_INVENTORY_NEW, 710) \
    X(RQ_LOBBY_USER_LEAGUE_LIST, 800) \
    X(AK_LOBBY_USER_LEAGUE_LIST, 801) \
    X(RQ_LOBBY_USER_UNREG, 900) \
    X(AK_LOBBY_USER_UNREG, 901) \
    X(NT_COMMON_NOTICE, 910) \
    X(NT_MATCH_MESSAGE, 1000) \
    X(RQ_MATCH_MAKING, 1010) \
    X(AK_MATCH_MAKING, 1011) \
    X(CM_MATCH_MAKING_SUCCESS, 2000) \
    X(CM_MATCH_MAKING_FAILED, 2001) \
    X(CM_MATCH_DEAL, 2100) \
    X(CM_MATCH_MAKING_ROOM, 3000) \
    X(NT_GAME_MESSAGE, 10000) \
    X(RQ_GAME_BUY_CONSUME_ITEM, 10020) \
    X(AK_GAME_BUY_CONSUME_ITEM, 10021) \
    X(NT_GAME_UPDATE_ITEM, 10030) \
    X(NT_GAME_READY, 10100) \
    X(NT_GAME_START, 10200) \
    X(NT_GAME_UPDATE_FRAME, 10300) \
    X(CM_GAME_START_TURN, 10400) \
    X(CM_GAME_WAIT_TURN, 10500) \
    X(NT_GAME_ACTION_READY, 10600) \
    X(NT_GAME_ACTION_TIMEOUT, 10700) \
    X(NT_GAME_ACTION_SHOOT, 10800) \
    X(NT_GAME_ACTION_PINS, 10900) \
    X(NT_GAME_ACTION_CONTROL, 11000) \
    X(NT_GAME_SYNC_ROLL, 11010) \
    X(NT_GAME_ACTION_USE_ITEM, 11020) \
    X(NT_GAME_ACTION_CHANGE_ITEM, 11030) \
    X(NT_GAME_SYNC_PINS, 11040) \
    X(NT_GAME_SYNC_ITEMS, 11050) \
    X(NT_GAME_SPAWN_ITEMS_INDEX, 11051) \
    X(NT_GAME_SPAWN_ITEMS_SCORE, 11052) \
    X(NT_GAME_END_TURN, 11100) \
    X(NT_GAME_UPDATE_MARK, 11200) \
    X(NT_GAME_UPDATE_SCORE, 11300) \
    X(NT_GAME_UPDATE_TIME, 11310) \
    X(NT_GAME_END, 11400) \
    X(NT_GAME_RESULT, 11500) \
    X(RQ_GAME_GIVEUP, 11600) \
    X(AK_GAME_GIVEUP, 11601) \
    X(RQ_GAME_BET_GO, 11700) \
    X(AK_GAME_BET_GO, 11701) \
    X(RQ_GAME_BET_STOP, 11800) \
    X(AK_GAME_BET_STOP, 11801) \
    X(NT_GAME_EQUIP_BOWL, 11901) \
    X(NT_GAME_WAIT_AD_BONUS, 12000) \
    X(RQ_GAME_VIEW_AD_BONUS, 12001) \
    X(AK_GAME_VIEW_AD_BONUS, 12002) \
    X(NT_GAME_WAIT_LEAVE_OPPONENT, 12100) \
    X(NT_GAME_REJOIN_OPPONENT, 12101) \
    X(NT_GAME_CHEAT_WIN, 20000) \
    X(NT_GAME_CHEAT_LOSE, 20001) \
    X(NT_GAME_CHEAT_DRAW, 20002) \
    X(NT_GAME_ACTION_CHEAT, 20003) \
    X(NT_GAME_CHEAT_TUT_RECORD, 20004) \
    X(NT_USER_ANOTHER_LOGIN, 30000) \

enum class ZorvoPacket : int32_t
{
#define ZORVO_PACKET_ENUM(name, value) name = value,
    ZORVO_PACKET_MEMBERS(ZORVO_PACKET_ENUM)
#undef ZORVO_PACKET_ENUM
};
// clang-format on

// The member's name, or nullptr when value is no member.
const char* ZorvoPacketName(ZorvoPacket value);
// The member with that value, or nothing.
std::optional<ZorvoPacket> ZorvoPacketFromValue(int64_t value);
// The text of a result value for the common popup: the member's name, else the plain decimal digits.
std::string ResultText(int64_t value);
inline std::string ResultText(ZorvoPacket value)
{
    return ResultText(static_cast<int64_t>(value));
}
// The member's name for logs; the decimal digits for a non-member.
inline std::string CommandText(int64_t value)
{
    return ResultText(value);
}
} // namespace zorvo::ZorvoSocket
