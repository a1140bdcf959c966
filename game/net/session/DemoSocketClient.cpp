/*
 * Connects a panel of buttons to the session manager found on the same object. Clicks either call
 * the manager directly or start a join routine, which waits for the room, checks that it exists
 * and then attaches log listeners to it. The match room's listener goes further: a successful
 * match starts the game room join by itself. The manager and this panel are reached through
 * handles, because either may disappear while a routine waits or a listener is still attached.
 */
#include "game/net/session/DemoSocketClient.h"

#ifdef ZORVO_DEVELOPER

#include "engine/core/SceneObject.h"
#include "game/codec/GameMessage.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/net/session/ZorvoSocketManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(DemoSocketClient)

namespace
{
using P = ZorvoSocket::ZorvoPacket;

// Ties a button to a member function. An absent button is skipped, and the listener holds a
// handle, so a click after the panel is destroyed does nothing.
void Bind(const Handle<ui::Button>& button, Handle<DemoSocketClient> self, void (DemoSocketClient::*action)())
{
    if (ui::Button* b = button.Get())
        b->onClick.AddListener(
            [self, action]
            {
                if (DemoSocketClient* c = self.Get())
                    (c->*action)();
            });
}

void LogMessage(const char* room, uint16_t wanted, const net::MsgValue& message)
{
    // The command is optional, and an empty one never equals a number, so messages without a
    // command are passed over like those with another command.
    if (net::ReadCommand(message) == wanted)
        LogMgr::Instance().LogFormat("{} room message {}", room, wanted);
}
} // namespace

void DemoSocketClient::Awake()
{
    // Looked up in Awake so that the handle is set before Start attaches the buttons that use it.
    m_Socket = GetSceneObject().GetComponent<ZorvoSocketManager>();
}

void DemoSocketClient::Start()
{
    Handle<DemoSocketClient> self(this);
    Bind(m_ConnectButton, self, &DemoSocketClient::OnClickConnect);
    Bind(m_JoinLobbyButton, self, &DemoSocketClient::OnClickJoinLobby);
    Bind(m_JoinMatchButton, self, &DemoSocketClient::OnClickJoinMatch);
    Bind(m_JoinGameButton, self, &DemoSocketClient::OnClickJoinGame);
    Bind(m_SendMessageButton, self, &DemoSocketClient::OnClickSendMessage);
    Bind(m_LeaveGameButton, self, &DemoSocketClient::OnClickLeaveGame);
    Bind(m_LeaveMatchButton, self, &DemoSocketClient::OnClickLeaveMatch);
}

std::string DemoSocketClient::GetDeviceId() const
{
    const ui::Text* id = m_IdDeviceText.Get();
    // A non-empty text in the panel wins; an absent or empty one gives the device's own id.
    return id != nullptr && !id->GetText().empty() ? id->GetText() : MyGlobals::GetDeviceID();
}

void DemoSocketClient::ShowSession(const std::string& sessionId)
{
    if (ui::Text* t = m_SessionIdText.Get())
        t->SetText("sessionId: " + sessionId);
}

void DemoSocketClient::OnClickConnect()
{
    ZorvoSocketManager* soc = m_Socket.Get();
    if (soc == nullptr)
        return;
    // The manager's stored address is used only when there is no input field. A field that exists
    // but is empty passes its empty text on.
    const std::string endpoint = m_EndpointField ? m_EndpointField->GetText() : soc->m_serverUrl;
    LogMgr::Instance().Log("Creating to " + endpoint);
    StartRoutine(soc->Create(GetDeviceId(), "developer", endpoint));
}

void DemoSocketClient::OnClickJoinLobby()
{
    StartRoutine(JoinLobby());
}

void DemoSocketClient::OnClickJoinMatch()
{
    StartRoutine(JoinMatch());
}

void DemoSocketClient::OnClickJoinGame()
{
    // Joins a fixed test room, "1234" with password "1234"; a match found through the match room
    // supplies its own password instead.
    StartRoutine(JoinGame("", "1234", "1234"));
}

Routine DemoSocketClient::JoinLobby()
{
    if (ZorvoSocketManager* soc = m_Socket.Get())
        co_await soc->JoinLobbyRoom();
    // Fetched again because the manager may have gone during the join. Success is judged by
    // whether the room now exists, as the join hands back no result here.
    ZorvoSocketManager* soc = m_Socket.Get();
    if (soc == nullptr || !soc->lobbyroom)
    {
        LogMgr::Instance().LogError("Joined lobby room failed");
        co_return;
    }
    // These listeners capture nothing, so they stay valid even if the panel is destroyed before
    // the room.
    soc->lobbyroom->OnError.Add([](const std::string& e)
                                { LogMgr::Instance().LogError("lobby room: " + e); });
    soc->lobbyroom->OnMessage.Add([](const net::MsgValue& m) { LogMessage("lobby", 109, m); });
    LogMgr::Instance().Log("Joined lobby room successfully.");
    ShowSession(soc->lobbyroom->SessionId);
}

Routine DemoSocketClient::JoinMatch()
{
    if (ZorvoSocketManager* soc = m_Socket.Get())
        co_await soc->JoinMatchRoom();
    ZorvoSocketManager* soc = m_Socket.Get();
    if (soc == nullptr || !soc->matchroom)
    {
        LogMgr::Instance().LogError("Joined match room failed");
        co_return;
    }
    Handle<DemoSocketClient> self(this);
    soc->matchroom->OnError.Add([](const std::string& e)
                                { LogMgr::Instance().LogError("match room: " + e); });
    // Attached before the match request is sent at the end of this routine, so the answer cannot
    // arrive with nobody listening.
    soc->matchroom->OnMessage.Add(
        [self](const net::MsgValue& m)
        {
            DemoSocketClient* demo = self.Get();
            const auto cmd = net::ReadCommand(m);
            LogMgr::Instance().LogFormat("match room message {}", cmd.value_or(0));
            // The command is logged even when the panel is gone, but acting on it needs the panel,
            // a command and, below, the manager.
            if (demo == nullptr || !cmd)
                return;
            ZorvoSocketManager* s = demo->m_Socket.Get();
            if (s == nullptr)
                return;
            if (*cmd == static_cast<uint16_t>(P::CM_MATCH_MAKING_FAILED))
                s->LeaveMatchRoom(true);
            else if (*cmd == static_cast<uint16_t>(P::CM_MATCH_MAKING_SUCCESS))
            {
                const net::MsgValue* data = net::MessageData(m);
                // The password is copied into a string of its own before the room is touched,
                // because `data` points into the message. Data that is not a text gives an empty
                // password.
                const std::string password = data != nullptr && data->IsString() ? data->AsString() : "";
                s->LeaveMatchRoom(true);
                // Started on the panel rather than awaited, since a listener is a plain function
                // and cannot wait.
                demo->StartRoutine(demo->JoinGame("", "123", password));
            }
        });
    LogMgr::Instance().Log("Joined match room successfully.");
    ShowSession(soc->matchroom->SessionId);
    // The request carries no data; the manager needs the match room, whose existence was checked
    // above.
    soc->SendMatchMessage(net::MakeMessage(P::RQ_MATCH_MAKING));
}

// The strings are taken by value on purpose: the routine keeps its own copies while it waits,
// after the caller's strings are gone. References here could dangle.
Routine DemoSocketClient::JoinGame(std::string url, std::string roomId, std::string password)
{
    if (ZorvoSocketManager* soc = m_Socket.Get())
        co_await soc->JoinGameRoom(url, roomId, password, 10000, 0, eGAMEMODE::PVP);
    ZorvoSocketManager* soc = m_Socket.Get();
    if (soc == nullptr || !soc->gameroom)
    {
        LogMgr::Instance().LogError("Joined game room failed");
        co_return;
    }
    soc->gameroom->OnError.Add([](const std::string& e) { LogMgr::Instance().LogError("game room: " + e); });
    soc->gameroom->OnMessage.Add([](const net::MsgValue& m) { LogMessage("game", 10000, m); });
    LogMgr::Instance().Log("Joined game room successfully.");
    ShowSession(soc->gameroom->SessionId);
}

void DemoSocketClient::OnClickSendMessage()
{
    ZorvoSocketManager* soc = m_Socket.Get();
    // Checked first so that a click without a game room gives a log line instead of a send.
    if (soc == nullptr || !soc->gameroom)
    {
        LogMgr::Instance().Log("Room is not connected!");
        return;
    }
    // The data is the bare text "test", not a map with named keys.
    soc->SendGameMessage(net::MakeMessage(P::NT_GAME_MESSAGE, net::MsgValue("test")));
}

void DemoSocketClient::OnClickLeaveGame()
{
    if (ZorvoSocketManager* soc = m_Socket.Get())
        soc->LeaveGameRoom(true);
}

void DemoSocketClient::OnClickLeaveMatch()
{
    if (ZorvoSocketManager* soc = m_Socket.Get())
        soc->LeaveMatchRoom(true);
}
} // namespace zorvo

#endif
