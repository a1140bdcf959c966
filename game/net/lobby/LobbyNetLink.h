#pragma once
// What the lobby's message handlers need from the session around them: the two rooms they send in,
// the analytics log, the instant-reward queue and the bus. The network session manager fills it when
// it adds the handler components; a hook left empty drops what it would carry (with a log line for
// the sends). Tests put recorders in.

#include "engine/core/Value.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/data/ZorvoSocketMessages.h"

#include <functional>
#include <string_view>
#include <vector>

namespace zorvo
{
struct LobbyNetLink
{
    // ZorvoSocketManager::SendLobbyMessage (pings first) and SendGameMessage.
    std::function<void(net::MsgValue)> sendLobby;
    std::function<void(net::MsgValue)> sendGame;
    // An analytics event without parameters; oneTime events are logged once per installation.
    std::function<void(bool oneTime, std::string_view name)> analytics;
    // InstanceRewardMgr::AddReward: queues the groups that hold an item and shows them in turn.
    std::function<void(ZorvoSocket::REWARD_TYPE, const std::vector<ZorvoSocket::RewardItems>&)> addReward;
    // WyEventListener::Broadcast unless replaced.
    std::function<void(std::string_view, const ValueList&)> broadcast;

    void SendLobby(net::MsgValue message) const;
    void SendGame(net::MsgValue message) const;
    void Analytics(bool oneTime, std::string_view name) const;
    void Raise(std::string_view name, const ValueList& args = {}) const;
    // The common failure popup: EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE with the result's name.
    void FailurePopup(ZorvoSocket::ZorvoPacket res) const;
    // An answer's result: true for RESPONSE_OK; anything else shows the failure popup, then raises
    // failedEvent (when given) with failedArgs, and gives false.
    bool Accepted(ZorvoSocket::ZorvoPacket res, std::string_view failedEvent = {},
                  const ValueList& failedArgs = {}) const;
    // The profile and inventory refreshes (RQ_LOBBY_USER_INFO, RQ_LOBBY_USER_INVENTORY).
    void RequestInfo() const;
    void RequestInventory() const;
};
} // namespace zorvo
