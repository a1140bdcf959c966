/*
 * Keeps the rooms and the seats in them, with m_mutex guarding both. JoinOrCreate and JoinById
 * reserve a seat with a deadline, ClaimSeat makes it connected, and SeatLeft drops it or leaves it
 * waiting for a reconnection, which JoinById turns back into a reservation. A generation number
 * ties SeatLeft to the claim it ends, so a late call for a replaced connection changes nothing. No
 * timer runs here: lapsed seats and empty rooms go in sweeps made by ordinary calls or by Sweep.
 */
#include "server/Matchmaker.h"

#include "server/Secrets.h"
#include "server/ServerLog.h"

#include <algorithm>

namespace zorvo::server
{
Matchmaker::Matchmaker(std::string processId, RoomFactory factory, Limits limits, std::function<double()> now)
    : m_processId(std::move(processId)), m_factory(std::move(factory)), m_limits(limits),
      m_now(std::move(now))
{
}

// Names other than the two tested here come in through CreateRoom, since JoinOrCreate refuses
// them.
uint32_t Matchmaker::MaxClientsOf(const std::string& name) const
{
    if (name == "lobby")
        return m_limits.lobbyClients;
    if (name == "match")
        return m_limits.matchClients;
    return m_limits.gameClients;
}

std::string Matchmaker::NewId()
{
    return RandomHex(9);
}

std::pair<std::string, Matchmaker::Entry&>
Matchmaker::MakeEntry(const std::string& name, const std::string& password, std::vector<int64_t> accounts)
{
    std::string roomId = NewId();
    // An id already in use is drawn again, as a second room under it would not be stored by
    // emplace. The factory below runs with the caller's lock held.
    while (m_rooms.count(roomId))
        roomId = NewId();
    Entry entry;
    entry.room = m_factory(name, roomId);
    entry.name = name;
    entry.password = password;
    entry.accounts = std::move(accounts);
    entry.maxClients = MaxClientsOf(name);
    // Keeps a new room alive while it has no seats. With seatSeconds at 15, a room made at 100 and
    // never joined goes in the first sweep from 115 on.
    entry.keepUntil = m_now() + m_limits.seatSeconds;
    log::Info("rooms: {} room {} created", name, roomId);
    return {roomId, m_rooms.emplace(roomId, std::move(entry)).first->second};
}

RoomListing Matchmaker::ListingOf(const std::string& roomId, const Entry& entry) const
{
    return RoomListing{roomId, m_processId, entry.name, static_cast<uint32_t>(entry.seats.size()),
                       entry.maxClients};
}

// Does not check for space; callers do that first, with the lock held. An account has one recorded
// reservation at a time, across all rooms.
SeatGrant Matchmaker::Reserve(const std::string& roomId, Entry& entry, int64_t accountIdx)
{
    // The account's earlier reservation, not claimed yet, gives way.
    if (const auto earlier = m_reservations.find(accountIdx); earlier != m_reservations.end())
    {
        // The room or seat may have gone already, for instance through the erase_if in JoinById,
        // so each lookup is tested. A seat that has been claimed is left alone, and the record is
        // erased in either case.
        if (const auto room = m_rooms.find(earlier->second.first); room != m_rooms.end())
            if (const auto seat = room->second.seats.find(earlier->second.second);
                seat != room->second.seats.end() && seat->second.state == SeatState::Reserved)
                room->second.seats.erase(seat);
        m_reservations.erase(earlier);
    }
    std::string sessionId = NewId();
    while (entry.seats.count(sessionId))
        sessionId = NewId();
    m_reservations[accountIdx] = {roomId, sessionId};
    entry.seats[sessionId] =
        Seat{accountIdx, SeatState::Reserved, m_now() + m_limits.seatSeconds, m_nextGeneration++};
    // The listing is taken after the seat is stored, so its client count includes the new seat:
    // the first one in an empty room gives 1.
    return SeatGrant{ListingOf(roomId, entry), sessionId};
}

MatchResult Matchmaker::JoinOrCreate(const std::string& name, int64_t accountIdx)
{
    if (name != "lobby" && name != "match")
        return MatchRefusal{MatchError::NoSuchRoom, "no room named " + name + " can be joined or created"};
    const std::lock_guard lock(m_mutex);
    SweepIfDue(m_now());
    // Takes the first room of that name with space. Reserved and waiting seats count as taken, so
    // a room may be passed over with fewer players connected than it can hold.
    for (auto& [roomId, entry] : m_rooms)
        if (entry.name == name && entry.seats.size() < entry.maxClients)
            return Reserve(roomId, entry, accountIdx);
    auto [roomId, made] = MakeEntry(name, "");
    return Reserve(roomId, made, accountIdx);
}

MatchResult Matchmaker::JoinById(const std::string& roomId, int64_t accountIdx,
                                 const std::optional<std::string>& sessionId,
                                 const std::optional<std::string>& password)
{
    const std::lock_guard lock(m_mutex);
    SweepIfDue(m_now());
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return MatchRefusal{MatchError::NoSuchRoom, "the room is gone"};
    Entry& entry = it->second;
    // A reconnection skips the password, account and capacity checks, because the seat already
    // exists and must belong to the same account.
    if (sessionId)
    {
        const auto seat = entry.seats.find(*sessionId);
        if (seat == entry.seats.end() || seat->second.accountIdx != accountIdx)
            return MatchRefusal{MatchError::SessionGone, "the session can no longer reconnect"};
        // Calls sweep at most once a second, so a waiting seat can still be listed just after its
        // deadline; this test refuses it at once.
        if (seat->second.state == SeatState::Waiting && seat->second.deadline <= m_now())
            return MatchRefusal{MatchError::SessionGone, "the session can no longer reconnect"};
        seat->second.state = SeatState::Reserved;
        seat->second.deadline = m_now() + m_limits.seatSeconds;
        // A seat still marked connected can be taken over as well. The new generation makes the
        // old connection's SeatLeft miss, so it cannot drop the seat under the new one.
        seat->second.generation = m_nextGeneration++;
        return SeatGrant{ListingOf(roomId, entry), *sessionId};
    }
    // A missing password is compared as an empty string.
    if (!entry.password.empty() && !SameSecret(entry.password, password.value_or("")))
        return MatchRefusal{MatchError::WrongPassword, "wrong room password"};
    if (!entry.accounts.empty())
    {
        if (std::find(entry.accounts.begin(), entry.accounts.end(), accountIdx) == entry.accounts.end())
            return MatchRefusal{MatchError::WrongPassword, "the room's seats are for its own players"};
        // The account's earlier seat (and the socket on it, when it comes) gives way to this one.
        std::erase_if(entry.seats,
                      [accountIdx](const auto& seat) { return seat.second.accountIdx == accountIdx; });
    }
    // Tested after the account's own seat was removed. In a full two-seat room for listed
    // accounts, a returning player's seat goes first, leaving one taken and one free.
    if (entry.seats.size() >= entry.maxClients)
        return MatchRefusal{MatchError::RoomFull, "the room is full"};
    return Reserve(roomId, entry, accountIdx);
}

std::string Matchmaker::CreateRoom(const std::string& name, const std::string& password,
                                   std::vector<int64_t> accounts)
{
    const std::lock_guard lock(m_mutex);
    return MakeEntry(name, password, std::move(accounts)).first;
}

// Returns the claim, or the reason for refusing as text. A seat can be claimed once per
// reservation, since only the Reserved state is accepted.
std::variant<SeatClaim, std::string> Matchmaker::ClaimSeat(const std::string& roomId,
                                                           const std::string& sessionId)
{
    const std::lock_guard lock(m_mutex);
    SweepIfDue(m_now());
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return std::string("the room is gone");
    const auto seat = it->second.seats.find(sessionId);
    if (seat == it->second.seats.end())
        return std::string("no seat is reserved for this session");
    if (seat->second.state != SeatState::Reserved)
        return std::string("the seat is already taken");
    if (seat->second.deadline <= m_now())
        return std::string("no seat is reserved for this session");
    seat->second.state = SeatState::Connected;
    // The session is compared because the account may since have reserved another seat, and that
    // record must stay.
    if (const auto mine = m_reservations.find(seat->second.accountIdx);
        mine != m_reservations.end() && mine->second.second == sessionId)
        m_reservations.erase(mine);
    // The caller has to hand this generation back to SeatLeft when the connection ends.
    return SeatClaim{it->second.room, seat->second.accountIdx, seat->second.generation};
}

void Matchmaker::SeatLeft(const std::string& roomId, const std::string& sessionId, uint64_t generation,
                          bool consented)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return;
    const auto seat = it->second.seats.find(sessionId);
    // A gone seat or another generation means the seat has been given up or taken over, so the
    // call is ignored.
    if (seat == it->second.seats.end() || seat->second.generation != generation)
        return;
    if (consented)
        it->second.seats.erase(seat);
    else
    {
        seat->second.state = SeatState::Waiting;
        // A connection lost without consent keeps its seat, which still counts towards the room's
        // limit, until this deadline.
        seat->second.deadline = m_now() + m_limits.reconnectSeconds;
    }
    SweepIfDue(m_now());
}

void Matchmaker::Sweep()
{
    const std::lock_guard lock(m_mutex);
    SweepLocked(m_now());
}

// Expects the lock to be held. SweepLocked sets the next time to one second on, so frequent calls
// do not each walk all the rooms.
void Matchmaker::SweepIfDue(double now)
{
    if (now >= m_nextSweep)
        SweepLocked(now);
}

void Matchmaker::SweepLocked(double now)
{
    m_nextSweep = now + 1;
    for (auto room = m_rooms.begin(); room != m_rooms.end();)
    {
        auto& seats = room->second.seats;
        for (auto seat = seats.begin(); seat != seats.end();)
        {
            // A connected seat has no time limit; its old deadline is not looked at. The others
            // lapse as soon as the deadline is reached, not only once it has passed.
            if (seat->second.state == SeatState::Connected || seat->second.deadline > now)
            {
                ++seat;
                continue;
            }
            if (const auto mine = m_reservations.find(seat->second.accountIdx);
                mine != m_reservations.end() && mine->second.second == seat->first)
                m_reservations.erase(mine);
            seat = seats.erase(seat);
        }
        // Both conditions are needed: a room with any seat stays whatever its age, and an empty
        // one stays until keepUntil. Erasing drops only this reference, so a room still held
        // elsewhere lives on.
        if (seats.empty() && room->second.keepUntil <= now)
        {
            log::Info("rooms: {} room {} disposed of", room->second.name, room->first);
            room = m_rooms.erase(room);
        }
        else
            ++room;
    }
}

std::vector<std::shared_ptr<Room>> Matchmaker::Rooms()
{
    const std::lock_guard lock(m_mutex);
    // Copies the shared pointers under the lock, so the caller can work through them after it is
    // released, even if a sweep removes a room meanwhile.
    std::vector<std::shared_ptr<Room>> rooms;
    for (const auto& [roomId, entry] : m_rooms)
        rooms.push_back(entry.room);
    return rooms;
}

std::shared_ptr<Room> Matchmaker::FindRoom(const std::string& roomId)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_rooms.find(roomId);
    return it == m_rooms.end() ? nullptr : it->second.room;
}

std::optional<RoomListing> Matchmaker::Listing(const std::string& roomId)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return std::nullopt;
    return ListingOf(roomId, it->second);
}
} // namespace zorvo::server
