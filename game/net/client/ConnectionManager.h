#pragma once
// The connection watchdog's core: the one component (on the scene object "010.global/[Connection]",
// kept across scene loads) that makes the session's room client and lists every room the client has
// handed to it until the room is left. AddRoom opens the room's socket. At quit, every room still
// listed is left with consent.
//
// Instance() finds or makes the object under a lock; it is the only lock in the game's own code.
// Everything else is main thread only.

#include "engine/core/Component.h"
#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

    // A new room client for endpoint, kept in Client (the previous one is dropped). Throws
    // std::invalid_argument for an endpoint that is no ws or wss URL. transport: null for the default.
    ZorvoSocket::Client& CreateClient(const std::string& endpoint, net::NetTransport* transport = nullptr);

    // Lists room until its leave event, and opens its socket; the task is the socket's opening.
    Task<Done> AddRoom(std::shared_ptr<IRoom> room);

    std::unique_ptr<ZorvoSocket::Client> Client;
    std::vector<std::shared_ptr<IRoom>> rooms;

protected:
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Rooms dropped by their leave event, released next frame: never inside their own event.
    std::vector<std::shared_ptr<IRoom>> m_left;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    static std::mutex Lock;
    static ConnectionManager* _instance;
};
} // namespace zorvo::ZorvoSocket
