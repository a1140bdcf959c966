#pragma once
// The session and room manager the rest of the game talks to: shared as "SOC_MANAGER", on the network
// object beside ZorvoNetManager. It runs the session's start-up (sign-in, the room client, the HTTP
// login and the server tables), wraps every room operation of ZorvoSocketBase as a routine that
// starts the operation at the call and ends when it has completed (a caller may drop it), and sends
// every outgoing game message.
//
// Start-up failures are not returned: they open the connection-failed popup
// (POPUP_NETWORK_CONNECTION_FAILED) and clear AuthAndReadTableSuccess, which nothing sets back while
// the component lives. A pending deletion or a sanction is no failure here (the connect state shows its
// popup).
//
// Sending: SendLobbyMessage and SendMatchMessage ask the connection watchdog for a ping first, then
// send on their room; SendGameMessage sends without a ping. Without a room, or on a room that was left,
// the message is dropped with a log line.
//
// Main thread only.

#include "game/codec/MsgValue.h"
#include "game/net/session/ZorvoSocketBase.h"

#include <optional>
#include <string>

namespace zorvo
{
class ZorvoSocketManager : public ZorvoSocketBase
{
    ZORVO_CLASS(ZorvoSocketManager, ZorvoSocketBase)

public:
    static constexpr const char* kShareKey = "SOC_MANAGER"; // looked up by name: keep as written

    // What the last login answered (nothing before the first answer).
    struct AuthAnswer
    {
        bool success = false;
        bool Unreg = false;
        bool sanction = false;
        std::string sanction_sdate, sanction_edate;
        uint32_t push_alarm = 0;
    };

    std::string m_serverUrl = "ws://127.0.0.1:8011/";
    // Empty: the login sends this installation's device id (a built-in id would put every player on one
    // account). Set only by developer builds.
    std::string m_userId;
    std::string m_userName = "player";
    std::optional<AuthAnswer> authData;
    bool AuthAndReadTableSuccess = true;

    // --- start-up
    // The sign-in, then CreateClient. The shorter forms use the stored fields.
    Routine Create(std::string userId, std::string userName, std::string serverUrl);
    Routine Create(std::string serverUrl);
    Routine Create();
    // Stores the three values, makes the room client, logs in and loads the tables (13 progress steps
    // of 0.04, the lobby scene's load after the first), then reports a failure.
    Routine CreateClient(std::string userId, std::string userName, std::string serverUrl);
    // The login that withdraws a pending deletion; a failure (no answer, or an answer without success)
    // is reported like a start-up failure.
    Routine AccountDeleteCancel();
    void ShowErrorMessage();

    // --- room operations (each starts at the call)
    Routine JoinLobbyRoom();
    Routine JoinMatchRoom();
    Routine CreateGameRoom(std::string password, std::string alleyId, eGAMEMODE gameMode);
    Routine JoinGameRoom(std::string url, std::string roomId, std::string password, int alleyId,
                         int prevAlleyId, eGAMEMODE gameMode);
    Routine ReconnectLobbyRoom(std::string roomId, std::string sessionId);
    Routine ReconnectMatchRoom(std::string roomId, std::string sessionId);
    Routine ReconnectGameRoom(std::string roomId, std::string sessionId);
    Routine LeaveLobbyRoom(bool consented);
    Routine LeaveGameRoom(bool consented);
    Routine LeaveMatchRoom(bool consented);

    // --- sending (each starts at the call; callers drop the routine)
    Routine SendLobbyMessage(const net::MsgValue& message);
    Routine SendMatchMessage(const net::MsgValue& message);
    Routine SendGameMessage(const net::MsgValue& message);

    void Close();
    std::string GetDeviceId() const;
    static std::string GetPlatform() { return "android"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Auth();
    Routine ServerTable();
    bool m_stepFailed = false; // the last login or table step failed
};
} // namespace zorvo
