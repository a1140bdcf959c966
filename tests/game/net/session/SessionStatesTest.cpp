// The session's states against a loopback transport: what the lobby entry asks for (the profile and
// inventory only when no instant reward waits to be shown), and a match request raised twice while
// the match-making room is still being joined.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/codec/GameMessage.h"
#include "game/codec/RoomProtocol.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/net/client/Client.h"
#include "game/net/client/Connection.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace zorvo;
using State = ZorvoNetManager::State;
using P = ZorvoSocket::ZorvoPacket;

namespace
{
class SessionStatesTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        ZorvoGameMaster::IsStarted = true;
        SceneObject* object = SceneObject::Create("Network");
        soc = object->AddComponent<ZorvoSocketManager>();
        soc->transport = &transport;
        net = object->AddComponent<ZorvoNetManager>();
    }
    void TearDown() override
    {
        ZorvoNetManager::instantRewardCount = nullptr;
        ZorvoNetManager::clearExitFromSpareMode = nullptr;
        ZorvoGameMaster::IsStarted = false;
        if (auto* watchdog = ZorvoSocket::ConnectionManager::Existing())
        {
            watchdog->Client.reset();
            watchdog->rooms.clear();
        }
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // A lobby room whose socket is open; the server never answers.
    test::FakeSocket* OpenLobby()
    {
        auto room = std::make_shared<ZorvoSocketBase::LobbyRoom>("lobby");
        room->Id = "room1";
        room->SessionId = "session1";
        room->SetConnection(
            std::make_unique<ZorvoSocket::Connection>(transport.MakeWebSocket("ws://x/", {})));
        test::FakeSocket* socket = transport.LastSocket();
        (void)room->connection->Connect();
        socket->ServerOpen();
        Step();
        soc->lobbyroom = room;
        return socket;
    }
    // The commands of the game messages a socket carried (pings left out).
    static std::vector<int> Commands(const test::FakeSocket& socket)
    {
        std::vector<int> commands;
        for (const auto& frame : socket.sent)
        {
            const auto decoded = net::DecodeClientFrame(frame.data(), frame.size());
            if (!decoded || decoded->code != ZorvoSocket::Protocol::ROOM_DATA)
                continue;
            const auto cmd = net::ReadCommand(decoded->message);
            if (cmd && *cmd != static_cast<int>(P::NT_PING))
                commands.push_back(*cmd);
        }
        return commands;
    }
    size_t MatchJoins() const
    {
        size_t joins = 0;
        for (const auto& r : transport.requests)
            joins += r.request.url.find("matchmake/joinOrCreate/match") != std::string::npos;
        return joins;
    }

    test::FakeTransport transport;
    ZorvoSocketManager* soc = nullptr;
    ZorvoNetManager* net = nullptr;
};
} // namespace

TEST_F(SessionStatesTest, TheLobbyEntryAsksForProfileAndInventoryOnlyWhenNoInstantRewardWaits)
{
    struct Case
    {
        int queued;
        std::vector<int> sent;
        int cleared;
    };
    const Case cases[] = {
        {0, {100, 150, 140, 142, 600}, 0},
        {1, {100, 142, 600}, 1}, // the reward's display refreshes them when it ends
        {3, {100, 142, 600}, 1},
    };
    for (const Case& c : cases)
    {
        int cleared = 0;
        ZorvoNetManager::instantRewardCount = [&] { return c.queued; };
        ZorvoNetManager::clearExitFromSpareMode = [&] { ++cleared; };
        test::FakeSocket* socket = OpenLobby();
        net->SetNextState(State::ON_LOBBY);
        Step(30, 0.02); // the two settle waits
        EXPECT_EQ(Commands(*socket), c.sent) << c.queued << " queued";
        EXPECT_EQ(cleared, c.cleared) << c.queued << " queued";
        net->SetNextState(State::OFFLINE);
        Step(2, 0.02);
    }
}

TEST_F(SessionStatesTest, AMatchRequestRaisedTwiceWhileTheMatchRoomIsJoinedJoinsOnce)
{
    ASSERT_TRUE(soc->ZorvoSocketBase::Create("ws://127.0.0.1:9/")); // the session, without its sign-in
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
    Step(5, 0.02);
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH"); // while the first join waits for its seat
    Step(30, 0.02);
    EXPECT_EQ(net->GetState(), State::ENTER_MATCH);
    EXPECT_EQ(MatchJoins(), 1u);
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
    Step(30, 0.02);
    EXPECT_EQ(MatchJoins(), 1u);
}
