#pragma once
// Rows of the server tables the table service fetches over HTTP, with their wire field names (a JSON
// row fills each field from the key of the same name). Plain records: the table service fills them,
// the holders of ZorvoNetData keep them. Fields not named in a comment are carried but not read.

#include "game/core/JsonFields.h"
#include "game/data/ZorvoSocketCodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvo::ZorvoSocket
{
// The path of each server table.
struct APIJson
{
    std::string joins, alleys, leagues, events, bowls, pins, consumes, achievements, missions, reward, chest,
        store;
};

struct VersionJson
{
    std::string VERSION;
};

// One stage (alley).
struct AlleyData
{
    int32_t alley_id = 0;
    std::string name; // "Front / Back"
    int32_t open = 0; // 1 = shown in the stage carousel
    int32_t tour = 0;
    AlleyRule rule = AlleyRule::CURRENTFRAME;
    AlleyBetType bet_type = AlleyBetType::NORMAL;
    int32_t oil_zone1 = 0, oil_zone2 = 0, oil_zone3 = 0, oil_zone4 = 0, oil_zone5 = 0, oil_zone6 = 0,
            oil_zone7 = 0;
    float dry_zone = 0.0f; // friction of the dry parts of the lane
    int32_t bet_coin = 0;
    int32_t win_coin = 0;
    int32_t win_star = 0;
    int32_t lose_star = 0;
    int32_t max_star = 0;
    int32_t unlock_star = 0;
    int32_t frame = 0; // frames per game
    int32_t match_time = 0;
    int32_t turn_time = 0; // seconds for one turn
    int32_t first_free = 0;
    std::string scene; // alley scene name
    std::string bgm;
    int32_t next_alley = 0;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

// One ball at one level.
struct BallInfo
{
    int32_t bowl_id = 0; // basic balls have ids below 10100
    int32_t level = 0;
    int32_t type = 0; // eBALL_TYPE
    std::string name;
    int32_t tour = 0;
    int32_t rare = 0; // eBALL_CLASS
    float lbs = 0.0f; // pounds
    float power_min = 0.0f, power_max = 0.0f;
    float curve_min = 0.0f, curve_max = 0.0f;
    float arrow_angle_min = 0.0f, arrow_angle_max = 0.0f;
    float arrow_speed_min = 0.0f, arrow_speed_max = 0.0f; // swing times of the aiming arrow
    int32_t up_price = 0;
    int32_t up_num = 0; // cards needed to upgrade from this level; 0 = no upgrade
    int32_t open = 0;
    std::string description;
    DateTime created_at = MinDateTime();
};

// One shop offer.
struct Store
{
    int32_t store_id = 0;
    bool visible = false;
    std::string item_type; // ITEM_TYPE code
    int32_t item_id = 0;
    std::string name;
    int32_t qty = 0;
    int32_t gold = 0; // price in gold
    int32_t coin = 0; // price in coins
    float cash = 0.0f;
    float cash_kr = 0.0f; // price shown on paid offers
    std::string product_id;
    std::string icon;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

// One pin set.
struct ItemsPins
{
    int32_t pin_id = 0;
    int32_t level = 0;
    std::string name; // also names the icon and model resources
    int32_t price = 0;
    int32_t permanent = 0;
    int32_t win_bonus = 0;
    int32_t lose_bonus = 0;
    std::string prefab;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

// One in-match consumable.
struct ItemsConsume
{
    int32_t consume_id = 0;
    int32_t level = 0;
    int32_t gold = 0;
    int32_t coin = 0;
    std::string item_type;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

struct Achievement
{
    int32_t ach_id = 0;
    int32_t category = 0;
    int32_t goal_cnt = 0;
    int32_t reward = 0;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

struct Mission
{
    int32_t mis_id = 0;
    int32_t category = 0;
    int32_t goal_cnt = 0;
    int32_t reward = 0;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

struct Reward
{
    int32_t reward_id = 0;
    int32_t item_id = 0;
    int32_t item_level = 0;
    std::string item_type;
    int32_t item_tour = 0;
    int32_t item_rare = 0;
    int32_t item_qty = 0;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

// One bag.
struct Chest
{
    int32_t chest_id = 0;
    std::string chest_type;
    int32_t tour = 0;
    int32_t rare = 0; // RARE_TYPE value
    int32_t open_gold = 0;
    int32_t time_sec = 0;
    int32_t reward_item1 = 0, reward_item2 = 0, reward_item3 = 0, reward_item4 = 0, reward_item5 = 0;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

struct League
{
    int32_t league_id = 0;
    int32_t league = 0; // league number; sorted and looked up by it
    int32_t promotion = 0;
    int32_t relegation = 0;
    int32_t reward1_rank = 0, reward1_chest = 0;
    int32_t reward2_rank = 0, reward2_chest = 0;
    int32_t reward3_rank = 0, reward3_chest = 0;
    int32_t reward4_rank = 0, reward4_chest = 0;
    int32_t reward5_rank = 0, reward5_chest = 0;
    int32_t bowl_bonus = 0;  // percent
    int32_t money_bonus = 0; // percent
    std::string icon;
    std::string description;
    DateTime created_at = MinDateTime();
    DateTime updated_at = MinDateTime();
};

// The wrapper of every table answer.
template <class Row> struct TableJson
{
    std::vector<Row> message;
    int32_t total = 0; // rows as the server counts them; not trusted
};
using AlleyJson = TableJson<AlleyData>;
using BallInfoJson = TableJson<BallInfo>;
using ItemsConsumeJson = TableJson<ItemsConsume>;
using ItemsPinsJson = TableJson<ItemsPins>;
using StoreJson = TableJson<Store>;
using AchievementJson = TableJson<Achievement>;
using MissionJson = TableJson<Mission>;
using RewardJson = TableJson<Reward>;
using ChestJson = TableJson<Chest>;
using LeagueJson = TableJson<League>;

// Field-by-field readers; each leaves missing or bad fields at their defaults.
void ReadRecord(JsonFieldReader& in, APIJson& out);
void ReadRecord(JsonFieldReader& in, VersionJson& out);
void ReadRecord(JsonFieldReader& in, AlleyData& out);
void ReadRecord(JsonFieldReader& in, BallInfo& out);
void ReadRecord(JsonFieldReader& in, Store& out);
void ReadRecord(JsonFieldReader& in, ItemsPins& out);
void ReadRecord(JsonFieldReader& in, ItemsConsume& out);
void ReadRecord(JsonFieldReader& in, Achievement& out);
void ReadRecord(JsonFieldReader& in, Mission& out);
void ReadRecord(JsonFieldReader& in, Reward& out);
void ReadRecord(JsonFieldReader& in, Chest& out);
void ReadRecord(JsonFieldReader& in, League& out);

// A whole table answer: the rows of its message array and its total.
template <class Row>
TableJson<Row> ReadTableJson(const nlohmann::json& document, const JsonSource& source, DataIssueLog* issues)
{
    TableJson<Row> table;
    table.message = ReadTableRows<Row>(document, source, issues,
                                       [](JsonFieldReader& in, Row& row) { ReadRecord(in, row); });
    if (!document.is_array())
    {
        JsonFieldReader wrapper(document, source, "", 0, issues);
        wrapper.Read("total", table.total);
    }
    return table;
}
} // namespace zorvo::ZorvoSocket
