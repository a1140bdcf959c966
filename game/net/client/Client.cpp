/*
 * Turns a join request into a joined room in two stages: an HTTP POST that reserves a seat, then a
 * WebSocket to the address the answer names. MatchMake checks and sends the request; its callback
 * passes a good answer to ConsumeSeatReservation, which builds the room, attaches the join's
 * handlers and hands it to the ConnectionManager to open. Both stages settle the same TaskSource,
 * so the caller sees one task for the whole join. Endpoint is shared between joins: the POST is
 * built from it, and an accepted reservation overwrites it.
 */
#include "game/net/client/Client.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/codec/RoomProtocol.h"
#include "game/core/JsonFields.h"
#include "game/net/client/Auth.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/client/ServerTables.h"
#include "game/net/client/TransportPolicy.h"

#include <stdexcept>

namespace zorvo::ZorvoSocket
{
namespace
{
bool IsSocketUrl(const net::Url& url)
{
    return url.scheme == "ws" || url.scheme == "wss";
}

// Gives nullopt only for text that is not a JSON object. A missing or non-object room leaves
// r.room at its defaults, and the empty url then fails the join in ConsumeSeatReservation.
std::optional<MatchMakeResponse> ReadMatchMakeResponse(std::string_view text)
{
    JsonSource source;
    source.file = "matchmake answer";
    const std::optional<nlohmann::json> doc = ParseJsonDocument(text, source, nullptr);
    if (!doc || !doc->is_object())
        return std::nullopt;
    MatchMakeResponse r;
    JsonFieldReader in(*doc, source, "", 0, nullptr);
    in.Read("sessionId", r.sessionId);
    in.Read("code", r.code);
    in.Read("error", r.error);
    // The server's text becomes the message of the failed task, so it goes through PrintableText
    // first.
    r.error = net::PrintableText(r.error);
    if (const auto room = doc->find("room"); room != doc->end() && room->is_object())
    {
        JsonFieldReader roomIn(*room, source, "room", 0, nullptr);
        roomIn.Read("clients", r.room.clients);
        roomIn.Read("maxClients", r.room.maxClients);
        roomIn.Read("name", r.room.name);
        roomIn.Read("roomId", r.room.roomId);
        roomIn.Read("processId", r.room.processId);
        roomIn.Read("url", r.room.url);
    }
    return r;
}
} // namespace

// m_defaultTransport is declared before m_transport and so is initialised first; the reference
// depends on that order when no transport is given.
Client::Client(std::string_view endpoint, net::NetTransport* transport)
    : m_defaultTransport(transport ? nullptr : net::NetTransport::DefaultShared()),
      m_transport(transport ? *transport : *m_defaultTransport)
{
    const std::optional<net::Url> url = net::Url::Parse(endpoint);
    if (!url || !IsSocketUrl(*url))
        throw std::invalid_argument("the server address is no ws or wss URL");
    Endpoint = *url;
    Auth = std::make_unique<ZorvoSocket::Auth>(Endpoint, m_transport);
    ServerTables = std::make_unique<ZorvoSocket::ServerTables>(Endpoint, m_transport);
}

// Request callbacks share the m_alive flag, which therefore outlives the client. Once it is false,
// a late answer fails its task instead of using a destroyed client.
Client::~Client()
{
    *m_alive = false;
}

Task<std::shared_ptr<RoomBase>> Client::MatchMake(const char* method, const std::string& roomName,
                                                  JoinOptions options, net::Headers headers,
                                                  const std::string& url, RoomMaker make)
{
    using Result = Task<std::shared_ptr<RoomBase>>;
    // An omitted options argument is JSON null, which is turned into an empty object so that the
    // login's keys can be added.
    if (options.is_null())
        options = JoinOptions::object();
    if (!options.is_object())
        return Result::FromError({"join options must be an object"});
    // These two keys are reserved for the values held by Auth, added just below. Reconnect passes
    // "sessionId", a different key, so it gets through.
    if (options.contains("token") || options.contains("session"))
        return Result::FromError({"join options may not name token or session"});
    if (Auth->HasToken())
        options["token"] = Auth->Token;
    if (Auth->HasSession())
        options["session"] = Auth->Session;
    if (!url.empty())
    {
        const std::optional<net::Url> given = net::Url::Parse(url);
        if (!given || !IsSocketUrl(*given))
            return Result::FromError({"the server address is no ws or wss URL"});
        Endpoint = *given;
    }
    // Checked after a given url has replaced the endpoint, so that the address judged is the one
    // the POST goes to, and before sending, because options may already hold the login's token.
    if (const auto refused = TransportPolicy::RefuseSecretsTo(Endpoint))
        return Result::FromError({*refused});
    net::Url request = Endpoint.WithHttpScheme();
    // No slash is inserted after Endpoint.path, so it has to end in one: "/" with method "join"
    // and room "lobby" gives "/matchmake/join/lobby". For joinById, roomName carries the room id.
    request.path = Endpoint.path + "matchmake/" + method + "/" + net::UrlEncode(roomName);
    request.query.clear();

    net::HttpRequest http;
    http.method = "POST";
    http.url = request.ToString();
    http.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    http.headers.insert(http.headers.end(), headers.begin(), headers.end());
    // The replace handler substitutes invalid UTF-8 in an option, where the default handler would
    // throw. The indent of -1 gives compact JSON.
    http.body = options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    TaskSource<std::shared_ptr<RoomBase>> source;
    m_transport.Request(std::move(http),
                        [this, alive = m_alive, source, headers = std::move(headers),
                         make = std::move(make)](net::HttpResponse answer) mutable
                        {
                            // Must come first: ConsumeSeatReservation uses the client's members.
                            if (!*alive)
                            {
                                source.Fail({"the room client was closed"});
                                return;
                            }
                            if (answer.IsError())
                            {
                                source.Fail({answer.error});
                                return;
                            }
                            const std::optional<MatchMakeResponse> response =
                                ReadMatchMakeResponse(answer.body);
                            if (!response)
                            {
                                source.Fail({"the matchmaking answer is not JSON"});
                                return;
                            }
                            // A refusal can arrive in a readable answer: code 7 with error "room
                            // full" fails the task with that text and code, and no socket is made.
                            if (!response->error.empty())
                            {
                                source.Fail({response->error, response->code});
                                return;
                            }
                            ConsumeSeatReservation(*response, headers, make, source);
                        });
    return source.GetTask();
}

void Client::ConsumeSeatReservation(const MatchMakeResponse& response, const net::Headers& headers,
                                    const RoomMaker& make, TaskSource<std::shared_ptr<RoomBase>> source)
{
    // The room address comes from the answer, so it has to pass the same scheme and policy checks
    // as the endpoint before the session id and headers are sent to it.
    const std::optional<net::Url> roomUrl = net::Url::Parse(response.room.url);
    if (!roomUrl || !IsSocketUrl(*roomUrl))
    {
        source.Fail({"the seat reservation names no usable room address"});
        return;
    }
    if (const auto refused = TransportPolicy::RefuseSecretsTo(*roomUrl))
    {
        source.Fail({*refused});
        return;
    }
    std::shared_ptr<RoomBase> room = make(response.room.name);
    room->Id = response.room.roomId;
    room->SessionId = response.sessionId;
    // Replaced only after both checks, so a rejected room address leaves the endpoint as it was.
    Endpoint = *roomUrl;

    net::Url socketUrl = Endpoint;
    // Replaces the url's path instead of extending it: process "p1", room "r7" and session "abc"
    // give "/p1/r7?sessionId=abc" on the room's host.
    socketUrl.path =
        "/" + net::UrlEncode(response.room.processId) + "/" + net::UrlEncode(response.room.roomId);
    socketUrl.query = "sessionId=" + net::UrlEncode(room->SessionId);
    room->SetConnection(
        std::make_unique<Connection>(m_transport.MakeWebSocket(socketUrl.ToString(), headers)));

    // The pending join: the first of JOIN_ROOM, an error and a close settles it; a failure also closes
    // the socket, so the watchdog drops the room.
    RoomBase* raw = room.get();
    // The frame hook lives in the Runtime, outside the room, so an owning pointer there would keep
    // the room alive. The room's own OnJoin handler would likewise make the room own itself.
    std::weak_ptr<RoomBase> weak = room;
    // Add returns an id only after its handler, which already contains settle, has been built.
    // Shared cells let every copy of settle read the ids filled in later.
    auto errorId = std::make_shared<uint64_t>(0);
    auto leaveId = std::make_shared<uint64_t>(0);
    // The join handler holds the task, which holds the room once resolved: it goes when the join settles.
    auto joinId = std::make_shared<uint64_t>(0);
    // A join that hears nothing gives up after JoinTimeLimitSeconds of real time, checked each frame.
    auto timer = std::make_shared<Runtime::HookId>(0);
    if (Runtime::HasCurrent())
    {
        Runtime& runtime = Runtime::Current();
        // With the clock at 100 s and a limit of 20 s, the first frame at or after 120 s raises
        // OnError, so a timeout takes the same path as any other join error. Without a current
        // Runtime there is no time limit.
        const double deadline = runtime.GetClock().GetUnscaledTimeD() + JoinTimeLimitSeconds;
        *timer = runtime.AddHook(FramePoint::BeginFrame,
                                 [weak, deadline, &runtime, timer]
                                 {
                                     auto waiting = weak.lock();
                                     if (!waiting)
                                         runtime.RemoveHook(std::exchange(*timer, 0));
                                     else if (runtime.GetClock().GetUnscaledTimeD() >= deadline)
                                         waiting->OnError.Raise("the join timed out");
                                 });
    }
    // Detaches all three handlers and the timer, so the first outcome ends the join's interest in
    // the room. Exchanging the timer id for 0 keeps the hook from being removed twice.
    auto settle = [raw, errorId, leaveId, joinId, timer]
    {
        raw->OnError.Remove(*errorId);
        raw->OnLeave.Remove(*leaveId);
        raw->OnJoin.Remove(*joinId);
        if (*timer != 0 && Runtime::HasCurrent())
            Runtime::Current().RemoveHook(std::exchange(*timer, 0));
    };
    *errorId = raw->OnError.Add(
        [raw, settle, source](const std::string& message) mutable
        {
            // Detach before closing, so that a leave event caused by the Close below no longer
            // reaches this join.
            settle();
            if (source.Fail({message}) && raw->connection)
                raw->connection->Close(static_cast<int>(WebSocketCloseCode::Normal));
        });
    *leaveId = raw->OnLeave.Add(
        [settle, source](int code) mutable
        {
            settle();
            // The close code goes into both the text and the error's code, so callers need not
            // parse the message.
            source.Fail({"the room closed before the join completed (" + std::to_string(code) + ")", code});
        });
    *joinId = raw->OnJoin.Add(
        [weak, settle, source]() mutable
        {
            settle();
            if (auto joined = weak.lock())
                source.Resolve(joined);
        });
    // Must stay last: AddRoom opens the socket, and the handlers have to be in place before its
    // events arrive. Its list also keeps the room alive once the local pointer is gone. The
    // opening task is not used, as the join is settled by the room's events.
    ConnectionManager::Instance().AddRoom(room);
}
} // namespace zorvo::ZorvoSocket
