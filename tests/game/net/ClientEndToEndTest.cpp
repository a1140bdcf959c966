// The game's room client and HTTP services against the real game server on a loopback port, over the
// desktop transport: login, the tables in their holders, the lobby with its schema handshake, ping
// and pong, the version answer, leaving, reconnecting, a refused join, a close before the join and a
// bad frame the server drops.

#include "engine/core/SceneObject.h"
#include "engine/net/DesktopTransport.h"
#include "engine/platform/PreferencesStore.h"
#include "game/codec/MsgConvert.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/net/client/Auth.h"
#include "game/net/client/Client.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/client/ServerTables.h"
#include "game/net/session/ZorvoPacketEncode.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zorvo;
using namespace zorvo::ZorvoSocket;
using net::MsgValue;

namespace
{
// Starts a server for each test and talks to it through the client, as the game does. Network
// results arrive through the runtime's main queue, so nothing completes unless frames run:
// RunUntil steps frames until a condition holds, Await applies that to a task, and SignIn and
// JoinLobby are built on Await. A test signs in, joins a lobby, attaches an Inbox and then sends,
// because messages that come before Listen are not collected.
class ClientEndToEndTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // The order matters: the client needs the server's address and a transport that already
        // exists.
        server = std::make_unique<test::TestServer>();
        transport = std::make_unique<net::DesktopTransport>(runtime->GetMainQueue());
        client = &ConnectionManager::Instance().CreateClient(server->Url(), transport.get());
    }
    void TearDown() override
    {
        // The connection manager is shared by all tests, so its client and rooms are dropped by
        // hand, and before the transport they use. The server goes last.
        ConnectionManager::Instance().Client.reset();
        ConnectionManager::Instance().rooms.clear();
        transport.reset();
        server.reset();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // Frames until done() holds; false after 10 s of real time.
    bool RunUntil(const std::function<bool()>& done)
    {
        // A steady clock, so a change of the system time neither shortens nor stretches the wait.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            Step(1, 0.01);
            // Gives the server and the transport real time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // True only for a task that finished without an error. A failed task reports its message as a
    // test failure, so tests that expect a failure use RunUntil instead; a timeout returns false
    // without a message.
    template <class T> bool Await(const Task<T>& task)
    {
        const bool done = RunUntil([&] { return task.IsDone(); });
        if (done && task.IsFailed())
            ADD_FAILURE() << task.Error().message;
        return done && !task.IsFailed();
    }

    // Repeats one character 64 times as the sign-in text. The tests use 'a' to 'd', one each, so
    // they do not share a credential.
    bool SignIn(char digit = 'a')
    {
        return Await(client->Auth->Login(false, std::string(64, digit), "", "KR", "ko"));
    }

    // Null when the join failed or timed out, so callers check it before use. Needs a sign-in
    // first.
    std::shared_ptr<Room<LobbySchema>> JoinLobby()
    {
        const auto join = client->JoinOrCreate<LobbySchema>("lobby", {{"create", true}, {"version", "0.1"}});
        return Await(join) ? join.Value() : nullptr;
    }

    // Collects every message of room; Next(cmd) runs frames until one with that command came.
    struct Inbox
    {
        std::vector<MsgValue> messages;
        // Gives the first message with that command, or null. The pointer holds only until the
        // next message arrives, since the vector may then move its elements.
        const MsgValue* Find(uint16_t cmd) const
        {
            for (const MsgValue& m : messages)
                if (net::ReadCommand(m) == cmd)
                    return &m;
            return nullptr;
        }
    };
    // The handler keeps a reference to inbox and is never removed, so inbox must live as long as
    // frames run for the room.
    void Listen(RoomBase& room, Inbox& inbox)
    {
        room.OnMessage.Add([&inbox](const MsgValue& m) { inbox.messages.push_back(m); });
    }

    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<net::DesktopTransport> transport;
    // Owned by the connection manager; not valid after TearDown has reset it.
    Client* client = nullptr;
};
} // namespace

TEST_F(ClientEndToEndTest, SignInTablesLobbyPingVersionAndLeave)
{
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(client->Auth->HasToken());
    EXPECT_TRUE(client->Auth->HasSession());
    EXPECT_FALSE(client->Auth->account_id.empty());

    // Created before the tables are fetched, because the alley rows also go into its stageInfo.
    ZorvoNetData* model = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    ServerTables& tables = *client->ServerTables;
    // Has to finish first: the other calls take their paths from its answer.
    ASSERT_TRUE(Await(tables.GetAPIs()));
    for (auto get :
         {&ServerTables::GetAlleys, &ServerTables::GetItemsConsumes, &ServerTables::GetItemsPins,
          &ServerTables::GetStore, &ServerTables::GetBallTable, &ServerTables::GetArchievementTable,
          &ServerTables::GetMissionTable, &ServerTables::GetRewardTable, &ServerTables::GetChestTable,
          &ServerTables::GetLeagueTable})
        ASSERT_TRUE(Await((tables.*get)(nullptr)));
    EXPECT_FALSE(model->stageInfo.m_arrStageData.empty());
    EXPECT_EQ(model->stageInfo.m_arrStageData.size(), tables.Alleys.size());
    EXPECT_FALSE(tables.BallInfos.empty());
    EXPECT_FALSE(tables.League.empty());

    auto lobby = JoinLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->SerializerId, "schema");
    EXPECT_NE(lobby->State(), nullptr);
    EXPECT_EQ(ConnectionManager::Instance().rooms.size(), 1u);

    Inbox inbox;
    Listen(*lobby, inbox);
    lobby->Send(ZorvoPacketEncode::NT_PING());
    lobby->Send(ZorvoPacketEncode::RQ_SERVER_VERSION());
    // 81 answers the ping and 11 carries the version. Either may come first, so both are awaited
    // together.
    ASSERT_TRUE(RunUntil([&] { return inbox.Find(81) && inbox.Find(11); }));
    const MsgValue* version = net::MessageData(*inbox.Find(11));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->Has("major"));
    EXPECT_TRUE(version->Has("minor"));

    // Stays empty until the room closes, which keeps "not closed yet" apart from every close code.
    std::optional<int> left;
    lobby->OnLeave.Add([&](int code) { left = code; });
    lobby->Leave(true);
    ASSERT_TRUE(RunUntil([&] { return left.has_value(); }));
    // 1000 is the WebSocket code for a normal closure.
    EXPECT_EQ(*left, 1000);
    Step();
    EXPECT_TRUE(ConnectionManager::Instance().rooms.empty());
}

TEST_F(ClientEndToEndTest, ALostSocketReconnectsWithItsSessionAndBadFramesAreDropped)
{
    ASSERT_TRUE(SignIn('b'));
    auto lobby = JoinLobby();
    ASSERT_TRUE(lobby);

    // Frames the server refuses are dropped there; the room goes on.
    for (const net::Bytes& bad :
         {net::Bytes{0xFF}, net::Bytes{0x92, 0x0D, 0xA1, 'x'}, net::Bytes{0x93, 0x0D, 0x80, 0x80}})
        lobby->connection->SendFrame(bad);
    // The ping follows the refused frames on the same connection, so its answer shows that the
    // server read past them and kept the room open.
    Inbox inbox;
    Listen(*lobby, inbox);
    lobby->Send(ZorvoPacketEncode::NT_PING());
    ASSERT_TRUE(RunUntil([&] { return inbox.Find(81) != nullptr; }));

    std::optional<int> left;
    lobby->OnLeave.Add([&](int code) { left = code; });
    // False ends the connection without a proper leave, so the server still holds the session for
    // the reconnect below.
    lobby->Leave(false);
    ASSERT_TRUE(RunUntil([&] { return left.has_value(); }));
    const auto again = client->Reconnect<LobbySchema>(*lobby->Id, lobby->SessionId);
    ASSERT_TRUE(Await(again));
    // The same session ID means the old seat was taken up again, not a new one given.
    EXPECT_EQ(again.Value()->SessionId, lobby->SessionId);
    // A separate inbox, so the answer to the first ping cannot satisfy this wait.
    Inbox second;
    Listen(*again.Value(), second);
    again.Value()->Send(ZorvoPacketEncode::NT_PING());
    ASSERT_TRUE(RunUntil([&] { return second.Find(81) != nullptr; }));
}

TEST_F(ClientEndToEndTest, RefusedJoinsFailWithTheServersReason)
{
    // No sign-in: matchmaking refuses with the server's text and code.
    const auto refused = client->JoinOrCreate<LobbySchema>("lobby", {{"create", true}});
    // Not Await, which would turn the expected failure into a test failure.
    ASSERT_TRUE(RunUntil([&] { return refused.IsDone(); }));
    ASSERT_TRUE(refused.IsFailed());
    EXPECT_EQ(refused.Error().message, "sign in first");
    EXPECT_NE(refused.Error().code, 0);

    // A socket the server holds no seat for: JOIN_ERROR with the server's text, then the policy close.
    ASSERT_TRUE(SignIn('c'));
    // A real lobby supplies a room ID the server knows, so the session ID is the only thing wrong
    // with the second socket.
    auto lobby = JoinLobby();
    ASSERT_TRUE(lobby);
    // Built by hand to skip matchmaking, which would have reserved a seat.
    Room<LobbySchema> impostor("lobby");
    impostor.Id = lobby->Id;
    net::Url target = client->Endpoint;
    target.path = "/x/" + *lobby->Id;
    target.query = "sessionId=forged";
    impostor.SetConnection(std::make_unique<Connection>(transport->MakeWebSocket(target.ToString(), {})));
    std::vector<std::string> errors;
    std::optional<int> closed;
    impostor.OnError.Add([&](const std::string& e) { errors.push_back(e); });
    impostor.OnLeave.Add([&](int code) { closed = code; });
    impostor.Connect();
    // Waits for the close and not for the error, because the error text is expected to have come
    // by then.
    ASSERT_TRUE(RunUntil([&] { return closed.has_value(); }));
    ASSERT_FALSE(errors.empty());
    // 1008 is the WebSocket code for a policy violation.
    EXPECT_EQ(*closed, 1008);
    EXPECT_FALSE(impostor.joined);
}

TEST_F(ClientEndToEndTest, AServerGoneBeforeTheJoinFailsItWithTheSocketsReason)
{
    ASSERT_TRUE(SignIn('d'));
    const auto join = client->JoinOrCreate<LobbySchema>("lobby", {{"create", true}});
    // The reservation's answer waits in the main-thread queue; the server goes before it is read.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps without running frames: a frame would take the answer off the queue and open the
    // socket while the server is still there.
    while (runtime->GetMainQueue()->Size() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.reset();
    // Now the frames read the reservation, the client tries its socket, and the join fails because
    // nobody listens.
    ASSERT_TRUE(RunUntil([&] { return join.IsDone(); }));
    ASSERT_TRUE(join.IsFailed());
    EXPECT_EQ(join.Error().message, "cannot connect to the server");
    Step();
    // A room whose join failed must not stay in the manager's list.
    EXPECT_TRUE(ConnectionManager::Instance().rooms.empty());
}
