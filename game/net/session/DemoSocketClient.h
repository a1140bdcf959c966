#pragma once
// Developer builds only: a panel of buttons that drives the session and room manager on the same
// object by hand: connect to the endpoint typed in, join the lobby, the match-making room (which asks
// for a match) or a game room, send a test message, leave. What comes back is logged; the ids show in
// the panel's texts. Any widget may be absent.

#ifdef ZORVO_DEVELOPER

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/net/session/ZorvoSocketBase.h"

#include <string>

namespace zorvo
{
class ZorvoSocketManager;

class DemoSocketClient : public Component
{
    ZORVO_CLASS(DemoSocketClient, Component)

public:
    Handle<ZorvoSocketManager> m_Socket;
    Handle<ui::Button> m_ConnectButton, m_JoinLobbyButton, m_JoinMatchButton, m_JoinGameButton,
        m_SendMessageButton, m_LeaveGameButton, m_LeaveMatchButton, m_GetAvailableRoomsButton;
    Handle<ui::InputField> m_EndpointField;
    Handle<ui::Text> m_IdText, m_SessionIdText, m_IdDeviceText;

    void OnClickConnect();
    void OnClickJoinLobby();
    void OnClickJoinMatch();
    void OnClickJoinGame();
    void OnClickSendMessage();
    void OnClickLeaveGame();
    void OnClickLeaveMatch();
    std::string GetDeviceId() const;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine JoinLobby();
    Routine JoinMatch();
    Routine JoinGame(std::string url, std::string roomId, std::string password);
    void ShowSession(const std::string& sessionId);
};
} // namespace zorvo

#endif
