#pragma once
// The lobby room: where a signed-in player waits between games. Answers the version check with the
// client table version (TableService), so a game built from the same assets passes it. The economy's
// commands (purchases, bags, progress, rankings, mail, links) go to the Economy, when there is one; the
// player's own questions (lobby entry, profile, inventory, bag state, nickname) to the LobbySession,
// when there is a store.

#include "server/LobbySession.h"
#include "server/Room.h"
#include "server/TableService.h"

#include <memory>

namespace zorvo::server
{
class Economy;

class LobbyRoom : public Room
{
public:
    LobbyRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
              RoomRules rules, const TableService& tables, Economy* economy = nullptr,
              Store* store = nullptr);

protected:
    bool OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data) override;

private:
    const TableService& m_tables;
    Economy* m_economy;                      // may be null
    std::unique_ptr<LobbySession> m_session; // null without a store
};
} // namespace zorvo::server
