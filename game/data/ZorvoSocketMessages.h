#pragma once
// Records carried by the game rooms' messages (MessagePack maps, whose data part the decoder may hand
// over as JSON). A field is read from the key of its own name unless its comment names another key.
// Plain records: the decoder fills them, events hand them on, ZorvoNetData and the screens keep them.

#include "game/core/JsonFields.h"
#include "game/data/ZorvoSocketCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::ZorvoSocket
{
// The player's or the opponent's profile.
struct UserInfo
{
    std::string account_id;
    std::string name;
    uint32_t name_cnt = 0;
    std::string pic_url;
    std::string country;
    uint32_t tour = 0;
    uint32_t league = 0;
    uint32_t gold = 0;
    int64_t coin = 0;
    uint32_t all_coin = 0;
    uint32_t star = 0;
    uint32_t win_cnt = 0, lose_cnt = 0;
    uint32_t extra_cnt = 0;
    uint32_t play_cnt = 0;
    float win_ratio = 0.0f;
    uint32_t win_straight = 0;
    uint32_t spare_cnt = 0, strike_cnt = 0;
    uint32_t double_cnt = 0, turky_cnt = 0;
    uint32_t four_cnt = 0, five_cnt = 0, six_cnt = 0, seven_cnt = 0, eight_cnt = 0, nine_cnt = 0;
    uint32_t perfect_cnt = 0;
    int32_t elo = 0;
    bool remote = false; // opponent only, set by the decoder from the match answer's "opp_remote"
};

// One inventory entry or one received item.
struct UserItem
{
    std::string item_type; // ITEM_TYPE code
    int32_t item_id = 0;
    int32_t item_level = 0;
    uint32_t item_before_qty = 0;
    uint32_t item_qty = 0;
    uint32_t item_equip = 0; // ball: 1 first slot, 2 second slot; pin set: 1 in use
};

// The player on one stage.
struct UserAlley
{
    int32_t alley = 0;
    uint32_t star = 0;
    uint32_t play_cnt = 0;
};

// The player's bags: free bag, victory package and the five reward slots.
struct UserChest
{
    uint32_t free_cnt = 0;
    float free_time = 0.0f; // seconds to the next free bag
    uint32_t free_gold = 0;
    uint32_t free_id = 0;
    uint32_t vic_cnt = 0;
    uint32_t slot_status0 = 0, slot_status1 = 0, slot_status2 = 0, slot_status3 = 0, slot_status4 = 0;
    uint32_t slot_id0 = 0, slot_id1 = 0, slot_id2 = 0, slot_id3 = 0, slot_id4 = 0;
    float slot_time0 = 0.0f, slot_time1 = 0.0f, slot_time2 = 0.0f, slot_time3 = 0.0f, slot_time4 = 0.0f;
    uint32_t slot_gold0 = 0, slot_gold1 = 0, slot_gold2 = 0, slot_gold3 = 0, slot_gold4 = 0;
    uint32_t slot_coin0 = 0;
    uint32_t slot_ad0 = 0, slot_ad1 = 0, slot_ad2 = 0, slot_ad3 = 0, slot_ad4 = 0;
};

// The player's personal offer of three items.
struct UserStore
{
    uint32_t item1 = 0, item1_gold = 0, item1_qty = 0;
    uint32_t item2 = 0, item2_gold = 0, item2_qty = 0;
    uint32_t item3 = 0, item3_gold = 0, item3_qty = 0;
    float reflash_seconds = 0.0f; // key "reflash_date"
    uint32_t reflash_cnt = 0;
    uint32_t reflash_gold = 0;
    uint32_t rewarded = 0; // never filled
};

struct UserAchievement
{
    uint32_t ach_id = 0, category = 0, cur_cnt = 0, goal_cnt = 0, archieved = 0, rewarded = 0;
};

struct UserMission
{
    uint32_t mis_id = 0, category = 0, cur_cnt = 0, goal_cnt = 0, archieved = 0, rewarded = 0;
};

// One timed event.
struct MetaEvent
{
    uint32_t event_id = 0;
    EVENT_TYPE event_type = EVENT_TYPE::NONE;
    std::string name;
    int64_t start_seconds = 0; // seconds until it starts; <= 0 = started
    int64_t end_seconds = 0;
};

// One reward step of an event.
struct MetaEventReward
{
    uint32_t event_id = 0, score = 0, coin = 0, gold = 0, time = 0;
    RARE_TYPE rare = RARE_TYPE::NONE;
};

// A notice pushed by the server; missing texts stay null.
struct GameNotice
{
    uint64_t noti_idx = 0;
    std::optional<std::string> admin_id, s_date, e_date;
    uint16_t interval = 0;
    std::optional<std::string> target, title, content_en, content_kr, content_jp, content_cn, content_tw;
    std::optional<std::string> reg_date; // never filled
};

// One mail; missing texts stay null.
struct UserInbox
{
    uint32_t inbox_id = 0;             // key "inbox_idx"
    std::optional<std::string> sender; // key "sender_id"
    uint32_t title_id = 0;             // string-table id of the title
    std::optional<std::string> title, content;
    std::optional<std::string> item_type1;
    uint32_t item_id1 = 0, item_cnt1 = 0;
    std::optional<std::string> item_type2;
    uint32_t item_id2 = 0, item_cnt2 = 0;
    std::optional<std::string> item_type3;
    uint32_t item_id3 = 0, item_cnt3 = 0;
    uint64_t expire_second = 0;
};

// One ranking entry.
struct UserRank
{
    int64_t rank = 0;
    std::string id, name, pic_url, country;
    int32_t score = 0;
};

// The player's league state.
struct UserLeagueList
{
    bool bAssign = false; // key "assign"
    bool bReward = false; // key "reward"
    uint32_t reward_chest = 0;
    std::vector<UserItem> reward_items;
    uint32_t prev_league = 0, next_league = 0;
    int64_t prev_rank = 0, next_rank = 0, next_promotion_rank = 0, next_relegation_rank = 0;
    int64_t next_rank1 = 0, next_rank2 = 0, next_rank3 = 0, next_rank4 = 0, next_rank5 = 0;
    std::vector<UserRank> prev_ranklist, next_ranklist;
    uint64_t remain_seconds = 0;
};

// One reward.
struct RewardItems
{
    RARE_TYPE rare = RARE_TYPE::NONE;
    std::vector<UserItem> items;
};

// The stake of a match.
struct MatchDealInfo
{
    uint32_t coin_deal = 0;  // key "deal"
    int64_t coin_before = 0; // key "before"
    int64_t coin_after = 0;  // key "after"
};

// One player's result of a match.
struct GamePlayResult
{
    uint32_t slot = 0;
    int64_t coin_before = 0;     // "bcoin"
    int64_t coin_after = 0;      // "acoin"
    int32_t coin_add = 0;        // "addcoin"
    uint32_t star_before = 0;    // "bstar"
    uint32_t star_after = 0;     // "astar"
    int32_t star_add = 0;        // "addstar"
    int32_t bonus_bet = 0;       // never filled
    int32_t bonus_bet_coin = 0;  // never filled
    int32_t bonus_win = 0;       // "winbonus"
    int32_t bonus_win_coin = 0;  // "winbonuscoin"
    int32_t bonus_lose = 0;      // "losebonus"
    int32_t bonus_lose_coin = 0; // "losebonuscoin"
    int32_t chest_rare = 0;
    int32_t totalscore = 0;
    std::string result; // key "str"; "giveup" when the player gave up
};

// Records that nothing exchanges; kept so the data model's writers have their argument types.
struct LockableItem
{
    uint32_t id = 0, unlock_remain = 0;
};
struct UserBowl
{
    uint32_t equip = 0;
    std::vector<LockableItem> items;
};
struct PinsItem
{
    int32_t id = 0;
    uint32_t qty = 0;
};
struct UserPins
{
    int32_t equip = 0;
    std::vector<PinsItem> pins;
};
struct ConsumeItem
{
    int32_t id = 0;
    uint32_t qty = 0;
};
struct DeviceData
{
    std::string id, platform;
};
struct AlleyID
{
    std::string id;
};

void ReadRecord(JsonFieldReader& in, UserInfo& out);
void ReadRecord(JsonFieldReader& in, UserItem& out);
void ReadRecord(JsonFieldReader& in, UserAlley& out);
void ReadRecord(JsonFieldReader& in, UserChest& out);
void ReadRecord(JsonFieldReader& in, UserStore& out);
void ReadRecord(JsonFieldReader& in, UserAchievement& out);
void ReadRecord(JsonFieldReader& in, UserMission& out);
void ReadRecord(JsonFieldReader& in, MetaEvent& out);
void ReadRecord(JsonFieldReader& in, MetaEventReward& out);
void ReadRecord(JsonFieldReader& in, GameNotice& out);
void ReadRecord(JsonFieldReader& in, UserInbox& out);
void ReadRecord(JsonFieldReader& in, UserRank& out);
void ReadRecord(JsonFieldReader& in, UserLeagueList& out);
void ReadRecord(JsonFieldReader& in, RewardItems& out);
void ReadRecord(JsonFieldReader& in, MatchDealInfo& out);
void ReadRecord(JsonFieldReader& in, GamePlayResult& out);

// Reads one record from a JSON value (an object); convenience for decoders and tests.
template <class Record>
Record ReadRecordFrom(const nlohmann::json& value, const JsonSource& source, DataIssueLog* issues)
{
    Record record{};
    JsonFieldReader in(value, source, "", 0, issues);
    ReadRecord(in, record);
    return record;
}
} // namespace zorvo::ZorvoSocket
