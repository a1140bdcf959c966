// The room client against a loopback transport: matchmaking requests, the seat reservation and the
// socket, the frame protocol both ways, join failures, leaving, and the watchdog's room list.

#include "game/codec/GameMessage.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/SchemaCodec.h"
#include "game/net/client/Auth.h"
#include "game/net/client/Client.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/client/TransportPolicy.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace zorvo;
using namespace zorvo::ZorvoSocket;
using net::MakeMessage;
using net::MsgValue;
using test::FakeTransport;
using test::Hex;

namespace
{
// Builds the body of a successful matchmaking answer. The default url is the fixture client's own
// endpoint, and the default session holds a space and an ampersand on purpose, so a socket address
// that forgets to escape it shows up as a wrong url.
std::string Reservation(const std::string& url = "ws://127.0.0.1:2567", const std::string& session = "S 1&x")
{
    // The client builds the socket path from processId and roomId, so "P1" and "R1" turn up again
    // as /P1/R1 in the expected socket url.
    JoinOptions answer = {{"room",
                           {{"clients", 0},
                            {"maxClients", 100},
                            {"name", "lobby"},
                            {"roomId", "R1"},
                            {"processId", "P1"},
                            {"url", url}}},
                          {"sessionId", session}};
    return answer.dump();
}

// Runs a real Client on a FakeTransport, with the test playing the server. A join advances in
// turns: the client posts a request, the test answers it, Step lets the client react and open a
// socket, and the test then opens that socket and sends frames through it. Nothing the server side
// does is expected to show in the client before the next Step.
class RoomClientTest : public test::RuntimeTest
{
public:
    // The failure cases hold a RoomClientTest&, and C++ does not let a derived test reach
    // protected members through a base reference. Whatever those lambdas use therefore has to be
    // public, as this wrapper, net and client are.
    void Pump() { Step(); }

protected:
    void SetUp() override
    {
        // The base fixture comes first, so the runtime is set up before the client is created.
        RuntimeTest::SetUp();
        client = std::make_unique<Client>("ws://127.0.0.1:2567", &net);
    }
    void TearDown() override
    {
        // The client goes before the runtime is torn down, the reverse of SetUp.
        client.reset();
        RuntimeTest::TearDown();
    }

    using Join = Client::Join_t<LobbySchema>;

    // Only starts the join. The returned task stays pending until the test answers the request and
    // steps.
    Join JoinLobby()
    {
        return client->JoinOrCreate<LobbySchema>("lobby", {{"create", true}, {"version", "0.1"}});
    }

    // Answers the last request with a reservation, opens the socket and joins with serializerId.
    std::shared_ptr<Room<LobbySchema>> Joined(const std::string& serializerId = "none")
    {
        Join join = JoinLobby();
        // Answers the newest request rather than request 0, because a test may call Joined twice
        // and the first join's request is still in the list.
        net.Answer(net.requests.size() - 1, 200, Reservation());
        // The socket is created while the client handles the reservation, so LastSocket has to
        // come after this step.
        Step();
        test::FakeSocket* socket = net.LastSocket();
        socket->ServerOpen();
        socket->ServerSend(net::EncodeJoinRoom(serializerId));
        Step();
        // A gtest ASSERT needs a function returning void, so a failed join is recorded here with
        // EXPECT and returned as nullptr. Callers assert on the pointer before they use it.
        EXPECT_TRUE(join.IsDone() && !join.IsFailed());
        return join.IsDone() && !join.IsFailed() ? join.Value() : nullptr;
    }

public:
    // Declared before client, which keeps a pointer to it: members are destroyed in reverse order,
    // so the transport outlives the client.
    FakeTransport net;
    std::unique_ptr<Client> client;
};
} // namespace

// Each row gives an endpoint, the credentials and a join call, and the exact request that must
// come out. ws becomes http and wss becomes https with host and port kept, and token and session
// are appended after the caller's options when they are not empty.
TEST_F(RoomClientTest, MatchmakingPostsTheOptionsInOrderToTheEndpointsHttpTwin)
{
    struct Case
    {
        const char* endpoint;
        std::string token, session;
        std::function<void(Client&)> join;
        const char* url;
        const char* body;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:2567", "", "",
         [](Client& c) {
             c.JoinOrCreate<LobbySchema>("lobby", {{"create", true}, {"version", "0.1"}});
         },
         "http://127.0.0.1:2567/matchmake/joinOrCreate/lobby", R"({"create":true,"version":"0.1"})"},
        {"wss://game.example:4443", "T0K", "SE5",
         [](Client& c) {
             // Both credentials are set here, so the body ends with token and then session. The
             // body is compared as text, which makes the key order part of the check.
             c.JoinOrCreate<MatchSchema>("match", {{"create", true}, {"version", "0.1"}});
         },
         "https://game.example:4443/matchmake/joinOrCreate/match",
         R"({"create":true,"version":"0.1","token":"T0K","session":"SE5"})"},
        {"ws://127.0.0.1:2567", "T", "", [](Client& c) { c.Reconnect<GameSchema>("R 9", "OLD"); },
         "http://127.0.0.1:2567/matchmake/joinById/R%209", R"({"sessionId":"OLD","token":"T"})"},
        {"ws://127.0.0.1:2567", "", "",
         [](Client& c) {
             c.JoinById<GameSchema>("wss://other.host:9000", "G1", {{"password", ""}, {"gameMode", 0}});
         },
         "https://other.host:9000/matchmake/joinById/G1", R"({"password":"","gameMode":0})"},
    };
    for (const Case& c : cases)
    {
        // A fresh transport and client for each row keep the request count at exactly one and stop
        // credentials leaking from one row into the next.
        FakeTransport local;
        Client one(c.endpoint, &local);
        one.Auth->Token = c.token;
        one.Auth->Session = c.session;
        c.join(one);
        ASSERT_EQ(local.requests.size(), 1u) << c.url;
        const net::HttpRequest& r = local.requests[0].request;
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.url, c.url);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.headers,
                  (net::Headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
    }
    // A caller's own "token" option is refused before anything is sent.
    const Join refused = client->JoinOrCreate<LobbySchema>("lobby", {{"token", "mine"}});
    EXPECT_TRUE(refused.IsFailed());
    EXPECT_TRUE(net.requests.empty());
    // The constructor takes a socket address; an http one is rejected by an exception, not by a
    // failed task.
    EXPECT_THROW(Client("http://127.0.0.1:2567", &net), std::invalid_argument);

    // Secrets go in the clear only to this machine, unless the player allowed a plain LAN server.
    const auto plain = client->JoinById<GameSchema>("ws://192.168.1.20:8011", "G1");
    ASSERT_TRUE(plain.IsFailed());
    EXPECT_EQ(plain.Error().message, "a server off this machine needs a secure (wss) address");
    EXPECT_TRUE(net.requests.empty());
    // This flag is shared by the whole process, so it is put back right after the call. Left on,
    // it would change the result of later tests that expect the refusal.
    TransportPolicy::allowPlainRemote = true;
    client->JoinById<GameSchema>("ws://192.168.1.20:8011", "G1");
    TransportPolicy::allowPlainRemote = false;
    // The count is one because the two refused joins above never reached the transport.
    EXPECT_EQ(net.requests.size(), 1u);
}

// Follows one join from the reservation to the acknowledgement and checks at each stage what the
// client has sent so far.
TEST_F(RoomClientTest, SeatReservationOpensTheRoomSocketAndJoinsOnJoinRoom)
{
    Join join = JoinLobby();
    net.Answer(0, 200, Reservation("wss://10.0.0.7:3000/some/path"));
    Step();
    // The client's endpoint moves to the reserved address with its path, while the socket url
    // below keeps just scheme, host and port and replaces /some/path with the process and room
    // ids.
    EXPECT_EQ(client->Endpoint.ToString(), "wss://10.0.0.7:3000/some/path");
    test::FakeSocket* socket = net.LastSocket();
    ASSERT_NE(socket, nullptr);
    // The session "S 1&x" becomes S%201%26x. Unescaped, its ampersand would end the sessionId
    // value and start another query parameter.
    EXPECT_EQ(socket->url, "wss://10.0.0.7:3000/P1/R1?sessionId=S%201%26x");
    EXPECT_TRUE(socket->connectCalled); // the watchdog opened it
    ASSERT_EQ(ConnectionManager::Instance().rooms.size(), 1u);
    // A reserved seat is not yet a join; the task waits for JOIN_ROOM. Until then it has no value,
    // so the room is fetched from the manager's list.
    EXPECT_FALSE(join.IsDone());

    // Frames sent before the open wait and go out first, in order.
    auto room = std::static_pointer_cast<Room<LobbySchema>>(
        std::dynamic_pointer_cast<RoomBase>(ConnectionManager::Instance().rooms[0]));
    room->Send(MakeMessage(ZorvoPacket::NT_PING));
    room->Send(MakeMessage(ZorvoPacket::RQ_LOBBY_ENTER));
    socket->ServerOpen();
    Step();
    ASSERT_EQ(socket->sent.size(), 2u);
    // MessagePack: 92 is an array of two, 0d the room data code 13, 81 a map with one entry, a3 63
    // 6d 64 the key "cmd" and 50 the command 80. The next frame differs only in its command, 64
    // for 100.
    EXPECT_EQ(Hex(socket->sent[0]), "92 0d 81 a3 63 6d 64 50");
    EXPECT_EQ(Hex(socket->sent[1]), "92 0d 81 a3 63 6d 64 64");

    // JOIN_ROOM: the acknowledgement goes out before anything the join's continuation sends.
    join.Then([](const Join& done) { done.Value()->Send(MakeMessage(ZorvoPacket::RQ_SERVER_VERSION)); });
    // This serializer id leaves the room without a serializer, yet the join still succeeds, as the
    // nullptr check below shows.
    socket->ServerSend(net::EncodeJoinRoom("fossil-delta"));
    Step();
    ASSERT_TRUE(join.IsDone() && !join.IsFailed());
    EXPECT_EQ(join.Value()->Id, "R1");
    EXPECT_EQ(join.Value()->SessionId, "S 1&x");
    EXPECT_EQ(join.Value()->Name, "lobby");
    EXPECT_EQ(join.Value()->serializer, nullptr);
    ASSERT_EQ(socket->sent.size(), 4u);
    // Sent frames 0 and 1 are the two that waited for the open. Index 2 is the acknowledgement, an
    // array holding just code 10, and index 3 comes from the continuation.
    EXPECT_EQ(Hex(socket->sent[2]), "91 0a");
    EXPECT_EQ(Hex(socket->sent[3]), "92 0d 81 a3 63 6d 64 0a");

    // A second JOIN_ROOM neither completes anything again nor acknowledges again.
    int joins = 0;
    // Added after the first join completed, so the counter can move only if the second JOIN_ROOM
    // raises the event again.
    join.Value()->OnJoin.Add([&] { ++joins; });
    socket->ServerSend(net::EncodeJoinRoom("fossil-delta"));
    Step();
    EXPECT_EQ(joins, 0);
    EXPECT_EQ(socket->sent.size(), 4u);
}

// Each row plays a server that breaks the join at a different stage, from the HTTP answer to the
// handshake. The error must carry the expected text and code, and the room must be gone from the
// manager's list.
TEST_F(RoomClientTest, JoinFailuresCarryTheirReasonAndCloseTheSocket)
{
    // Describes a state class with a single field "hp", which none of the game's state classes
    // fits, so the handshake has nothing to bind it to.
    net::ReflectionDesc other;
    other.types.push_back({0, {{"hp", "int32", std::nullopt}}});
    struct Case
    {
        const char* what;
        std::function<void(FakeTransport&, RoomClientTest&)> server;
        std::string message;
        int code;
    };
    // Takes a join up to an open socket, where the remaining rows branch off. The pump between the
    // answer and LastSocket is needed because the socket does not exist before it.
    auto reserveAndOpen = [](FakeTransport& n, RoomClientTest& t)
    {
        n.Answer(0, 200, Reservation());
        t.Pump();
        n.LastSocket()->ServerOpen();
    };
    // The code is 0 unless the server supplied one: 4212 comes from the refusal's body and 4000
    // from the socket close. An HTTP 500 yields "HTTP 500" whatever its body says.
    const Case cases[] = {
        {"http error", [](FakeTransport& n, RoomClientTest&) { n.Answer(0, 500, R"({"ok":true})"); },
         "HTTP 500", 0},
        {"network", [](FakeTransport& n, RoomClientTest&) { n.FailRequest(0, "Couldn't connect to server"); },
         "Couldn't connect to server", 0},
        {"refusal",
         [](FakeTransport& n, RoomClientTest&)
         { n.Answer(0, 200, R"({"error":"room is full","code":4212})"); },
         "room is full", 4212},
        {"not json", [](FakeTransport& n, RoomClientTest&) { n.Answer(0, 200, "<html>"); },
         "the matchmaking answer is not JSON", 0},
        {"relative room url", [](FakeTransport& n, RoomClientTest&) { n.Answer(0, 200, Reservation("/P1")); },
         "the seat reservation names no usable room address", 0},
        {"join error",
         [&](FakeTransport& n, RoomClientTest& t)
         {
             reserveAndOpen(n, t);
             n.LastSocket()->ServerSend(net::EncodeJoinError("locked"));
         },
         "locked", 0},
        {"close before join",
         [&](FakeTransport& n, RoomClientTest& t)
         {
             reserveAndOpen(n, t);
             n.LastSocket()->ServerClose(4000);
         },
         "the room closed before the join completed (4000)", 4000},
        {"schema mismatch",
         [&](FakeTransport& n, RoomClientTest& t)
         {
             reserveAndOpen(n, t);
             n.LastSocket()->ServerSend(net::EncodeJoinRoom("schema", net::EncodeReflection(other)));
         },
         Schema::kSchemaMismatch, 0},
        {"no join in time",
         [&](FakeTransport& n, RoomClientTest& t)
         {
             // The limit stays on the shared client for the row that follows, which is harmless as
             // long as that row fails within a few steps.
             t.client->JoinTimeLimitSeconds = 1.0;
             reserveAndOpen(n, t);
             // The socket is open but silent, so only the clock can end this join. These 60 pumps
             // and the Step(2) below must cover more than the limit set above; raising the limit
             // means adding pumps.
             for (int i = 0; i < 60; ++i)
                 t.Pump();
         },
         "the join timed out", 0},
        {"handshake without serializer",
         [&](FakeTransport& n, RoomClientTest& t)
         {
             reserveAndOpen(n, t);
             // With serializer "none" nothing may follow the id, so a single extra byte is enough
             // to fail the join.
             n.LastSocket()->ServerSend(net::EncodeJoinRoom("none", {0x01}));
         },
         "handshake for a room without serializer", 0},
    };
    for (const Case& c : cases)
    {
        // The rows answer request 0, so requests left from the previous row have to go first.
        net.requests.clear();
        Join join = JoinLobby();
        c.server(net, *this);
        Step(2);
        ASSERT_TRUE(join.IsFailed()) << c.what;
        EXPECT_EQ(join.Error().message, c.message) << c.what;
        EXPECT_EQ(join.Error().code, c.code) << c.what;
        EXPECT_TRUE(ConnectionManager::Instance().rooms.empty())
            << c.what << ": the failed room stays listed";
    }
}

TEST_F(RoomClientTest, LeavingSendsTheConsentedLeaveAndTheCloseDropsTheRoom)
{
    auto room = Joined();
    ASSERT_TRUE(room);
    test::FakeSocket* socket = net.LastSocket();
    // Keeps the fake socket open when the client closes it, so the test itself decides when the
    // close arrives and with which code.
    socket->closeOnClientClose = false;
    std::vector<int> leaves;
    room->OnLeave.Add([&](int code) { leaves.push_back(code); });

    room->Leave(true);
    EXPECT_EQ(Hex(socket->sent.back()), "91 0c");
    socket->ServerSend({Protocol::LEAVE_ROOM}); // the server asks: the client answers with its own leave
    Step();
    EXPECT_EQ(Hex(socket->sent.back()), "91 0c");
    socket->ServerClose(1000);
    Step();
    // Comparing the whole vector checks both the code and that leaving, the server's request and
    // the close together raise OnLeave just once.
    EXPECT_EQ(leaves, std::vector<int>{1000});
    EXPECT_TRUE(ConnectionManager::Instance().rooms.empty());

    // After the close a frame is dropped and its task fails instead of waiting for ever.
    const size_t sentBefore = socket->sent.size();
    const Task<Done> late = room->Send(MakeMessage(ZorvoPacket::NT_PING));
    EXPECT_TRUE(late.IsFailed());
    EXPECT_EQ(socket->sent.size(), sentBefore);
    // The late frame must not be left queued on a connection that has closed.
    EXPECT_TRUE(room->connection->_enqueuedCalls.empty());

    // A room without an id sends nothing and reports its leave at once.
    Room<LobbySchema> bare("lobby");
    int bareLeave = 0;
    bare.OnLeave.Add([&](int code) { bareLeave = code; });
    // No Step follows: the handler has to run inside Leave, which the change from 0 to 1000
    // proves.
    bare.Leave(true);
    EXPECT_EQ(bareLeave, 1000);
}

// Sends good and bad frames in one batch. Of the eight, only the first and last may reach
// OnMessage, so a bad frame must neither surface nor stop the ones behind it.
TEST_F(RoomClientTest, IncomingFramesReachOnMessageOrAreDropped)
{
    auto room = Joined();
    ASSERT_TRUE(room);
    std::vector<std::string> messages;
    room->OnMessage.Add([&](const MsgValue& m) { messages.push_back(m.ToDebugString()); });
    test::FakeSocket* socket = net.LastSocket();
    socket->ServerSend(net::EncodeServerRoomData(
        MakeMessage(101, MsgValue(MsgValue::Map{{"res", MsgValue::UInt(20)}, {"a", MsgValue::Int(-1)}}))));
    socket->ServerSend({Protocol::ROOM_DATA, 0x92, 0x01});       // truncated MessagePack
    socket->ServerSend({Protocol::ROOM_DATA, 0x81, 0x01, 0x02}); // a map with a number key
    socket->ServerSend({20, 1, 2});                              // room list: not handled
    socket->ServerSend({50});                                    // bad request: not handled
    // Joined uses the serializer "none", so the room has nothing to decode a state frame with.
    socket->ServerSend({Protocol::ROOM_STATE, 0x00, 0xC1});      // no serializer for state
    socket->ServerSend({Protocol::ROOM_DATA_SCHEMA, 0x63});      // unknown type id
    socket->ServerSend(net::EncodeServerRoomData(MakeMessage(81, MsgValue())));
    Step();
    // The expected text also fixes the key order, "res" before "a" as sent, and shows that nil
    // data is kept as an entry instead of being dropped.
    EXPECT_EQ(messages, (std::vector<std::string>{R"({"cmd":101,"data":{"res":20,"a":-1}})",
                                                  R"({"cmd":81,"data":nil})"}));
}

TEST_F(RoomClientTest, QuitLeavesTheRoomsStillListed)
{
    auto first = Joined();
    // LastSocket returns the newest socket, so it has to be read before the second join creates
    // another.
    test::FakeSocket* firstSocket = net.LastSocket();
    auto second = Joined();
    test::FakeSocket* secondSocket = net.LastSocket();
    ASSERT_TRUE(first && second);
    ConnectionManager::Instance().CreateClient("ws://127.0.0.1:2567", &net);
    secondSocket->ServerClose(1006); // a lost link drops the room from the list
    Step();
    ASSERT_EQ(ConnectionManager::Instance().rooms.size(), 1u);
    // Taken after the close, so any frame the quit sends to the dropped room would change the
    // count.
    const size_t secondSent = secondSocket->sent.size();
    runtime->SendApplicationQuit();
    // The room still listed gets the consented leave, an array holding just code 12.
    EXPECT_EQ(Hex(firstSocket->sent.back()), "91 0c");
    EXPECT_EQ(secondSocket->sent.size(), secondSent);
    EXPECT_NE(runtime->FindObject("010.global/[Connection]"), nullptr);
}
