#pragma once
// The "match" room: where a player asks for a 1-vs-1 game on a stage (RQ_MATCH_MAKING) and waits for
// the rival. The pairing itself is the match service's, shared by every match-making room.

#include "server/Room.h"

namespace zorvo::server
{
class MatchService;

class MatchRoom : public Room
{
public:
    MatchRoom(boost::asio::any_io_executor executor, std::string roomId, Matchmaker& matchmaker,
              RoomRules rules, MatchService& service);

protected:
    bool OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data) override;
    void OnLeft(uint64_t peerId, const Player& player, bool consented) override;

private:
    MatchService& m_service;
};
} // namespace zorvo::server
