/*
 * Pairs waiting tickets by stage and sets up a staked game for each pair. Request checks the stage
 * and the coins, then either queues the ticket or takes a waiting rival out and calls Pair. Pair
 * makes the room, takes the stakes, configures the room and only then tells the players, so nobody
 * can learn of a room that has no referee on its way. m_mutex guards m_waiting alone and is not
 * held during store calls, room creation or delivery.
 */
#include "server/game/MatchService.h"

#include "game/codec/GameMessage.h"
#include "game/codec/ZorvoPacket.h"
#include "server/Matchmaker.h"
#include "server/ResultAnswer.h"
#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/event/EventService.h"
#include "server/game/GameRoom.h"
#include "server/game/PlayerWire.h"
#include "server/game/StageRules.h"

#include <algorithm>

namespace zorvo::server
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{
} // namespace

MatchService::MatchService(Matchmaker& matchmaker, Store& store, const StageRules& stages)
    : m_matchmaker(matchmaker), m_store(store), m_stages(stages)
{
}

// Returns the messages for the asking player, or none when a rival was found and the answer has
// already gone through deliver. An event stage is answered by the event service before the stage
// table is looked at. The coin check here only turns away those who clearly cannot pay; the stake
// is taken later, in Pair, where it can still fail.
std::vector<MsgValue> MatchService::Request(Ticket ticket)
{
    // One peer holds at most one ticket, so asking again, even for the same stage, gives up the
    // old place in the queue.
    Cancel(ticket.room, ticket.peerId);
    if (m_events != nullptr)
        if (auto entered = m_events->Request(ticket.accountIdx, ticket.alleyId))
            return std::move(*entered);
    const StageRule* stage = m_stages.Find(ticket.alleyId);
    if (!stage)
        return {ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, ZorvoPacket::RESPONSE_FAILED),
                ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, ZorvoPacket::RESPONSE_FAILED)};
    const auto wallet = m_store.GetWallet(ticket.accountIdx);
    if (!wallet || wallet->coin < stage->betCoin)
        return {ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, ZorvoPacket::RESPONSE_OUT_OF_COIN),
                ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, ZorvoPacket::RESPONSE_OUT_OF_COIN)};

    std::optional<Ticket> rival;
    {
        const std::lock_guard lock(m_mutex);
        // The search runs from the oldest ticket. Comparing accounts keeps a player with two
        // sockets from being paired with itself.
        const auto it =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [&](const Ticket& t)
                         { return t.alleyId == ticket.alleyId && t.accountIdx != ticket.accountIdx; });
        if (it != m_waiting.end())
        {
            rival = std::move(*it);
            m_waiting.erase(it);
        }
        else
            m_waiting.push_back(ticket);
    }
    std::vector<MsgValue> now{ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, ZorvoPacket::RESPONSE_OK)};
    if (rival)
    {
        // The answer goes out before the pairing messages, which travel through the same strand.
        ticket.deliver(std::move(now));
        // Called after the lock is released: Pair may lock m_mutex again to put a ticket back,
        // which would deadlock if it were still held here.
        Pair(std::move(*rival), std::move(ticket));
        return {};
    }
    return now;
}

void MatchService::Cancel(const void* room, uint64_t peerId)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_waiting, [&](const Ticket& t) { return t.room == room && t.peerId == peerId; });
}

std::size_t MatchService::Waiting()
{
    const std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

// Uses the first equipped item of type PI. With none equipped, or with a pin set the table does
// not know, the bonus is an empty PinBonus.
PinBonus MatchService::EquippedPins(int64_t accountIdx)
{
    for (const OwnedItem& item : m_store.GetItems(accountIdx))
        if (item.itemType == "PI" && item.equip == 1)
            return m_stages.Pin(item.itemId);
    return {};
}

// The room pointer is null when the new id leads to no GameRoom, so callers must check it before
// Configure, which uses it unchecked.
MatchService::MadeRoom MatchService::NewRoom(const std::array<int64_t, 2>& accounts)
{
    MadeRoom made;
    made.password = RandomHex(12);
    made.roomId = m_matchmaker.CreateRoom("game", made.password, {accounts[0], accounts[1]});
    made.room = std::dynamic_pointer_cast<GameRoom>(m_matchmaker.FindRoom(made.roomId));
    return made;
}

// Fills the settings, picks the oil pattern and posts both to the room. made.oilZone is set here,
// so it must be read after this call.
void MatchService::Configure(MadeRoom& made, const StageRule& stage, const std::array<GameSeat, 2>& seats,
                             bool deathMatch)
{
    GameSettings settings;
    settings.stage = stage;
    settings.roomId = made.roomId;
    settings.consumables = m_stages.Consumables();
    settings.boxBonuses = {5, 10, 15, 20}; // an item box's points: a little, never a frame's worth
    settings.seed = std::stoull(RandomHex(8), nullptr, 16); // of the game's item boxes
    settings.pins = {EquippedPins(seats[0].accountIdx), EquippedPins(seats[1].accountIdx)};
    // The callback holds its own copies of stage and seats, because it runs long after the
    // caller's are gone. It also holds this, so the service must outlive the games it made. The
    // next room is configured through this same method and gets such a callback too, so one draw
    // can follow another, and no stake is taken on this path.
    settings.deathMatch = deathMatch;
    // A played draw: the next game of the series, in a room of its own for the same two seats.
    settings.nextGame = [this, stage, seats]() -> std::optional<NextGame>
    {
        MadeRoom next = NewRoom({seats[0].accountIdx, seats[1].accountIdx});
        if (!next.room)
        {
            log::Error("match: the death match's room {} could not be set up", next.roomId);
            return std::nullopt;
        }
        Configure(next, stage, seats, true);
        log::Info("match: death match {} on stage {} made", next.roomId, stage.alleyId);
        return NextGame{next.roomId, next.password, static_cast<uint32_t>(stage.alleyId), next.oilZone};
    };
    // A random value modulo the list size picks the pattern: 31 with three patterns gives index 1.
    // A stage without patterns gets 0, which the stage table never lists as one.
    made.oilZone = stage.oilZones.empty()
                       ? 0
                       : stage.oilZones[std::stoul(RandomHex(2), nullptr, 16) % stage.oilZones.size()];
    made.room->Configure(std::move(settings), seats);
}

// Ticket a is the one that waited, b the one that just asked.
void MatchService::Pair(Ticket a, Ticket b)
{
    // Safe to dereference: a ticket is queued only after Request has found its stage.
    const StageRule& stage = *m_stages.Find(a.alleyId);
    MadeRoom made = NewRoom({a.accountIdx, b.accountIdx});
    const std::string& roomId = made.roomId;
    const auto& room = made.room;
    const auto accountA = m_store.FindByIdx(a.accountIdx);
    const auto accountB = m_store.FindByIdx(b.accountIdx);
    // Checked before the stakes are taken, so a failure here costs nobody coins.
    if (!room || !accountA || !accountB)
    {
        log::Error("match: game room {} could not be set up", roomId);
        a.deliver({ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, ZorvoPacket::RESPONSE_FAILED)});
        b.deliver({ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, ZorvoPacket::RESPONSE_FAILED)});
        return;
    }
    // Read before the stakes go, as both the shortage check and the deal message need the balance
    // from before.
    const auto beforeA = m_store.GetWallet(a.accountIdx).value_or(Wallet{});
    const auto beforeB = m_store.GetWallet(b.accountIdx).value_or(Wallet{});
    const ChangeResult taken =
        m_store.OpenStakedGame(OpenGame{roomId, {a.accountIdx, b.accountIdx}, stage.betCoin});
    if (taken != ChangeResult::Applied)
    {
        // Whoever cannot pay any more is told; the other waits on for a rival.
        const auto fail = [](Ticket& t, ZorvoPacket res)
        { t.deliver({ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, res)}); };
        // With a stake of 500, a player holding 300 is told so and one holding 900 goes back to
        // the end of the queue. If neither looks short, both get the general failure below.
        const bool poorA = beforeA.coin < stage.betCoin;
        const bool poorB = beforeB.coin < stage.betCoin;
        if (taken == ChangeResult::OutOfCoin && (poorA || poorB))
        {
            if (poorA)
                fail(a, ZorvoPacket::RESPONSE_OUT_OF_COIN);
            if (poorB)
                fail(b, ZorvoPacket::RESPONSE_OUT_OF_COIN);
            const std::lock_guard lock(m_mutex);
            if (!poorA)
                m_waiting.push_back(std::move(a));
            if (!poorB)
                m_waiting.push_back(std::move(b));
            return;
        }
        log::Error("match: the stakes of game {} were not taken ({})", roomId, static_cast<int>(taken));
        fail(a, ZorvoPacket::RESPONSE_FAILED);
        fail(b, ZorvoPacket::RESPONSE_FAILED);
        return;
    }

    Configure(made, stage, {GameSeat{a.accountIdx, accountA->name}, GameSeat{b.accountIdx, accountB->name}},
              false);
    const uint32_t oil = made.oilZone;
    const std::string& password = made.password;

    // The rival's wallet is read now, after the stake was taken, while the player's own figures
    // come from the earlier reading: 900 before and a stake of 500 give 400 after.
    const auto tell = [&](Ticket& to, const Account& rival, const Wallet& before)
    {
        MsgValue success = MsgValue::EmptyMap();
        success.Set("opponent", UserInfoMap(rival, m_store.GetWallet(rival.idx).value_or(Wallet{})));
        success.Set("opp_remote", MsgValue(false));
        success.Set("gameUrl", MsgValue(""));
        success.Set("roomId", MsgValue(roomId));
        success.Set("password", MsgValue(password));
        success.Set("alley_id", net::IntValue(stage.alleyId));
        success.Set("oil_zone", net::UIntValue(oil));
        success.Set("opp_inven", ItemList(m_store.GetItems(rival.idx)));
        MsgValue deal = MsgValue::EmptyMap();
        deal.Set("deal", MsgValue::UInt(static_cast<uint64_t>(stage.betCoin)));
        deal.Set("before", MsgValue::Int(before.coin));
        deal.Set("after", MsgValue::Int(before.coin - stage.betCoin));
        to.deliver({net::MakeMessage(ZorvoPacket::CM_MATCH_MAKING_SUCCESS, std::move(success)),
                    net::MakeMessage(ZorvoPacket::CM_MATCH_DEAL, std::move(deal))});
    };
    log::Info("match: game {} on stage {} made", roomId, stage.alleyId);
    tell(a, *accountB, beforeA);
    tell(b, *accountA, beforeB);
}
} // namespace zorvo::server
