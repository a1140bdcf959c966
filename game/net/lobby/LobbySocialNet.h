#pragma once
// The traffic that feeds the player's standing and progress: the event-mode rank and best score, the
// world and friends rankings, account links, achievements, missions, granted rewards, the running
// events and their reward tables, the mailbox and the league standing.
//
// One component beside the network session manager, like LobbyEconomyNet: EVENT_NET_SEND_ handlers
// send (the game-room rank request in the game room, everything else in the lobby room); Receive_
// methods, listed in LobbyTable() and GameTable(), read the answers. Most answers go to the screens
// as they are; the event lists go into ZorvoNetData and the event-mode rank into MyGlobals. Main
// thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/net/lobby/LobbyNetLink.h"

#include <span>
#include <string>
#include <vector>

namespace zorvo
{
class LobbySocialNet : public Component
{
    ZORVO_CLASS(LobbySocialNet, Component)

public:
    using Handler = void (LobbySocialNet::*)(const net::MsgValue& data);
    struct Entry
    {
        ZorvoSocket::ZorvoPacket cmd;
        Handler handler;
    };
    // The lobby room's answers and notices of this family (20) and those also accepted in the game
    // room (the three rank answers, NT_ACHIEVEMENT_ID, NT_REWARD_ID, NT_INBOX_NEW).
    static std::span<const Entry> LobbyTable();
    static std::span<const Entry> GameTable();

    LobbyNetLink link;

    // Requests (bus events; names looked up by name: keep as written).
    void EVENT_NET_SEND_RQ_LOBBY_RANK(ZorvoSocket::RANK_TYPE strGameMode);
    void EVENT_NET_SEND_RQ_GAME_RANK(ZorvoSocket::RANK_TYPE strGameMode);
    void EVENT_NET_SEND_RQ_COMMON_RANK_LIST(ZorvoSocket::RANK_TYPE ranktype, int start, int stop);
    void EVENT_NET_SEND_RQ_FRIEND_RANK_LIST(std::string platform_type, std::vector<std::string> friend_list);
    void EVENT_NET_SEND_AUTH_REGIST(std::string token);
    void EVENT_NET_SEND_AUTH_EXIST(std::string userId, std::string platformType);
    void EVENT_NET_SEND_AUTH_LIST();
    void EVENT_NET_SEND_LOBBY_ACHIEVEMENT_LIST();
    void EVENT_NET_SEND_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid);
    void EVENT_NET_SEND_LOBBY_MISSION_LIST();
    void EVENT_NET_SEND_LOBBY_MISSION_REWARD(uint32_t achid);
    void EVENT_NET_SEND_LOBBY_MISSION_COMPLETE(uint32_t achid);
    void EVENT_NET_SEND_RQ_LOBBY_EVENT_LIST();
    void EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST(uint32_t uiEventMode);
    void EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST();
    void EVENT_NET_SEND_RQ_LOBBY_INBOX_GET(uint32_t inboxid);
    void EVENT_NET_SEND_RQ_LOBBY_USER_LEAGUE_LIST();

    // The senders the bus handlers forward to (names looked up by name: keep as written).
    void Send_RQ_AUTH_REGIST(const std::string& token);
    void Send_RQ_AUTH_EXIST(const std::string& userId, const std::string& platformType);
    void Send_RQ_RQ_AUTH_LIST();
    void Send_RQ_LOBBY_ACHIEVEMENT_LIST();
    void Send_RQ_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid);
    void Send_RQ_LOBBY_MISSION_LIST();
    void Send_RQ_LOBBY_MISSION_REWARD(uint32_t misid);
    void Send_RQ_LOBBY_MISSION_COMPLETE(uint32_t misid);
    void Send_RQ_LOBBY_EVENT_LIST();
    void Send_RQ_LOBBY_EVENT_REWARD_LIST(uint32_t evid);

    // Answers; `data` is the message's data value.
    void Receive_AK_COMMON_RANK(const net::MsgValue& data);
    void Receive_AK_COMMON_RANK_LIST(const net::MsgValue& data);
    void Receive_AK_FRIEND_RANK_LIST(const net::MsgValue& data);
    void Receive_AK_AUTH_REGIST(const net::MsgValue& data);
    void Receive_AK_AUTH_EXIST(const net::MsgValue& data);
    void Receive_AK_AUTH_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_ACHIEVEMENT_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_ACHIEVEMENT_REWARD(const net::MsgValue& data);
    void Receive_NT_ACHIEVEMENT(const net::MsgValue& data);
    void Receive_AK_LOBBY_MISSION_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_MISSION_REWARD(const net::MsgValue& data);
    void Receive_AK_LOBBY_MISSION_COMPLETED(const net::MsgValue& data);
    void Receive_NT_MISSION(const net::MsgValue& data);
    void Receive_NT_REWARD_ID(const net::MsgValue& data);
    void Receive_AK_LOBBY_EVENT_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_EVENT_REWARD_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_INBOX_LIST(const net::MsgValue& data);
    void Receive_AK_LOBBY_INBOX_GET(const net::MsgValue& data);
    void Receive_NT_INBOX_NEW(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_LEAGUE_LIST(const net::MsgValue& data);

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
