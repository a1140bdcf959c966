#pragma once
// Seat reservations: which rooms exist, who holds a seat in each, and how long a seat waits.
//
// The matchmaking requests (joinOrCreate, joinById) reserve a seat and name its room; the room's
// socket then claims the seat with the reservation's session id. A reservation not claimed within
// the seat time is dropped. A seat whose socket closed without a consented leave waits for the
// reconnection time: a joinById with that session id (and the same account) reserves it again. An
// empty room is disposed of (a new one waits a seat time for its first player). Every seat carries a
// generation, so a late close of a replaced socket never frees the seat of its successor. An account
// holds at most one unclaimed reservation: a new one (in any room) drops the one before.
//
// Room names: "lobby" and "match" are joined or created on demand; "game" rooms are made by the
// server itself (CreateRoom) and joined by id, with their password. A room made for named accounts
// seats those accounts only, one seat each: a second reservation by one of them replaces its own
// seat, so no player can take a rival's seat, even with the room's password.
//
// Thread-safe: one mutex around the registry. Room objects run on their own strands; the matchmaker
// never calls into a room while holding its lock, except to make one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvo::server
{
class Room;

struct RoomListing
{
    std::string roomId;
    std::string processId;
    std::string name;
    uint32_t clients = 0;
    uint32_t maxClients = 0;
};

struct SeatGrant
{
    RoomListing room;
    std::string sessionId;
};

// Matchmaking refusals; the code travels to the client with the text.
enum class MatchError : int
{
    BadRequest = 4400,
    NotSignedIn = 4401,
    WrongPassword = 4403,
    NoSuchRoom = 4404,
    RoomFull = 4409,
    SessionGone = 4410,
    TooMany = 4429,
};

struct MatchRefusal
{
    MatchError code;
    std::string text;
};

using MatchResult = std::variant<SeatGrant, MatchRefusal>;

struct SeatClaim
{
    std::shared_ptr<Room> room;
    int64_t accountIdx = 0;
    uint64_t generation = 0;
};

class Matchmaker
{
public:
    using RoomFactory =
        std::function<std::shared_ptr<Room>(const std::string& name, const std::string& roomId)>;

    struct Limits
    {
        uint32_t lobbyClients = 500;
        uint32_t matchClients = 64;
        uint32_t gameClients = 2;
        double seatSeconds = 15;
        double reconnectSeconds = 30;
    };

    // `now` gives seconds on a steady clock (tests pass a fake one).
    Matchmaker(std::string processId, RoomFactory factory, Limits limits, std::function<double()> now);

    const std::string& ProcessId() const { return m_processId; }

    MatchResult JoinOrCreate(const std::string& name, int64_t accountIdx);
    // With `sessionId` set, a reconnection of that session (same account) instead of a new seat.
    MatchResult JoinById(const std::string& roomId, int64_t accountIdx,
                         const std::optional<std::string>& sessionId,
                         const std::optional<std::string>& password);
    // A room made by the server (a game for two matched players); "" password for none. With
    // `accounts` given, only those accounts are seated, one seat each. Gives its id.
    std::string CreateRoom(const std::string& name, const std::string& password,
                           std::vector<int64_t> accounts = {});

    // The socket of a reservation arrived: the seat is taken. A text says why not.
    std::variant<SeatClaim, std::string> ClaimSeat(const std::string& roomId, const std::string& sessionId);
    // The seat's socket closed. `consented`: the player left, the seat goes; otherwise it waits for
    // a reconnection. Ignored for an older generation.
    void SeatLeft(const std::string& roomId, const std::string& sessionId, uint64_t generation,
                  bool consented);

    // Drops reservations and waiting seats past their time, and empty rooms. The server calls it
    // about once a second.
    void Sweep();

    std::vector<std::shared_ptr<Room>> Rooms();
    std::shared_ptr<Room> FindRoom(const std::string& roomId);
    std::optional<RoomListing> Listing(const std::string& roomId);

private:
    enum class SeatState
    {
        Reserved,
        Connected,
        Waiting, // closed without leave, may reconnect
    };
    struct Seat
    {
        int64_t accountIdx = 0;
        SeatState state = SeatState::Reserved;
        double deadline = 0; // for Reserved and Waiting
        uint64_t generation = 0;
    };
    struct Entry
    {
        std::shared_ptr<Room> room;
        std::string name;
        std::string password;
        uint32_t maxClients = 0;
        std::map<std::string, Seat> seats;
        std::vector<int64_t> accounts; // when not empty: the only accounts seated, one seat each
        double keepUntil = 0;          // a new room lives at least this long while empty
    };

    uint32_t MaxClientsOf(const std::string& name) const;
    std::string NewId();
    std::pair<std::string, Entry&> MakeEntry(const std::string& name, const std::string& password,
                                             std::vector<int64_t> accounts = {});
    SeatGrant Reserve(const std::string& roomId, Entry& entry, int64_t accountIdx);
    // Sweeps when a second has passed since the last sweep, so a request does not walk every seat.
    void SweepIfDue(double now);
    RoomListing ListingOf(const std::string& roomId, const Entry& entry) const;
    void SweepLocked(double now);

    const std::string m_processId;
    RoomFactory m_factory;
    const Limits m_limits;
    std::function<double()> m_now;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_rooms; // by room id
    // Each account's one unclaimed reservation (room id, session id): a new one replaces it.
    std::map<int64_t, std::pair<std::string, std::string>> m_reservations;
    double m_nextSweep = 0;
    uint64_t m_nextGeneration = 1;
};
} // namespace zorvo::server
