/*
 * Turns a player's match request into a ticket for the match service and brings the service's
 * messages back to that player. The ticket carries a deliver function that may be called later and
 * from another room's strand, so it posts to this room's strand and looks the player up by peer
 * id. Leaving the room cancels the waiting ticket.
 */
#include "server/game/MatchRoom.h"

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/ZorvoPacket.h"
#include "server/ResultAnswer.h"
#include "server/ServerLog.h"
#include "server/game/MatchService.h"

namespace zorvo::server
{
using ZorvoSocket::ZorvoPacket;

MatchRoom::MatchRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
                     RoomRules rules, MatchService& service)
    : Room(std::move(executor), "match", std::move(roomId), matchmaker, rules), m_service(service)
{
}

bool MatchRoom::OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data)
{
    if (cmd != static_cast<uint16_t>(ZorvoPacket::RQ_MATCH_MAKING))
        return false;
    int32_t alleyId = 0;
    try
    {
        const net::MsgValue none; // the reader keeps a reference: no temporary may stand in for data
        const net::MsgFieldReader in(data ? *data : none);
        alleyId = net::ToInt32(in.Required("alleyId"));
    }
    catch (const net::ConvertError& e)
    {
        log::Warn("match {}: unreadable match request: {}", Id(), e.what());
        Send(player, ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, ZorvoPacket::RESPONSE_FAILED));
        Send(player, ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, ZorvoPacket::RESPONSE_FAILED));
        return true;
    }
    // The peer of this player, found again on the strand when the pairing comes back.
    uint64_t peerId = 0;
    ForEachPlayer(
        [&](uint64_t id, Player& p)
        {
            // Only the Player reference is passed in, so its id is found by comparing addresses.
            if (&p == &player)
                peerId = id;
        });
    MatchService::Ticket ticket;
    ticket.room = this;
    ticket.peerId = peerId;
    ticket.accountIdx = player.accountIdx;
    ticket.alleyId = alleyId;
    // The weak pointer keeps a waiting ticket from holding the room alive; if the room is gone,
    // the messages are dropped.
    ticket.deliver =
        [weak = std::weak_ptr<Room>(shared_from_this()), peerId](std::vector<net::MsgValue> messages)
    {
        const auto room = std::static_pointer_cast<MatchRoom>(weak.lock());
        if (!room)
            return;
        room->Post(
            [room, peerId, messages = std::move(messages)]
            {
                for (const net::MsgValue& m : messages)
                    room->SendTo(peerId, m);
            });
    };
    // The list is empty when a rival was already waiting, because the answer then went out through
    // deliver.
    for (const net::MsgValue& m : m_service.Request(std::move(ticket)))
        Send(player, m);
    return true;
}

// Room and peer id must be the same pair that OnMessage put in the ticket, or the ticket would
// stay in the queue.
void MatchRoom::OnLeft(uint64_t peerId, const Player&, bool)
{
    m_service.Cancel(this, peerId);
}
} // namespace zorvo::server
