/*
 * Turns decoded message values into the account, item, chest, store, event, notice and mail
 * records of the data model. A record reader resets its output and then does its field reads
 * inside one Guarded call, so an error at one key skips the keys after it. Most list readers go
 * through ReadList, which runs the matching record reader per element; that reader absorbs its own
 * error, so a bad element does not end the list. DECODE_USER_ALLEY instead puts a single guard
 * around its whole loop. No state is kept between calls, but the order of reads decides what
 * survives a failure.
 */
#include "game/net/session/ZorvoPacketDecode.h"

#include "game/core/LogMgr.h"

namespace zorvo::ZorvoSocket
{
using net::MsgFieldReader;
using net::MsgValue;

// Guarded passes the text of the caught exception here; ReadList and AK_LOBBY_USER_CHEST call it
// directly for failures where nothing was thrown. The line reads, for example, "DECODE_USER_ITEMS:
// not a list", so the name is what ties a warning to its decoder.
void ZorvoPacketDecode::LogFailure(const char* name, const char* error)
{
    LogMgr::Instance().LogWarningFormat("{}: {}", name, error);
}

ZorvoPacket ZorvoPacketDecode::ReadResult(const MsgValue& data, const char* name)
{
    // This starting value is the failure answer: the lambda overwrites it only after the read has
    // succeeded, so no separate error branch is needed. A map with res 7 returns the value 7, one
    // without res returns ED_PACKET.
    auto result = ZorvoPacket::ED_PACKET;
    Guarded(name,
            [&]
            {
                const MsgFieldReader in(data);
                // The 0 never reaches the result as a default, because a failing Read leaves the
                // lambda before the cast.
                int32_t res = 0;
                in.Read("res", res);
                result = static_cast<ZorvoPacket>(res);
            });
    return result;
}

namespace
{
// One list element per record, each through its reader, appended even when that reader stopped.
template <class T, class One>
void ReadList(const char* name, const MsgValue& in, std::vector<T>& out, One one)
{
    // Clearing comes before the kind check, so a payload that is no list cannot leave the entries
    // of an earlier decode in the output.
    out.clear();
    if (!in.IsArray())
    {
        // There is no guard around this function, so the wrong kind is logged by hand and ends in
        // a plain return instead of a throw.
        ZorvoPacketDecode::LogFailure(name, "not a list");
        return;
    }
    out.reserve(in.AsArray().size());
    for (const MsgValue& item : in.AsArray())
    {
        T record{};
        // The reader passed in must catch its own conversion errors, since one escaping here would
        // skip the push_back and end the loop. With three items whose second lacks a required key,
        // the list still gets three records, the second filled up to that key, and indexes keep
        // matching the message.
        one(item, record);
        out.push_back(std::move(record));
    }
}

// The parameter type limits this to optional text, where "no value" and an empty string are
// different states that users of the record can tell apart.
void ReadOptionalString(const MsgFieldReader& in, const char* key, std::optional<std::string>& out)
{
    in.ReadOr(key, out);
}
} // namespace

void ZorvoPacketDecode::DECODE_USER_INFO(const MsgValue& v, UserInfo& out)
{
    // Resetting outside the guarded step means even a payload that is no map leaves a fresh
    // record, not the values of a previous user.
    out = UserInfo{};
    Guarded("DECODE_USER_INFO",
            [&]
            {
                const MsgFieldReader in(v);
                // Every key here goes through Read, so the sequence is also the order of loss. If
                // "star" does not convert, account_id to all_coin keep their decoded values, while
                // win_cnt and all later counters up to elo stay at their reset values.
                in.Read("account_id", out.account_id);
                in.Read("name", out.name);
                in.Read("name_cnt", out.name_cnt);
                in.Read("pic_url", out.pic_url);
                in.Read("country", out.country);
                in.Read("tour", out.tour);
                in.Read("league", out.league);
                in.Read("gold", out.gold);
                in.Read("coin", out.coin);
                in.Read("all_coin", out.all_coin);
                in.Read("star", out.star);
                in.Read("win_cnt", out.win_cnt);
                in.Read("lose_cnt", out.lose_cnt);
                in.Read("extra_cnt", out.extra_cnt);
                in.Read("play_cnt", out.play_cnt);
                in.Read("win_ratio", out.win_ratio);
                in.Read("win_straight", out.win_straight);
                in.Read("spare_cnt", out.spare_cnt);
                in.Read("strike_cnt", out.strike_cnt);
                in.Read("double_cnt", out.double_cnt);
                in.Read("turky_cnt", out.turky_cnt);
                in.Read("four_cnt", out.four_cnt);
                in.Read("five_cnt", out.five_cnt);
                in.Read("six_cnt", out.six_cnt);
                in.Read("seven_cnt", out.seven_cnt);
                in.Read("eight_cnt", out.eight_cnt);
                in.Read("nine_cnt", out.nine_cnt);
                in.Read("perfect_cnt", out.perfect_cnt);
                in.Read("elo", out.elo);
            });
}

void ZorvoPacketDecode::DECODE_USER_ITEM(const MsgValue& v, UserItem& out)
{
    out = UserItem{};
    Guarded("DECODE_USER_ITEM",
            [&]
            {
                const MsgFieldReader in(v);
                // The type is the only key read with Read instead of ReadOr, and it comes first:
                // when it fails, the other fields are not tried and the item stays at its reset
                // values.
                in.Read("item_type", out.item_type);
                in.ReadOr("item_id", out.item_id);
                in.ReadOr("item_level", out.item_level);
                in.ReadOr("item_before_qty", out.item_before_qty);
                in.ReadOr("item_qty", out.item_qty);
                in.ReadOr("item_equip", out.item_equip);
            });
}

void ZorvoPacketDecode::DECODE_USER_ITEMS(const MsgValue& v, std::vector<UserItem>& out)
{
    ReadList("DECODE_USER_ITEMS", v, out, DECODE_USER_ITEM);
}

bool ZorvoPacketDecode::DECODE_USER_CHEST(const MsgValue& v, UserChest& out)
{
    out = UserChest{};
    // The guard's result is passed on so that a caller can tell a chest that really holds zeros
    // from one that stopped halfway.
    return Guarded(
        "DECODE_USER_CHEST",
        [&]
        {
            const MsgFieldReader in(v);
            in.Read("free_cnt", out.free_cnt);
            in.Read("free_time", out.free_time);
            in.Read("free_gold", out.free_gold);
            in.Read("free_id", out.free_id);
            in.Read("vic_cnt", out.vic_cnt);
            // These tables map a slot number to its field, so position i must hold the member
            // whose name ends in i, and each table needs as many entries as the loops below run. A
            // swapped pair would still compile and put one slot's data into another.
            uint32_t* status[] = {&out.slot_status0, &out.slot_status1, &out.slot_status2, &out.slot_status3,
                                  &out.slot_status4};
            uint32_t* ids[] = {&out.slot_id0, &out.slot_id1, &out.slot_id2, &out.slot_id3, &out.slot_id4};
            float* times[] = {&out.slot_time0, &out.slot_time1, &out.slot_time2, &out.slot_time3,
                              &out.slot_time4};
            uint32_t* gold[] = {&out.slot_gold0, &out.slot_gold1, &out.slot_gold2, &out.slot_gold3,
                                &out.slot_gold4};
            uint32_t* ads[] = {&out.slot_ad0, &out.slot_ad1, &out.slot_ad2, &out.slot_ad3, &out.slot_ad4};
            // Builds the numbered key, for example "slot_id" and 3 give "slot_id3".
            const auto key = [](const char* stem, int i) { return std::string(stem) + std::to_string(i); };
            // Slots are read field by field, not slot by slot. If "slot_id2" fails, all five
            // statuses and the ids of slots 0 and 1 are set, while the remaining ids and every
            // time, price and ad value stay reset. A slot can therefore have a status without an
            // id, which is why the returned bool matters.
            for (int i = 0; i < 5; ++i)
                in.Read(key("slot_status", i), *status[i]);
            for (int i = 0; i < 5; ++i)
                in.Read(key("slot_id", i), *ids[i]);
            for (int i = 0; i < 5; ++i)
                in.Read(key("slot_time", i), *times[i]);
            for (int i = 0; i < 5; ++i)
                in.Read(key("slot_gold", i), *gold[i]);
            // Only slot 0 has a coin key, so this read stands outside the loops.
            in.Read("slot_coin0", out.slot_coin0);
            for (int i = 0; i < 5; ++i)
                in.Read(key("slot_ad", i), *ads[i]);
        });
}

void ZorvoPacketDecode::DECODE_USER_STORE(const MsgValue& v, UserStore& out)
{
    out = UserStore{};
    Guarded("DECODE_USER_STORE",
            [&]
            {
                const MsgFieldReader in(v);
                // Ids come first, then prices, then quantities, so a failure among the prices
                // leaves items that have an id but a quantity still at its reset value.
                in.Read("item1", out.item1);
                in.Read("item2", out.item2);
                in.Read("item3", out.item3);
                in.Read("item1_gold", out.item1_gold);
                in.Read("item2_gold", out.item2_gold);
                in.Read("item3_gold", out.item3_gold);
                in.Read("item1_qty", out.item1_qty);
                in.Read("item2_qty", out.item2_qty);
                in.Read("item3_qty", out.item3_qty);
                // The key and the field differ in name here; the key has to stay as the message
                // spells it.
                in.Read("reflash_date", out.reflash_seconds);
                in.Read("reflash_cnt", out.reflash_cnt);
                in.Read("reflash_gold", out.reflash_gold);
            });
}

void ZorvoPacketDecode::DECODE_USER_ALLEY(const MsgValue& v, std::vector<UserAlley>& out)
{
    out.clear();
    // The guard encloses the loop, so an error in one element also ends the reading of those after
    // it.
    Guarded("DECODE_USER_ALLEY",
            [&]
            {
                for (const MsgValue& item : net::ToList(v))
                {
                    const MsgFieldReader in(item);
                    UserAlley alley;
                    in.Read("alley", alley.alley);
                    in.Read("star", alley.star);
                    in.Read("play_cnt", alley.play_cnt);
                    // Reached only when all three reads succeeded, so no half-read alley enters
                    // the list. With five elements whose third lacks "star", the output holds the
                    // first two.
                    out.push_back(alley);
                }
            });
}

namespace
{
// Achievements and missions share these keys except for the id, whose key and field are therefore
// passed separately; id is expected to be a member of the same record as out. Errors are not
// caught here, so a caller must wrap the call in Guarded.
template <class T> void ReadProgress(const MsgFieldReader& in, const char* idKey, uint32_t& id, T& out)
{
    in.Read(idKey, id);
    in.Read("category", out.category);
    in.Read("cur_cnt", out.cur_cnt);
    in.Read("goal_cnt", out.goal_cnt);
    // The spelling is part of the message key, so changing it would look up a different key.
    in.Read("archieved", out.archieved);
    in.Read("rewarded", out.rewarded);
}
} // namespace

void ZorvoPacketDecode::DECODE_USER_ACHIEVEMENT(const MsgValue& v, UserAchievement& out)
{
    out = UserAchievement{};
    Guarded("DECODE_USER_ACHIEVEMENT", [&] { ReadProgress(MsgFieldReader(v), "ach_id", out.ach_id, out); });
}

void ZorvoPacketDecode::DECODE_USER_ACHIEVEMENT_LIST(const MsgValue& v, std::vector<UserAchievement>& out)
{
    ReadList("DECODE_USER_ACHIEVEMENT_LIST", v, out, DECODE_USER_ACHIEVEMENT);
}

void ZorvoPacketDecode::DECODE_USER_MISSION(const MsgValue& v, UserMission& out)
{
    out = UserMission{};
    Guarded("DECODE_USER_MISSION", [&] { ReadProgress(MsgFieldReader(v), "mis_id", out.mis_id, out); });
}

void ZorvoPacketDecode::DECODE_USER_MISSION_LIST(const MsgValue& v, std::vector<UserMission>& out)
{
    ReadList("DECODE_USER_MISSION_LIST", v, out, DECODE_USER_MISSION);
}

void ZorvoPacketDecode::DECODE_META_EVENT(const MsgValue& v, MetaEvent& out)
{
    out = MetaEvent{};
    Guarded("DECODE_META_EVENT",
            [&]
            {
                const MsgFieldReader in(v);
                in.Read("event_id", out.event_id);
                // The number goes through a local, so the enum field is assigned only after a
                // successful read. The cast does not check for a known member: an unlisted number
                // is stored as it came.
                uint32_t type = 0;
                in.Read("event_type", type);
                out.event_type = static_cast<EVENT_TYPE>(type);
                in.Read("name", out.name);
                in.Read("start_seconds", out.start_seconds);
                in.Read("end_seconds", out.end_seconds);
            });
}

void ZorvoPacketDecode::DECODE_META_EVENT_LIST(const MsgValue& v, std::vector<MetaEvent>& out)
{
    ReadList("DECODE_META_EVENT_LIST", v, out, DECODE_META_EVENT);
}

void ZorvoPacketDecode::DECODE_META_EVENT_REWARD(const MsgValue& v, MetaEventReward& out)
{
    out = MetaEventReward{};
    Guarded("DECODE_META_EVENT_REWARD",
            [&]
            {
                const MsgFieldReader in(v);
                in.Read("event_id", out.event_id);
                in.Read("score", out.score);
                in.Read("coin", out.coin);
                in.Read("gold", out.gold);
                in.Read("time", out.time);
                // Same detour as for event_type, but through a signed integer. It is the last key,
                // so a failure here leaves the rest of the reward complete.
                int32_t rare = 0;
                in.Read("rare", rare);
                out.rare = static_cast<RARE_TYPE>(rare);
            });
}

void ZorvoPacketDecode::DECODE_META_EVENT_REWARD_LIST(const MsgValue& v, std::vector<MetaEventReward>& out)
{
    ReadList("DECODE_META_EVENT_REWARD_LIST", v, out, DECODE_META_EVENT_REWARD);
}

void ZorvoPacketDecode::DECODE_GAME_NOTICE(const MsgValue& v, GameNotice& out)
{
    out = GameNotice{};
    Guarded("DECODE_GAME_NOTICE",
            [&]
            {
                const MsgFieldReader in(v);
                // No key of a notice is read with Read; the texts stay optional per language, so
                // code showing a notice has to handle a language without a value.
                in.ReadOr("noti_idx", out.noti_idx);
                ReadOptionalString(in, "admin_id", out.admin_id);
                ReadOptionalString(in, "s_date", out.s_date);
                ReadOptionalString(in, "e_date", out.e_date);
                in.ReadOr("interval", out.interval);
                ReadOptionalString(in, "target", out.target);
                ReadOptionalString(in, "title", out.title);
                ReadOptionalString(in, "content_en", out.content_en);
                ReadOptionalString(in, "content_kr", out.content_kr);
                ReadOptionalString(in, "content_jp", out.content_jp);
                ReadOptionalString(in, "content_cn", out.content_cn);
                ReadOptionalString(in, "content_tw", out.content_tw);
            });
}

void ZorvoPacketDecode::DECODE_GAME_NOTICE_LIST(const MsgValue& v, std::vector<GameNotice>& out)
{
    ReadList("DECODE_GAME_NOTICE_LIST", v, out, DECODE_GAME_NOTICE);
}

void ZorvoPacketDecode::DECODE_USER_INBOX(const MsgValue& v, UserInbox& out)
{
    out = UserInbox{};
    Guarded("DECODE_USER_INBOX",
            [&]
            {
                const MsgFieldReader in(v);
                // Two keys differ from their fields: inbox_idx fills inbox_id, and sender_id below
                // fills sender.
                in.ReadOr("inbox_idx", out.inbox_id);
                ReadOptionalString(in, "sender_id", out.sender);
                in.ReadOr("title_id", out.title_id);
                ReadOptionalString(in, "title", out.title);
                ReadOptionalString(in, "content", out.content);
                ReadOptionalString(in, "item_type1", out.item_type1);
                in.ReadOr("item_id1", out.item_id1);
                in.ReadOr("item_cnt1", out.item_cnt1);
                // Read ahead of the further attachments, so an error in their keys costs neither
                // the expiry nor the first attachment.
                in.ReadOr("expire_second", out.expire_second);
                // The second and third attachments, after the first one's keys (the mail screen
                // shows all three).
                ReadOptionalString(in, "item_type2", out.item_type2);
                in.ReadOr("item_id2", out.item_id2);
                in.ReadOr("item_cnt2", out.item_cnt2);
                ReadOptionalString(in, "item_type3", out.item_type3);
                in.ReadOr("item_id3", out.item_id3);
                in.ReadOr("item_cnt3", out.item_cnt3);
            });
}

void ZorvoPacketDecode::DECODE_USER_INBOX_LIST(const MsgValue& v, std::vector<UserInbox>& out)
{
    ReadList("DECODE_USER_INBOX_LIST", v, out, DECODE_USER_INBOX);
}
} // namespace zorvo::ZorvoSocket
