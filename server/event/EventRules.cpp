#include "server/event/EventRules.h"

#include "server/ServerLog.h"
#include "server/TableService.h"
#include "server/economy/EconomyTables.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zorvo::server
{
using nlohmann::json;

namespace
{
template <class T> T NumberOr(const json& row, const char* key, T fallback)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return fallback;
    return it->get<T>();
}
} // namespace

std::optional<EventTier> EventRule::TierReached(int64_t successes) const
{
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it)
        if (it->score <= successes)
            return *it;
    return std::nullopt;
}

EventRules::EventRules(const TableService& tables, const EconomyTables& economy)
{
    if (const std::string* body = tables.Find("/alleys"))
        Read(*body, economy);
    else
        log::Warn("events: no stage table; no challenge can be entered");
}

EventRules EventRules::FromJson(const std::string& alleysJson, const EconomyTables& economy)
{
    EventRules rules;
    rules.Read(alleysJson, economy);
    return rules;
}

const EventRule* EventRules::Find(int alleyId) const
{
    const auto it = m_rules.find(alleyId);
    return it == m_rules.end() ? nullptr : &it->second;
}

void EventRules::Read(const std::string& alleysJson, const EconomyTables& economy)
{
    const json table = json::parse(alleysJson, nullptr, false);
    const json* rows = table.is_object() && table.contains("message") ? &table["message"] : nullptr;
    if (!rows || !rows->is_array())
        return log::Warn("events: the stage table has no rows");
    for (const json& row : *rows)
    {
        if (!row.is_object())
            continue;
        const int alley = NumberOr<int>(row, "alley_id", 0);
        if (alley != kSpareStage && alley != kStrikeStage)
            continue;
        EventRule rule;
        rule.alleyId = alley;
        rule.kind = alley == kSpareStage ? EventKind::Spare : EventKind::Strike;
        rule.eventId = alley == kSpareStage ? kSpareEvent : kStrikeEvent;
        rule.rankType = alley == kSpareStage ? 2 : 3;
        rule.fee = std::max<int64_t>(0, NumberOr<int64_t>(row, "bet_coin", 0));
        rule.firstEntryFree = rule.kind == EventKind::Spare;
        rule.frames = std::clamp(NumberOr<int>(row, "frame", 10), 1, 10);
        rule.runSeconds = std::clamp(NumberOr<double>(row, "match_time", 120), 10.0, 3600.0);
        rule.turnSeconds = std::clamp(NumberOr<double>(row, "turn_time", 15), 5.0, 120.0);
        for (int i = 1; i <= 7; ++i)
        {
            const std::string key = "oil_zone" + std::to_string(i);
            if (const auto zone = NumberOr<int64_t>(row, key.c_str(), 0); zone > 0)
                rule.oilZones.push_back(static_cast<uint32_t>(zone));
        }
        for (const EventRewardRow& step : economy.eventRewards)
            if (step.eventId == rule.eventId)
                rule.tiers.push_back(EventTier{step.score, step.coin, step.gold, step.rare});
        std::stable_sort(rule.tiers.begin(), rule.tiers.end(),
                         [](const EventTier& a, const EventTier& b) { return a.score < b.score; });
        m_rules[alley] = std::move(rule);
    }
}
} // namespace zorvo::server
