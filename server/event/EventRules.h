#pragma once
// What the server needs to run the two event challenges, read once from the tables it serves: the
// spare challenge (stage 10302, event 10001) and the strike challenge (stage 10201, event 10002).
// Per challenge: the entry fee and whether the first entry is free (the spare challenge's is), the
// frames (strike), the run's clock (spare: the stage's match time), the turn time, the oil patterns,
// the ranking it is scored in and the reward tiers by score (spares needed), ascending.
//
// Immutable after construction; thread-safe.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::server
{
class TableService;
class EconomyTables;

enum class EventKind
{
    Spare = 1, // the event type of the event table
    Strike = 2,
};

struct EventTier
{
    int64_t score = 0; // successes needed
    int64_t coin = 0, gold = 0;
    int32_t rare = -1; // bag rarity (RARE_TYPE: C 1 .. S 4; -1 none, 0 D has no bag)
};

struct EventRule
{
    EventKind kind = EventKind::Spare;
    int alleyId = 0;
    int32_t eventId = 0;
    int32_t rankType = 0; // the ranking (RANK_TYPE SPARE 2, STRIKE 3)
    int64_t fee = 0;
    bool firstEntryFree = false;
    int frames = 10;            // strike: one ball at a full rack per frame
    double runSeconds = 120;    // spare: the clock of the run
    double turnSeconds = 15;    // to throw, once the turn is ready
    double adBonusSeconds = 30; // spare: what watching the bonus advert adds, once per run
    std::vector<uint32_t> oilZones;
    std::vector<EventTier> tiers; // by ascending score

    // The tier a run reached: the last whose score is at most `successes`.
    std::optional<EventTier> TierReached(int64_t successes) const;
};

class EventRules
{
public:
    static constexpr int kSpareStage = 10302, kStrikeStage = 10201;
    static constexpr int32_t kSpareEvent = 10001, kStrikeEvent = 10002;

    EventRules(const TableService& tables, const EconomyTables& economy);
    // From the stage table's JSON text and the economy's event rows (tests).
    static EventRules FromJson(const std::string& alleysJson, const EconomyTables& economy);

    const EventRule* Find(int alleyId) const;

private:
    EventRules() = default;
    void Read(const std::string& alleysJson, const EconomyTables& economy);
    std::map<int, EventRule> m_rules;
};
} // namespace zorvo::server
