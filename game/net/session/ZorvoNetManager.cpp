/*
 * Connects the lobby, match and game rooms to the rest of the game. Awake fills one command table
 * per room, lets the families install their handlers and starts the state machine at OFFLINE. Hook
 * subscribes to a room object, and its messages pass through Dispatch, which looks the command up
 * in that room's table and runs the handler. In the other direction, bus events mostly just ask
 * for the next state, and the Send methods hand messages to the socket manager. The tables must be
 * filled before any handler is set.
 */
#include "game/net/session/ZorvoNetManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/codec/GameMessage.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/KelMgr.h"
#include "game/net/session/ZorvoNetFamilies.h"
#include "game/net/session/ZorvoSocketManager.h"

#include <algorithm>

namespace zorvo
{
using ZorvoSocket::ZorvoPacket;

// Handlers and routines found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(ZorvoNetManager,
    ZORVO_HANDLER(EVENT_NET_LOGIN)
    ZORVO_HANDLER(EVENT_NET_RECONNECT)
    ZORVO_HANDLER(EVENT_NET_FORCE_GOTO_LOBBY)
    ZORVO_HANDLER(EVENT_NET_GO_MATCH)
    ZORVO_HANDLER(EVENT_NET_SET_MATCH_ROOM_INFO)
    ZORVO_HANDLER(EVENT_DEATH_MATCH_SCENE_LOAD_START)
    ZORVO_HANDLER(EVENT_ON_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_GO_BACK_TO_TITLE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_CHEST)
    ZORVO_HANDLER(EVENT_NET_CHANGE_NICK)
    ZORVO_HANDLER(EVENT_NET_CHANGE_ACCOUNT)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_TUT_COMPLETE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_UNREG)
    ZORVO_ROUTINE(OFFLINE_STATE)
    ZORVO_ROUTINE(CONNECT_STATE)
    ZORVO_ROUTINE(VERSION_CHECK_STATE)
    ZORVO_ROUTINE(ENTER_LOBBY_STATE)
    ZORVO_ROUTINE(ENTER_MATCH_STATE)
    ZORVO_ROUTINE(ENTER_GAME_STATE)
    ZORVO_ROUTINE(ON_LOBBY_STATE)
    ZORVO_ROUTINE(ON_MATCH_STATE)
    ZORVO_ROUTINE(ON_GAME_STATE))
// clang-format on

namespace
{
using P = ZorvoPacket;

// The three rooms' commands, in the order their tables are filled.
// clang-format off
constexpr P kLobbyCommands[] = {
    P::NT_PONG,
    P::AK_LOBBY_ENTER, P::AK_LOBBY_TUT_COMPLETE, P::AK_SERVER_VERSION, P::AK_LOBBY_CHANGE_NICKNAME,
    P::AK_LOBBY_CHANGE_ACCOUNT, P::NT_LOBBY_MESSAGE, P::CM_LOBBY_USER_INFO, P::AK_LOBBY_USER_INFO,
    P::AK_LOBBY_USER_ALLEY, P::CM_LOBBY_USER_INVENTORY, P::AK_LOBBY_USER_INVENTORY, P::AK_LOBBY_USER_CHEST,
    P::AK_LOBBY_BUY_BOWL, P::AK_LOBBY_BUY_PINS, P::AK_LOBBY_BUY_ITEM, P::AK_LOBBY_EQUIP_BOWL,
    P::AK_LOBBY_EQUIP_PINS, P::AK_LOBBY_EQUIP_ITEM, P::AK_LOBBY_UPGRADE_BOWL, P::AK_LOBBY_OPEN_FREEBOX,
    P::AK_LOBBY_OPEN_VICBOX, P::AK_LOBBY_OPEN_SLOTBOX, P::AK_LOBBY_UNLOCK_SLOTBOX, P::AK_LOBBY_AD_SLOTBOX,
    P::AK_LOBBY_BUY_SLOTBOX, P::AK_LOBBY_DROP_SLOTBOX, P::AK_LOBBY_SIDEVIEW_AD_COIN,
    P::AK_COMMON_RANK, P::AK_COMMON_RANK_LIST, P::AK_FRIEND_RANK_LIST, P::AK_AUTH_REGIST, P::AK_AUTH_EXIST,
    P::AK_AUTH_LIST, P::AK_LOBBY_ACHIEVEMENT_LIST, P::AK_LOBBY_ACHIEVEMENT_REWARD, P::NT_ACHIEVEMENT_ID,
    P::AK_LOBBY_MISSION_LIST, P::AK_LOBBY_MISSION_REWARD, P::AK_LOBBY_MISSION_COMPLETE, P::NT_MISSION_ID,
    P::AK_LOBBY_EVENT_LIST, P::AK_LOBBY_EVENT_REWARD_LIST, P::NT_REWARD_ID,
    P::AK_LOBBY_USER_STORE, P::AK_LOBBY_USER_STORE_REFLASH,
    P::AK_LOBBY_INBOX_LIST, P::AK_LOBBY_INBOX_GET, P::NT_INBOX_NEW,
    P::NT_INVENTORY_NEW,
    P::AK_LOBBY_USER_LEAGUE_LIST,
    P::AK_LOBBY_USER_UNREG, P::NT_USER_ANOTHER_LOGIN, P::NT_COMMON_NOTICE,
};
// A command that several rooms receive needs an entry in each list, as NT_PONG has. A handler set
// for one room does not serve the others.
constexpr P kMatchCommands[] = {
    P::NT_PONG,
    P::NT_MATCH_MESSAGE, P::AK_MATCH_MAKING, P::CM_MATCH_MAKING_SUCCESS, P::CM_MATCH_MAKING_FAILED,
    P::CM_MATCH_DEAL,
    P::NT_USER_ANOTHER_LOGIN, P::NT_COMMON_NOTICE,
};
// Adding or removing a command in any of the three lists also means changing its count in the
// static_assert below.
constexpr P kGameCommands[] = {
    P::NT_PONG,
    P::NT_GAME_MESSAGE,
    P::NT_GAME_START, P::NT_GAME_UPDATE_FRAME, P::CM_GAME_START_TURN, P::CM_GAME_WAIT_TURN,
    P::NT_GAME_ACTION_TIMEOUT, P::NT_GAME_ACTION_READY, P::NT_GAME_ACTION_CONTROL, P::NT_GAME_ACTION_SHOOT,
    P::NT_GAME_ACTION_CHANGE_ITEM, P::NT_GAME_ACTION_USE_ITEM,
    P::NT_GAME_SYNC_ROLL, P::NT_GAME_SYNC_PINS, P::NT_GAME_SYNC_ITEMS, P::NT_GAME_ACTION_PINS,
    P::NT_GAME_UPDATE_MARK, P::NT_GAME_UPDATE_SCORE, P::NT_GAME_UPDATE_TIME, P::NT_GAME_END_TURN, P::NT_GAME_END,
    P::NT_GAME_RESULT, P::AK_GAME_GIVEUP,
    P::NT_GAME_UPDATE_ITEM, P::AK_GAME_BUY_CONSUME_ITEM, P::AK_GAME_BET_GO, P::AK_GAME_BET_STOP,
    P::NT_GAME_EQUIP_BOWL, P::NT_GAME_WAIT_AD_BONUS, P::AK_GAME_VIEW_AD_BONUS,
    P::NT_PING,
    P::NT_GAME_SPAWN_ITEMS_INDEX, P::NT_GAME_SPAWN_ITEMS_SCORE,
    P::AK_COMMON_RANK, P::AK_COMMON_RANK_LIST, P::AK_FRIEND_RANK_LIST, P::NT_ACHIEVEMENT_ID, P::NT_REWARD_ID,
    P::NT_GAME_WAIT_LEAVE_OPPONENT, P::NT_GAME_REJOIN_OPPONENT,
    P::NT_USER_ANOTHER_LOGIN,
    P::NT_INBOX_NEW,
    P::NT_INVENTORY_NEW,
    P::NT_COMMON_NOTICE,
};
// clang-format on
static_assert(std::size(kLobbyCommands) == 54 && std::size(kMatchCommands) == 8 &&
              std::size(kGameCommands) == 44);

const char* RoomName(NetRoom room)
{
    switch (room)
    {
    case NetRoom::Lobby:
        return "lobby";
    case NetRoom::Match:
        return "match";
    case NetRoom::Game:
        return "game";
    }
    // Reached only by a value outside the enum; the switch names every room.
    return "?";
}

std::string Name(P cmd)
{
    return ZorvoSocket::CommandText(static_cast<int64_t>(cmd));
}
} // namespace

// Relies on the shared key that Awake sets and OnDestroy removes, so callers need no reference to
// the network object.
ZorvoNetManager* ZorvoNetManager::Get()
{
    return WyShareObject::Get<ZorvoNetManager>(kShareKey);
}

// The span points into constant arrays that last for the whole run, so a caller may keep it. A
// value outside the enum gives an empty span.
std::span<const ZorvoNetManager::Command> ZorvoNetManager::CommandList(NetRoom room)
{
    switch (room)
    {
    case NetRoom::Lobby:
        return kLobbyCommands;
    case NetRoom::Match:
        return kMatchCommands;
    case NetRoom::Game:
        return kGameCommands;
    }
    return {};
}

// Lobby leaves the switch and shares the final return, so every path yields a real table. A value
// outside the enum would therefore get the lobby's.
std::map<ZorvoNetManager::Command, ZorvoNetManager::Handler>& ZorvoNetManager::Table(NetRoom room)
{
    switch (room)
    {
    case NetRoom::Match:
        return dicEventHandlerMatch;
    case NetRoom::Game:
        return dicEventHandlerGame;
    case NetRoom::Lobby:
        break;
    }
    return dicEventHandlerLobby;
}

// The order matters. The three RegisterCommand calls must come before AddNetFamilies, because
// SetCommandHandler refuses a command that its table does not list. InitState comes last, so the
// first state finds the socket manager, the net data and the handlers in place.
void ZorvoNetManager::Awake()
{
    WyShareObject::Set(kShareKey, this);
    KelMgr::Instance().Initialize(server);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // Taken from the same scene object, so the socket manager has to be added before this
    // component wakes, as NetSession::Network does.
    socketM = GetSceneObject().GetComponent<ZorvoSocketManager>();
    ZorvoNetData* data = GetSceneObject().GetComponent<ZorvoNetData>();
    netData = data != nullptr ? data : GetSceneObject().AddComponent<ZorvoNetData>();
    RegisterCommandLobby();
    RegisterCommandMatch();
    RegisterCommandGame();
    RegisterLobbySession();
    AddNetFamilies(*this);
    InitState(State::OFFLINE);
}

void ZorvoNetManager::OnDestroy()
{
    // The socket manager is reached through a handle because it may already be gone when this
    // component is destroyed.
    if (ZorvoSocketManager* soc = socketM.Get())
        soc->Close();
    WyEventListener::RemoveListener(this);
    WyShareObject::Remove(kShareKey, this);
}

// A listed command without its family's handler yet: logged and dropped.
void ZorvoNetManager::RegisterCommandLobby()
{
    // The empty entry marks the command as known. SetCommandHandler fills only entries that exist,
    // and Dispatch can tell an undefined command from one that has no handler yet. Running this
    // again would wipe the installed handlers.
    for (const Command cmd : kLobbyCommands)
        dicEventHandlerLobby[cmd] = nullptr;
}

void ZorvoNetManager::RegisterCommandMatch()
{
    for (const Command cmd : kMatchCommands)
        dicEventHandlerMatch[cmd] = nullptr;
}

void ZorvoNetManager::RegisterCommandGame()
{
    for (const Command cmd : kGameCommands)
        dicEventHandlerGame[cmd] = nullptr;
}

// Replaces whatever handler the entry had, so the last caller wins. A command outside the room's
// list is logged and refused: NT_GAME_START, for example, is accepted for the game room but not
// for the lobby.
bool ZorvoNetManager::SetCommandHandler(NetRoom room, Command cmd, Handler handler)
{
    auto& table = Table(room);
    const auto it = table.find(cmd);
    if (it == table.end())
    {
        LogMgr::Instance().LogErrorFormat("{} is no command of the {} room", Name(cmd), RoomName(room));
        return false;
    }
    it->second = std::move(handler);
    return true;
}

// False both for a command the room does not list and for a listed one that is still empty. The
// cast only reuses the non-const Table; nothing is changed.
bool ZorvoNetManager::HasCommandHandler(NetRoom room, Command cmd) const
{
    const auto& table = const_cast<ZorvoNetManager*>(this)->Table(room);
    const auto it = table.find(cmd);
    return it != table.end() && it->second != nullptr;
}

// Checks a message step by step: it must be a map, carry a readable command and data, and have a
// table entry with a handler. Each failure is logged and returns false, and true means that the
// handler ran. An exception thrown by the handler is not caught here.
bool ZorvoNetManager::Dispatch(NetRoom room, const net::MsgValue& message)
{
    if (!message.IsMap())
    {
        LogMgr::Instance().LogWarningFormat("{} room: a message that is no map is dropped", RoomName(room));
        return false;
    }
    std::string error;
    const std::optional<uint16_t> cmd = net::ReadCommand(message, &error);
    if (!cmd)
    {
        log::Warn("{} room: a message without a readable command is dropped ({})", RoomName(room), error);
        return false;
    }
    const net::MsgValue* data = net::MessageData(message);
    if (data == nullptr)
    {
        log::Warn("{} room: command {} without data is dropped", RoomName(room),
                  ZorvoSocket::CommandText(*cmd));
        return false;
    }
    auto& table = Table(room);
    const auto it = table.find(static_cast<Command>(*cmd));
    // A command of another room ends up here too, since only this room's table is searched.
    if (it == table.end())
    {
        LogMgr::Instance().LogWarningFormat("{} room: undefined command {}", RoomName(room),
                                            ZorvoSocket::CommandText(*cmd));
        return false;
    }
    if (!it->second)
    {
        LogMgr::Instance().LogWarningFormat("{} room: no handler for {} yet", RoomName(room),
                                            ZorvoSocket::CommandText(*cmd));
        return false;
    }
    const Handler handler = it->second; // the handler may replace its own entry
    handler(*data);
    return true;
}

void ZorvoNetManager::OnMessageLobby(const net::MsgValue& message)
{
    Dispatch(NetRoom::Lobby, message);
}

// An exception from a match handler ends here with a log line, whereas the lobby and game versions
// let it pass on to the room's caller.
void ZorvoNetManager::OnMessageMatch(const net::MsgValue& message)
{
    try
    {
        Dispatch(NetRoom::Match, message);
    }
    catch (const std::exception& e)
    {
        log::Warn("match room: a message is dropped: {}", e.what());
    }
}

void ZorvoNetManager::OnMessageGame(const net::MsgValue& message)
{
    Dispatch(NetRoom::Game, message);
}

// Subscribes once per room object and returns false when there is no room or it is already hooked.
// A new room object needs a new call, because the subscriptions belong to the object and not to
// the kind of room.
template <class R> bool ZorvoNetManager::Hook(const std::shared_ptr<R>& room, NetRoom kind)
{
    if (!room)
        return false;
    // The list holds weak references, so it keeps no room alive. Entries of rooms that are gone
    // are dropped here, which keeps the list from growing with each reconnect.
    std::erase_if(m_hooked, [](const auto& w) { return w.expired(); });
    for (const auto& w : m_hooked)
        if (w.lock() == room)
            return false; // this room object is hooked already: a second subscription would run twice
    m_hooked.push_back(room);
    // The callbacks capture a handle and not the bare pointer, because a room may outlive this
    // manager. Each callback looks the manager up again and gives up when it is gone.
    Handle<ZorvoNetManager> self(this);
    room->OnError.Add(
        [self, kind](const std::string& text)
        {
            ZorvoNetManager* net = self.Get();
            log::Warn("{} room error: {}", RoomName(kind), text);
            if (net == nullptr || kind == NetRoom::Lobby)
                return; // a lobby room's error changes no state
            // A lost link of a running 1-vs-1 game is the watchdog's to mend (its in-game check
            // rejoins the game room by its session and the game goes on); leaving for the lobby here
            // would throw the game away.
            const ZorvoSocket::ConnectionManager* watchdog = ZorvoSocket::ConnectionManager::Existing();
            if (kind == NetRoom::Game && watchdog != nullptr && watchdog->GetIsIngame())
                return;
            // Reached by every match room error, and by a game room error when no in-game watchdog
            // is active. Only the match failure also sends a progress text.
            net->SetNextState(State::ENTER_LOBBY);
            if (kind == NetRoom::Match)
                net->ProgressText("enter match failed..");
        });
    room->OnMessage.Add(
        [self, kind](const net::MsgValue& message)
        {
            ZorvoNetManager* net = self.Get();
            if (net == nullptr)
                return;
            // The kind fixed when the room was hooked selects the table; nothing in the message
            // itself decides which room it belongs to.
            switch (kind)
            {
            case NetRoom::Lobby:
                net->OnMessageLobby(message);
                break;
            case NetRoom::Match:
                net->OnMessageMatch(message);
                break;
            case NetRoom::Game:
                net->OnMessageGame(message);
                break;
            }
        });
    return true;
}

void ZorvoNetManager::SetLobbyHandler()
{
    ZorvoSocketManager* soc = socketM.Get();
    if (soc == nullptr || !soc->lobbyroom)
        return;
    // Copied on every call, even when Hook then finds the room already subscribed, so the stored
    // id follows the current lobby room.
    sessionIdLobby = soc->lobbyroom->SessionId;
    Hook(soc->lobbyroom, NetRoom::Lobby);
}

void ZorvoNetManager::SetMatchHandler()
{
    // A match room that does not exist yet needs no test here, because Hook returns false for an
    // empty pointer.
    if (ZorvoSocketManager* soc = socketM.Get())
        Hook(soc->matchroom, NetRoom::Match);
}

void ZorvoNetManager::SetGameHandler()
{
    if (ZorvoSocketManager* soc = socketM.Get())
        Hook(soc->gameroom, NetRoom::Game);
}

// Major and minor must both be equal; a newer client is refused just like an older one. If the
// server asks for 2.3, tables of 2.3 pass whatever their further parts are, while 2.4 fails.
// Without loaded tables nothing can be compared, and the answer is false.
bool ZorvoNetManager::CheckVersion() const
{
    const ZorvoTableManager* tables = ZorvoTableManager::Static;
    if (tables == nullptr)
        return false;
    return tables->GetVersion(eVERSION::MAJOR) == versionMajorServer &&
           tables->GetVersion(eVERSION::MINOR) == versionMinorServer;
}

// For a server version of 1 and 4 the first line reads "server require v1.4.X." The X stands for
// the part that CheckVersion does not compare.
std::string ZorvoNetManager::VersionMessage() const
{
    return "server require v" + std::to_string(versionMajorServer) + "." +
           std::to_string(versionMinorServer) + ".X.\nyou can not join the game.";
}

void ZorvoNetManager::Progress(float amount)
{
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {amount});
}

void ZorvoNetManager::ProgressText(const char* text)
{
    // Wrapped in a std::string so that the event carries its own copy of the text and not the
    // caller's pointer.
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT_MESSAGE", {std::string(text)});
}

// Without a socket manager the message is dropped without a log line or a result, as in SendMatch
// and SendGame, so a caller cannot tell from here whether it went out.
void ZorvoNetManager::SendLobby(const net::MsgValue& message)
{
    if (ZorvoSocketManager* soc = socketM.Get())
        soc->SendLobbyMessage(message);
}

void ZorvoNetManager::SendMatch(const net::MsgValue& message)
{
    if (ZorvoSocketManager* soc = socketM.Get())
        soc->SendMatchMessage(message);
}

void ZorvoNetManager::SendGame(const net::MsgValue& message)
{
    if (ZorvoSocketManager* soc = socketM.Get())
        soc->SendGameMessage(message);
}

// --- bus events --------------------------------------------------------------------------------------

void ZorvoNetManager::EVENT_NET_LOGIN()
{
    // Set before the test below, because NextState needs to find CONNECT as its target. While a
    // routine is still running, setting the state is all that is done here.
    SetNextState(State::CONNECT);
    if (CountRunningRoutines() == 0) // after a return to the title stopped every routine
        NextState();
}

void ZorvoNetManager::EVENT_NET_RECONNECT()
{
    // The old connection is closed before CONNECT is requested, so the new attempt does not begin
    // with the previous rooms still open.
    if (ZorvoSocketManager* soc = socketM.Get())
        soc->Close();
    SetNextState(State::CONNECT);
}

void ZorvoNetManager::EVENT_NET_FORCE_GOTO_LOBBY()
{
    // Asks for the same state as a failed match room does in Hook, so both ways back to the lobby
    // take one path.
    SetNextState(State::ENTER_LOBBY);
}

void ZorvoNetManager::EVENT_NET_GO_MATCH()
{
    SetNextState(State::ENTER_MATCH);
}

void ZorvoNetManager::EVENT_NET_SET_MATCH_ROOM_INFO(const std::string& strNextRoomId,
                                                    const std::string& strNextPassword, uint32_t nextAlleyID)
{
    // The old id must be saved before alleyId is overwritten: going from 3 to 5 leaves prevAlleyId
    // 3 and alleyId 5. Sending 5 again makes both 5. The values are only stored here; entering the
    // match is requested separately by EVENT_NET_GO_MATCH.
    prevAlleyId = alleyId;
    roomId = strNextRoomId;
    roomPassword = strNextPassword;
    alleyId = static_cast<int>(nextAlleyID);
}

void ZorvoNetManager::EVENT_DEATH_MATCH_SCENE_LOAD_START()
{
    SetNextState(State::ENTER_GAME);
}

void ZorvoNetManager::EVENT_ON_ENTER_LOBBY(bool bEntered)
{
    bLobbyEntered = bEntered;
}

void ZorvoNetManager::EVENT_GO_BACK_TO_TITLE()
{
    // Ends the state routines along with all others of this component, while the command tables
    // and their handlers stay. The state machine then stands still until EVENT_NET_LOGIN finds no
    // running routine and calls NextState itself.
    StopAllRoutines();
}
} // namespace zorvo
