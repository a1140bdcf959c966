// The decoders of the lobby economy, social and progress answers. Each reads its keys in order as one
// guarded step (ZorvoPacketDecode.h): the first error ends the read, what was read stays.

#include "game/net/session/ZorvoPacketDecode.h"

namespace zorvo::ZorvoSocket
{
using net::MsgFieldReader;
using net::MsgValue;

namespace
{
// Reads `res` first; ED_PACKET until it has been read.
void ReadRes(const MsgFieldReader& in, ZorvoPacket& res)
{
    // The code goes into a local first and is cast afterwards, so a missing or malformed "res"
    // leaves the value the caller had put in `res`. The cast checks nothing: a number outside the
    // enum's named values is passed on as it is.
    int32_t value = 0;
    in.Read("res", value);
    res = static_cast<ZorvoPacket>(value);
}

// The common shape of the bag answers: res, chest, then (for the open answers) items.
void ReadChest(const MsgFieldReader& in, UserChest& chest)
{
    ZorvoPacketDecode::DECODE_USER_CHEST(in.Required("chest"), chest);
}
// Neither this nor ReadChest resets its target. OpenBag and SlotBag do that before the guarded
// step, so a failed read can't show the items or chest of an earlier answer.
void ReadItems(const MsgFieldReader& in, std::vector<UserItem>& items)
{
    ZorvoPacketDecode::DECODE_USER_ITEMS(in.Required("items"), items);
}

// One rank entry; throws on the first bad key so the caller drops it.
UserRank ReadRank(const MsgValue& value)
{
    const MsgFieldReader in(value);
    UserRank rank;
    // All six keys have to pass. An entry with five good keys and a bad score throws, and the
    // half-filled local goes with it.
    in.Read("rank", rank.rank);
    in.Read("name", rank.name);
    in.Read("id", rank.id);
    in.Read("country", rank.country);
    in.Read("pic_url", rank.pic_url);
    in.Read("score", rank.score);
    return rank;
}

// A list of rank entries appended to `out`; an entry that fails ends the list (the error goes on).
void ReadRankList(const MsgValue& value, std::vector<UserRank>& out)
{
    // Entries are pushed one at a time as they pass. With a bad third entry out of five, `out`
    // gains the first two, and whatever the caller would have read after the list keeps its reset
    // value.
    for (const MsgValue& entry : net::ToList(value))
        out.push_back(ReadRank(entry));
}

// Decoders that read more than a result code run through here. Their lambdas capture the out
// parameters by reference, so the read has to finish before the decoder returns. `name` is passed
// on to Guarded and plays no part in choosing keys.
template <class F> void Decode(const char* name, F&& read)
{
    ZorvoPacketDecode::Guarded(name, std::forward<F>(read));
}
} // namespace

// This answer carries no result code, so the caller can judge it only by the store itself, which
// starts from its defaults on each call.
void ZorvoPacketDecode::AK_LOBBY_USER_STORE(const MsgValue& data, UserStore& store)
{
    store = UserStore{};
    // The reader is a temporary that lives until the end of the full expression, so it outlasts
    // the DECODE_USER_STORE call using what Required returned. Because it is made inside the
    // lambda, data it rejects counts as an error of the guarded step too.
    Decode("AK_LOBBY_USER_STORE", [&] { DECODE_USER_STORE(MsgFieldReader(data).Required("store"), store); });
}

void ZorvoPacketDecode::AK_LOBBY_USER_STORE_REFLASH(const MsgValue& data, ZorvoPacket& res, UserStore& store)
{
    // The defaults are set outside the guarded step and so hold even if the very first key fails:
    // the caller then gets ED_PACKET and a default store.
    res = ZorvoPacket::ED_PACKET;
    store = UserStore{};
    Decode("AK_LOBBY_USER_STORE_REFLASH",
           [&]
           {
               const MsgFieldReader in(data);
               // The result code comes before the payload on purpose of order: an answer that
               // holds a refusal code and no store still delivers that code, and only the store
               // stays at its default.
               ReadRes(in, res);
               DECODE_USER_STORE(in.Required("store"), store);
           });
}

void ZorvoPacketDecode::AK_LOBBY_BUY_BOWL(const MsgValue& data, ZorvoPacket& res)
{
    // The result code is all that is taken from this answer, so no lambda or reader is needed
    // here; the same holds for the pins purchase and the pins and item equip answers.
    res = ReadResult(data, "AK_LOBBY_BUY_BOWL");
}

void ZorvoPacketDecode::AK_LOBBY_BUY_PINS(const MsgValue& data, ZorvoPacket& res)
{
    res = ReadResult(data, "AK_LOBBY_BUY_PINS");
}

void ZorvoPacketDecode::AK_LOBBY_BUY_ITEM(const MsgValue& data, ZorvoPacket& res, uint32_t& storeid)
{
    res = ZorvoPacket::ED_PACKET;
    // 0 means that no store id was read. As `res` is read earlier, it can already hold the
    // server's code while this is still 0.
    storeid = 0;
    Decode("AK_LOBBY_BUY_ITEM",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read("storeid", storeid);
           });
}

void ZorvoPacketDecode::AK_LOBBY_EQUIP_BOWL(const MsgValue& data, ZorvoPacket& res, UserItem& bowl)
{
    res = ZorvoPacket::ED_PACKET;
    bowl = UserItem{};
    Decode("AK_LOBBY_EQUIP_BOWL",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // The item is decoded straight into `bowl`, without the local that ReadRank uses,
               // so nothing at this level discards an item whose decoding stopped halfway.
               DECODE_USER_ITEM(in.Required("bowl"), bowl);
           });
}

void ZorvoPacketDecode::AK_LOBBY_EQUIP_PINS(const MsgValue& data, ZorvoPacket& res)
{
    res = ReadResult(data, "AK_LOBBY_EQUIP_PINS");
}

void ZorvoPacketDecode::AK_LOBBY_EQUIP_ITEM(const MsgValue& data, ZorvoPacket& res)
{
    res = ReadResult(data, "AK_LOBBY_EQUIP_ITEM");
}

void ZorvoPacketDecode::AK_LOBBY_UPGRADE_BOWL(const MsgValue& data, ZorvoPacket& res, UserItem& bowl)
{
    res = ZorvoPacket::ED_PACKET;
    bowl = UserItem{};
    Decode("AK_LOBBY_UPGRADE_BOWL",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               DECODE_USER_ITEM(in.Required("bowl"), bowl);
           });
}

namespace
{
// Shared body of the three open answers. `slot` is null for the two whose signatures have no slot;
// AK_LOBBY_OPEN_SLOTBOX passes the address of its own.
void OpenBag(const char* name, const MsgValue& data, ZorvoPacket& res, UserChest& chest,
             std::vector<UserItem>& items, uint32_t* slot)
{
    res = ZorvoPacket::ED_PACKET;
    chest = UserChest{};
    items.clear();
    // The reset needs the same null check as the read below, because both dereference the pointer.
    if (slot)
        *slot = 0;
    Decode(name,
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               ReadChest(in, chest);
               ReadItems(in, items);
               // The slot is read last, so a bad item list leaves it at 0 although `res` and
               // `chest` are already filled. With a null pointer the key isn't looked up at all,
               // even if the message has one.
               if (slot)
                   in.Read("slot", *slot);
           });
}

// The counterpart of OpenBag for the unlock, ad, buy and drop answers, which bring no items. These
// all name a slot, hence a reference and no null check. The chest is read first, so a bad chest
// leaves `slot` at 0.
void SlotBag(const char* name, const MsgValue& data, ZorvoPacket& res, UserChest& chest, uint32_t& slot)
{
    res = ZorvoPacket::ED_PACKET;
    chest = UserChest{};
    slot = 0;
    Decode(name,
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               ReadChest(in, chest);
               in.Read("slot", slot);
           });
}
} // namespace

void ZorvoPacketDecode::AK_LOBBY_OPEN_FREEBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                              std::vector<UserItem>& items)
{
    OpenBag("AK_LOBBY_OPEN_FREEBOX", data, res, chest, items, nullptr);
}

void ZorvoPacketDecode::AK_LOBBY_OPEN_VICBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                             std::vector<UserItem>& items)
{
    OpenBag("AK_LOBBY_OPEN_VICBOX", data, res, chest, items, nullptr);
}

void ZorvoPacketDecode::AK_LOBBY_OPEN_SLOTBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                              std::vector<UserItem>& items, uint32_t& slot)
{
    OpenBag("AK_LOBBY_OPEN_SLOTBOX", data, res, chest, items, &slot);
}

void ZorvoPacketDecode::AK_LOBBY_UNLOCK_SLOTBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                                uint32_t& slot)
{
    SlotBag("AK_LOBBY_UNLOCK_SLOTBOX", data, res, chest, slot);
}

void ZorvoPacketDecode::AK_LOBBY_AD_SLOTBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                            uint32_t& slot)
{
    SlotBag("AK_LOBBY_AD_SLOTBOX", data, res, chest, slot);
}

void ZorvoPacketDecode::AK_LOBBY_BUY_SLOTBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                             uint32_t& slot)
{
    SlotBag("AK_LOBBY_BUY_SLOTBOX", data, res, chest, slot);
}

void ZorvoPacketDecode::AK_LOBBY_DROP_SLOTBOX(const MsgValue& data, ZorvoPacket& res, UserChest& chest,
                                              uint32_t& slot)
{
    SlotBag("AK_LOBBY_DROP_SLOTBOX", data, res, chest, slot);
}

void ZorvoPacketDecode::AK_LOBBY_SIDEVIEW_AD_COIN(const MsgValue& data, ZorvoPacket& res, uint32_t& coin)
{
    res = ZorvoPacket::ED_PACKET;
    // Stays 0 if the key can't be read, so a damaged answer shows no coins even where `res` has
    // arrived.
    coin = 0;
    Decode("AK_LOBBY_SIDEVIEW_AD_COIN",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read("coin", coin);
           });
}

void ZorvoPacketDecode::AK_COMMON_RANK(const MsgValue& data, ZorvoPacket& res, int32_t& ranktype,
                                       int64_t& rank, std::string& name, int32_t& score)
{
    res = ZorvoPacket::ED_PACKET;
    // `ranktype` is handed out as a plain number, not as the enum, so a mode this client has no
    // name for reaches the caller unchanged. The caller has to compare it before treating it as a
    // RANK_TYPE.
    ranktype = static_cast<int32_t>(RANK_TYPE::NONE);
    rank = 0;
    name.clear();
    score = 0;
    Decode("AK_COMMON_RANK",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read("ranktype", ranktype);
               // The variable's type selects the Read that is used: `rank` is 64 bits wide and
               // `score` 32. Changing an out parameter's type therefore changes how its key is
               // read.
               in.Read("rank", rank);
               in.Read("name", name);
               in.Read("score", score);
           });
}

void ZorvoPacketDecode::AK_COMMON_RANK_LIST(const MsgValue& data, ZorvoPacket& res, int32_t& ranktype,
                                            uint32_t& season, uint32_t& league, uint32_t& remainSeconds,
                                            std::vector<UserRank>& ranklist)
{
    res = ZorvoPacket::ED_PACKET;
    ranktype = static_cast<int32_t>(RANK_TYPE::NONE);
    season = league = remainSeconds = 0;
    ranklist.clear();
    Decode("AK_COMMON_RANK_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read("ranktype", ranktype);
               in.Read("season", season);
               in.Read("league", league);
               in.Read("remain_seconds", remainSeconds);
               // The list comes after the plain values so that these survive a bad entry. If the
               // first entry fails, the rank type, season, league and remaining seconds are all
               // set and only `ranklist` is empty.
               ReadRankList(in.Required("ranklist"), ranklist);
           });
}

void ZorvoPacketDecode::AK_FRIEND_RANK_LIST(const MsgValue& data, ZorvoPacket& res,
                                            std::vector<UserRank>& ranklist)
{
    res = ZorvoPacket::ED_PACKET;
    ranklist.clear();
    Decode("AK_FRIEND_RANK_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // Entries have the same form as in AK_COMMON_RANK_LIST, so a change to ReadRank
               // affects both rankings and the two lists in the league answer.
               ReadRankList(in.Required("ranklist"), ranklist);
           });
}

namespace
{
// `res` and `success` are separate results: the code may have arrived while `success` is still
// false because its key failed. A caller that needs a positive answer has to look at both.
void AuthAnswer(const char* name, const MsgValue& data, ZorvoPacket& res, bool& success)
{
    res = ZorvoPacket::ED_PACKET;
    success = false;
    Decode(name,
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read("success", success);
           });
}
} // namespace

void ZorvoPacketDecode::AK_AUTH_REGIST(const MsgValue& data, ZorvoPacket& res, bool& success)
{
    AuthAnswer("AK_AUTH_REGIST", data, res, success);
}

void ZorvoPacketDecode::AK_AUTH_EXIST(const MsgValue& data, ZorvoPacket& res, bool& success)
{
    AuthAnswer("AK_AUTH_EXIST", data, res, success);
}

void ZorvoPacketDecode::AK_AUTH_LIST(const MsgValue& data, ZorvoPacket& res, std::vector<UserPlatform>& list)
{
    res = ZorvoPacket::ED_PACKET;
    list.clear();
    Decode("AK_AUTH_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // Link entries are read in place here, with the same rule as rank entries: the
               // first bad one ends the list.
               for (const MsgValue& entry : net::ToList(in.Required("list")))
               {
                   const MsgFieldReader link(entry);
                   UserPlatform platform;
                   link.Read("platform_user_id", platform.platform_user_id);
                   link.Read("platform_type", platform.platform_type);
                   link.Read("account_id", platform.account_id);
                   link.Read("created_at", platform.created_at);
                   // Pushed only after all four keys were read. Two good entries followed by one
                   // with a bad "account_id" give a list of two, with no partial third.
                   list.push_back(std::move(platform));
               }
           });
}

void ZorvoPacketDecode::AK_LOBBY_ACHIEVEMENT_LIST(const MsgValue& data, ZorvoPacket& res,
                                                  std::vector<UserAchievement>& list)
{
    res = ZorvoPacket::ED_PACKET;
    list.clear();
    Decode("AK_LOBBY_ACHIEVEMENT_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // NT_ACHIEVEMENT_ID uses the same list decoder and the same "list" key, so the
               // answer and the notice must keep one entry format.
               DECODE_USER_ACHIEVEMENT_LIST(in.Required("list"), list);
           });
}

namespace
{
// The key is a parameter because the answers name their id differently: "achi" for achievements
// and "mis" for missions. The matching requests send "achid" and "misid", so the names can't be
// shared between the two directions.
void IdAnswer(const char* name, const char* key, const MsgValue& data, ZorvoPacket& res, uint32_t& id)
{
    res = ZorvoPacket::ED_PACKET;
    id = 0;
    Decode(name,
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               in.Read(key, id);
           });
}
} // namespace

void ZorvoPacketDecode::AK_LOBBY_ACHIEVEMENT_REWARD(const MsgValue& data, ZorvoPacket& res, uint32_t& achi)
{
    IdAnswer("AK_LOBBY_ACHIEVEMENT_REWARD", "achi", data, res, achi);
}

void ZorvoPacketDecode::NT_ACHIEVEMENT_ID(const MsgValue& data, std::vector<UserAchievement>& list)
{
    list.clear();
    // A notice answers no request and has no result code to read; the list is its whole content.
    Decode("NT_ACHIEVEMENT_ID",
           [&] { DECODE_USER_ACHIEVEMENT_LIST(MsgFieldReader(data).Required("list"), list); });
}

void ZorvoPacketDecode::AK_LOBBY_MISSION_LIST(const MsgValue& data, ZorvoPacket& res, uint64_t& remain,
                                              std::vector<UserMission>& list)
{
    res = ZorvoPacket::ED_PACKET;
    remain = 0;
    list.clear();
    Decode("AK_LOBBY_MISSION_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // Read ahead of the missions, so the remaining time is still delivered when a
               // mission entry is bad.
               in.Read("remain", remain);
               DECODE_USER_MISSION_LIST(in.Required("list"), list);
           });
}

void ZorvoPacketDecode::AK_LOBBY_MISSION_REWARD(const MsgValue& data, ZorvoPacket& res, uint32_t& mis)
{
    IdAnswer("AK_LOBBY_MISSION_REWARD", "mis", data, res, mis);
}

void ZorvoPacketDecode::AK_LOBBY_MISSION_COMPLETE(const MsgValue& data, ZorvoPacket& res, uint32_t& mis)
{
    IdAnswer("AK_LOBBY_MISSION_COMPLETE", "mis", data, res, mis);
}

void ZorvoPacketDecode::NT_MISSION_ID(const MsgValue& data, std::vector<UserMission>& list)
{
    list.clear();
    Decode("NT_MISSION_ID", [&] { DECODE_USER_MISSION_LIST(MsgFieldReader(data).Required("list"), list); });
}

void ZorvoPacketDecode::NT_REWARD_ID(const MsgValue& data, REWARD_TYPE& id, std::vector<RewardItems>& groups)
{
    // Set before the guarded step, so NONE tells the caller that the reward's kind was not read.
    id = REWARD_TYPE::NONE;
    groups.clear();
    Decode("NT_REWARD_ID",
           [&]
           {
               const MsgFieldReader in(data);
               // The reader fills plain numbers, so the kind passes through a local and is then
               // cast without a range check. It is stored before the groups are read and stays
               // valid if one of them fails.
               uint32_t type = 0;
               in.Read("id", type);
               id = static_cast<REWARD_TYPE>(type);
               // "items" occurs on two levels: here it is the list of groups, and inside each
               // group it is that group's own item list.
               for (const MsgValue& entry : net::ToList(in.Required("items")))
               {
                   const MsgFieldReader group(entry);
                   RewardItems reward;
                   // Declared inside the loop so that each group starts from 0 and can't take over
                   // the rarity of the one before.
                   int32_t rare = 0;
                   group.Read("rare", rare);
                   reward.rare = static_cast<RARE_TYPE>(rare);
                   DECODE_USER_ITEMS(group.Required("items"), reward.items);
                   // A group is added whole or not at all: if its items fail, the local is
                   // dropped, the groups already added stay and the later ones are not read.
                   groups.push_back(std::move(reward));
               }
           });
}

void ZorvoPacketDecode::AK_LOBBY_EVENT_LIST(const MsgValue& data, std::vector<MetaEvent>& list)
{
    // With no result code in this answer, an empty list can mean that no events are running or
    // that the read failed at the start. The event reward and inbox lists behave alike.
    list.clear();
    Decode("AK_LOBBY_EVENT_LIST",
           [&] { DECODE_META_EVENT_LIST(MsgFieldReader(data).Required("list"), list); });
}

void ZorvoPacketDecode::AK_LOBBY_EVENT_REWARD_LIST(const MsgValue& data, std::vector<MetaEventReward>& list)
{
    list.clear();
    Decode("AK_LOBBY_EVENT_REWARD_LIST",
           [&] { DECODE_META_EVENT_REWARD_LIST(MsgFieldReader(data).Required("list"), list); });
}

void ZorvoPacketDecode::AK_LOBBY_INBOX_LIST(const MsgValue& data, std::vector<UserInbox>& inbox)
{
    inbox.clear();
    Decode("AK_LOBBY_INBOX_LIST",
           [&] { DECODE_USER_INBOX_LIST(MsgFieldReader(data).Required("inbox"), inbox); });
}

void ZorvoPacketDecode::AK_LOBBY_INBOX_GET(const MsgValue& data, UserInbox& inbox)
{
    // The "inbox" key holds a single mail here, while in AK_LOBBY_INBOX_LIST the same key holds a
    // list, so the two need different decoders.
    inbox = UserInbox{};
    Decode("AK_LOBBY_INBOX_GET", [&] { DECODE_USER_INBOX(MsgFieldReader(data).Required("inbox"), inbox); });
}

void ZorvoPacketDecode::AK_LOBBY_USER_LEAGUE_LIST(const MsgValue& data, ZorvoPacket& res,
                                                  UserLeagueList& league)
{
    res = ZorvoPacket::ED_PACKET;
    league = UserLeagueList{};
    Decode("AK_LOBBY_USER_LEAGUE_LIST",
           [&]
           {
               const MsgFieldReader in(data);
               ReadRes(in, res);
               // Everything except the result code sits one level down, in the "league" map. The
               // nested reader works within the same guarded step, so an error in it also ends the
               // whole read.
               const MsgFieldReader map(in.Required("league"));
               // Both flags arrive as numbers and share this local: 1 gives true, 0 gives false,
               // and any other non-zero value counts as true. Each is converted before the next
               // read overwrites it.
               uint16_t flag = 0;
               map.Read("assign", flag);
               league.bAssign = flag != 0;
               map.Read("reward", flag);
               league.bReward = flag != 0;
               // The reward items stand in the middle of the sequence. If they fail, the two flags
               // are set but the leagues, ranks, remaining seconds and both rankings keep their
               // defaults.
               DECODE_USER_ITEMS(map.Required("reward_items"), league.reward_items);
               map.Read("reward_chest", league.reward_chest);
               map.Read("prev_league", league.prev_league);
               map.Read("next_league", league.next_league);
               map.Read("prev_rank", league.prev_rank);
               map.Read("next_rank", league.next_rank);
               map.Read("next_promotion_rank", league.next_promotion_rank);
               map.Read("next_relegation_rank", league.next_relegation_rank);
               map.Read("next_rank1", league.next_rank1);
               map.Read("next_rank2", league.next_rank2);
               map.Read("next_rank3", league.next_rank3);
               map.Read("next_rank4", league.next_rank4);
               map.Read("next_rank5", league.next_rank5);
               map.Read("remain_seconds", league.remain_seconds);
               // The previous ranking is read before the next one, so a bad entry in it keeps the
               // good entries ahead of it and leaves `next_ranklist` empty.
               ReadRankList(map.Required("prev_ranklist"), league.prev_ranklist);
               ReadRankList(map.Required("next_ranklist"), league.next_ranklist);
           });
}
} // namespace zorvo::ZorvoSocket
