#pragma once
// The server tables the economy checks every request against (prices, levels, bag timers, rewards,
// missions, events, leagues), read once from the same fixtures the game downloads (TableService), so
// the client and the server always agree on them. Immutable after construction; thread-safe.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::server
{
class TableService;

struct StoreRow
{
    int32_t storeId = 0;
    bool visible = false;
    std::string itemType; // two-letter item code
    int32_t itemId = 0;
    int64_t qty = 0;
    int64_t gold = 0;
    int64_t coin = 0;
    double cash = 0;
    std::string productId; // the app store's product of a cash row
};

struct BowlLevelRow
{
    int32_t bowlId = 0;
    int32_t level = 0;
    int32_t tour = 0;
    int32_t rare = 0;
    int64_t upPrice = 0; // coins to go to the next level
    int64_t upNum = 0;   // cards to go to the next level
    bool open = false;
};

struct PinRow
{
    int32_t pinId = 0;
    bool permanent = false;
};

struct ChestRow
{
    int32_t chestId = 0;
    int32_t tour = 0;
    int32_t rare = 0;
    int64_t openGold = 0; // gold to open a locked bag at once
    int64_t timeSec = 0;  // unlock time
};

struct RewardRow
{
    int32_t rewardId = 0;
    std::string itemType;
    int32_t itemId = 0;
    int32_t level = 0;
    int64_t qty = 0;
};

struct GoalRow // one mission or achievement
{
    int32_t id = 0;
    int32_t category = 0;
    int64_t goal = 0;
    int64_t reward = 0; // gold
};

struct EventRow
{
    int32_t eventId = 0;
    int32_t eventType = 0; // 1 spare, 2 strike
    std::string name;
    int64_t startSeconds = 0; // from the server's event epoch
    int64_t endSeconds = 0;
};

struct EventRewardRow
{
    int32_t eventId = 0;
    int64_t score = 0, coin = 0, gold = 0, time = 0;
    int32_t rare = 0;
};

struct LeagueRow
{
    int32_t league = 0;
    int64_t promotion = 0;  // ranks 1..promotion go up (0: none)
    int64_t relegation = 0; // ranks above relegation go down (0: none)
    std::array<int64_t, 5> rewardRank{};
    std::array<int32_t, 5> rewardChest{};
};

class EconomyTables
{
public:
    // Reads the fixtures the table service serves; a table that is missing or bad is logged and left
    // empty (every request that needs it is then refused).
    // The event reward steps are not downloaded by the game (it asks for them per event); they are
    // read from the fixtures folder under `assets`.
    EconomyTables(const TableService& tables, const std::filesystem::path& assets);
    // Tests build tables by hand.
    EconomyTables() = default;

    const StoreRow* Store(int32_t storeId) const;
    // The row of a ball at a level; nothing when the table lacks it.
    const BowlLevelRow* Bowl(int32_t bowlId, int32_t level) const;
    int32_t MaxLevel(int32_t bowlId) const; // 0 for an unknown ball
    const PinRow* Pin(int32_t pinId) const;
    const ChestRow* Chest(int32_t chestId) const;
    const RewardRow* Reward(int32_t rewardId) const;
    const LeagueRow* League(int32_t league) const;

    std::map<int32_t, StoreRow> store;
    std::map<std::pair<int32_t, int32_t>, BowlLevelRow> bowls; // by (ball, level)
    std::vector<int32_t> openBalls;                            // level-1 rows that are open
    std::map<int32_t, PinRow> pins;
    std::map<int32_t, ChestRow> chests;
    std::map<int32_t, RewardRow> rewards;
    std::vector<GoalRow> missions;
    std::vector<GoalRow> achievements;
    std::vector<EventRow> events;
    std::vector<EventRewardRow> eventRewards;
    std::map<int32_t, LeagueRow> leagues;
};
} // namespace zorvo::server
