#pragma once
// Match-making for the 1-vs-1 game: players who asked for the same stage are paired, first come first
// served, across every match-making room.
//
// A request is checked against the stage table (a tour stage) and the player's coins (the stake).
// When two players of different accounts wait on one stage, the service makes a game room with a
// random password, takes both stakes in one store transaction (keyed by the game room, so it cannot
// happen twice) and configures the room; then each player gets CM_MATCH_MAKING_SUCCESS (the rival,
// the room and its password, the stage and its oil pattern) and CM_MATCH_DEAL (the stake, the coins
// before and after). A player who can no longer pay gets CM_MATCH_MAKING_FAILED (out of coin) and the
// other waits on. A played draw goes on to a death-match game in a room made the same way for the two
// seats, with no new stake (GameSettings::nextGame), until one of them wins.
//
// Thread-safe: one mutex around the queue; messages reach the players through their rooms' strands.

#include "game/codec/MsgValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::server
{
class Matchmaker;
class Store;
class StageRules;
class GameRoom;
class EventService;
struct PinBonus;
struct StageRule;
struct GameSeat;

class MatchService
{
public:
    // Delivers messages to one player of a match-making room (on that room's strand).
    using Deliver = std::function<void(std::vector<net::MsgValue> messages)>;

    struct Ticket
    {
        const void* room = nullptr; // the match-making room, for cancelling
        uint64_t peerId = 0;
        int64_t accountIdx = 0;
        int alleyId = 0;
        Deliver deliver;
    };

    MatchService(Matchmaker& matchmaker, Store& store, const StageRules& stages);

    // RQ_MATCH_MAKING: the answer (res) now, and later the pairing messages through ticket.deliver.
    // The returned messages go to the asking player at once.
    std::vector<net::MsgValue> Request(Ticket ticket);
    // The player left its match-making room (or asked again): its waiting ticket goes.
    void Cancel(const void* room, uint64_t peerId);

    std::size_t Waiting();

    // The event challenges' stages are entered there instead of waiting for a rival (null: none).
    void SetEventService(EventService* events) { m_events = events; }

private:
    struct MadeRoom
    {
        std::shared_ptr<GameRoom> room;
        std::string roomId;
        std::string password;
        uint32_t oilZone = 0;
    };
    void Pair(Ticket a, Ticket b);
    // A new game room with a fresh password (null room: none made).
    // A game room whose seats are for the two accounts only.
    MadeRoom NewRoom(const std::array<int64_t, 2>& accounts);
    // Sets the room up for the two seats on the stage and picks its oil pattern; a draw there makes
    // the death match's room the same way.
    void Configure(MadeRoom& made, const StageRule& stage, const std::array<GameSeat, 2>& seats,
                   bool deathMatch);
    PinBonus EquippedPins(int64_t accountIdx);

    Matchmaker& m_matchmaker;
    Store& m_store;
    const StageRules& m_stages;
    EventService* m_events = nullptr;
    std::mutex m_mutex;
    std::vector<Ticket> m_waiting;
};
} // namespace zorvo::server
