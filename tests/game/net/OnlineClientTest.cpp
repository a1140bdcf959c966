// The client's side of a 1-vs-1 game without a server: the standing-pin mask, the rival's lock-step
// replay queue, the game room's stream reaching the remote bowler only as it should, and each player
// reading its own result record.

#include "engine/core/SceneObject.h"
#include "game/codec/GameMessage.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/net/match/GameNet.h"
#include "game/net/sync/ZorvoNetSync.h"
#include "game/net/sync/ZorvoOffLineServer.h"
#include "tests/support/RuntimeFixture.h"

#include <cmath>

namespace zorvo::test
{
// The replay's notices, as the heads-up display and the item boxes hear them.
class ReplayNotices : public Component
{
    ZORVO_CLASS(ReplayNotices, Component)

public:
    int waitOn = 0, waitOff = 0, item = -1;
    void EVENT_ACTIVE_WAIT_RIVAL(bool on) { (on ? waitOn : waitOff)++; }
    void EVENT_NET_GAME_RECEIVE_ITEM_SYNC(int id) { item = id; }
};
// clang-format off
ZORVO_CLASS_INFO(ReplayNotices,
    ZORVO_HANDLER(EVENT_ACTIVE_WAIT_RIVAL)
    ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_ITEM_SYNC))
// clang-format on

namespace
{
using net::MsgValue;

TEST(StandingPinMask, EncodesAndDecodesPinNumbersOneToTen)
{
    struct Case
    {
        uint16_t mask;
        std::vector<int> pins;
    } cases[] = {{2046, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                 {1, {}},
                 {65535, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                 {1152, {7, 10}}};
    for (const Case& c : cases)
        EXPECT_EQ(GameNet::DecodeRemained(c.mask), c.pins) << c.mask;
    EXPECT_EQ(GameNet::EncodeRemained({}), 0);
    EXPECT_EQ(GameNet::EncodeRemained({7, 10}), 1152);
    EXPECT_EQ(GameNet::EncodeRemained({0, 11, -3, 7}), 128) << "numbers outside 1..10 carry nothing";
}

class OnlineClientTest : public RuntimeTest
{
protected:
    SceneObject* lane = nullptr;
    ZorvoPlayerRemoteNet* remote = nullptr;
    int steps = 0;

    void SetUp() override
    {
        RuntimeTest::SetUp();
        lane = SceneObject::Create("Lane");
        remote = lane->AddComponent<ZorvoPlayerRemoteNet>();
    }
    void Replay()
    {
        remote->ReplayStep(0.02f, [this] { ++steps; });
    }
    static net::SyncRollSync At(uint16_t f, uint16_t id = 0)
    {
        return net::SyncRollSync{id, f, {0, 0, 0, 0, 0, 0, 1}};
    }
};

TEST_F(OnlineClientTest, TheReplayAppliesSnapshotsAtTheirStepAndNeverStopsOnALateOne)
{
    remote->ReceivedRollSync(At(2));
    remote->ReceivedRollSync(At(2, 3));
    remote->ReceivedRollSync(At(5));
    Replay();
    EXPECT_EQ(remote->frameRemote, 1);
    EXPECT_EQ(remote->listRollSync.size(), 3u) << "a snapshot ahead of the replay is kept";
    Replay();
    EXPECT_EQ(remote->frameRemote, 2);
    EXPECT_EQ(remote->listRollSync.size(), 1u) << "both snapshots of step 2 are used in that update";

    // A snapshot that arrives after its step is dropped, and the replay steps on in the same update.
    remote->listRollSync.push_front(At(1));
    Replay();
    EXPECT_EQ(remote->frameRemote, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(remote->listRollSync.front().f, 5);
}

TEST_F(OnlineClientTest, SnapshotsFarAheadOfTheReplayOrPastTheQueuesCapAreDropped)
{
    remote->ReceivedRollSync(At(ZorvoPlayerRemoteNet::kMaxStepsAhead + 1));
    remote->ReceivedItemSync(net::SyncItemSync{1, 65535});
    EXPECT_TRUE(remote->listRollSync.empty());
    EXPECT_TRUE(remote->listItemSync.empty());
    for (size_t i = 0; i < ZorvoPlayerRemoteNet::kMaxQueued + 50; ++i)
    {
        remote->ReceivedRollSync(At(1000));
        remote->ReceivedItemSync(net::SyncItemSync{1, 1000});
    }
    EXPECT_EQ(remote->listRollSync.size(), ZorvoPlayerRemoteNet::kMaxQueued);
    EXPECT_EQ(remote->listItemSync.size(), ZorvoPlayerRemoteNet::kMaxQueued);
}

TEST_F(OnlineClientTest, WithoutSnapshotsTheReplayRunsOnAndShowsTheWaitingNotice)
{
    auto* notices = SceneObject::Create("Hud")->AddComponent<ReplayNotices>();
    WyEventListener::AddListener(ReplayNotices::StaticClass(), notices, "EVENT_");
    for (int i = 0; i < 180; ++i) // 3.6 s of fixed steps
        Replay();
    EXPECT_EQ(steps, 180);
    EXPECT_GE(notices->waitOn, 1);
    remote->ReceivedRollSync(At(200));
    Replay();
    EXPECT_EQ(notices->waitOff, 1) << "the first snapshot after a wait hides the notice";

    remote->ReceivedItemSync(net::SyncItemSync{7, 183});
    Replay();
    EXPECT_EQ(notices->item, -1);
    Replay();
    EXPECT_EQ(notices->item, 7) << "the pick-up shows in the update that reaches its step";
}

TEST_F(OnlineClientTest, TheRivalsStreamReachesTheRemoteBowlerCheckedAndTheThrowByItsSlot)
{
    auto* receiver = lane->AddComponent<ZorvoNetSyncReceive>();
    auto* game = SceneObject::Create("Net")->AddComponent<GameNet>();
    game->syncReceive = receiver;
    Step();

    net::SyncRollSync good = At(40, 2);
    net::SyncRollSync bad = At(40, 3);
    bad.v[1] = std::nanf("");
    net::SyncRollSync stray = At(40, 11);
    game->Receive_NT_GAME_SYNC_PINS(MsgValue(
        MsgValue::Map{{"slot", net::UIntValue(1)},
                      {"sync", net::EncodeSyncList(std::vector<net::SyncRollSync>{good, bad, stray})}}));
    ASSERT_EQ(remote->listRollSync.size(), 1u) << "non-finite numbers and ids beyond the rack are refused";
    EXPECT_EQ(remote->listRollSync.front().Id, 2);

    const auto shoot = [&](uint32_t slot)
    {
        game->Receive_NT_GAME_ACTION_SHOOT(MsgValue(MsgValue::Map{
            {"slot", net::UIntValue(slot)},
            {"sync", net::SyncThrowInfo{{0.1f, 0.1f, 0.5f, 0, 0, 8, -20, 0, 3}}.EncodePacket()}}));
    };
    shoot(0); // our own throw (slot 0 is ours): not the rival's
    EXPECT_FALSE(remote->throwReceived);
    shoot(1);
    EXPECT_TRUE(remote->throwReceived);
    EXPECT_FLOAT_EQ(remote->receivedThrowVelocity.z, 8.0f);

    game->Receive_NT_GAME_ACTION_CONTROL(
        MsgValue(MsgValue::Map{{"slot", net::UIntValue(1)},
                               {"sync", net::SyncControlInfo::CreateMove(0.3f, 0.25f).EncodePacket()}}));
    EXPECT_FLOAT_EQ(remote->ballPositionXTarget, 0.3f);
}
TEST_F(OnlineClientTest, TheOfflineRelayPlaysTheRecordedRollBackIntoTheReceiver)
{
    auto* receiver = lane->AddComponent<ZorvoNetSyncReceive>();
    auto* relay = lane->AddComponent<ZorvoOffLineServer>();
    Step();
    EXPECT_EQ(relay->GetStateProperty(), ZorvoOffLineServer::State::IDLE);

    // Any roll count other than 0 fills the second roll's recordings.
    relay->EVENT_OFFLINE_SERVER_SEND_ROLL(net::SyncThrowInfo{{0, 0, 0, 0, 0, 7, 0, 0, 0}}, 2);
    relay->EVENT_OFFLINE_SERVER_SEND_SYNC(At(30), 2);
    EXPECT_EQ(relay->listSyncDataReceive2.size(), 1u);
    EXPECT_TRUE(relay->listSyncDataReceive.empty());

    // The first roll has only a throw: it is handed over and the relay rests a frame later.
    relay->EVENT_OFFLINE_SERVER_SEND_ROLL(net::SyncThrowInfo{{0, 0, 0, 0, 0, 9, 0, 0, 0}}, 0);
    relay->EVENT_OFFLINE_SERVER_TURN_NET();
    Step(2);
    EXPECT_TRUE(remote->throwReceived);
    EXPECT_FLOAT_EQ(remote->receivedThrowVelocity.z, 9.0f);
    Step(2);
    EXPECT_EQ(relay->GetStateProperty(), ZorvoOffLineServer::State::IDLE);
    (void)receiver;
}
// A game that ends before NT_GAME_START (a give-up while loading) never told us our slot: the records
// (slot 0 first) must still be read from our side, whichever seat we had and whoever gave up.
TEST_F(RuntimeTest, AGameEndedBeforeItsStartMapsTheResultRecordsToOurSeat)
{
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    auto* game = SceneObject::Create("Net")->AddComponent<GameNet>();
    Step();
    const auto record = [](uint32_t slot, const char* str, int64_t bcoin, int64_t acoin)
    {
        return MsgValue(MsgValue::Map{{"slot", net::UIntValue(slot)},
                                      {"bcoin", MsgValue::Int(bcoin)},
                                      {"acoin", MsgValue::Int(acoin)},
                                      {"bstar", MsgValue::UInt(0)},
                                      {"astar", MsgValue::UInt(0)},
                                      {"addcoin", net::IntValue(0)},
                                      {"addstar", net::IntValue(0)},
                                      {"winbonus", net::IntValue(0)},
                                      {"winbonuscoin", net::IntValue(0)},
                                      {"losebonus", net::IntValue(0)},
                                      {"losebonuscoin", net::IntValue(0)},
                                      {"chest_rare", net::IntValue(-1)},
                                      {"totalscore", net::IntValue(0)},
                                      {"str", MsgValue(str)}});
    };
    struct Case
    {
        const char* what;
        uint32_t ourSlot;
        const char* ownEnd; // what NT_GAME_END told us
        const char* str0;   // slot 0's record
        const char* str1;   // slot 1's record
        int64_t ourCoins;   // what the stake left us
        int64_t ourAfter;   // our record's acoin
    } cases[] = {
        {"we sat in slot 1; the rival gave up", 1, "win", "giveup", "win", 450, 550},
        {"we sat in slot 1 and gave up", 1, "giveup", "win", "giveup", 450, 450},
        {"we sat in slot 0; the rival gave up", 0, "win", "win", "giveup", 300, 400},
        {"nobody showed in time: a draw, told apart by our coins", 1, "draw", "draw", "draw", 450, 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool ours0 = c.ourSlot == 0;
        // A previous game in this run had us in slot 1; this one gives no start.
        game->Receive_NT_GAME_START(MsgValue(MsgValue::Map{{"slot", net::UIntValue(1)}}));
        WyEventListener::Broadcast("EVENT_NET_ENTER_GAME_STATE");
        data->matchDealInfo = ZorvoSocket::MatchDealInfo{50, c.ourCoins + 50, c.ourCoins};
        game->Receive_NT_GAME_END(MsgValue(MsgValue::Map{{"result", MsgValue(c.ownEnd)}}));
        const int64_t other = 999;
        game->Receive_NT_GAME_RESULT(MsgValue(MsgValue::Map{
            {"nextGame", MsgValue(false)},
            {"result", MsgValue(MsgValue::Array{
                           record(0, c.str0, ours0 ? c.ourCoins : other, ours0 ? c.ourAfter : other),
                           record(1, c.str1, ours0 ? other : c.ourCoins, ours0 ? other : c.ourAfter)})}}));
        ASSERT_TRUE(data->gameResultMine && data->gameResultRival);
        EXPECT_EQ(data->gameResultMine->slot, ours0 ? 0u : 1u);
        EXPECT_EQ(data->gameResultMine->result, c.ownEnd);
        EXPECT_EQ(data->gameResultMine->coin_after, c.ourAfter);
        EXPECT_EQ(data->gameResultRival->slot, ours0 ? 1u : 0u);
    }

    // Once the game has started, our slot from NT_GAME_START decides, as the records' order says.
    WyEventListener::Broadcast("EVENT_NET_ENTER_GAME_STATE");
    game->Receive_NT_GAME_START(MsgValue(MsgValue::Map{{"slot", net::UIntValue(0)}}));
    game->Receive_NT_GAME_END(MsgValue(MsgValue::Map{{"result", MsgValue("lose")}}));
    game->Receive_NT_GAME_RESULT(MsgValue(MsgValue::Map{
        {"nextGame", MsgValue(false)},
        {"result", MsgValue(MsgValue::Array{record(0, "lose", 100, 100), record(1, "win", 100, 200)})}}));
    ASSERT_TRUE(data->gameResultMine);
    EXPECT_EQ(data->gameResultMine->slot, 0u);
}
} // namespace
} // namespace zorvo::test
