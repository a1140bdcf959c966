// Two clients of one 1-vs-1 roll, one after the other in this process, with the real server between
// them: the bowling client's lane rolls and streams its snapshots the way its sync sender does (the
// ball every 30th step, then rounded pins and ball every 10th step for 0.5 s after the hit and every
// 50th after that); the other client's lane shoots the server's echo of the same throw and replays
// the relayed snapshots in lock-step. Both lanes must end on the same pins.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"
#include "game/core/WyShareObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"
#include "server/Store.h"
#include "tests/game/lane/LaneFixture.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestServer.h"

#include <future>
#include <map>

namespace zorvo::test
{
namespace
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

constexpr int kSteps = 350; // 3.5 s of roll at the lane's 0.01 s step

struct PinPose
{
    glm::vec3 position;
    glm::quat rotation;
};
using Rack = std::map<int, PinPose>;

// One client's lane, opened and closed inside a test.
struct LaneSession : LaneTest
{
    void TestBody() override {}
};

Rack RackOf(ZorvoPinManager& pins)
{
    Rack rack;
    for (const auto& handle : pins.arrayPin)
        if (ZorvoPin* pin = handle.Get())
            rack[pin->pinNo] = {pin->GetRigidbody()->Body().Position(),
                                pin->GetRigidbody()->Body().Rotation()};
    return rack;
}

class LockStepTest : public ::testing::Test
{
protected:
    TestServer server;
    std::unique_ptr<ScriptedPlayer> bowler, rival;
    net::SyncThrowInfo echo;

    // Matches two players, starts the game and has the bowler's throw echoed.
    void SetUp() override
    {
        bowler = std::make_unique<ScriptedPlayer>(server.Port(), 101);
        rival = std::make_unique<ScriptedPlayer>(server.Port(), 102);
        for (auto* p : {bowler.get(), rival.get()})
        {
            ASSERT_EQ(server.Server().GetStore().Apply(server::Change{p->AccountIdx(), "", 1000, 0, {}}),
                      server::ChangeResult::Applied);
            ASSERT_TRUE(p->JoinMatchRoom());
        }
        auto first = std::async(std::launch::async, [&] { return bowler->AskForMatch(10001); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto match = rival->AskForMatch(10001);
        ASSERT_EQ(first.get().failure, 0u);
        bowler->Leave();
        rival->Leave();
        ASSERT_TRUE(bowler->JoinGameRoom(match.roomId, match.password));
        ASSERT_TRUE(rival->JoinGameRoom(match.roomId, match.password));
        bowler->Send(ZorvoPacket::NT_GAME_READY);
        rival->Send(ZorvoPacket::NT_GAME_READY);
        ASSERT_TRUE(bowler->WaitFor(ZorvoPacket::CM_GAME_START_TURN));
        ASSERT_TRUE(rival->WaitFor(ZorvoPacket::CM_GAME_WAIT_TURN));
        bowler->Send(ZorvoPacket::NT_GAME_ACTION_READY);
        rival->Send(ZorvoPacket::NT_GAME_ACTION_READY);
        ASSERT_TRUE(bowler->WaitFor(ZorvoPacket::NT_GAME_ACTION_READY));

        // A pocket hit, its values rounded to 3 decimals as the bowler sends them.
        const BallRelease r = AimedRelease(0.09f, 0.06f, 18.29f, 8.3f);
        const glm::vec3 p = WyUtil::RoundFloat(3, r.position), v = WyUtil::RoundFloat(3, r.velocity),
                        av = WyUtil::RoundFloat(3, r.angularVelocity);
        const net::SyncThrowInfo thrown{{p.x, p.y, p.z, v.x, v.y, v.z, av.x, av.y, av.z}};
        bowler->Send(ZorvoPacket::NT_GAME_ACTION_SHOOT,
                     MsgValue(MsgValue::Map{{"sync", thrown.EncodePacket()}}));
        const auto shot = rival->WaitFor(ZorvoPacket::NT_GAME_ACTION_SHOOT);
        ASSERT_TRUE(shot);
        ASSERT_TRUE(echo.DecodePacket(*net::MessageData(*shot)->Find("sync")));
    }

    static BallRelease ReleaseOf(const net::SyncThrowInfo& t)
    {
        return BallRelease{{t.v[0], t.v[1], t.v[2]}, {t.v[3], t.v[4], t.v[5]}, {t.v[6], t.v[7], t.v[8]}};
    }

    // The bowling client: rolls and streams; gives its final rack.
    Rack Bowl()
    {
        LaneSession lane;
        lane.Open();
        lane.Physics().SetAutoSimulation(false);
        lane.pins->ClearHit();
        lane.pins->EnablePinCollider(true);
        lane.pins->EnablePinColliderSim(false);
        lane.ball->ResetRigidbody();
        lane.ball->Shoot(ReleaseOf(echo), false);
        const float dt = lane.runtime->GetClock().GetFixedDeltaTime();
        std::map<int, net::SyncRollSync> sent;
        int hitStep = -1;
        const auto send = [&](ZorvoPacket cmd, MsgValue sync)
        {
            bowler->Send(cmd, MsgValue(MsgValue::Map{{"sync", std::move(sync)}}));
            std::this_thread::sleep_for(std::chrono::milliseconds(12)); // within the server's rate
        };
        for (int frame = 1; frame <= kSteps; ++frame)
        {
            lane.Physics().Simulate(dt);
            lane.Step(1, dt);
            RigidBody& ball = lane.ball->GetRigidbody()->Body();
            if (hitStep < 0 && !lane.probe->pinHits.empty())
                hitStep = frame;
            if (hitStep < 0)
            {
                if (frame % 30 == 0)
                    send(ZorvoPacket::NT_GAME_SYNC_ROLL, CreateRollSync(0, frame, ball).EncodePacket());
                continue;
            }
            const int divisor = (frame - hitStep) * dt < 0.5f ? 10 : 50;
            if (frame % divisor != 0)
                continue;
            std::vector<net::SyncRollSync> list;
            for (const auto& handle : lane.pins->arrayPin)
            {
                ZorvoPin* pin = handle.Get();
                if (!pin || !pin->GetSceneObject().ActiveInHierarchy())
                    continue;
                RigidBody& body = pin->GetRigidbody()->Body();
                WyUtil::RoundFloatRigidbody(body);
                const auto sync = CreateRollSync(static_cast<uint16_t>(pin->pinNo), frame, body);
                const auto prev = sent.find(pin->pinNo);
                if (prev == sent.end() || (!prev->second.IsEqual(sync) && !body.IsSleeping()))
                {
                    list.push_back(sync);
                    sent[pin->pinNo] = sync;
                }
            }
            send(ZorvoPacket::NT_GAME_SYNC_PINS, net::EncodeSyncList(list));
            WyUtil::RoundFloatRigidbody(ball);
            send(ZorvoPacket::NT_GAME_SYNC_ROLL, CreateRollSync(0, frame, ball).EncodePacket());
        }
        Rack rack = RackOf(*lane.pins);
        lane.Close();
        return rack;
    }

    // What the server relayed to the rival, in arrival order.
    std::vector<net::SyncRollSync> Relayed()
    {
        std::vector<net::SyncRollSync> records;
        while (const auto message = rival->Next(1.0))
        {
            const auto cmd = net::ReadCommand(*message);
            const MsgValue* sync =
                net::MessageData(*message) ? net::MessageData(*message)->Find("sync") : nullptr;
            if (!sync)
                continue;
            if (cmd == static_cast<uint16_t>(ZorvoPacket::NT_GAME_SYNC_ROLL))
            {
                net::SyncRollSync r;
                if (r.DecodePacket(*sync))
                    records.push_back(r);
            }
            else if (cmd == static_cast<uint16_t>(ZorvoPacket::NT_GAME_SYNC_PINS))
                net::DecodeSyncList(*sync, records);
        }
        return records;
    }

    // The other client: shoots the echo and replays. `deliver(step)` gives the records that have
    // arrived by the time the replay is at that step.
    Rack Replay(const std::function<std::vector<net::SyncRollSync>(int step)>& deliver)
    {
        LaneSession lane;
        lane.Open();
        WyShareObject::Clear();
        auto* remote = SceneObject::Create("Rival")->AddComponent<ZorvoPlayerRemoteNet>();
        remote->SetBallScript(lane.ball);
        remote->pinManager = lane.pins;
        lane.Step(1);
        lane.Physics().SetAutoSimulation(false);
        lane.pins->ClearHit();
        lane.pins->EnablePinCollider(true);
        lane.pins->EnablePinColliderSim(false);
        lane.ball->ResetRigidbody();
        lane.ball->Shoot(ReleaseOf(echo), false);
        const float dt = lane.runtime->GetClock().GetFixedDeltaTime();
        remote->frameRemote = 0;
        while (remote->frameRemote < kSteps)
        {
            for (const auto& r : deliver(remote->frameRemote))
                remote->ReceivedRollSync(r);
            remote->ReplayStep(dt, [&] { lane.Physics().Simulate(dt); });
            lane.Step(1, dt);
        }
        Rack rack = RackOf(*lane.pins);
        lane.Close();
        return rack;
    }

    // Within 1 mm and 2 degrees of the bowler's pins; `lossy`: within 1 cm and 5 degrees. A pin whose last
    // record was lost comes to rest by the replay's own physics from the record before, unrounded where the
    // bowler's was rounded, so it may lie a few millimetres off.
    static void ExpectSameRack(const Rack& a, const Rack& b, const char* what, bool lossy = false)
    {
        ASSERT_EQ(a.size(), 10u);
        ASSERT_EQ(a.size(), b.size());
        const float near = lossy ? 0.01f : 0.001f, aligned = lossy ? 0.999f : 0.9999f;
        for (const auto& [no, pose] : a)
        {
            const PinPose& other = b.at(no);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(pose.position[i], other.position[i], near) << what << ": pin " << no;
            EXPECT_GT(std::fabs(glm::dot(pose.rotation, other.rotation)), aligned) << what << ": pin " << no;
        }
    }
};

TEST_F(LockStepTest, TheReplayOfTheRelayedRollEndsOnTheBowlersPins)
{
    const Rack sender = Bowl();
    const std::vector<net::SyncRollSync> records = Relayed();
    ASSERT_GT(records.size(), 20u);
    int fallen = 0;
    for (const auto& [no, pose] : sender)
        fallen += pose.position.y < 0.1f || std::fabs(pose.position.z - 18.3f) > 1.0f;
    EXPECT_GT(fallen, 0) << "the roll must move pins for the test to mean anything";

    // Every record there at the start (early).
    bool given = false;
    ExpectSameRack(
        sender,
        Replay([&](int) { return std::exchange(given, true) ? std::vector<net::SyncRollSync>{} : records; }),
        "early");
    // Each record arriving only 5 steps before the replay needs it (delayed).
    size_t next = 0;
    ExpectSameRack(sender,
                   Replay(
                       [&](int step)
                       {
                           std::vector<net::SyncRollSync> now;
                           while (next < records.size() && records[next].f <= step + 5)
                               now.push_back(records[next++]);
                           return now;
                       }),
                   "delayed");
    // Every third record lost, and one arriving after its step (late, dropped by the replay).
    std::vector<net::SyncRollSync> lossy;
    for (size_t i = 0; i < records.size(); ++i)
        if (i % 3 != 1)
            lossy.push_back(records[i]);
    next = 0;
    ExpectSameRack(sender,
                   Replay(
                       [&](int step)
                       {
                           std::vector<net::SyncRollSync> now;
                           while (next < lossy.size() && lossy[next].f <= step + 2)
                               now.push_back(lossy[next++]);
                           if (step == 100)
                               now.push_back(net::SyncRollSync{4, 50, {}});
                           return now;
                       }),
                   "dropped", true);
}
} // namespace
} // namespace zorvo::test
