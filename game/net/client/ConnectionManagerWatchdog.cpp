// The connection watchdog's ping, pong wait, reconnection, in-game socket check, pause and resume.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/eCOMMON_POPUP.h"
#include "game/core/ePOPUP.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/client/Room.h"
#include "game/net/session/KelMgr.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoPacketEncode.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "game/services/EngineAnalyticsMgr.h"

namespace zorvo::ZorvoSocket
{
using State = ZorvoNetManager::State;

// Keeps a lobby, match or game link alive by sending a ping, waiting for the pong and reopening
// the room when none comes. SendPing starts WaitUntilPong, which repeats pings, opens the
// disconnection popup and calls ReConnect as its timer passes their marks. pingCount is the gate:
// it is nonzero from the start of a wait until ResetPing, and SendPing refuses while it is.
// CheckIngamePing separately watches the game socket, and OnApplicationPause restarts the cycle on
// resume. Reconnection goes to GoBackToTitle when the current state has no room to reopen.
Handle<ZorvoNetManager> ConnectionManager::_net;
Handle<ZorvoSocketManager> ConnectionManager::_soc;

namespace
{
float FrameDelta()
{
    return Runtime::Current().GetClock().DeltaTime();
}
float RealFrameDelta()
{
    return Runtime::Current().GetClock().UnscaledDeltaTime();
}
// The checks run left to right, so a missing room or a room without a connection counts as closed
// and is never dereferenced.
bool IsOpen(const std::shared_ptr<ZorvoSocketBase::GameRoom>& room)
{
    return room && room->connection && room->connection->IsOpen;
}
} // namespace

void ConnectionManager::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ConnectionManager::Start()
{
    StartRoutine(CheckIngamePing(), "CheckIngamePing");
}

// A handle is fetched again only when it is empty, so a manager that has gone away is replaced at
// the next lookup. Net() and Soc() do no lookup themselves and can return null until this has run.
void ConnectionManager::LookUpManagers()
{
    if (_net.Get() == nullptr)
        _net = WyShareObject::Get<ZorvoNetManager>(ZorvoNetManager::kShareKey);
    if (_soc.Get() == nullptr)
        _soc = WyShareObject::Get<ZorvoSocketManager>(ZorvoSocketManager::kShareKey);
}

ZorvoNetManager* ConnectionManager::Net()
{
    return _net.Get();
}

ZorvoSocketManager* ConnectionManager::Soc()
{
    return _soc.Get();
}

// True only for a multiplayer lane in the ON_GAME state. A missing net manager or lane gives
// false, so OnApplicationPause then takes its ping path instead of watching the socket.
bool ConnectionManager::GetIsIngame() const
{
    const ZorvoNetManager* net = _net.Get();
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    return net != nullptr && net->GetState() == State::ON_GAME && lane != nullptr && lane->IsMultiPlay();
}

// Returns true only when a ping went out and a wait was started. The false paths leave pingCount
// at 0 if it was 0, so the caller may simply try again later.
bool ConnectionManager::SendPing()
{
    if (pingCount != 0)
        return false;
    // Must be cleared before the wait starts: ResetPing leaves it true, and WaitUntilPong would
    // take that for an answer and end on its first pass.
    m_bPongRecieved = false;
    LookUpManagers();
    ZorvoNetManager* net = Net();
    if (net == nullptr)
        return false;
    ZorvoSocketManager* soc = Soc();
    const State state = net->GetState();
    switch (state)
    {
    case State::ON_LOBBY:
    case State::ON_MATCH:
    {
        const std::shared_ptr<RoomBase> room =
            soc == nullptr ? nullptr
                           : (state == State::ON_LOBBY ? std::shared_ptr<RoomBase>(soc->lobbyroom)
                                                       : std::shared_ptr<RoomBase>(soc->matchroom));
        if (!room)
        {
            ReConnect();
            return false;
        }
        room->Send(ZorvoPacketEncode::NT_PING()); // open or not: a lost link shows as a missing pong
        break;
    }
    case State::ON_GAME:
        // Unlike the lobby and match rooms, the game room must be open. A closed one goes straight
        // to ReConnect, and no pong wait is started.
        if (soc == nullptr || !IsOpen(soc->gameroom))
        {
            ReConnect();
            return false;
        }
        soc->gameroom->Send(ZorvoPacketEncode::NT_PING());
        break;
    default:
        return false;
    }
    StopRoutine(m_waitUntilPong);
    m_waitUntilPong = StartRoutine(WaitUntilPong(static_cast<int>(state)), "WaitUntilPong");
    return true;
}

// Repeats the ping from inside WaitUntilPong, so it neither checks pingCount nor starts another
// wait. The state is read afresh, so the ping goes to the room that is current now. A missing
// lobby or match room is skipped, while a closed game room triggers a reconnect.
void ConnectionManager::SendNextPing()
{
    ZorvoNetManager* net = Net();
    if (net == nullptr)
        return;
    ZorvoSocketManager* soc = Soc();
    switch (net->GetState())
    {
    case State::ON_LOBBY:
        if (soc != nullptr && soc->lobbyroom)
            soc->lobbyroom->Send(ZorvoPacketEncode::NT_PING());
        break;
    case State::ON_MATCH:
        if (soc != nullptr && soc->matchroom)
            soc->matchroom->Send(ZorvoPacketEncode::NT_PING());
        break;
    case State::ON_GAME:
        if (soc != nullptr && IsOpen(soc->gameroom))
            soc->gameroom->Send(ZorvoPacketEncode::NT_PING());
        else
            ReConnect();
        break;
    default:
        break;
    }
}

// Runs one pong wait, one pass per tick, until the pong arrives, the 10 + 5 = 15 second limit
// passes or the game returns to the title. ResetPing can also stop it from outside.
Routine ConnectionManager::WaitUntilPong(int netState)
{
    (void)netState;
    m_fTimeSinceFirstPing = 0.0f;
    pingCount = 1;
    reconnectAttempts = 0;
    m_fTimeDurationWaitPong = 10.0f;
    m_fTimeForDisconnectionPopup = 5.0f;
    const float limit = m_fTimeDurationWaitPong + m_fTimeForDisconnectionPopup;
    // The repeated pings and the reconnection attempts fall due as this one timer passes their marks,
    // so they cannot drift apart from the popup and the limit.
    float nextPing = m_fTimeForNextPing;
    float nextReconnect = m_fTimeForTryReconnect;
    while (true)
    {
        if (m_bPongRecieved)
            co_return;
        m_fTimeSinceFirstPing += FrameDelta();
        if (m_fTimeSinceFirstPing > limit)
            co_return; // given up: pingCount stays until a reset
        // At most one ping goes out per tick. If m_fTimeForNextPing were 3, pings would follow
        // after 3, 6, 9 and 12 seconds and pingCount would end at 5, because the limit check above
        // ends the wait before the mark at 15 is handled.
        if (m_fTimeSinceFirstPing > nextPing)
        {
            ++pingCount;
            nextPing += m_fTimeForNextPing;
            SendNextPing();
        }
        // Called on every tick after 5 seconds; the popup's own flag keeps that to one popup and
        // one analytics event.
        if (m_fTimeSinceFirstPing > m_fTimeForDisconnectionPopup)
            ActivateNetworkDisconnectionPopup(true);
        // After a resume outside a game the wait has its own limit, and passing it leads to the
        // title instead of further reconnects.
        if (m_bPingSendedAfterResume && m_fTimeSinceFirstPing > m_fPongWaitTimeAfterPaused)
        {
            GoBackToTitle();
            co_return;
        }
        if (m_fTimeSinceFirstPing > nextReconnect)
        {
            nextReconnect += m_fTimeForTryReconnect;
            ++reconnectAttempts;
            ReConnect();
        }
        co_await NextTick{};
    }
}

// Ends the current cycle and reopens the gate for SendPing. It also clears the resume flag and
// closes both popups, so a caller that wants either must set it afterwards, as OnApplicationPause
// does.
void ConnectionManager::ResetPing()
{
    pingCount = 0;
    m_bPongRecieved = true;
    m_bPingSendedAfterResume = false;
    ActivateNetworkDisconnectionPopup(false);
    ActivateReFocusPopup(false);
    StopRoutine(m_waitUntilPong);
    StopRoutine(m_reconnection);
}

void ConnectionManager::UserWantToRetryConnection()
{
    // Runs before the broadcast so that pingCount is already 0 and a ping sent by a listener is
    // not refused.
    ResetPing();
    WyEventListener::Broadcast("EVENT_NET_RECONNECT");
}

// The newest request wins: a run still waiting is stopped first. The bool argument is not used.
void ConnectionManager::ReConnect(bool)
{
    StopRoutine(m_reconnection);
    m_reconnection = StartRoutine(Reconnection(), "Reconnection");
}

Routine ConnectionManager::Reconnection()
{
    // Returns before the guard below exists, so this run leaves the flag and the run number of the
    // other one untouched.
    if (m_bReconnecting)
        co_return;
    m_bReconnecting = true;
    // Cleared however this run ends, stopped while it waits included; a later run owns the flag.
    const uint64_t run = ++m_reconnectionRun;
    struct ClearOnEnd
    {
        ConnectionManager* self;
        uint64_t run;
        std::shared_ptr<bool> alive;
        ~ClearOnEnd()
        {
            // alive is tested first, so self is not touched once the manager is gone, which
            // GoBackToTitle can cause in the middle of a run.
            if (*alive && self->m_reconnectionRun == run)
                self->m_bReconnecting = false;
        }
    } clear{this, run, m_alive};

    LookUpManagers();
    ZorvoNetManager* net = Net();
    ZorvoSocketManager* soc = Soc();
    if (net == nullptr)
    {
        WyEventListener::Broadcast("EVENT_NET_RECONNECT");
        co_return;
    }
    Handle<ZorvoNetManager> netHandle(net);
    // The new room is hooked when its reconnect completes, even when this run was stopped meanwhile.
    auto hookWhenDone = [netHandle](const Task<Done>& task, void (ZorvoNetManager::*hook)())
    {
        // The net manager is looked up through its handle on completion, since it may have gone
        // while the reconnect was pending.
        task.Then(
            [netHandle, hook](const Task<Done>&)
            {
                if (ZorvoNetManager* n = netHandle.Get())
                    (n->*hook)();
            });
    };
    switch (net->GetState())
    {
    case State::ON_LOBBY:
    {
        if (soc == nullptr || !soc->lobbyroom)
        {
            GoBackToTitle();
            co_return;
        }
        const Task<Done> task =
            soc->ReconnectLobbyRoomAsync(soc->lobbyroom->Id.value_or(""), soc->lobbyroom->SessionId);
        hookWhenDone(task, &ZorvoNetManager::SetLobbyHandler);
        co_await WaitTask(task);
        break;
    }
    case State::ON_MATCH:
    {
        if (soc == nullptr || !soc->matchroom)
        {
            GoBackToTitle();
            co_return;
        }
        const Task<Done> task =
            soc->ReconnectMatchRoomAsync(soc->matchroom->Id.value_or(""), soc->matchroom->SessionId);
        hookWhenDone(task, &ZorvoNetManager::SetMatchHandler);
        co_await WaitTask(task);
        break;
    }
    case State::ON_GAME:
    {
        if (soc == nullptr || !soc->gameroom)
        {
            GoBackToTitle();
            co_return;
        }
        const Task<Done> task =
            soc->ReconnectGameRoomAsync(soc->gameroom->Id.value_or(""), soc->gameroom->SessionId);
        hookWhenDone(task, &ZorvoNetManager::SetGameHandler);
        co_await WaitTask(task);
        break;
    }
    default:
        break;
    }
}

// Destroys this manager, so callers must return straight afterwards, as the routines above do with
// co_return.
void ConnectionManager::GoBackToTitle()
{
    StopAllRoutines();
    SceneObject::Destroy(this);
    {
        const std::lock_guard lock(Lock);
        // Clears the shared pointer only if it still names this object, so another instance that
        // has taken its place is kept.
        if (_instance == this)
            _instance = nullptr;
    }
    ZorvoGlobal::GoBackToTitleNow();
}

void ConnectionManager::ActivateNetworkDisconnectionPopup(bool bActivate)
{
    // Once another login is reported, this neither opens nor closes the popup, so the account
    // message is not joined by a disconnection one.
    if (m_bReceivePacketUserAnotherLogin)
        return;
    if (bActivate)
    {
        if (m_bNetworkDisconnectionPopupOpened || m_bRefocusPopupOpened)
            return;
        m_bNetworkDisconnectionPopupOpened = true;
        EngineAnalyticsMgr::Instance().SendEventGameServerErr();
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION});
    }
    else if (m_bNetworkDisconnectionPopupOpened)
    {
        m_bNetworkDisconnectionPopupOpened = false;
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION});
    }
}

void ConnectionManager::ActivateReFocusPopup(bool bActivate)
{
    if (bActivate)
    {
        if (m_bRefocusPopupOpened)
            return;
        m_bRefocusPopupOpened = true;
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::REFOCUS});
    }
    else if (m_bRefocusPopupOpened)
    {
        m_bRefocusPopupOpened = false;
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::REFOCUS});
    }
}

// Polls every 0.2 seconds and acts only after about ten closed polls in a row; one open poll, or
// leaving the game, starts the count again.
Routine ConnectionManager::CheckIngamePing()
{
    float closedFor = 0.0f;
    while (true)
    {
        co_await WaitSeconds{0.2f};
        ZorvoSocketManager* soc = Soc();
        if (GetIsIngame() && soc != nullptr && soc->gameroom && !IsOpen(soc->gameroom))
        {
            closedFor += 0.2f;
            if (closedFor > 2.0f)
            {
                closedFor = 0.0f;
                // While the popup is open a reconnection is already being dealt with, so nothing
                // is started here. Otherwise the new socket gets 2 seconds to open before the ping
                // tests it.
                if (!m_bNetworkDisconnectionPopupOpened)
                {
                    ActivateNetworkDisconnectionPopup(true);
                    ReConnect();
                    co_await WaitSeconds{2.0f};
                    SendPing();
                }
            }
        }
        else
            closedFor = 0.0f;
    }
}

void ConnectionManager::OnApplicationPause(bool paused)
{
    if (paused)
    {
        m_bIsPaused = true;
        return;
    }
    // A resume without a recorded pause is ignored, so it does not reset a running wait.
    if (!m_bIsPaused)
        return;
    m_bIsPaused = false;
    if (GetIsIngame())
    {
        StopRoutine(m_tryReconnect);
        m_tryReconnect = StartRoutine(TryReconnectIfConnectionFalse(), "TryReconnectIfConnectionFalse");
    }
    else
    {
        ResetPing();
        // Set after ResetPing, which clears it, and before SendPing, so the new wait runs with the
        // resume limit.
        m_bPingSendedAfterResume = true;
        SendPing();
    }
    ActivateReFocusPopup(true);
    KelMgr::Instance().ResumeCheck();
}

// Watches the game socket for up to 2 seconds of unscaled time after a resume. A closed socket
// cuts this short with a 0.1 second pause; both paths end in SendPingAfterReFocus.
Routine ConnectionManager::TryReconnectIfConnectionFalse()
{
    ResetPing();
    float elapsed = 0.0f;
    while (true)
    {
        elapsed += RealFrameDelta();
        ZorvoSocketManager* soc = Soc();
        if (soc == nullptr || !IsOpen(soc->gameroom))
        {
            co_await WaitSeconds{0.1f};
            SendPingAfterReFocus();
            co_return;
        }
        co_await NextTick{};
        if (elapsed >= 2.0f)
            break;
    }
    SendPingAfterReFocus();
}

void ConnectionManager::EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN()
{
    if (m_bReceivePacketUserAnotherLogin)
        return;
    // The popup must be closed before the flag is set, because ActivateNetworkDisconnectionPopup
    // does nothing once it is.
    ActivateNetworkDisconnectionPopup(false);
    m_bReceivePacketUserAnotherLogin = true;
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::SAME_ACCOUNT_LOGIN});
}
} // namespace zorvo::ZorvoSocket
