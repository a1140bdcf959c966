/*
 * Carries events from the room's strand to the referee and the referee's answers back to the
 * sockets. Configure fills the seats and creates the referee; until it has run, SlotOf finds
 * nobody, so joins are refused and ticks do nothing. Joins, departures, ticks and game messages go
 * to the referee under a slot number, 0 or 1, and Flush then sends whatever it queued. m_peers
 * links each slot to its current socket. The referee pays through the Settle callback, which
 * writes to the store first and reports to the economy only after the store has accepted.
 */
#include "server/game/GameRoom.h"

#include "game/codec/ZorvoPacket.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/economy/Economy.h"

#include <algorithm>
#include <limits>

namespace zorvo::server
{
GameRoom::GameRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
                   RoomRules rules, Store& store, Economy* economy)
    : Room(std::move(executor), "game", std::move(roomId), matchmaker, rules), m_store(store),
      m_economy(economy)
{
}

GameRoom::~GameRoom()
{
    Decide();
}

// Marks the connected slots as gone without consent, then ticks the referee with the largest
// double, a time that no finite deadline can exceed. Without a referee, or once the game has
// ended, it does nothing, so a call before destruction and the destructor's own can follow one
// another.
void GameRoom::Decide()
{
    // Nobody is left to tell, but the stakes must be decided: returned, or paid to whoever showed.
    if (m_referee && !m_referee->Ended())
    {
        for (int slot = 0; slot < 2; ++slot)
            if (m_peers[static_cast<size_t>(slot)] != 0)
                m_referee->Left(slot, false, Now());
        m_referee->Tick(std::numeric_limits<double>::max());
        // Takes the queued messages only to drop them, since no Flush follows.
        m_referee->TakeOutgoing();
    }
}

void GameRoom::Configure(GameSettings settings, std::array<GameSeat, 2> seats)
{
    Post(
        [this, settings = std::move(settings), seats = std::move(seats)]() mutable
        {
            // A second call leaves the first referee and its seats as they were.
            if (m_referee)
                return log::Error("game {}: configured twice; ignored", Id());
            // The copy must come before seats is moved into the referee. m_locker refers to
            // m_seats itself, so from here on it works on these two accounts.
            m_seats = seats;
            // The room's rules decide developer mode, whatever the caller put in the settings.
            settings.developerMode = Rules().developerMode;
            m_referee = std::make_unique<GameReferee>(
                std::move(settings), std::move(seats), [this](const Settlement& s) { return Settle(s); },
                Now(), &m_locker);
        });
}

// Returns -1 before Configure has run as well as for a stranger. A slot of 0 or more therefore
// proves that m_referee exists, and the callers use it without a check of their own.
int GameRoom::SlotOf(int64_t accountIdx) const
{
    if (!m_referee)
        return -1;
    for (int slot = 0; slot < 2; ++slot)
        if (m_seats[static_cast<size_t>(slot)].accountIdx == accountIdx)
            return slot;
    return -1;
}

void GameRoom::OnJoined(uint64_t peerId, Player& player)
{
    const int slot = SlotOf(player.accountIdx);
    if (slot < 0)
    {
        log::Warn("game {}: an account that is not one of the two players was refused", Id());
        player.leaving = true; // its seat goes with it, not kept for a reconnection
        return Kick(peerId, close_code::kPolicy);
    }
    if (m_referee->Ended())
    {
        // The game is over (its result was sent): nothing is left to join, not even a next game's
        // player who kept the old room.
        log::Warn("game {}: a join after the game ended was refused", Id());
        return Kick(peerId, close_code::kPolicy);
    }
    // A second socket of the same account takes the seat over; the first one is closed.
    const uint64_t earlier = m_peers[static_cast<size_t>(slot)];
    // The seat must change hands before the earlier socket is kicked: OnLeft then finds another
    // peer in the slot and does not tell the referee that the player left.
    m_peers[static_cast<size_t>(slot)] = peerId;
    if (earlier != 0 && earlier != peerId)
        Kick(earlier, close_code::kReplaced);
    m_referee->Joined(slot, Now());
    Flush();
}

// Counts only when the departing socket still holds its slot. Refused accounts and replaced
// sockets also end here and must not touch the game.
void GameRoom::OnLeft(uint64_t peerId, const Player& player, bool consented)
{
    const int slot = SlotOf(player.accountIdx);
    if (slot < 0 || m_peers[static_cast<size_t>(slot)] != peerId)
        return;
    m_peers[static_cast<size_t>(slot)] = 0;
    m_referee->Left(slot, consented, Now());
    Flush();
}

// Returns false only for an account without a seat. Rank requests are answered here and never
// reach the referee; they count as handled even without an economy, when nothing is sent back.
bool GameRoom::OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data)
{
    const int slot = SlotOf(player.accountIdx);
    if (slot < 0)
        return false;
    switch (static_cast<ZorvoSocket::ZorvoPacket>(cmd))
    {
    case ZorvoSocket::ZorvoPacket::RQ_COMMON_RANK:
    case ZorvoSocket::ZorvoPacket::RQ_COMMON_RANK_LIST:
    case ZorvoSocket::ZorvoPacket::RQ_FRIEND_RANK_LIST:
        // The rankings are the lobby's; the game's screens may ask for them too.
        if (m_economy != nullptr && m_peers[static_cast<size_t>(slot)] != 0)
            if (const auto answers = m_economy->Handle(player.accountIdx, cmd, data))
                for (const net::MsgValue& answer : *answers)
                    SendTo(m_peers[static_cast<size_t>(slot)], answer);
        return true;
    default:
        break;
    }
    m_referee->Message(slot, cmd, data, Now());
    Flush();
    return true;
}

void GameRoom::OnTick(double now)
{
    if (!m_referee)
        return;
    m_referee->Tick(now);
    Flush();
}

// Empties the referee's queue. A message for kBoth goes to each connected slot, and one for an
// empty slot is dropped rather than kept for a reconnection.
void GameRoom::Flush()
{
    for (const GameReferee::Outgoing& out : m_referee->TakeOutgoing())
        for (int slot = 0; slot < 2; ++slot)
            if ((out.slot == GameReferee::kBoth || out.slot == slot) &&
                m_peers[static_cast<size_t>(slot)] != 0)
                SendTo(m_peers[static_cast<size_t>(slot)], out.message);
}

std::vector<OwnedItem> GameRoom::StoreLocker::Items(int slot)
{
    return m_store.GetItems(m_seats[static_cast<size_t>(slot)].accountIdx);
}

ChangeResult GameRoom::StoreLocker::Apply(int slot, int64_t coinDelta, int64_t goldDelta,
                                          std::vector<ItemDelta> items)
{
    Change change;
    change.account = m_seats[static_cast<size_t>(slot)].accountIdx;
    change.coinDelta = coinDelta;
    change.goldDelta = goldDelta;
    change.items = std::move(items);
    return m_store.Apply(change);
}

// Notes both wallets, applies both changes in a single store call, then reads the wallets again
// for the figures after payment. A missing wallet or any store answer but Applied gives nullopt,
// and the economy then hears nothing of the game.
std::optional<std::array<SlotPayout, 2>> GameRoom::Settle(const Settlement& settlement)
{
    std::array<SlotPayout, 2> payouts;
    std::vector<Change> changes;
    for (size_t i = 0; i < 2; ++i)
    {
        const auto wallet = m_store.GetWallet(m_seats[i].accountIdx);
        if (!wallet)
            return std::nullopt;
        payouts[i].coinBefore = wallet->coin;
        payouts[i].starBefore = wallet->star;
        Change change;
        change.account = m_seats[i].accountIdx;
        change.key = "game:" + settlement.roomId;
        change.coinDelta = settlement.coinDelta[i];
        change.starDelta = settlement.starDelta[i];
        changes.push_back(change);
    }
    const ChangeResult result = m_store.SettleGame(settlement.roomId, changes);
    if (result != ChangeResult::Applied)
    {
        log::Error("game {}: payout refused by the store ({})", settlement.roomId, static_cast<int>(result));
        return std::nullopt;
    }
    for (size_t i = 0; i < 2; ++i)
    {
        const auto wallet = m_store.GetWallet(m_seats[i].accountIdx);
        // If the wallet cannot be read again, the coins are worked out: 1000 before and a delta of
        // 200 give 1200.
        payouts[i].coinAfter = wallet ? wallet->coin : payouts[i].coinBefore + settlement.coinDelta[i];
        payouts[i].starAfter = wallet ? wallet->star : payouts[i].starBefore;
    }
    // A game that was played counts for each player's goals (once per game and player).
    if (m_economy != nullptr && settlement.started)
        for (size_t i = 0; i < 2; ++i)
        {
            PlayedGame game;
            game.account = m_seats[i].accountIdx;
            // The slot number keeps the two records of one game apart: room r1 gives game:r1:0 and
            // game:r1:1.
            game.key = "game:" + settlement.roomId + ":" + std::to_string(i);
            game.seconds = static_cast<int64_t>(settlement.seconds);
            game.won = settlement.results[i] == "win";
            game.strikes = settlement.stats[i].strikes;
            game.spares = settlement.stats[i].spares;
            game.turkeys = settlement.stats[i].turkeys;
            game.perfect = settlement.stats[i].perfect;
            // Lost stars are no negative win: a delta of -2 counts as 0, a delta of 3 as 3.
            game.starsWon = std::max<int64_t>(settlement.starDelta[i], 0);
            const auto pushes = m_economy->RecordPlayedGame(game);
            if (m_peers[i] != 0)
                for (const net::MsgValue& push : pushes)
                    SendTo(m_peers[i], push);
        }
    return payouts;
}
} // namespace zorvo::server
