#pragma once
// The client's side of the game-server session, shared as "NET_MANAGER" on the network object beside
// ZorvoSocketManager. It runs the session as a state machine (sign-in, login and tables, the lobby
// room, the version check, lobby entry, the match-making room and the game room, and the way back to
// the lobby), dispatches every incoming game message of a room through that room's command table, turns
// bus requests into game messages, and reports its progress to the title and the lobby by bus events.
//
// Command tables: one per room kind, listing exactly the commands of that room (lobby 54, match 8,
// game 44; CommandList). A message whose command its room's table lacks is logged and dropped, even
// when another room's table has it; so is one that is no map, whose `cmd` is no number, or that has no
// `data`. Only the match room's dispatch catches a handler's error (logged, the message dropped); in
// the lobby and game rooms it ends that message's delivery.
//
// A room's error (a join error, a socket error) sends the session back to the lobby for the match and
// game rooms and is only logged for the lobby room; a lost link of the game room while a 1-vs-1 game
// runs is left to the connection watchdog, which rejoins the room by its session.
//
// Families of commands plug their handlers in with SetCommandHandler, each from one place: its own
// component, added to the network object by AddNetFamilies (ZorvoNetFamilies.cpp) once the tables
// exist. A listed command whose family has not installed a handler yet is logged and dropped.
//
// Main thread only.

#include "engine/core/Enum.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/core/WyState.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/net/session/ZorvoSocketBase.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace zorvo
{
class ZorvoNetData;
class ZorvoSocketManager;

ZORVO_ENUM(ZorvoNetManager_State, OFFLINE, CONNECT, VERSION_CHECK, ENTER_LOBBY, ENTER_MATCH, ENTER_GAME,
           ON_LOBBY, ON_MATCH, ON_GAME)
ZORVO_ENUM(ZorvoNetManager_SERVER_URL, LOCAL, DEV1_US, DEV1, DEV2, DEV3, QA, REL)

// The three room kinds and their tables.
enum class NetRoom
{
    Lobby,
    Match,
    Game,
};

class ZorvoNetManager : public WyState<ZorvoNetManager_State>
{
    ZORVO_CLASS(ZorvoNetManager, WyState<ZorvoNetManager_State>)

public:
    using State = ZorvoNetManager_State;
    using SERVER_URL = ZorvoNetManager_SERVER_URL;
    using Command = ZorvoSocket::ZorvoPacket;
    using Handler = std::function<void(const net::MsgValue& data)>;

    static constexpr const char* kShareKey = "NET_MANAGER"; // looked up by name: keep as written
    static constexpr float constWaitingTime = 0.2f;

    // The live manager (from the registry), or null.
    static ZorvoNetManager* Get();

    // --- settings and session values
    SERVER_URL server = SERVER_URL::LOCAL;
    // Built-in endpoints by environment; QA and REL take theirs from the status check. A host may put
    // another address in LOCAL's place (the game's own server when it runs elsewhere).
    std::array<std::string, 7> UrlList{"ws://127.0.0.1:8011/",      "wss://dev-us.zorvo.invalid:443/",
                                       "ws://10.0.0.20:8011/",      "ws://10.0.0.20:2568/",
                                       "ws://10.0.0.20:2569/",      "wss://qa.zorvo.invalid:443/",
                                       "ws://qa.zorvo.invalid:443/"};
    std::string serverUrl;
    // A developer build's stand-in for the device id (empty by default; ignored by player builds: one
    // built-in id would put every installation on one account).
    std::string userId;
    std::string userName = "__no_nickname";
    bool receiveVersion = false;
    std::string textFullVersionServer;
    int versionMajorServer = -1, versionMinorServer = -1, versionMicroServer = -1;
    Handle<ZorvoSocketManager> socketM;
    Handle<ZorvoNetData> netData;
    std::string clientIdLobby, sessionIdGame;
    std::string sessionIdLobby, sessionIdMatch;
    std::string gameUrl, roomId, roomPassword;
    int alleyId = 0, prevAlleyId = 0;
    eGAMEMODE gameMode = eGAMEMODE::PVP;
    uint32_t oilZone = 0;
    bool bLobbyEntered = false;
    // The running networked game (set by its messages; kept after a game ends).
    int mySlot = 0;           // the local player's slot, from NT_GAME_START
    bool onLocalTurn = false; // from CM_GAME_START_TURN until the next CM_GAME_WAIT_TURN

    std::map<Command, Handler> dicEventHandlerLobby;
    std::map<Command, Handler> dicEventHandlerMatch;
    std::map<Command, Handler> dicEventHandlerGame;

    // What the lobby entry asks of layers above this one (installed by them; defaults: no queued
    // instant rewards, nothing to clear).
    static inline std::function<int()> instantRewardCount;
    static inline std::function<void()> clearExitFromSpareMode;
    // InstanceRewardMgr::AddReward, for the families' reward notices (empty: the notice is logged).
    static inline std::function<void(ZorvoSocket::REWARD_TYPE, const std::vector<ZorvoSocket::RewardItems>&)>
        addInstantReward;

    // --- command tables
    // The commands of a room's table, in the order the table is filled.
    static std::span<const Command> CommandList(NetRoom room);
    std::map<Command, Handler>& Table(NetRoom room);
    // Installs the handler of a listed command (replacing the placeholder or an earlier handler); false,
    // with a log line, when the room's table does not list it.
    bool SetCommandHandler(NetRoom room, Command cmd, Handler handler);
    // Whether a family has installed the handler of cmd in room.
    bool HasCommandHandler(NetRoom room, Command cmd) const;

    // Hook the manager to the current room of a kind, once per room object: its error event and
    // OnMessage... (a second call on the same room object changes nothing).
    void SetLobbyHandler();
    void SetMatchHandler();
    void SetGameHandler();
    void OnMessageLobby(const net::MsgValue& message);
    void OnMessageMatch(const net::MsgValue& message);
    void OnMessageGame(const net::MsgValue& message);

    // The client's table version has the server's major and minor numbers.
    bool CheckVersion() const;
    // "server require v{0}.{1}.X.\nyou can not join the game." with the server's numbers.
    std::string VersionMessage() const;

    // --- bus events
    void EVENT_NET_LOGIN();
    void EVENT_NET_RECONNECT();
    void EVENT_NET_FORCE_GOTO_LOBBY();
    void EVENT_NET_GO_MATCH();
    void EVENT_NET_SET_MATCH_ROOM_INFO(const std::string& strNextRoomId, const std::string& strNextPassword,
                                       uint32_t nextAlleyID);
    void EVENT_DEATH_MATCH_SCENE_LOAD_START();
    void EVENT_ON_ENTER_LOBBY(bool bEntered);
    void EVENT_GO_BACK_TO_TITLE();
    // Lobby session requests.
    void EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY();
    void EVENT_NET_SEND_RQ_LOBBY_USER_CHEST();
    void EVENT_NET_CHANGE_NICK(const std::string& nickname);
    void EVENT_NET_CHANGE_ACCOUNT(const std::string& pushalarm);
    void EVENT_NET_SEND_RQ_LOBBY_TUT_COMPLETE();
    void EVENT_NET_SEND_RQ_LOBBY_USER_UNREG();

    // --- lobby session senders
    void Send_RQ_SERVER_VERSION();
    void Send_NT_LOBBY_ENTER();
    void Send_RQ_USER_INFO();
    void Send_RQ_USER_INVENTORY();
    void Send_RQ_USER_CHEST();
    void Send_RQ_CHANGE_NICKNAME(const std::string& nickname);
    void Send_RQ_CHANGE_ACCOUNT(const std::string& pushalarm);
    void Send_RQ_LOBBY_TUT_COMPLETE();
    void Send_RQ_LOBBY_EVENT_LIST();
    // Any lobby, match or game message (families send through these too).
    void SendLobby(const net::MsgValue& message);
    void SendMatch(const net::MsgValue& message);
    void SendGame(const net::MsgValue& message);

    // --- lobby session handlers (the lobby, match and game tables point at these)
    void Receive_NT_PONG(const net::MsgValue& data);
    void Receive_AK_SERVER_VERSION(const net::MsgValue& data);
    void Receive_AK_LOBBY_ENTER(const net::MsgValue& data);
    void Receive_AK_LOBBY_TUT_COMPLETE(const net::MsgValue& data);
    void Receive_AK_LOBBY_CHANGE_NICKNAME(const net::MsgValue& data);
    void Receive_AK_LOBBY_CHANGE_ACCOUNT(const net::MsgValue& data);
    void Receive_NT_LOBBY_MESSAGE(const net::MsgValue& data);
    void Receive_CM_LOBBY_USER_INFO(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_INFO(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_ALLEY(const net::MsgValue& data);
    void Receive_CM_LOBBY_USER_INVENTORY(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_INVENTORY(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_CHEST(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_UNREG(const net::MsgValue& data);
    void Receive_NT_USER_ANOTHER_LOGIN(const net::MsgValue& data);
    void Receive_NT_COMMON_NOTICE(const net::MsgValue& data);

    // --- state routines
    Routine OFFLINE_STATE();
    Routine CONNECT_STATE();
    Routine VERSION_CHECK_STATE();
    Routine ENTER_LOBBY_STATE();
    Routine ENTER_MATCH_STATE();
    Routine ENTER_GAME_STATE();
    Routine ON_LOBBY_STATE();
    Routine ON_MATCH_STATE();
    Routine ON_GAME_STATE();
    // The lobby entry's tutorial step, started by AK_LOBBY_ENTER (restarted by a later one).
    Routine LobbyEntry();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<ZorvoSocket::UserChest> m_lastUserChest; // the last chest answer that decoded whole
    void RegisterCommandLobby();
    void RegisterCommandMatch();
    void RegisterCommandGame();
    void RegisterLobbySession();
    // Looks the message's command up in table and calls its handler; false when it was dropped.
    bool Dispatch(NetRoom room, const net::MsgValue& message);
    void Progress(float amount);
    void ProgressText(const char* text);
    Routine LeaveAllRooms();
    template <class R> bool Hook(const std::shared_ptr<R>& room, NetRoom kind);

    RoutineHandle m_lobbyEntry;
    std::vector<std::weak_ptr<ZorvoSocket::RoomBase>> m_hooked; // room objects this manager subscribed to
};
} // namespace zorvo
