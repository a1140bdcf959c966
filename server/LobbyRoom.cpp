/*
 * Answers a lobby player's messages by offering each one to the economy, then to the session, and
 * last to its own version check. The first that takes a message ends the search, and its answers
 * go to the sender alone, in order. Either helper may be absent, and its commands then fall
 * through.
 */
#include "server/LobbyRoom.h"

#include "game/codec/GameMessage.h"
#include "game/codec/ZorvoPacket.h"
#include "server/economy/Economy.h"

namespace zorvo::server
{
using ZorvoSocket::ZorvoPacket;

LobbyRoom::LobbyRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
                     RoomRules rules, const TableService& tables, Economy* economy, Store* store)
    : Room(std::move(executor), "lobby", std::move(roomId), matchmaker, rules), m_tables(tables),
      m_economy(economy), m_session(store != nullptr ? std::make_unique<LobbySession>(*store) : nullptr)
{
}

bool LobbyRoom::OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data)
{
    // An empty list of answers still counts as handled; only a result without a value passes the
    // message on.
    if (m_economy)
        if (auto answers = m_economy->Handle(player.accountIdx, cmd, data))
        {
            for (const net::MsgValue& message : *answers)
                Send(player, message);
            return true;
        }
    if (m_session)
        if (auto answers = m_session->Handle(player.accountIdx, cmd, data))
        {
            for (const net::MsgValue& message : *answers)
                Send(player, message);
            return true;
        }
    if (cmd == static_cast<uint16_t>(ZorvoPacket::RQ_SERVER_VERSION))
    {
        const TableVersion& version = m_tables.Version();
        net::MsgValue data = net::MsgValue::EmptyMap();
        data.Set("version", net::MsgValue(version.Text()));
        data.Set("major", net::IntValue(version.major));
        data.Set("minor", net::IntValue(version.minor));
        data.Set("micro", net::IntValue(version.micro));
        Send(player, net::MakeMessage(ZorvoPacket::AK_SERVER_VERSION, std::move(data)));
        return true;
    }
    // False tells the caller that nothing here took the command.
    return false;
}
} // namespace zorvo::server
