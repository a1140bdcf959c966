// The connection watchdog on the virtual clock: the pong wait's timeline (strict comparisons, the
// popup, the two reconnection attempts and the limit at 30 and 60 frames a second), which states ping,
// a missing room, the other-login notice, a reconnection stopped while it waits, and the resume ping.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/eCOMMON_POPUP.h"
#include "game/core/ePOPUP.h"
#include "game/net/client/Client.h"
#include "game/net/client/Connection.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace zorvo;
using ZorvoSocket::ConnectionManager;
using State = ZorvoNetManager::State;

namespace
{
// What the watchdog shows, with the frame it happened in.
class WatchdogEvents : public Component
{
    ZORVO_CLASS(WatchdogEvents, Component)

public:
    // Raised by Frames() before each step, so an event in the first step is stored with frame 1. A
    // plain Step() leaves it unchanged.
    int frame = 0;
    std::vector<std::pair<std::string, int>> heard;
    void EVENT_UI_OPEN_POPUP(ePOPUP kind)
    {
        heard.emplace_back("open " + std::string(EnumName(kind)), frame);
    }
    void EVENT_POPUP_CLOSE(ePOPUP kind) { heard.emplace_back("close " + std::string(EnumName(kind)), frame); }
    void EVENT_SERVER_LINK_OFF() { heard.emplace_back("reconnect failed", frame); }
    // The enumerator's number is logged instead of its name, so the other-login notice is looked
    // up as "common 50426".
    void EVENT_UI_OPEN_COMMON_POPUP(eCOMMON_POPUP kind)
    {
        heard.emplace_back("common " + std::to_string(static_cast<int>(kind)), frame);
    }
    int Count(const std::string& what) const
    {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.first == what; }));
    }
    // Gives the frame of the first match, or -1 if there is none. Two events that never came would
    // therefore compare as equal, so check their counts before comparing frames.
    int FrameOf(const std::string& what) const
    {
        for (const auto& h : heard)
            if (h.first == what)
                return h.second;
        return -1;
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// Has to name the same four EVENT_ methods as the class, because AddListener in Awake() is given
// the class and a prefix but no methods.
ZORVO_CLASS_INFO(WatchdogEvents,
                 ZORVO_HANDLER(EVENT_UI_OPEN_POPUP) ZORVO_HANDLER(EVENT_POPUP_CLOSE)
                     ZORVO_HANDLER(EVENT_SERVER_LINK_OFF) ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP))

class WatchdogTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // The callback captures this, so TearDown has to clear it before the fixture is destroyed.
        ZorvoGlobal::SetGoBackToTitle([this] { ++backToTitle; });
        SceneObject* object = SceneObject::Create("Network");
        soc = object->AddComponent<ZorvoSocketManager>();
        soc->transport = &transport;
        net = object->AddComponent<ZorvoNetManager>();
        events = SceneObject::Create("Events")->AddComponent<WatchdogEvents>();
        // Points to the instance of this moment; a test can outlive it, as the one with the
        // missing room shows.
        watchdog = &ConnectionManager::Instance();
    }
    void TearDown() override
    {
        ZorvoGlobal::SetGoBackToTitle(nullptr);
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // The lobby state with a lobby room whose socket never answers.
    void InLobby()
    {
        // The room is stored before the state is set, since a ping in ON_LOBBY without a lobby
        // room leads back to the title. Connect() is not called on its connection, so a test that
        // wants a pong calls HeartBeat() itself.
        auto room = std::make_shared<ZorvoSocketBase::LobbyRoom>("lobby");
        room->Id = "room1";
        room->SessionId = "session1";
        room->SetConnection(
            std::make_unique<ZorvoSocket::Connection>(transport.MakeWebSocket("ws://x/", {})));
        soc->lobbyroom = room;
        net->SetState(State::ON_LOBBY);
    }
    // n frames of dt, counted in the event log.
    void Frames(int n, double dt)
    {
        for (int i = 0; i < n; ++i)
        {
            ++events->frame;
            Step(1, dt);
        }
    }

    test::FakeTransport transport;
    ZorvoSocketManager* soc = nullptr;
    ZorvoNetManager* net = nullptr;
    WatchdogEvents* events = nullptr;
    ConnectionManager* watchdog = nullptr;
    int backToTitle = 0;
};
} // namespace

TEST_F(WatchdogTest, AnUnansweredPingRepeatsEachSecondOpensThePopupAndReconnectsTwiceThenGivesUp)
{
    // Times are checked as frame numbers, so 5 s is about frame 150 at 30 frames a second and 300
    // at 60. Running both shows that the timeline follows elapsed time and not a number of frames.
    for (const int fps : {30, 60})
    {
        SCOPED_TRACE(fps);
        // The first round ends with the watchdog given up; without this reset the second round's
        // SendPing() would be refused.
        watchdog->ResetPing();
        events->heard.clear();
        events->frame = 0;
        InLobby();
        ASSERT_TRUE(watchdog->SendPing());
        EXPECT_FALSE(watchdog->SendPing()) << "one ping outstanding at a time";
        // Runs one second past the 15 s limit, so a sixteenth ping or a third attempt would show
        // in the counts.
        Frames(16 * fps, 1.0 / fps);

        EXPECT_EQ(watchdog->pingCount, 15u) << "the first ping and 14 repeats";
        EXPECT_EQ(events->Count("open NETWORK_DISCONNECTION"), 1);
        EXPECT_EQ(events->Count("reconnect failed"), 2)
            << "attempts just after 5 s and 10 s, none after 15 s";
        EXPECT_EQ(watchdog->reconnectAttempts, 2);
        // The popup and the first attempt fall on the frame the wait passes 5 s.
        EXPECT_EQ(events->FrameOf("open NETWORK_DISCONNECTION"), events->FrameOf("reconnect failed"));
        // The wait counts the frame it starts in, so "just after 5 s" is within a frame or two of it.
        EXPECT_NEAR(events->FrameOf("open NETWORK_DISCONNECTION"), 5 * fps, 2);
        EXPECT_FALSE(watchdog->SendPing()) << "given up: no new wait until a reset";
    }
}

TEST_F(WatchdogTest, APongEndsTheWaitAndClosesOnlyAPopupThatOpened)
{
    struct Case
    {
        double pongAt;
        int opened, closed;
    };
    // One pong on each side of the 5 s mark: after 180 frames the popup has not opened and must
    // not be closed either, and after 420 it has opened once and is closed once.
    for (const Case c : {Case{3.0, 0, 0}, Case{7.0, 1, 1}})
    {
        watchdog->ResetPing();
        events->heard.clear();
        InLobby();
        ASSERT_TRUE(watchdog->SendPing());
        Frames(static_cast<int>(c.pongAt * 60), 1.0 / 60);
        watchdog->HeartBeat();
        // Ten more seconds, twice the popup's delay, so a wait that was still running would open
        // it now.
        Frames(600, 1.0 / 60);
        EXPECT_EQ(events->Count("open NETWORK_DISCONNECTION"), c.opened) << c.pongAt;
        EXPECT_EQ(events->Count("close NETWORK_DISCONNECTION"), c.closed) << c.pongAt;
        EXPECT_EQ(watchdog->pingCount, 0u);
        EXPECT_TRUE(watchdog->SendPing()) << "a new cycle may start";
    }
}

TEST_F(WatchdogTest, OnlyTheStatesWithARoomPingAndAMissingRoomGoesBackToTheTitle)
{
    // In these states SendPing() must refuse and leave the count at 0, so that no wait begins.
    for (const State s : {State::OFFLINE, State::CONNECT, State::VERSION_CHECK, State::ENTER_LOBBY,
                          State::ENTER_MATCH, State::ENTER_GAME})
    {
        net->SetState(s);
        EXPECT_FALSE(watchdog->SendPing()) << EnumName(s);
        EXPECT_EQ(watchdog->pingCount, 0u);
    }
    net->SetState(State::ON_LOBBY); // no lobby room
    EXPECT_FALSE(watchdog->SendPing());
    // The return to the title is checked after two frames, so it need not happen inside SendPing()
    // itself.
    Step(2);
    EXPECT_EQ(backToTitle, 1);
    // The old pointer is compared but not followed, as the instance it named is no longer the
    // current one.
    EXPECT_NE(ConnectionManager::Existing(), watchdog) << "the watchdog is made afresh on its next use";
}

TEST_F(WatchdogTest, AfterAnotherLoginTheDisconnectionPopupNeverOpensAndASecondNoticeDoesNothing)
{
    InLobby();
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN");
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN");
    // Both notices have been handled by now, so a count of one shows that the second added no
    // popup.
    EXPECT_EQ(events->Count("common 50426"), 1);
    ASSERT_TRUE(watchdog->SendPing());
    // Covers the whole 15 s timeline and one second more, well past the 5 s at which the popup
    // would otherwise open.
    Frames(16 * 60, 1.0 / 60);
    EXPECT_EQ(events->Count("open NETWORK_DISCONNECTION"), 0);
    EXPECT_EQ(events->Count("reconnect failed"), 2) << "the reconnection attempts go on";
}

TEST_F(WatchdogTest, AReconnectionStoppedWhileItWaitsLetsTheNextOneRun)
{
    ASSERT_TRUE(
        soc->ZorvoSocketBase::Create("ws://127.0.0.1:9/")); // a client whose matchmaking never answers
    InLobby();
    watchdog->ReConnect();
    EXPECT_TRUE(watchdog->m_bReconnecting);
    // An ASSERT, because the next count builds on it: the list of requests is not emptied, so a
    // later reconnection brings it to 2.
    ASSERT_EQ(transport.requests.size(), 1u) << "the reconnection asked for the room's seat";
    watchdog->ResetPing(); // stops it while it waits
    // One frame gives the stopped reconnection the chance to end and clear its flag before the
    // flag is read.
    Step(1);
    EXPECT_FALSE(watchdog->m_bReconnecting);
    watchdog->ReConnect();
    EXPECT_EQ(transport.requests.size(), 2u) << "a later reconnection does not end at once";
    watchdog->ReConnect(); // restarts it: still one attempt at a time
    EXPECT_TRUE(watchdog->m_bReconnecting);
}

TEST_F(WatchdogTest, AResumeOutsideAGameShowsTheRefocusPopupPingsAndLeavesWhenNoPongComes)
{
    InLobby();
    watchdog->SendPing(); // an old cycle: the resume resets it
    // One second of the old cycle, in which a repeat may already have raised pingCount. A count of
    // exactly 1 after the resume therefore belongs to a fresh cycle.
    Frames(60, 1.0 / 60);
    runtime->SendApplicationPause(true);
    runtime->SendApplicationPause(false);
    EXPECT_EQ(events->Count("open REFOCUS"), 1);
    EXPECT_EQ(watchdog->pingCount, 1u);
    // 297 frames are 4.95 s, and the 5 after them make 302, about 5.03 s, so the two checks of
    // backToTitle stand just before and just after the limit.
    Frames(5 * 60 - 3, 1.0 / 60);
    EXPECT_EQ(backToTitle, 0) << "not before 5 s";
    EXPECT_EQ(events->Count("open NETWORK_DISCONNECTION"), 0) << "the refocus popup holds it back";
    Frames(5, 1.0 / 60);
    EXPECT_EQ(backToTitle, 1);
}
