// The referee's side work around the road of a game: consumables, item boxes, the bowl change, the
// bet and ad-bonus answers and the developer commands (see GameReferee.h).

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/ZorvoPacket.h"
#include "server/ResultAnswer.h"
#include "server/ServerLog.h"
#include "server/game/GameReferee.h"
#include "server/game/PlayerWire.h"

#include <algorithm>

namespace zorvo::server
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{
constexpr uint16_t kItemBoxId = 11;    // the item sync's id of a box hit
constexpr uint32_t kPlacements = 1000; // a placement is three decimal digits: across, along, yaw

// splitmix64: a small, well-spread sequence from the game's seed.
uint64_t NextRandom(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

ZorvoPacket ResponseOf(ChangeResult result)
{
    switch (result)
    {
    case ChangeResult::Applied:
        return ZorvoPacket::RESPONSE_OK;
    case ChangeResult::OutOfCoin:
        return ZorvoPacket::RESPONSE_OUT_OF_COIN;
    case ChangeResult::OutOfGold:
        return ZorvoPacket::RESPONSE_OUT_OF_GOLD;
    default:
        return ZorvoPacket::RESPONSE_FAILED;
    }
}

ItemDelta Count(const std::string& itemType, int32_t itemId, int64_t delta)
{
    ItemDelta d;
    d.itemType = itemType;
    d.itemId = itemId;
    d.qtyDelta = delta;
    return d;
}

// Reads one signed 32-bit key of a request; nothing when absent or unreadable.
std::optional<int32_t> ReadInt(const MsgValue* data, const char* key)
{
    const MsgValue* value = data && data->IsMap() ? data->Find(key) : nullptr;
    if (!value)
        return std::nullopt;
    try
    {
        return net::ToInt32(*value);
    }
    catch (const net::ConvertError&)
    {
        return std::nullopt;
    }
}
} // namespace

bool GameReferee::OnAnyTime(int slot, uint16_t cmd)
{
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::RQ_GAME_BET_STOP:
        // The result dialog stops the bet as soon as it opens: granted, before or after the end.
        Emit(slot, net::MakeMessage(ZorvoPacket::AK_GAME_BET_STOP, MsgValue::EmptyMap()));
        return true;
    case ZorvoPacket::RQ_GAME_BET_GO:
        // The double-or-stop bet is never continued: a go leaves the asker out of double mode.
        log::Info("game {}: slot {} asked to double the stake; the bet is not offered", m_settings.roomId,
                  slot);
        Emit(slot, net::MakeMessage(ZorvoPacket::AK_GAME_BET_STOP, MsgValue::EmptyMap()));
        return true;
    case ZorvoPacket::RQ_GAME_VIEW_AD_BONUS:
        // The ad bonus ends a spare challenge; a 1-vs-1 game has none to give.
        Emit(slot, ResultAnswer(ZorvoPacket::AK_GAME_VIEW_AD_BONUS, ZorvoPacket::RESPONSE_FAILED));
        return true;
    default:
        return false;
    }
}

void GameReferee::OnCheat(int slot, uint16_t cmd)
{
    if (!m_settings.developerMode)
        return log::Warn("game {}: developer command {} from slot {} refused (not in developer mode)",
                         m_settings.roomId, cmd, slot);
    if (m_phase == Phase::WaitStart)
        return log::Warn("game {}: developer command {} before the start ignored", m_settings.roomId, cmd);
    log::Info("game {}: developer command {} from slot {}", m_settings.roomId, cmd, slot);
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::NT_GAME_CHEAT_WIN:
        return Finish(slot, false);
    case ZorvoPacket::NT_GAME_CHEAT_LOSE:
        return Finish(1 - slot, false);
    case ZorvoPacket::NT_GAME_CHEAT_DRAW:
        return Finish(-1, false);
    default:
        // The push of all pins is reported like any roll; the tutorial record has nothing to do here.
        return;
    }
}

void GameReferee::PlaceBox()
{
    m_box = Box{};
    if (m_settings.boxBonuses.empty())
        return;
    m_box.placed = true;
    m_box.bonus = m_settings.boxBonuses[NextRandom(m_random) % m_settings.boxBonuses.size()];
    m_box.index = static_cast<uint32_t>(NextRandom(m_random) % kPlacements);
}

void GameReferee::EmitBox(int to)
{
    if (!m_box.placed || m_box.collected)
        return;
    MsgValue score = MsgValue::EmptyMap();
    score.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    score.Set("score", net::UIntValue(static_cast<uint32_t>(m_box.bonus)));
    Emit(to, net::MakeMessage(ZorvoPacket::NT_GAME_SPAWN_ITEMS_SCORE, std::move(score)));
    MsgValue place = MsgValue::EmptyMap();
    place.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    place.Set("index", net::UIntValue(m_box.index));
    place.Set("itemtype", MsgValue("SC")); // a pin bonus: points
    Emit(to, net::MakeMessage(ZorvoPacket::NT_GAME_SPAWN_ITEMS_INDEX, std::move(place)));
}

void GameReferee::OnItemSync(int slot, const std::vector<net::SyncItemSync>& records)
{
    // Only the bowler's rolling ball opens the turn's box, and only once.
    if (slot != m_bowler || m_phase != Phase::Roll || !m_box.placed || m_box.collected)
        return;
    if (std::none_of(records.begin(), records.end(),
                     [](const net::SyncItemSync& r) { return r.Id == kItemBoxId; }))
        return;
    m_box.collected = true;
    m_box.hitThisRoll = true;
}

void GameReferee::EmitItems(int to, int slot)
{
    if (!m_locker || m_settings.consumables.empty())
        return;
    // Every consumable on sale is listed, 0 when not held, so the panel can offer it.
    const std::vector<OwnedItem> owned = m_locker->Items(slot);
    MsgValue::Array items;
    for (const ConsumeRule& rule : m_settings.consumables)
    {
        OwnedItem item{rule.itemType, rule.itemId, 1, 0, 0};
        for (const OwnedItem& o : owned)
            if (o.itemType == rule.itemType && o.itemId == rule.itemId)
                item = o;
        items.push_back(ItemMap(item));
    }
    MsgValue data = MsgValue::EmptyMap();
    data.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
    data.Set("items", MsgValue(std::move(items)));
    Emit(to, net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_ITEM, std::move(data)));
}

void GameReferee::OnBuy(int slot, const MsgValue* data)
{
    const std::optional<int32_t> itemId = ReadInt(data, "itemId");
    const auto rule = std::find_if(m_settings.consumables.begin(), m_settings.consumables.end(),
                                   [&](const ConsumeRule& r) { return itemId && r.itemId == *itemId; });
    ZorvoPacket res = ZorvoPacket::RESPONSE_FAILED;
    if (!m_locker || rule == m_settings.consumables.end())
        log::Warn("game {}: slot {} asked to buy an item not sold here", m_settings.roomId, slot);
    else if (slot != m_bowler || (m_phase != Phase::Prepare && m_phase != Phase::Aim))
        log::Warn("game {}: slot {} asked to buy an item outside its aim", m_settings.roomId, slot);
    else
        res = ResponseOf(
            m_locker->Apply(slot, -rule->coin, -rule->gold, {Count(rule->itemType, rule->itemId, 1)}));
    Emit(slot, ResultAnswer(ZorvoPacket::AK_GAME_BUY_CONSUME_ITEM, res));
    if (res == ZorvoPacket::RESPONSE_OK)
        EmitItems(kBoth, slot);
}

void GameReferee::UseConsumables(int slot)
{
    if (!m_locker || m_settings.consumables.empty())
        return;
    // What the bowler holds is in force for this throw, one of each.
    std::vector<ItemDelta> used;
    for (const OwnedItem& o : m_locker->Items(slot))
        if (o.qty > 0 && std::any_of(m_settings.consumables.begin(), m_settings.consumables.end(),
                                     [&](const ConsumeRule& r)
                                     { return r.itemType == o.itemType && r.itemId == o.itemId; }))
            used.push_back(Count(o.itemType, o.itemId, -1));
    if (used.empty())
        return;
    if (const ChangeResult r = m_locker->Apply(slot, 0, 0, used); r != ChangeResult::Applied)
        return log::Error("game {}: the consumables of slot {} were not taken ({})", m_settings.roomId, slot,
                          static_cast<int>(r));
    EmitItems(kBoth, slot);
}

void GameReferee::OnEquipBowl(int slot, const MsgValue* data)
{
    const std::optional<int32_t> bowl = ReadInt(data, "bowl");
    const std::optional<int32_t> equip = ReadInt(data, "equip");
    // The ball of the coming roll: the first of a frame, or the second for any roll after it.
    const int32_t sequence = m_rollInFrame == 0 ? 1 : 2;
    std::optional<OwnedItem> owned;
    if (m_locker && bowl && equip && *equip == sequence && slot == m_bowler &&
        (m_phase == Phase::Prepare || m_phase == Phase::Aim))
        for (const OwnedItem& o : m_locker->Items(slot))
            if (o.itemType == "BO" && o.itemId == *bowl && o.qty > 0)
                owned = o;
    MsgValue answer = MsgValue::EmptyMap();
    answer.Set("res", ResValue(owned ? ZorvoPacket::RESPONSE_OK : ZorvoPacket::RESPONSE_FAILED));
    answer.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
    if (!owned)
    {
        log::Warn("game {}: slot {} may not change to ball {} now", m_settings.roomId, slot,
                  bowl.value_or(0));
        answer.Set("bowl", ItemMap(OwnedItem{"BO", 0, 0, 0, 0}));
        return Emit(slot, net::MakeMessage(ZorvoPacket::NT_GAME_EQUIP_BOWL, std::move(answer)));
    }
    owned->equip = *equip;
    answer.Set("bowl", ItemMap(*owned));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_EQUIP_BOWL, std::move(answer)));
}
} // namespace zorvo::server
