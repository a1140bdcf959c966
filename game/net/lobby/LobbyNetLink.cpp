/*
 * Gives the lobby handlers one way to send, report and raise, whatever hooks the session has
 * filled in. Requests end in Send, which warns and drops a message without its room, while events
 * fall back to the real bus. Accepted builds on FailurePopup and Raise, so a replaced broadcast
 * sees those events too.
 */
#include "game/net/lobby/LobbyNetLink.h"

#include "engine/core/Log.h"
#include "game/codec/GameMessage.h"
#include "game/core/WyEventListener.h"
#include "game/net/session/ZorvoPacketEncode.h"

namespace zorvo
{
namespace
{
// The message is moved only on the path that returns, so it is still whole when its command is
// read for the warning. If that fails, the read error is logged instead.
void Send(const std::function<void(net::MsgValue)>& send, net::MsgValue message, const char* room)
{
    if (send)
    {
        send(std::move(message));
        return;
    }
    std::string error;
    const auto cmd = net::ReadCommand(message, &error);
    log::Warn("lobby messages: no {} room to send {} in; dropped", room,
              cmd ? ZorvoSocket::CommandText(*cmd) : error);
}
} // namespace

void LobbyNetLink::SendLobby(net::MsgValue message) const
{
    Send(sendLobby, std::move(message), "lobby");
}

void LobbyNetLink::SendGame(net::MsgValue message) const
{
    Send(sendGame, std::move(message), "game");
}

void LobbyNetLink::Analytics(bool oneTime, std::string_view name) const
{
    if (analytics)
        analytics(oneTime, name);
}

void LobbyNetLink::Raise(std::string_view name, const ValueList& args) const
{
    if (broadcast)
        broadcast(name, args);
    else
        WyEventListener::Broadcast(name, args);
}

void LobbyNetLink::FailurePopup(ZorvoSocket::ZorvoPacket res) const
{
    Raise("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {ZorvoSocket::ResultText(res)});
}

bool LobbyNetLink::Accepted(ZorvoSocket::ZorvoPacket res, std::string_view failedEvent,
                            const ValueList& failedArgs) const
{
    if (res == ZorvoSocket::ZorvoPacket::RESPONSE_OK)
        return true;
    FailurePopup(res);
    if (!failedEvent.empty())
        Raise(failedEvent, failedArgs);
    return false;
}

void LobbyNetLink::RequestInfo() const
{
    SendLobby(ZorvoSocket::ZorvoPacketEncode::RQ_USER_INFO());
}

void LobbyNetLink::RequestInventory() const
{
    SendLobby(ZorvoSocket::ZorvoPacketEncode::RQ_USER_INVENTORY());
}
} // namespace zorvo
