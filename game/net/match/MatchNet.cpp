/*
 * Turns the match room's messages into session state, profile data and UI events. The table pairs
 * each command with a member function, which decodes the data under the shared reading rule and
 * passes the outcome to the session manager and the net data. A successful match fills in the
 * rival and the game room but leaves the manager's state alone; it is the deal message that moves
 * it on to the game. Both the manager and the net data may be absent, so they are tested before
 * use.
 */
#include "game/net/match/MatchNet.h"

#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/net/match/MessageReading.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/session/ZorvoSocketManager.h"

namespace zorvo
{
using net::MsgValue;
using netmatch::Raise;
using netmatch::Read;
using ZorvoSocket::ZorvoPacket;
using ZorvoSocket::ZorvoPacketDecode;

ZORVO_CLASS_INFO(MatchNet)

const std::vector<MatchNet::Entry>& MatchNet::MatchTable()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. A new match command needs a row here as well as its handler.
    static const std::vector<Entry> table{
        {ZorvoPacket::NT_MATCH_MESSAGE, &MatchNet::Receive_NT_MATCH_MESSAGE},
        {ZorvoPacket::AK_MATCH_MAKING, &MatchNet::Receive_AK_MATCH_MAKING},
        {ZorvoPacket::CM_MATCH_MAKING_SUCCESS, &MatchNet::Receive_CM_MATCH_MAKING_SUCCESS},
        {ZorvoPacket::CM_MATCH_MAKING_FAILED, &MatchNet::Receive_CM_MATCH_MAKING_FAILED},
        {ZorvoPacket::CM_MATCH_DEAL, &MatchNet::Receive_CM_MATCH_DEAL},
    };
    return table;
}

ZorvoNetManager* MatchNet::Net() const
{
    // The manager on the same object is preferred and the global one is the fallback. The result
    // can still be null, so callers must test it.
    if (auto* net = GetSceneObject().GetComponent<ZorvoNetManager>())
        return net;
    return ZorvoNetManager::Get();
}

namespace
{
void ProgressText(const std::string& text)
{
    Raise("EVENT_CONNECT_RESULT_MESSAGE", {text});
}
} // namespace

void MatchNet::Receive_NT_MATCH_MESSAGE(const MsgValue& data)
{
    LogMgr::Instance().Log("match message: " +
                           (data.IsString() ? data.AsString() : std::string("(not a text)")));
}

void MatchNet::Receive_AK_MATCH_MAKING(const MsgValue& data)
{
    const ZorvoPacket res = ZorvoPacketDecode::ReadResult(data, "AK_MATCH_MAKING");
    LogMgr::Instance().Log("match making answered " + ZorvoSocket::ResultText(res));
    if (ZorvoNetManager* net = Net())
        net->SetNextState(ZorvoNetManager::State::ON_MATCH);
}

void MatchNet::Receive_CM_MATCH_MAKING_SUCCESS(const MsgValue& data)
{
    ProgressText("enter game success..");
    ZorvoNetManager* net = Net();
    // Everything is decoded into locals first. If the reading breaks off at "roomId", the URL is
    // kept while the room id, password and alley stay at their defaults, and these overwrite what
    // an earlier match left in the manager.
    ZorvoSocket::UserInfo opponent;
    bool haveOpponent = false;
    std::vector<ZorvoSocket::UserItem> items;
    std::string gameUrl, roomId, password;
    int32_t alleyId = 0;
    uint32_t oilZone = 0;
    Read("CM_MATCH_MAKING_SUCCESS", data,
         [&](const net::MsgFieldReader& in)
         {
             const MsgValue& opp = in.Required("opponent");
             bool remote = false;
             in.Read("opp_remote", remote);
             // The "opponent" key must be present but need not hold a map; with any other value
             // the rest is still read and no rival is written.
             if (opp.IsMap())
             {
                 ZorvoPacketDecode::DECODE_USER_INFO(opp, opponent);
                 // The flag comes from the message's own "opp_remote" key, not from the opponent
                 // map, so it is set after the map is decoded.
                 opponent.remote = remote;
                 haveOpponent = true;
             }
             in.ReadOr("gameUrl", gameUrl);
             in.Read("roomId", roomId);
             in.Read("password", password);
             in.Read("alley_id", alleyId);
             in.Read("oil_zone", oilZone);
             const MsgValue& inven = in.Required("opp_inven");
             if (inven.IsArray())
                 ZorvoPacketDecode::DECODE_USER_ITEMS(inven, items);
         });
    if (net != nullptr)
    {
        net->gameUrl = gameUrl;
        net->roomId = roomId;
        net->roomPassword = password;
        net->alleyId = alleyId;
        net->oilZone = oilZone;
    }
    if (ZorvoNetData::Static == nullptr)
        return;
    // The rival's profile and inventory are both written before the event, so its listeners can
    // read them. A rival without an account id counts as none and raises no event.
    if (haveOpponent && !opponent.account_id.empty())
    {
        ZorvoNetData::PROFILE_RIVAL().WriteProfile(opponent);
        ZorvoNetData::PROFILE_RIVAL().WriteInventory(items);
        Raise("EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
    }
    // Set whether or not a rival was given, but only after the success event, so that event's
    // listeners should not rely on the new oil zone.
    ZorvoNetData::STAGE_INFO().SetOilzoneType(static_cast<int>(oilZone));
}

void MatchNet::Receive_CM_MATCH_MAKING_FAILED(const MsgValue& data)
{
    const ZorvoPacket res = ZorvoPacketDecode::ReadResult(data, "CM_MATCH_MAKING_FAILED");
    ZorvoNetManager* net = Net();
    if (net != nullptr)
    {
        // Leaving is a routine and is started on the socket manager, not on this component.
        // Without a socket manager the state still goes back to the lobby.
        if (ZorvoSocketManager* soc = net->socketM.Get())
            soc->StartRoutine(soc->LeaveMatchRoom(true));
        net->SetNextState(ZorvoNetManager::State::ENTER_LOBBY);
    }
    Raise("EVENT_GOTO_IDLE");
    // One result text serves both the progress line and the popup. Both are raised even when no
    // session manager was found.
    const std::string name = ZorvoSocket::ResultText(res);
    ProgressText("enter game failed-" + name);
    Raise("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {name});
}

void MatchNet::Receive_CM_MATCH_DEAL(const MsgValue& data)
{
    ZorvoSocket::MatchDealInfo deal;
    Read("CM_MATCH_DEAL", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("deal", deal.coin_deal);
             in.Read("before", deal.coin_before);
             in.Read("after", deal.coin_after);
         });
    // Stored before the state change below, so the deal is already in place when ENTER_GAME
    // begins.
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::Static->matchDealInfo = deal;
    if (ZorvoNetManager* net = Net())
        net->SetNextState(ZorvoNetManager::State::ENTER_GAME);
}
} // namespace zorvo
