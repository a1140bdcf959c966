#pragma once
// What the server needs of a tour stage to run a 1-vs-1 game on it, read once from the stage table
// it serves ("/alleys"): frames, the turn time, the stake and the prizes, the oil patterns.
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

class StageRules
{
public:
    explicit StageRules(const TableService& tables);
    // From the table's JSON text (tests).
    static StageRules FromJson(const std::string& alleysJson);

    const StageRule* Find(int alleyId) const;
    std::size_t Count() const { return m_rules.size(); }

private:
    StageRules() = default;
    void Read(const std::string& alleysJson);
    void ReadRow(const nlohmann::json& row);

    std::map<int, StageRule> m_rules;
};
} // namespace zorvo::server
