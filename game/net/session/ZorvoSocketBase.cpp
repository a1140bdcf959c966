/*
 * Starts the room operations of a session and files their results once the network answers. Create
 * obtains the client from the connection watchdog; each join, create or reconnect then asks
 * GetClient for it, starts the operation and passes the task to Settle, which later stores the
 * room through a small lambda. The leaves work on the stored references instead and need no
 * client. Because answers can arrive after the component is destroyed, the shared m_alive flag
 * decides whether a lambda may still touch it.
 */
#include "game/net/session/ZorvoSocketBase.h"

#include "engine/core/Log.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/net/client/Client.h"
#include "game/net/client/ConnectionManager.h"

#include <stdexcept>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoSocketBase)

namespace
{
using ZorvoSocket::JoinOptions;

// Completes done when join does, with the room (or null) stored through store.
template <class R, class Store>
Task<Done> Settle(const Task<std::shared_ptr<R>>& join, std::shared_ptr<bool> alive, const char* what,
                  Store store)
{
    // A second task is used so that the caller's wait ends normally even when join fails; the
    // error goes to the log and to store, not to the waiter.
    TaskSource<Done> done;
    join.Then(
        [done, alive, what, store](const Task<std::shared_ptr<R>>& t) mutable
        {
            // The lambda owns a share of the flag, so the flag can be read after the component is
            // destroyed. The store functions capture a raw this and must not run once it is false.
            if (*alive)
            {
                if (t.IsFailed())
                {
                    LogMgr::Instance().LogError(std::string(what) + " failed: " + t.Error().message);
                    store(nullptr, t.Error());
                }
                else
                    store(t.Value(), TaskError{});
            }
            // Resolved after store, so a waiter finds the room reference already updated, and
            // outside the alive test, so a waiter is not left hanging when the component has gone.
            done.Resolve(Done{});
        });
    return done.GetTask();
}

// Having no room counts as a finished leave, so callers need no null test. With a room, its own
// task is returned, so unlike Settle this lets a failure through to the waiter.
template <class R> Task<Done> LeaveRoom(const std::shared_ptr<R>& room, bool consented)
{
    if (!room)
        return Task<Done>::FromValue(Done{});
    return room->Leave(consented);
}
} // namespace

// The flag is set to false rather than just released, because pending continuations hold their own
// shares of it and would otherwise still read true.
ZorvoSocketBase::~ZorvoSocketBase()
{
    *m_alive = false;
}

// m_client does not own the client, so it is compared with the one the watchdog holds now before
// being returned. If the watchdog has moved on to client B while m_client still points to A, the
// result is null and A is never dereferenced. Fetch it afresh after a wait instead of keeping it.
ZorvoSocket::Client* ZorvoSocketBase::GetClient() const
{
    ZorvoSocket::ConnectionManager* watchdog = ZorvoSocket::ConnectionManager::Existing();
    if (m_client == nullptr || watchdog == nullptr || watchdog->Client.get() != m_client)
        return nullptr;
    return m_client;
}

// Only std::invalid_argument is turned into false; other exceptions pass to the caller. The room
// references are left alone, so rooms of an earlier session stay until they are replaced or
// closed.
bool ZorvoSocketBase::Create(const std::string& endpoint)
{
    try
    {
        m_client = &ZorvoSocket::ConnectionManager::Instance().CreateClient(endpoint, transport);
        return true;
    }
    catch (const std::invalid_argument& e)
    {
        log::Warn("the game server's address is unusable: {}", e.what());
        m_client = nullptr;
        return false;
    }
}

Task<Done> ZorvoSocketBase::JoinLobbyRoomAsync()
{
    ZorvoSocket::Client* c = GetClient();
    // A missing session is given the same outcome as a failed join, a null reference and a
    // completed task, so the caller has just lobbyroom to check.
    if (c == nullptr)
    {
        lobbyroom = nullptr;
        LogMgr::Instance().LogError("JoinLobbyRoom: no session");
        return Task<Done>::FromValue(Done{});
    }
    JoinOptions options = JoinOptions::object();
    options["create"] = true;
    options["version"] = "0.1";
    return Settle(c->JoinOrCreate<LobbySchema>("lobby", std::move(options)), m_alive, "JoinLobbyRoom",
                  [this](std::shared_ptr<LobbyRoom> room, const TaskError&) { lobbyroom = room; });
}

Task<Done> ZorvoSocketBase::JoinMatchRoomAsync()
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        matchroom = nullptr;
        LogMgr::Instance().LogError("JoinMatchRoom: no session");
        return Task<Done>::FromValue(Done{});
    }
    JoinOptions options = JoinOptions::object();
    options["create"] = true;
    options["version"] = "0.1";
    return Settle(c->JoinOrCreate<MatchSchema>("match", std::move(options)), m_alive, "JoinMatchRoom",
                  [this](std::shared_ptr<MatchRoom> room, const TaskError&) { matchroom = room; });
}

Task<Done> ZorvoSocketBase::CreateGameRoomAsync(const std::string& password, const std::string& alleyId,
                                                eGAMEMODE gameMode)
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        gameroom = nullptr;
        LogMgr::Instance().LogError("CreateGameRoom: no session");
        return Task<Done>::FromValue(Done{});
    }
    JoinOptions options = JoinOptions::object();
    options["create"] = true;
    options["password"] = password;
    // The alley travels as text here, for example "3", whereas JoinGameRoomAsync sends it as the
    // number 3.
    options["alleyId"] = alleyId;
    options["gameMode"] = static_cast<int>(gameMode);
    return Settle(c->Create<GameSchema>("game", std::move(options)), m_alive, "CreateGameRoom",
                  [this](std::shared_ptr<GameRoom> room, const TaskError&) { gameroom = room; });
}

Task<Done> ZorvoSocketBase::JoinGameRoomAsync(const std::string& url, const std::string& roomId,
                                              const std::string& password, int alleyId, int prevAlleyId,
                                              eGAMEMODE gameMode)
{
    // The session's client is required even though the room's url is passed in, since JoinById is
    // called on that client.
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        gameroom = nullptr;
        LogMgr::Instance().LogError("JoinGameRoom: no session");
        return Task<Done>::FromValue(Done{});
    }
    JoinOptions options = JoinOptions::object();
    options["password"] = password;
    options["alleyId"] = alleyId;
    options["prevAlleyId"] = prevAlleyId;
    options["gameMode"] = static_cast<int>(gameMode);
    return Settle(c->JoinById<GameSchema>(url, roomId, std::move(options)), m_alive, "JoinGameRoom",
                  [this](std::shared_ptr<GameRoom> room, const TaskError&) { gameroom = room; });
}

Task<Done> ZorvoSocketBase::ReconnectLobbyRoomAsync(const std::string& roomId, const std::string& sessionId)
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
        return Task<Done>::FromValue(Done{});
    }
    return Settle(c->Reconnect<LobbySchema>(roomId, sessionId), m_alive, "ReconnectLobbyRoom",
                  [this](std::shared_ptr<LobbyRoom> room, const TaskError&)
                  {
                      // The reference is replaced only on success, so after a failure the old room
                      // object is still there for code that reads it.
                      if (room)
                          lobbyroom = room;
                      else
                          WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
                  });
}

Task<Done> ZorvoSocketBase::ReconnectMatchRoomAsync(const std::string& roomId, const std::string& sessionId)
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
        return Task<Done>::FromValue(Done{});
    }
    return Settle(c->Reconnect<MatchSchema>(roomId, sessionId), m_alive, "ReconnectMatchRoom",
                  [this](std::shared_ptr<MatchRoom> room, const TaskError&)
                  {
                      if (room)
                          matchroom = room;
                      else
                          WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
                  });
}

Task<Done> ZorvoSocketBase::ReconnectGameRoomAsync(const std::string& roomId, const std::string& sessionId)
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        // Losing the game room leads back to the title rather than to the link-off event, here and
        // in the failure branch below.
        ZorvoGlobal::GoBackToTitleNow();
        return Task<Done>::FromValue(Done{});
    }
    return Settle(c->Reconnect<GameSchema>(roomId, sessionId), m_alive, "ReconnectGameRoom",
                  [this](std::shared_ptr<GameRoom> room, const TaskError&)
                  {
                      if (room)
                          gameroom = room;
                      else
                          ZorvoGlobal::GoBackToTitleNow();
                  });
}

Task<Done> ZorvoSocketBase::LeaveLobbyRoomAsync(bool consented)
{
    return LeaveRoom(lobbyroom, consented);
}

Task<Done> ZorvoSocketBase::LeaveMatchRoomAsync(bool consented)
{
    return LeaveRoom(matchroom, consented);
}

Task<Done> ZorvoSocketBase::LeaveGameRoomAsync(bool consented)
{
    return LeaveRoom(gameroom, consented);
}

void ZorvoSocketBase::LeaveMatchRoomImmediate()
{
    // The returned task is dropped, so a failure of this leave is not reported here. The reference
    // stays set.
    if (matchroom)
        matchroom->Leave(false);
}

// Each leave is started before its reference is dropped, as the reference is what reaches the
// room. The client is only forgotten, not destroyed, since the watchdog owns it. A repeated call
// finds null references and sends nothing more.
void ZorvoSocketBase::Close()
{
    if (matchroom)
        matchroom->Leave(true);
    matchroom = nullptr;
    if (gameroom)
        gameroom->Leave(true);
    gameroom = nullptr;
    if (lobbyroom)
        lobbyroom->Leave(true);
    m_client = nullptr;
    lobbyroom = nullptr;
}

void ZorvoSocketBase::OnApplicationQuit()
{
    // Close does not wait for the rooms to answer, so quitting is not held up by the network.
    Close();
}
} // namespace zorvo
