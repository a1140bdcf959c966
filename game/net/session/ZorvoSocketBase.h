#pragma once
// The session's room client and its three current rooms ("lobby", "match", "game"), with the
// operations that join, create, reconnect and leave them. Every join and reconnect completes
// normally whatever happens: a failure is logged and shows only in the room reference (a failed join
// or create leaves it null; a failed reconnect leaves the old room) and, for reconnects, in an event:
// a lobby or match reconnect that fails raises EVENT_SERVER_LINK_OFF, a game reconnect that fails goes
// back to the title.
//
// Room references: null until the first join of that kind; replaced by every successful join,
// create or reconnect; set to null by a failed join or create and by Close; left as they are by the
// leaves and by a failed reconnect. Replacing a reference neither leaves nor closes the old room.
//
// The operations are named ...Async here; ZorvoSocketManager wraps each as a routine under the
// game's own name. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"
#include "game/net/client/Room.h"
#include "game/net/client/Schema.h"

#include <memory>
#include <string>

namespace zorvo::ZorvoSocket
{
class Client;
}

namespace zorvo
{
// The game mode sent with a game room's join: travels as its integer value.
enum class eGAMEMODE : int
{
    PVP = 0,
    TRAIN = 1,
};

class ZorvoSocketBase : public Component
{
    ZORVO_CLASS(ZorvoSocketBase, Component)

public:
    ~ZorvoSocketBase() override;

    using LobbyRoom = ZorvoSocket::Room<LobbySchema>;
    using MatchRoom = ZorvoSocket::Room<MatchSchema>;
    using GameRoom = ZorvoSocket::Room<GameSchema>;

    std::shared_ptr<LobbyRoom> lobbyroom;
    std::shared_ptr<MatchRoom> matchroom;
    std::shared_ptr<GameRoom> gameroom;

    // The room client of the session (kept by the connection watchdog); null before the first start-up,
    // after Close, and once the watchdog that kept it is gone.
    ZorvoSocket::Client* GetClient() const;

    // Makes the session's room client for endpoint through the connection watchdog. False (logged)
    // for an endpoint that is no ws or wss URL; the client is then null.
    bool Create(const std::string& endpoint);

    // The transport the next Create hands to the room client (null: the default).
    net::NetTransport* transport = nullptr;

    Task<Done> JoinLobbyRoomAsync();
    Task<Done> JoinMatchRoomAsync();
    Task<Done> CreateGameRoomAsync(const std::string& password, const std::string& alleyId,
                                   eGAMEMODE gameMode);
    Task<Done> JoinGameRoomAsync(const std::string& url, const std::string& roomId,
                                 const std::string& password, int alleyId, int prevAlleyId,
                                 eGAMEMODE gameMode);
    Task<Done> ReconnectLobbyRoomAsync(const std::string& roomId, const std::string& sessionId);
    Task<Done> ReconnectMatchRoomAsync(const std::string& roomId, const std::string& sessionId);
    Task<Done> ReconnectGameRoomAsync(const std::string& roomId, const std::string& sessionId);

    // Leave the room when there is one (consented sends the leave request, otherwise the socket just
    // closes) and complete with the room's leave; the reference stays. Fails when the leave fails.
    Task<Done> LeaveLobbyRoomAsync(bool consented);
    Task<Done> LeaveMatchRoomAsync(bool consented);
    Task<Done> LeaveGameRoomAsync(bool consented);
    // Starts the match room's unconsented leave without waiting.
    void LeaveMatchRoomImmediate();
    // Ends the session without waiting: consented leaves of the match, game and lobby rooms (in this
    // order, missing ones skipped), then the client and every room reference are null.
    void Close();

protected:
    void OnApplicationQuit() override;

    // Alive while this component is: continuations of network operations test it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    ZorvoSocket::Client* m_client = nullptr;
};
} // namespace zorvo
