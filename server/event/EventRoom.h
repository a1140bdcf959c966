#pragma once
// A "game" room running one event challenge for one player (EventReferee). The event service makes
// it and configures it with the rule and the seat; only that account may join. At the end the run is
// paid in one store transaction keyed by the room id (the spare tier's coins and gold, the fee back
// for a run that never started), counted for the player's goals and the challenge's ranking (best
// score kept). A room dropped before its run ended ends it as it stands.
//
// Runs on the room's strand like every room.

#include "server/Room.h"
#include "server/event/EventReferee.h"

#include <memory>

namespace zorvo::server
{
class Store;
class Economy;
class EconomyTables;

class EventRoom : public Room
{
public:
    EventRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
              RoomRules rules, Store& store, Economy* economy, const EconomyTables* tables);
    ~EventRoom() override;

    // True while the event service makes a room on this thread: the room factory then makes an
    // EventRoom for the "game" room it is asked for.
    static bool Making();
    struct MakingScope
    {
        MakingScope();
        ~MakingScope();
        MakingScope(const MakingScope&) = delete;
        MakingScope& operator=(const MakingScope&) = delete;
    };

    // Called once, before the player learns of the room (posted onto the strand).
    void Configure(EventSettings settings);

protected:
    bool OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data) override;
    void OnJoined(uint64_t peerId, Player& player) override;
    void OnLeft(uint64_t peerId, const Player& player, bool consented) override;
    void OnTick(double now) override;

private:
    void Flush();
    std::optional<EventPayout> Finish(const EventOutcome& outcome);

    Store& m_store;
    Economy* m_economy = nullptr;
    const EconomyTables* m_tables = nullptr;
    int64_t m_account = 0;
    int m_alleyId = 0;
    EventRule m_rule;
    uint64_t m_peer = 0;
    std::unique_ptr<EventReferee> m_referee;
};
} // namespace zorvo::server
