#pragma once
// A "game" room: the two matched players of one 1-vs-1 game and its referee (GameReferee).
//
// The match service makes the room, takes the stakes and then configures it with the stage and the
// two seats; only those two accounts are seated, one seat each (the matchmaker refuses anyone else
// at reservation, and a second socket of one account replaces its first). The referee's
// settlement is paid in one store transaction keyed by the room id, so it happens exactly once. A
// room dropped before its game ended (nobody came) decides the game first, so no stake is lost.
// The players' consumables and balls are the store's (bought, used and checked there); the rank
// requests of the result and challenge screens are answered by the economy as in the lobby. The
// developer commands count only on a server in developer mode.
//
// Runs on the room's strand like every room.

#include "server/Room.h"
#include "server/game/GameReferee.h"

#include <array>
#include <memory>

namespace zorvo::server
{
class Store;
class Economy;

class GameRoom : public Room
{
public:
    // `economy` (may be null) counts each finished game for the players' missions, achievements,
    // bags and league.
    GameRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
             RoomRules rules, Store& store, Economy* economy = nullptr);
    ~GameRoom() override;

    // Called once, before the players learn of the room (posted onto the strand).
    void Configure(GameSettings settings, std::array<GameSeat, 2> seats);
    // Decides a game that has not ended, as if everyone had gone (stakes returned, or paid to whoever
    // showed). Only where nothing else runs on the room: its destructor, or a stopped server.
    void Decide();

protected:
    bool OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data) override;
    void OnJoined(uint64_t peerId, Player& player) override;
    void OnLeft(uint64_t peerId, const Player& player, bool consented) override;
    void OnTick(double now) override;

private:
    // The two seats' belongings in the store.
    class StoreLocker : public GameLocker
    {
    public:
        StoreLocker(Store& store, const std::array<GameSeat, 2>& seats) : m_store(store), m_seats(seats) {}
        std::vector<OwnedItem> Items(int slot) override;
        ChangeResult Apply(int slot, int64_t coinDelta, int64_t goldDelta,
                           std::vector<ItemDelta> items) override;

    private:
        Store& m_store;
        const std::array<GameSeat, 2>& m_seats;
    };

    int SlotOf(int64_t accountIdx) const;
    void Flush();
    std::optional<std::array<SlotPayout, 2>> Settle(const Settlement& settlement);

    Store& m_store;
    Economy* m_economy = nullptr;
    std::array<GameSeat, 2> m_seats;
    std::array<uint64_t, 2> m_peers{}; // 0: not connected
    StoreLocker m_locker{m_store, m_seats};
    std::unique_ptr<GameReferee> m_referee; // after the locker it uses
};
} // namespace zorvo::server
