/*
 * Reads the stage, consumable and pin tables from JSON into checked rules that the match service
 * looks up by id. Each table is an object whose message member holds the rows. A body that does
 * not parse or has no such array is logged and leaves its rules empty, while a bad row is skipped
 * and the rest still count. The reading happens while the object is being built, through the
 * constructor or FromJson, and Find and Pin only look up.
 */
#include "server/game/StageRules.h"

#include "server/ServerLog.h"
#include "server/TableService.h"

#include <nlohmann/json.hpp>

namespace zorvo::server
{
StageRules::StageRules(const TableService& tables)
{
    if (const std::string* body = tables.Find("/alleys"))
        Read(*body);
    else
        log::Warn("stages: no stage table; no 1-vs-1 game can be matched");
    if (const std::string* body = tables.Find("/consumes"))
        ReadConsumables(*body);
    else
        log::Warn("stages: no consumable table; nothing can be bought during a game");
    if (const std::string* body = tables.Find("/pins"))
        ReadPins(*body);
}

// The stage text is always read, so an empty one logs a warning; the other two may be left empty.
StageRules StageRules::FromJson(const std::string& alleysJson, const std::string& consumesJson,
                                const std::string& pinsJson)
{
    StageRules rules;
    rules.Read(alleysJson);
    if (!consumesJson.empty())
        rules.ReadConsumables(consumesJson);
    if (!pinsJson.empty())
        rules.ReadPins(pinsJson);
    return rules;
}

// An unknown id gives an empty PinBonus, so callers need no check.
PinBonus StageRules::Pin(int32_t pinId) const
{
    const auto it = m_pins.find(pinId);
    return it == m_pins.end() ? PinBonus{} : it->second;
}

void StageRules::ReadPins(const std::string& pinsJson)
{
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
    // it ends in the same warning as a table without rows.
    const nlohmann::json table = nlohmann::json::parse(pinsJson, nullptr, false);
    const nlohmann::json* rows = table.is_object() && table.contains("message") ? &table["message"] : nullptr;
    if (!rows || !rows->is_array())
        return log::Warn("stages: the pin table has no rows");
    for (const nlohmann::json& row : *rows)
        try
        {
            PinBonus bonus;
            const int32_t pinId = row.value("pin_id", 0);
            bonus.win = row.value("win_bonus", int64_t{0});
            bonus.lose = row.value("lose_bonus", int64_t{0});
            if (pinId <= 0 || bonus.win < 0 || bonus.lose < 0)
            {
                log::Warn("stages: pin set {} has impossible bonuses; none paid", pinId);
                continue;
            }
            // A later row with the same id replaces the earlier one.
            m_pins[pinId] = bonus;
        }
        catch (const nlohmann::json::exception& e)
        {
            log::Warn("stages: a pin row is not readable ({}); skipped", e.what());
        }
}

// Rows are kept in table order. A wrongly typed field throws inside the loop and costs only its
// own row, whereas an absent field takes its default and is judged by the check below.
void StageRules::ReadConsumables(const std::string& consumesJson)
{
    const nlohmann::json table = nlohmann::json::parse(consumesJson, nullptr, false);
    const nlohmann::json* rows = table.is_object() && table.contains("message") ? &table["message"] : nullptr;
    if (!rows || !rows->is_array())
        return log::Warn("stages: the consumable table has no rows");
    for (const nlohmann::json& row : *rows)
        try
        {
            ConsumeRule rule;
            rule.itemId = row.value("consume_id", 0);
            rule.itemType = row.value("item_type", std::string());
            rule.gold = row.value("gold", int64_t{0});
            rule.coin = row.value("coin", int64_t{0});
            // Only what the in-game panel sells, at a price that is a price.
            if ((rule.itemType != "SH" && rule.itemType != "GL") || rule.itemId <= 0 || rule.gold < 0 ||
                rule.coin < 0 || rule.gold + rule.coin == 0)
            {
                log::Warn("stages: consumable {} is not sold in games; skipped", rule.itemId);
                continue;
            }
            m_consumables.push_back(rule);
        }
        catch (const nlohmann::json::exception& e)
        {
            log::Warn("stages: a consumable row is not readable ({}); skipped", e.what());
        }
}

// The pointer leads into this object's own table and must not outlive it; null means that the
// stage is unknown or was skipped.
const StageRule* StageRules::Find(int alleyId) const
{
    const auto it = m_rules.find(alleyId);
    return it == m_rules.end() ? nullptr : &it->second;
}

void StageRules::Read(const std::string& alleysJson)
{
    const nlohmann::json table = nlohmann::json::parse(alleysJson, nullptr, false);
    const nlohmann::json* rows = table.is_object() && table.contains("message") ? &table["message"] : nullptr;
    if (!rows || !rows->is_array())
    {
        log::Warn("stages: the stage table has no rows");
        return;
    }
    for (const nlohmann::json& row : *rows)
        try
        {
            ReadRow(row);
        }
        catch (const nlohmann::json::exception& e)
        {
            log::Warn("stages: a stage row is not readable ({}); skipped", e.what());
        }
}

// Takes only rows whose rule is 1 and passes over the others without a warning, since they are not
// faulty. Type errors are left to Read, which catches them for each row.
void StageRules::ReadRow(const nlohmann::json& row)
{
    {
        if (!row.is_object() || row.value("rule", 0) != 1)
            return;
        StageRule rule;
        rule.alleyId = row.value("alley_id", 0);
        rule.frames = row.value("frame", 0);
        rule.turnSeconds = row.value("turn_time", 0.0);
        rule.betCoin = row.value("bet_coin", int64_t{0});
        rule.winCoin = row.value("win_coin", int64_t{0});
        rule.winStar = row.value("win_star", int64_t{0});
        rule.loseStar = row.value("lose_star", int64_t{0});
        // Zero or absent patterns are left out and the rest close up: 3, 0, 5 becomes the list 3,
        // 5, so an index into it always meets a real pattern.
        for (int i = 1; i <= 7; ++i)
            if (const uint32_t kind = row.value("oil_zone" + std::to_string(i), 0u); kind != 0)
                rule.oilZones.push_back(kind);
        // An absent id, frame count or turn time reads as 0 and is refused here, while an absent
        // stake or prize stays 0 and is allowed. Frames must lie within 1 to 10.
        if (rule.alleyId <= 0 || rule.frames < 1 || rule.frames > 10 || rule.turnSeconds <= 0 ||
            rule.betCoin < 0 || rule.winCoin < 0 || rule.winStar < 0 || rule.loseStar < 0)
        {
            log::Warn("stages: stage {} has impossible rules; skipped", rule.alleyId);
            return;
        }
        m_rules[rule.alleyId] = rule;
    }
}
} // namespace zorvo::server
