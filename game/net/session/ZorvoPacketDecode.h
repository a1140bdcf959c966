#pragma once
// The decoder of server messages: the common rule every message decoder follows, the result reader,
// and the record readers that turn decoded maps into the server records of the data model.
//
// Rule: a decoder reads its whole payload as one guarded step. The first error (missing key, wrong
// kind, out of range) ends the reading and is logged with the decoder's name; what was read stays, a
// result not read is ED_PACKET (65535), scalars not read are 0 (strings null), records and lists are
// as filled so far. Nothing throws out of a decoder. The per-command decoders live beside the handlers
// of their command family and use Guarded and ReadResult.
//
// Record readers create a new record (replacing what the output held), read the keys in the order
// listed at each reader and stop at the first error. List readers need a list (anything else, nil
// too, gives an empty list and a log line) and append one record per element even when its reader
// stopped early; DECODE_USER_ALLEY instead stops at its first bad element, keeping those before.

#include "game/codec/MsgConvert.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/data/ZorvoSocketAccount.h"
#include "game/data/ZorvoSocketMessages.h"

#include <vector>

namespace zorvo::ZorvoSocket
{
struct ZorvoPacketDecode
{
    // Runs read() as one guarded step; false (after a log line naming `name`) when it stopped early.
    template <class F> static bool Guarded(const char* name, F&& read)
    {
        try
        {
            read();
            return true;
        }
        catch (const net::ConvertError& e)
        {
            LogFailure(name, e.what());
            return false;
        }
    }
    static void LogFailure(const char* name, const char* error);

    // `res` of an answer's data: its value as a member (any integer width, a float, decimal digits);
    // ED_PACKET when data is no map, has no `res` or the value does not convert. A number that is no
    // member comes back as is (ResultText shows its digits).
    static ZorvoPacket ReadResult(const net::MsgValue& data, const char* name);

    static void DECODE_USER_INFO(const net::MsgValue& in, UserInfo& out);
    static void DECODE_USER_ITEM(const net::MsgValue& in, UserItem& out);
    static void DECODE_USER_ITEMS(const net::MsgValue& in, std::vector<UserItem>& out);
    // False when the record stopped early (out is then filled only up to the failing key).
    static bool DECODE_USER_CHEST(const net::MsgValue& in, UserChest& out);
    static void DECODE_USER_STORE(const net::MsgValue& in, UserStore& out);
    static void DECODE_USER_ALLEY(const net::MsgValue& in, std::vector<UserAlley>& out);
    static void DECODE_USER_ACHIEVEMENT(const net::MsgValue& in, UserAchievement& out);
    static void DECODE_USER_ACHIEVEMENT_LIST(const net::MsgValue& in, std::vector<UserAchievement>& out);
    static void DECODE_USER_MISSION(const net::MsgValue& in, UserMission& out);
    static void DECODE_USER_MISSION_LIST(const net::MsgValue& in, std::vector<UserMission>& out);
    static void DECODE_META_EVENT(const net::MsgValue& in, MetaEvent& out);
    static void DECODE_META_EVENT_LIST(const net::MsgValue& in, std::vector<MetaEvent>& out);
    static void DECODE_META_EVENT_REWARD(const net::MsgValue& in, MetaEventReward& out);
    static void DECODE_META_EVENT_REWARD_LIST(const net::MsgValue& in, std::vector<MetaEventReward>& out);
    static void DECODE_GAME_NOTICE(const net::MsgValue& in, GameNotice& out);
    static void DECODE_GAME_NOTICE_LIST(const net::MsgValue& in, std::vector<GameNotice>& out);
    static void DECODE_USER_INBOX(const net::MsgValue& in, UserInbox& out);
    static void DECODE_USER_INBOX_LIST(const net::MsgValue& in, std::vector<UserInbox>& out);

    // Lobby economy answers (defined in game/net/lobby/ZorvoPacketDecodeLobby.cpp). `res` is ED_PACKET
    // when unreadable; everything after the first error keeps its reset value.
    static void AK_LOBBY_USER_STORE(const net::MsgValue& data, UserStore& store);
    static void AK_LOBBY_USER_STORE_REFLASH(const net::MsgValue& data, ZorvoPacket& res, UserStore& store);
    static void AK_LOBBY_BUY_BOWL(const net::MsgValue& data, ZorvoPacket& res);
    static void AK_LOBBY_BUY_PINS(const net::MsgValue& data, ZorvoPacket& res);
    static void AK_LOBBY_BUY_ITEM(const net::MsgValue& data, ZorvoPacket& res, uint32_t& storeid);
    static void AK_LOBBY_EQUIP_BOWL(const net::MsgValue& data, ZorvoPacket& res, UserItem& bowl);
    static void AK_LOBBY_EQUIP_PINS(const net::MsgValue& data, ZorvoPacket& res);
    static void AK_LOBBY_EQUIP_ITEM(const net::MsgValue& data, ZorvoPacket& res);
    static void AK_LOBBY_UPGRADE_BOWL(const net::MsgValue& data, ZorvoPacket& res, UserItem& bowl);
    static void AK_LOBBY_OPEN_FREEBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                      std::vector<UserItem>& items);
    static void AK_LOBBY_OPEN_VICBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                     std::vector<UserItem>& items);
    static void AK_LOBBY_OPEN_SLOTBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                      std::vector<UserItem>& items, uint32_t& slot);
    static void AK_LOBBY_UNLOCK_SLOTBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                        uint32_t& slot);
    static void AK_LOBBY_AD_SLOTBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                    uint32_t& slot);
    static void AK_LOBBY_BUY_SLOTBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                     uint32_t& slot);
    static void AK_LOBBY_DROP_SLOTBOX(const net::MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                      uint32_t& slot);
    static void AK_LOBBY_SIDEVIEW_AD_COIN(const net::MsgValue& data, ZorvoPacket& res, uint32_t& coin);

    // Lobby social and progress answers (same file). Rank entries and reward groups are read inline:
    // a failing one is dropped with those after it. ranktype defaults to 999 (NONE).
    static void AK_COMMON_RANK(const net::MsgValue& data, ZorvoPacket& res, int32_t& ranktype, int64_t& rank,
                               std::string& name, int32_t& score);
    static void AK_COMMON_RANK_LIST(const net::MsgValue& data, ZorvoPacket& res, int32_t& ranktype,
                                    uint32_t& season, uint32_t& league, uint32_t& remainSeconds,
                                    std::vector<UserRank>& ranklist);
    static void AK_FRIEND_RANK_LIST(const net::MsgValue& data, ZorvoPacket& res,
                                    std::vector<UserRank>& ranklist);
    static void AK_AUTH_REGIST(const net::MsgValue& data, ZorvoPacket& res, bool& success);
    static void AK_AUTH_EXIST(const net::MsgValue& data, ZorvoPacket& res, bool& success);
    static void AK_AUTH_LIST(const net::MsgValue& data, ZorvoPacket& res, std::vector<UserPlatform>& list);
    static void AK_LOBBY_ACHIEVEMENT_LIST(const net::MsgValue& data, ZorvoPacket& res,
                                          std::vector<UserAchievement>& list);
    static void AK_LOBBY_ACHIEVEMENT_REWARD(const net::MsgValue& data, ZorvoPacket& res, uint32_t& achi);
    static void NT_ACHIEVEMENT_ID(const net::MsgValue& data, std::vector<UserAchievement>& list);
    static void AK_LOBBY_MISSION_LIST(const net::MsgValue& data, ZorvoPacket& res, uint64_t& remain,
                                      std::vector<UserMission>& list);
    static void AK_LOBBY_MISSION_REWARD(const net::MsgValue& data, ZorvoPacket& res, uint32_t& mis);
    static void AK_LOBBY_MISSION_COMPLETE(const net::MsgValue& data, ZorvoPacket& res, uint32_t& mis);
    static void NT_MISSION_ID(const net::MsgValue& data, std::vector<UserMission>& list);
    static void NT_REWARD_ID(const net::MsgValue& data, REWARD_TYPE& id, std::vector<RewardItems>& groups);
    static void AK_LOBBY_EVENT_LIST(const net::MsgValue& data, std::vector<MetaEvent>& list);
    static void AK_LOBBY_EVENT_REWARD_LIST(const net::MsgValue& data, std::vector<MetaEventReward>& list);
    static void AK_LOBBY_INBOX_LIST(const net::MsgValue& data, std::vector<UserInbox>& inbox);
    static void AK_LOBBY_INBOX_GET(const net::MsgValue& data, UserInbox& inbox);
    static void AK_LOBBY_USER_LEAGUE_LIST(const net::MsgValue& data, ZorvoPacket& res,
                                          UserLeagueList& league);

    // --- lobby session and profile (defined in game/net/session/ZorvoPacketDecodeLobby.cpp)
    // version (string, "" when unreadable), major, minor, micro.
    static void AK_SERVER_VERSION(const net::MsgValue& data, std::string& version, int32_t& major,
                                  int32_t& minor, int32_t& micro);
    // tut.tut_step; 0 when unreadable.
    static void AK_LOBBY_ENTER(const net::MsgValue& data, int32_t& tutStep);
    static void AK_LOBBY_CHANGE_NICKNAME(const net::MsgValue& data, ZorvoPacket& resultOut);
    static void AK_LOBBY_CHANGE_ACCOUNT(const net::MsgValue& data, ZorvoPacket& resultOut);
    static void AK_LOBBY_USER_UNREG(const net::MsgValue& data, ZorvoPacket& resultOut);
    // userinfo and alleys (both required), then name, rank, score and newuser; newuser false on error.
    static void AK_LOBBY_USER_INFO(const net::MsgValue& data, UserInfo& info, std::vector<UserAlley>& alleys,
                                   UserRank& rank, bool& newuser);
    static void CM_LOBBY_USER_INFO(const net::MsgValue& data, UserInfo& info, std::vector<UserAlley>& alleys,
                                   UserRank& rank, bool& newuser)
    {
        AK_LOBBY_USER_INFO(data, info, alleys, rank, newuser);
    }
    static void AK_LOBBY_USER_ALLEY(const net::MsgValue& data, std::vector<UserAlley>& alleys);
    // userinven; an empty list when absent.
    static void AK_LOBBY_USER_INVENTORY(const net::MsgValue& data, std::vector<UserItem>& items);
    static void CM_LOBBY_USER_INVENTORY(const net::MsgValue& data, std::vector<UserItem>& items)
    {
        AK_LOBBY_USER_INVENTORY(data, items);
    }
    // chest; an empty record when absent.
    // False when the answer carries no chest record or one that does not decode whole.
    static bool AK_LOBBY_USER_CHEST(const net::MsgValue& data, UserChest& chest);
    // notices; an empty list when absent.
    static void NT_COMMON_NOTICE(const net::MsgValue& data, std::vector<GameNotice>& notices);
    // The bare text; throws net::ConvertError when data is no string (an error of the dispatch).
    static std::string NT_LOBBY_MESSAGE(const net::MsgValue& data);
};
} // namespace zorvo::ZorvoSocket
