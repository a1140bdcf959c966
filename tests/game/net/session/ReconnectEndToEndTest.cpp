// The session against the real game server on a loopback port, from the sign-in to the lobby, and a
// lost link in the lobby: the server drops every room socket and refuses connections, the next request's
// ping goes unanswered, the disconnection popup opens, and once the server is back the watchdog rejoins
// the lobby room by its id and session id, hooks the new room and the session goes on. The same in a
// 1-vs-1 game room against a scripted rival: the closed game socket opens the popup, the game room is
// rejoined by its session and the game's requests are answered again.

#include "engine/core/SceneObject.h"
#include "engine/net/DesktopTransport.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoTableManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/client/Client.h"
#include "game/net/client/Connection.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace zorvo;
using State = ZorvoNetManager::State;

namespace
{
class LinkEvents : public Component
{
    ZORVO_CLASS(LinkEvents, Component)

public:
    int opened = 0, closed = 0, linkOff = 0, chests = 0, connected = 0, betStops = 0;
    void EVENT_UI_OPEN_POPUP(ePOPUP kind) { opened += kind == ePOPUP::NETWORK_DISCONNECTION; }
    void EVENT_POPUP_CLOSE(ePOPUP kind) { closed += kind == ePOPUP::NETWORK_DISCONNECTION; }
    void EVENT_SERVER_LINK_OFF() { ++linkOff; }
    void EVENT_NET_RECEIVE_USER_CHEST(const ZorvoSocket::UserChest&) { ++chests; }
    void EVENT_CONNECT_RESULT(bool ok) { connected += ok; }
    void EVENT_NET_RECEIVE_DOUBLEMODE_STOP() { ++betStops; }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
ZORVO_CLASS_INFO(LinkEvents,
                 ZORVO_HANDLER(EVENT_UI_OPEN_POPUP) ZORVO_HANDLER(EVENT_POPUP_CLOSE)
                     ZORVO_HANDLER(EVENT_SERVER_LINK_OFF) ZORVO_HANDLER(EVENT_NET_RECEIVE_USER_CHEST)
                         ZORVO_HANDLER(EVENT_CONNECT_RESULT) ZORVO_HANDLER(EVENT_NET_RECEIVE_DOUBLEMODE_STOP))

class ReconnectEndToEndTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        state = test::FreshTestFolder("session-state");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        ZorvoGameMaster::IsStarted = true;
        server = std::make_unique<test::TestServer>();
        transport = std::make_unique<net::DesktopTransport>(runtime->GetMainQueue());
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        events = SceneObject::Create("Events")->AddComponent<LinkEvents>();
        NetSession::localServerUrl = server->Url();
        NetSession::transport = transport.get();
        NetSession::Network();
    }
    void TearDown() override
    {
        NetSession::localServerUrl.clear();
        NetSession::transport = nullptr;
        ZorvoGameMaster::IsStarted = false;
        if (auto* watchdog = ZorvoSocket::ConnectionManager::Existing())
        {
            watchdog->Client.reset();
            watchdog->rooms.clear();
        }
        runtime.reset();
        transport.reset();
        server.reset();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
        ::unsetenv("XDG_STATE_HOME");
    }

    // Frames of dt game seconds until done(); false after `real` seconds of real time.
    bool RunUntil(const std::function<bool()>& done, double dt = 0.05, double real = 15.0)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(real);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    ZorvoNetManager& Net() { return *ZorvoNetManager::Get(); }
    ZorvoSocketManager& Soc() { return *Net().socketM.Get(); }

    std::filesystem::path state;
    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<net::DesktopTransport> transport;
    LinkEvents* events = nullptr;
};
} // namespace

TEST_F(ReconnectEndToEndTest, ALostLobbyLinkShowsThePopupAndTheRoomIsRejoinedWhenTheServerIsBack)
{
    WyEventListener::Broadcast("EVENT_NET_LOGIN");
    ASSERT_TRUE(RunUntil([&] { return Net().GetState() == State::ON_LOBBY && events->chests == 1; }))
        << "signed in, tables, lobby, version, lobby entry";
    EXPECT_EQ(events->connected, 2);
    const auto before = Soc().lobbyroom;
    ASSERT_TRUE(before && before->Id);

    server->Server().CutLinks();
    Step(5, 0.05);
    // A request: its ping goes unanswered. (Should the ping have gone out before the drop reached this
    // side and been answered, the next request pings again.)
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_USER_CHEST");
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (ZorvoSocket::ConnectionManager::Instance().pingCount == 0)
                WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_USER_CHEST");
            return events->opened == 1;
        },
        0.1))
        << "the popup after 5 s without a pong";
    EXPECT_EQ(events->chests, 1) << "nothing came over the dropped link";
    server->Server().RestoreLinks();

    ASSERT_TRUE(RunUntil([&] { return events->closed == 1; }, 0.1)) << "a pong on the rejoined room";
    const auto after = Soc().lobbyroom;
    ASSERT_TRUE(after);
    EXPECT_NE(after, before) << "a new room object";
    EXPECT_EQ(after->Id, before->Id) << "the same room";
    EXPECT_EQ(after->SessionId, before->SessionId) << "the same seat";
    EXPECT_EQ(Net().GetState(), State::ON_LOBBY);
    EXPECT_EQ(ZorvoSocket::ConnectionManager::Instance().pingCount, 0u);

    // The session goes on: the rejoined room is hooked, its answers are handled.
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_USER_CHEST");
    EXPECT_TRUE(RunUntil([&] { return events->chests == 2; }));
    EXPECT_EQ(events->opened, 1);
}

TEST_F(ReconnectEndToEndTest, ALinkLostMidMatchShowsThePopupAndTheGameRoomIsRejoinedBySession)
{
    WyEventListener::Broadcast("EVENT_NET_LOGIN");
    ASSERT_TRUE(RunUntil([&] { return Net().GetState() == State::ON_LOBBY && events->chests == 1; }));

    // A rival asks for a game on the same stage; both can pay the stake.
    test::ScriptedPlayer rival(server->Port(), 777);
    server::Store& store = server->Server().GetStore();
    for (int64_t idx = 1; store.GetWallet(idx); ++idx)
        store.Apply(server::Change{idx, "", 5000, 0, {}});
    ASSERT_TRUE(rival.JoinMatchRoom());
    auto seated =
        std::async(std::launch::async,
                   [&]
                   {
                       const auto match = rival.AskForMatch(10001, 30);
                       rival.Leave();
                       return match.failure == 0 && rival.JoinGameRoom(match.roomId, match.password);
                   });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The lane of a 1-vs-1 game, which the watchdog's in-game check looks for.
    auto* lane = SceneObject::Create("Lane")->AddComponent<ZorvoLaneMaster>();
    lane->modeGame = ZorvoLaneMaster::Mode::PVP;
    ZorvoNetData::STAGE_INFO().SetSelectedStageID(10001);
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return Net().GetState() == State::ON_GAME && Soc().gameroom != nullptr &&
                   seated.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        0.05, 40.0))
        << "matched and in the game room: " << EnumName(Net().GetState());
    ASSERT_TRUE(seated.get());
    const auto before = Soc().gameroom;
    ASSERT_TRUE(before->Id);

    // The link drops and the server takes connections again before the watchdog's check comes round
    // (a game room that cannot be rejoined at once ends the game at the title). Game time close to
    // real time from here: the watchdog counts game seconds, the server's answers take real ones.
    server->Server().CutLinks();
    ASSERT_TRUE(RunUntil([&] { return !before->connection->IsOpen; }, 0.004, 10.0));
    server->Server().RestoreLinks();
    ASSERT_TRUE(RunUntil([&] { return events->opened == 1; }, 0.004, 20.0))
        << "the popup after the socket stayed closed";
    ASSERT_TRUE(RunUntil([&] { return events->closed == 1; }, 0.004, 30.0)) << "a pong on the rejoined room";
    EXPECT_EQ(events->linkOff, 0);
    const auto after = Soc().gameroom;
    ASSERT_TRUE(after);
    EXPECT_NE(after, before) << "a new room object";
    EXPECT_EQ(after->Id, before->Id) << "the same game";
    EXPECT_EQ(after->SessionId, before->SessionId) << "the same seat";
    EXPECT_EQ(Net().GetState(), State::ON_GAME);

    // The game goes on: a request in the rejoined room is answered and handled.
    WyEventListener::Broadcast("EVENT_NET_SEND_DOUBLE_MODE_STOP");
    EXPECT_TRUE(RunUntil([&] { return events->betStops == 1; }));
    EXPECT_EQ(events->opened, 1);
}

#ifdef ZORVO_DEVELOPER
#include "game/net/session/ConnectTest.h"

// The developer test client signs in, joins the lobby, sends its text and closes the session.
TEST_F(ReconnectEndToEndTest, TheDeveloperConnectTestJoinsTheLobbySendsItsTextAndCloses)
{
    ZorvoSocketManager& soc = *WyShareObject::Get<ZorvoSocketManager>(ZorvoSocketManager::kShareKey);
    soc.m_serverUrl = server->Url();
    auto* test = SceneObject::Create("ConnectTest")->AddComponent<ConnectTest>();
    ASSERT_TRUE(RunUntil([&] { return soc.lobbyroom != nullptr; }));
    const auto room = soc.lobbyroom;
    ASSERT_TRUE(RunUntil([&] { return soc.lobbyroom == nullptr; }, 0.05)) << "closed 3 s after its message";
    EXPECT_TRUE(room->left);
    EXPECT_EQ(test->CountRunningRoutines(), 0u);
}
#endif
