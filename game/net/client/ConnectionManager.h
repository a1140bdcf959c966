#pragma once
// The connection watchdog: the one component (on the scene object "010.global/[Connection]", kept
// across scene loads) that makes the session's room client, lists every room the client has handed
// to it until the room is left (AddRoom opens the room's socket; at quit every listed room is left with
// consent), and watches the link to the game server.
//
// Watching: SendPing pings the room of the network session's state (the lobby room in ON_LOBBY, the
// match room in ON_MATCH, the game room in ON_GAME) and starts the pong wait, measured on one timer of
// game time: a repeated ping each time the timer passes another whole second, the network-disconnection
// popup and a reconnection when it passes 5 s, another reconnection when it passes 10 s, and the wait
// gives up when it passes 15 s (all comparisons strictly greater). A pong (HeartBeat) ends the cycle and
// closes the popups. A reconnection rejoins the state's room by its id and session id and has the
// network session manager hook the new room. During a multiplayer game the game room's socket is also
// checked every 0.2 s. Coming back from the background shows the refocus popup and pings (outside a
// game an unanswered resume ping returns to the title after 5 s). Once the server reports that the
// account signed in elsewhere, the disconnection popup never opens again.
//
// Instance() finds or makes the object under a lock; it is the only lock in the game's own code.
// Everything else is main thread only.

#include "engine/core/Component.h"
#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvo
{
class ZorvoNetManager;
class ZorvoSocketManager;
} // namespace zorvo

namespace zorvo::ZorvoSocket
{
class Client;
class IRoom;

class ConnectionManager : public Component
{
    ZORVO_CLASS(ConnectionManager, Component)

public:
    ~ConnectionManager() override;

    static constexpr const char* SingletonName =
        "010.global/[Connection]"; // looked up by name: keep as written

    static ConnectionManager& Instance();
    // The watchdog when one lives; never makes one.
    static ConnectionManager* Existing();

    // A new room client for endpoint, kept in Client (the previous one is dropped). Throws
    // std::invalid_argument for an endpoint that is no ws or wss URL. transport: null for the default.
    ZorvoSocket::Client& CreateClient(const std::string& endpoint, net::NetTransport* transport = nullptr);

    // Lists room until its leave event, and opens its socket; the task is the socket's opening.
    Task<Done> AddRoom(std::shared_ptr<IRoom> room);

    std::unique_ptr<ZorvoSocket::Client> Client;
    std::vector<std::shared_ptr<IRoom>> rooms;

    // --- the watchdog
    // Pings the room of the session's state and starts the pong wait; false when a ping is outstanding,
    // the state has no room, or the room is missing (then a reconnection starts instead).
    bool SendPing();
    void SendNextPing();
    bool SendPingAfterReFocus() { return SendPing(); }
    void ResetPing();
    // Every NT_PONG of any room.
    void HeartBeat() { ResetPing(); }
    // The disconnection popup's retry: a fresh sign-in from the session's CONNECT state.
    void UserWantToRetryConnection();
    // Restarts the reconnection routine (the flag is not read).
    void ReConnect(bool bGoBackToTitleIfNotConnected = false);
    // Stops the watchdog, removes it (the next Instance() makes a fresh one) and returns to the title.
    void GoBackToTitle();
    void ActivateNetworkDisconnectionPopup(bool bActivate);
    void ActivateReFocusPopup(bool bActivate);
    float GetDurationWaitPong() const { return m_fTimeDurationWaitPong; }
    // In a multiplayer game: the session in ON_GAME, a lane master, and a server-run mode.
    bool GetIsIngame() const;

    void EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN();

    uint64_t pingCount = 0;
    bool m_bPongRecieved = false;
    bool m_bNetworkDisconnectionPopupOpened = false;
    bool m_bRefocusPopupOpened = false;
    float m_fTimeDurationWaitPong = 10.0f;
    float m_fTimeSinceFirstPing = 0.0f;
    float m_fTimeForNextPing = 1.0f;
    float m_fTimeForTryReconnect = 5.0f;
    float m_fTimeForDisconnectionPopup = 5.0f;
    float m_fPongWaitTimeAfterPaused = 5.0f;
    bool m_bReconnecting = false;
    bool m_bReceivePacketUserAnotherLogin = false;
    bool m_bIsPaused = false;
    bool m_bPingSendedAfterResume = false;
    // Reconnection attempts made by the current pong wait (diagnostics and tests).
    int reconnectAttempts = 0;

    Routine CheckIngamePing();
    Routine WaitUntilPong(int netState);
    Routine Reconnection();
    Routine TryReconnectIfConnectionFalse();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    ZorvoNetManager* Net();
    ZorvoSocketManager* Soc();
    void LookUpManagers();

    // Rooms dropped by their leave event, released next frame: never inside their own event.
    std::vector<std::shared_ptr<IRoom>> m_left;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    RoutineHandle m_waitUntilPong, m_reconnection, m_tryReconnect;
    uint64_t m_reconnectionRun = 0; // which run of Reconnection owns m_bReconnecting

    static std::mutex Lock;
    static ConnectionManager* _instance;
    static Handle<ZorvoNetManager> _net;
    static Handle<ZorvoSocketManager> _soc;
};
} // namespace zorvo::ZorvoSocket
