#pragma once
// The room client of one game-server session: it reserves seats over HTTP matchmaking and joins
// rooms over WebSocket, and it owns the account and table services of the session's server.
//
//   Client client("ws://127.0.0.1:2567");
//   client.JoinOrCreate<LobbySchema>("lobby", {{"create", true}, {"version", "0.1"}})
//       .Then([](const auto& t) { if (!t.IsFailed()) lobby = t.Value(); });
//
// A join: POST <endpoint path>matchmake/<method>/<room> with the options as compact JSON (keys in
// the order given, then the login's token and session); the answer names the room and the session;
// the endpoint becomes the room's url; the room's socket opens on /<processId>/<roomId>?sessionId=...
// (every part URL-encoded) through the connection watchdog; the join completes on JOIN_ROOM, and
// fails on a network or HTTP error, a refusal (TaskError.code = the server's code), an unreadable
// answer or room url, a JOIN_ERROR, a failed handshake, a socket that closes first (then with its
// close code) or no JOIN_ROOM within JoinTimeLimitSeconds. A failed join closes its socket. The endpoint must
// be ws or wss; off the loopback use wss: the login's token travels in request queries and bodies.
//
// Main thread only. Destroying the client abandons joins in flight (their tasks fail).

#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"
#include "engine/net/Url.h"
#include "game/net/client/Room.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace zorvo::ZorvoSocket
{
class Auth;
class ServerTables;

// Join options: text keys to booleans, numbers and texts, in insertion order.
using JoinOptions = nlohmann::ordered_json;

struct RoomAvailable
{
    uint32_t clients = 0, maxClients = 0;
    std::string name, roomId, processId, url;
};

struct MatchMakeResponse
{
    RoomAvailable room;
    std::string sessionId;
    int32_t code = 0;
    std::string error;
};

class Client
{
public:
    // Throws std::invalid_argument when endpoint is no absolute ws or wss URL. transport: null for
    // NetTransport::Default().
    explicit Client(std::string_view endpoint, net::NetTransport* transport = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    std::unique_ptr<ZorvoSocket::Auth> Auth;
    std::unique_ptr<ZorvoSocket::ServerTables> ServerTables;
    net::Url Endpoint;

    template <class T> using Join_t = Task<std::shared_ptr<Room<T>>>;

    template <class T>
    Join_t<T> JoinOrCreate(const std::string& roomName, JoinOptions options = {}, net::Headers headers = {})
    {
        return Cast<T>(
            MatchMake("joinOrCreate", roomName, std::move(options), std::move(headers), "", Maker<T>()));
    }
    template <class T>
    Join_t<T> Create(const std::string& roomName, JoinOptions options = {}, net::Headers headers = {})
    {
        return Cast<T>(MatchMake("create", roomName, std::move(options), std::move(headers), "", Maker<T>()));
    }
    template <class T>
    Join_t<T> Join(const std::string& roomName, JoinOptions options = {}, net::Headers headers = {})
    {
        return Cast<T>(MatchMake("join", roomName, std::move(options), std::move(headers), "", Maker<T>()));
    }
    // A non-empty url first becomes the endpoint.
    template <class T>
    Join_t<T> JoinById(const std::string& url, const std::string& roomId, JoinOptions options = {},
                       net::Headers headers = {})
    {
        return Cast<T>(
            MatchMake("joinById", roomId, std::move(options), std::move(headers), url, Maker<T>()));
    }
    template <class T>
    Join_t<T> Reconnect(const std::string& roomId, const std::string& sessionId, net::Headers headers = {})
    {
        JoinOptions options = JoinOptions::object();
        options["sessionId"] = sessionId;
        return Cast<T>(MatchMake("joinById", roomId, std::move(options), std::move(headers), "", Maker<T>()));
    }

    using RoomMaker = std::function<std::shared_ptr<RoomBase>(std::string name)>;

    // How long a seat reservation waits for JOIN_ROOM (real seconds, from the reservation on).
    double JoinTimeLimitSeconds = 20.0;

private:
    Task<std::shared_ptr<RoomBase>> MatchMake(const char* method, const std::string& roomName,
                                              JoinOptions options, net::Headers headers,
                                              const std::string& url, RoomMaker make);
    void ConsumeSeatReservation(const MatchMakeResponse& response, const net::Headers& headers,
                                const RoomMaker& make, TaskSource<std::shared_ptr<RoomBase>> source);

    template <class T> static RoomMaker Maker()
    {
        return [](std::string name) { return std::make_shared<Room<T>>(std::move(name)); };
    }
    template <class T> static Join_t<T> Cast(Task<std::shared_ptr<RoomBase>> task)
    {
        TaskSource<std::shared_ptr<Room<T>>> source;
        task.Then(
            [source](const Task<std::shared_ptr<RoomBase>>& done) mutable
            {
                if (done.IsFailed())
                    source.Fail(done.Error());
                else
                    source.Resolve(std::static_pointer_cast<Room<T>>(done.Value()));
            });
        return source.GetTask();
    }

    std::shared_ptr<net::NetTransport> m_defaultTransport; // held when none was given
    net::NetTransport& m_transport;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace zorvo::ZorvoSocket
