/*
 * Connects one player's sockets to an EventReferee and settles the finished run in the store.
 * Configure posts the creation of the referee, so each handler checks m_referee before using it.
 * Joins, departures, messages and ticks go to the referee, and Flush then sends what it queued to
 * the current peer. When the run ends the referee calls Finish, which changes the wallet first and
 * then hands the game to the economy.
 */
#include "server/event/EventRoom.h"

#include "game/codec/ZorvoPacket.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyTables.h"

#include <limits>

namespace zorvo::server
{
namespace
{
// A count rather than a flag, so the end of an inner scope on this thread does not clear an outer
// one.
thread_local int t_making = 0;
} // namespace

bool EventRoom::Making()
{
    return t_making > 0;
}

EventRoom::MakingScope::MakingScope()
{
    ++t_making;
}

EventRoom::MakingScope::~MakingScope()
{
    --t_making;
}

EventRoom::EventRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
                     RoomRules rules, Store& store, Economy* economy, const EconomyTables* tables)
    : Room(std::move(executor), "game", std::move(roomId), matchmaker, rules), m_store(store),
      m_economy(economy), m_tables(tables)
{
}

EventRoom::~EventRoom()
{
    // Nobody is left to tell, but the run must be settled.
    if (m_referee && !m_referee->Ended())
    {
        m_referee->Left(false, Now());
        // For a player who had joined, a time this late is past rejoinSeconds, so the tick ends
        // the run and Finish is called while the room's members still exist.
        m_referee->Tick(std::numeric_limits<double>::max());
        m_referee->TakeOutgoing();
    }
}

void EventRoom::Configure(EventSettings settings)
{
    Post(
        [this, settings = std::move(settings)]() mutable
        {
            if (m_referee)
                return log::Error("event {}: configured twice; ignored", Id());
            m_account = settings.account;
            m_alleyId = settings.rule.alleyId;
            // Copied before settings is moved into the referee, because Finish looks up the
            // reached tier in it.
            m_rule = settings.rule;
            m_referee = std::make_unique<EventReferee>(
                std::move(settings), [this](const EventOutcome& o) { return Finish(o); }, Now());
        });
}

void EventRoom::OnJoined(uint64_t peerId, Player& player)
{
    if (!m_referee || player.accountIdx != m_account)
    {
        log::Warn("event {}: an account that is not the room's player was refused", Id());
        player.leaving = true; // its seat goes with it, not kept for a reconnection
        return Kick(peerId, close_code::kPolicy);
    }
    // A second socket of the same account takes the seat over; the first one is closed.
    const uint64_t earlier = m_peer;
    // Set before the kick: when OnLeft comes for the earlier socket, its peerId no longer matches
    // and the run is not marked as left.
    m_peer = peerId;
    if (earlier != 0 && earlier != peerId)
        Kick(earlier, close_code::kReplaced);
    m_referee->Joined(Now());
    Flush();
}

void EventRoom::OnLeft(uint64_t peerId, const Player& player, bool consented)
{
    if (!m_referee || player.accountIdx != m_account || peerId != m_peer)
        return;
    m_peer = 0;
    m_referee->Left(consented, Now());
    Flush();
}

bool EventRoom::OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data)
{
    if (!m_referee || player.accountIdx != m_account)
        return false;
    // The rank asked from the game (the challenge's result screen) is the lobby's answer.
    if (cmd == static_cast<uint16_t>(ZorvoSocket::ZorvoPacket::RQ_COMMON_RANK) && m_economy != nullptr)
    {
        // Answered without touching the referee, so it also works once the run has ended.
        if (const auto answers = m_economy->Handle(player.accountIdx, cmd, data))
            for (const net::MsgValue& m : *answers)
                Send(player, m);
        return true;
    }
    m_referee->Message(cmd, data, Now());
    Flush();
    return true;
}

void EventRoom::OnTick(double now)
{
    if (!m_referee)
        return;
    m_referee->Tick(now);
    Flush();
}

void EventRoom::Flush()
{
    // The queue is emptied even with no peer, so messages made meanwhile are dropped; Joined
    // repeats the turn for a returning player.
    for (const net::MsgValue& message : m_referee->TakeOutgoing())
        if (m_peer != 0)
            SendTo(m_peer, message);
}

std::optional<EventPayout> EventRoom::Finish(const EventOutcome& outcome)
{
    EventPayout pay;
    const auto wallet = m_store.GetWallet(outcome.account);
    if (!wallet)
        return std::nullopt;
    pay.coinBefore = wallet->coin;
    Change change;
    change.account = outcome.account;
    // One key per room lets the store recognise a repeated payout; AlreadyApplied is accepted
    // below as paid.
    change.key = "event:" + outcome.roomId;
    change.coinDelta = outcome.refund;
    std::optional<EventTier> tier;
    // Only a started spare run can earn a tier here. A run that never started gets just its
    // refund: a fee of 500 gives a coinDelta of 500.
    if (outcome.started && outcome.kind == EventKind::Spare)
        tier = m_rule.TierReached(outcome.successes);
    if (tier)
    {
        change.coinDelta += std::clamp<int64_t>(tier->coin, 0, Economy::kMaxCoin);
        change.goldDelta = std::clamp<int64_t>(tier->gold, 0, Economy::kMaxGold);
        pay.gold = change.goldDelta;
    }
    const ChangeResult result = m_store.ApplyAll({change});
    if (result != ChangeResult::Applied && result != ChangeResult::AlreadyApplied)
    {
        log::Error("event {}: payout refused by the store ({})", outcome.roomId, static_cast<int>(result));
        return std::nullopt;
    }
    const auto after = m_store.GetWallet(outcome.account);
    pay.coinAfter = after ? after->coin : pay.coinBefore + change.coinDelta;
    if (!outcome.started)
        return pay;
    // The tier's bag (rarity C..S: grades 0..3) goes into a bag slot, as the game's own bags do.
    int32_t chestId = 0;
    // Tier rarity counts from 1 and the chest rows from 0, so a tier of 3 looks for row.rare 2,
    // and 0 means no bag. The map is in id order, so the lowest matching id is taken.
    if (tier && tier->rare >= 1 && m_tables != nullptr)
        for (const auto& [id, row] : m_tables->chests)
            if (row.rare == tier->rare - 1 && row.tour == 1)
            {
                chestId = id;
                pay.chestRare = row.rare;
                break;
            }
    if (m_economy != nullptr)
    {
        PlayedGame game;
        game.account = outcome.account;
        game.key = "event:" + outcome.roomId;
        game.seconds = static_cast<int64_t>(outcome.seconds);
        game.strikes = outcome.strikes;
        game.spares = outcome.spares;
        game.eventType = static_cast<int32_t>(outcome.kind);
        game.eventScore = outcome.successes;
        game.chestId = chestId;
        // Handed to SendTo at once, ahead of the end and result messages, which EndGame queues
        // only after this method returns.
        for (const net::MsgValue& push : m_economy->RecordPlayedGame(game))
            if (m_peer != 0)
                SendTo(m_peer, push);
    }
    return pay;
}
} // namespace zorvo::server
