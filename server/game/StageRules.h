#pragma once
// What the server needs of a tour stage to run a 1-vs-1 game on it, read once from the stage table
// it serves ("/alleys"): frames, the turn time, the stake and the prizes, the oil patterns; and the
// consumables a player may buy during a game ("/consumes": item code, id, price); and the coins each
// pin set adds to a game's result ("/pins": on a win, or as a consolation).
//
// Only rows of rule 1 (the tour stages) are games a player can be matched on. Immutable after
// construction; thread-safe.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::server
{
class TableService;

struct StageRule
{
    int alleyId = 0;
    int frames = 3;
    double turnSeconds = 25;
    int64_t betCoin = 0; // each player's stake
    int64_t winCoin = 0; // what the winner is paid (the pot)
    int64_t winStar = 0;
    int64_t loseStar = 0;
    std::vector<uint32_t> oilZones; // the stage's oil patterns (non-zero kinds)
};

// One consumable sold during a game (the shoes and the glove), each good for one throw.
struct ConsumeRule
{
    int32_t itemId = 0;
    std::string itemType; // "SH" or "GL"
    int64_t gold = 0;
    int64_t coin = 0;
};

// What an equipped pin set adds to a player's coins at the end of a game.
struct PinBonus
{
    int64_t win = 0;  // on a win
    int64_t lose = 0; // on a loss or a draw
};

class StageRules
{
public:
    explicit StageRules(const TableService& tables);
    // From the tables' JSON texts (tests).
    static StageRules FromJson(const std::string& alleysJson, const std::string& consumesJson = "",
                               const std::string& pinsJson = "");

    const StageRule* Find(int alleyId) const;
    std::size_t Count() const { return m_rules.size(); }
    // In the table's order.
    const std::vector<ConsumeRule>& Consumables() const { return m_consumables; }
    // Nothing for a pin set not in the table.
    PinBonus Pin(int32_t pinId) const;

private:
    StageRules() = default;
    void Read(const std::string& alleysJson);
    void ReadRow(const nlohmann::json& row);
    void ReadConsumables(const std::string& consumesJson);
    void ReadPins(const std::string& pinsJson);

    std::map<int, StageRule> m_rules;
    std::vector<ConsumeRule> m_consumables;
    std::map<int32_t, PinBonus> m_pins;
};
} // namespace zorvo::server
