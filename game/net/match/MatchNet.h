#pragma once
// The match-making room's messages: the request for a game on the selected stage, and the server's
// answer, its rival and game room, its failure and its stake. Installed into the match table of the
// network session manager (ZorvoNetFamilies.cpp), beside which it lives on the network object.
//
//   RQ_MATCH_MAKING            sent by the manager's ENTER_MATCH (alleyId)
//   AK_MATCH_MAKING            -> ON_MATCH, whatever the result
//   CM_MATCH_MAKING_SUCCESS    the rival's profile and inventory, the game room, the oil pattern
//   CM_MATCH_MAKING_FAILED     leave the room, back to the lobby, idle, the failure's popup
//   CM_MATCH_DEAL              the stake (ZorvoNetData.matchDealInfo) -> ENTER_GAME
//
// Main thread only.

#include "engine/core/Component.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"

#include <vector>

namespace zorvo
{
class ZorvoNetManager;

class MatchNet : public Component
{
    ZORVO_CLASS(MatchNet, Component)

public:
    using Handler = void (MatchNet::*)(const net::MsgValue&);
    struct Entry
    {
        ZorvoSocket::ZorvoPacket cmd;
        Handler handler;
    };
    static const std::vector<Entry>& MatchTable();

    void Receive_NT_MATCH_MESSAGE(const net::MsgValue& data);
    void Receive_AK_MATCH_MAKING(const net::MsgValue& data);
    void Receive_CM_MATCH_MAKING_SUCCESS(const net::MsgValue& data);
    void Receive_CM_MATCH_MAKING_FAILED(const net::MsgValue& data);
    void Receive_CM_MATCH_DEAL(const net::MsgValue& data);

private:
    ZorvoNetManager* Net() const;
};
} // namespace zorvo
