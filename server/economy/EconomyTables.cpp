/*
 * Loads the economy data into memory once, in the constructor, and then answers lookups by id from
 * it. Most tables come as JSON text from the table service and one comes from a fixture file on
 * disk; both loaders hand back a plain array of rows, and small field readers turn each row into a
 * typed struct. Rows looked up by id go into keyed containers, while goals and events stay in
 * lists in table order. Bad input never stops the load: a table without rows leaves its container
 * empty, and an unreadable field becomes a default. Lookups return a pointer into the stored data,
 * or null for an unknown id.
 */
#include "server/economy/EconomyTables.h"

#include "server/ServerLog.h"
#include "server/TableService.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace zorvo::server
{
namespace
{
using nlohmann::json;

// The rows of a served table ({"message": [...]}); empty (and logged) when it is missing or bad.
json Rows(const TableService& tables, const std::string& path)
{
    const std::string* body = tables.Find(path);
    if (!body)
    {
        log::Warn("economy: table {} is not served; its requests are refused", path);
        return json::array();
    }
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    json doc = json::parse(*body, nullptr, false);
    // The contains test must come before the indexing, since operator[] on a non-const object
    // would insert a missing key as null.
    if (!doc.is_object() || !doc.contains("message") || !doc["message"].is_array())
    {
        log::Warn("economy: table {} has no rows", path);
        return json::array();
    }
    return doc["message"];
}

json FileRows(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened becomes a null document, so it takes the same logged, empty
    // path as malformed JSON.
    json doc = in ? json::parse(in, nullptr, false) : json();
    if (!doc.is_object() || !doc.contains("message") || !doc["message"].is_array())
    {
        log::Warn("economy: {} has no rows", file.filename().string());
        return json::array();
    }
    return doc["message"];
}

// Absent, null and wrongly typed fields all give the fallback, so text such as "12" in a numeric
// column reads as 0. A row that is not an object also ends here, because find then returns end().
template <class T> T Get(const json& row, const char* key, T fallback = T{})
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return fallback;
    try
    {
        return it->get<T>();
    }
    catch (const json::exception&)
    {
        return fallback;
    }
}

// Accepts both true and a nonzero number such as 1, which get<bool> would reject with an
// exception. Null and strings count as false.
bool Flag(const json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    return it->is_number() && it->get<double>() != 0;
}

// The two goal tables share their columns except for the id, so the caller names that column.
GoalRow Goal(const json& row, const char* idKey)
{
    return GoalRow{Get<int32_t>(row, idKey), Get<int32_t>(row, "category"), Get<int64_t>(row, "goal_cnt"),
                   Get<int64_t>(row, "reward")};
}
} // namespace

EconomyTables::EconomyTables(const TableService& tables, const std::filesystem::path& assets)
{
    for (const json& row : Rows(tables, "/store"))
    {
        // The values are matched to the struct by position, so this order has to follow the field
        // declarations; swapping two of the same type, such as gold and coin, would still compile.
        StoreRow r{
            Get<int32_t>(row, "store_id"), Flag(row, "visible"),     Get<std::string>(row, "item_type"),
            Get<int32_t>(row, "item_id"),  Get<int64_t>(row, "qty"), Get<int64_t>(row, "gold"),
            Get<int64_t>(row, "coin"),     Get<double>(row, "cash"), Get<std::string>(row, "product_id")};
        // A repeated id overwrites the earlier row, and a row without an id is stored under 0.
        store[r.storeId] = r;
    }
    for (const json& row : Rows(tables, "/bowls"))
    {
        BowlLevelRow r{Get<int32_t>(row, "bowl_id"),
                       Get<int32_t>(row, "level"),
                       Get<int32_t>(row, "tour"),
                       Get<int32_t>(row, "rare"),
                       Get<int64_t>(row, "up_price"),
                       Get<int64_t>(row, "up_num"),
                       Flag(row, "open")};
        bowls[{r.bowlId, r.level}] = r;
        // Only the level 1 row decides, so a bowl with many levels is not listed again for each of
        // them.
        if (r.level == 1 && r.open)
            openBalls.push_back(r.bowlId);
    }
    for (const json& row : Rows(tables, "/pins"))
        pins[Get<int32_t>(row, "pin_id")] = PinRow{Get<int32_t>(row, "pin_id"), Flag(row, "permanent")};
    for (const json& row : Rows(tables, "/chest"))
        chests[Get<int32_t>(row, "chest_id")] =
            ChestRow{Get<int32_t>(row, "chest_id"), Get<int32_t>(row, "tour"), Get<int32_t>(row, "rare"),
                     Get<int64_t>(row, "open_gold"), Get<int64_t>(row, "time_sec")};
    for (const json& row : Rows(tables, "/reward"))
        rewards[Get<int32_t>(row, "reward_id")] = RewardRow{
            Get<int32_t>(row, "reward_id"), Get<std::string>(row, "item_type"), Get<int32_t>(row, "item_id"),
            Get<int32_t>(row, "item_level"), Get<int64_t>(row, "item_qty")};
    for (const json& row : Rows(tables, "/missions"))
        missions.push_back(Goal(row, "mis_id"));
    for (const json& row : Rows(tables, "/achievements"))
        achievements.push_back(Goal(row, "ach_id"));
    for (const json& row : Rows(tables, "/events"))
        events.push_back(EventRow{Get<int32_t>(row, "event_id"), Get<int32_t>(row, "event_type"),
                                  Get<std::string>(row, "name"), Get<int64_t>(row, "start_seconds"),
                                  Get<int64_t>(row, "end_seconds")});
    // Read from the assets directory instead of the table service.
    for (const json& row : FileRows(assets / "fixtures" / "server" / "event_rewards.json"))
        eventRewards.push_back(EventRewardRow{Get<int32_t>(row, "event_id"), Get<int64_t>(row, "score"),
                                              Get<int64_t>(row, "coin"), Get<int64_t>(row, "gold"),
                                              Get<int64_t>(row, "time"), Get<int32_t>(row, "rare")});
    for (const json& row : Rows(tables, "/leagues"))
    {
        LeagueRow r;
        r.league = Get<int32_t>(row, "league");
        r.promotion = Get<int64_t>(row, "promotion");
        r.relegation = Get<int64_t>(row, "relegation");
        for (int i = 0; i < 5; ++i)
        {
            // Columns are numbered from 1 and the arrays from 0: i = 0 reads reward1_rank and
            // reward1_chest, i = 4 reads reward5_rank and reward5_chest.
            const std::string n = std::to_string(i + 1);
            r.rewardRank[i] = Get<int64_t>(row, ("reward" + n + "_rank").c_str());
            r.rewardChest[i] = Get<int32_t>(row, ("reward" + n + "_chest").c_str());
        }
        leagues[r.league] = r;
    }
}

const StoreRow* EconomyTables::Store(int32_t storeId) const
{
    const auto it = store.find(storeId);
    return it == store.end() ? nullptr : &it->second;
}

const BowlLevelRow* EconomyTables::Bowl(int32_t bowlId, int32_t level) const
{
    const auto it = bowls.find({bowlId, level});
    return it == bowls.end() ? nullptr : &it->second;
}

// Returns 0 for an unknown bowl. Gaps are not noticed: with levels 1 and 3 the result is 3, though
// Bowl() returns null for level 2.
int32_t EconomyTables::MaxLevel(int32_t bowlId) const
{
    int32_t level = 0;
    // Relies on keys being sorted by bowl id first, which keeps one bowl's levels together. For
    // bowl 7 with keys (7,1), (7,2), (8,1), the scan starts at (7,1), stops at (8,1) and yields 2.
    for (auto it = bowls.lower_bound({bowlId, 0}); it != bowls.end() && it->first.first == bowlId; ++it)
        level = std::max(level, it->first.second);
    return level;
}

const PinRow* EconomyTables::Pin(int32_t pinId) const
{
    const auto it = pins.find(pinId);
    return it == pins.end() ? nullptr : &it->second;
}

const ChestRow* EconomyTables::Chest(int32_t chestId) const
{
    const auto it = chests.find(chestId);
    return it == chests.end() ? nullptr : &it->second;
}

const RewardRow* EconomyTables::Reward(int32_t rewardId) const
{
    const auto it = rewards.find(rewardId);
    return it == rewards.end() ? nullptr : &it->second;
}

const LeagueRow* EconomyTables::League(int32_t league) const
{
    const auto it = leagues.find(league);
    return it == leagues.end() ? nullptr : &it->second;
}
} // namespace zorvo::server
