// Replays on a headless lane: the recorder stores only what changed, thins its steps by its
// interval and plays them back; the lane's replay manager shows each pass with its own camera.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/core/WyEventListener.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoReplayData.h"
#include "game/match/ZorvoReplayManager.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvo::test
{
// Hears the replay camera switches raised to the lane.
class CameraLog : public Component
{
    ZORVO_CLASS(CameraLog, Component)

public:
    std::vector<std::pair<int, float>> shown; // camera index, game time
    // Only switches to on are logged, so the length of shown is the number of cameras brought up,
    // and each entry carries the game time at which its camera took over.
    void EVENT_ENABLE_REPLAY_CAMERA(bool on, int index)
    {
        if (on)
            shown.emplace_back(index, Runtime::Current().GetClock().GetTime());
    }
};
// clang-format off
ZORVO_CLASS_INFO(CameraLog, ZORVO_HANDLER(EVENT_ENABLE_REPLAY_CAMERA))
// clang-format on

namespace
{
class Replay : public MatchTest
{
protected:
    // The fixture's own set-up comes first because it provides the lane. A fatal assertion in here
    // keeps the test body from running, so the tests use pin and replay without checking them
    // again.
    void SetUp() override
    {
        MatchTest::SetUp();
        pins = lane->GetPinManager();
        pins->SetupPinIfNeed();
        Step(2);
        pin = pins->GetPin(0);
        ASSERT_NE(pin, nullptr);
        replay = lane->GetSceneObject().GetComponent<ZorvoReplayManager>();
        ASSERT_NE(replay, nullptr) << "the lane master brings its replay manager";
    }
    ZorvoPinManager* pins = nullptr;
    ZorvoPin* pin = nullptr;
    ZorvoReplayManager* replay = nullptr;
};

TEST_F(Replay, ARecorderOfAStillBodyStoresOnlyItsFirstFrame)
{
    // A body held in place.
    SceneObject* still = SceneObject::Create("Still");
    still->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Rigidbody* rb = still->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the sphere down and each look of the recorder finds the
    // same pose.
    rb->SetKinematic(true);
    still->AddComponent<Collider>()->SetShape(CollisionShape::Sphere(0.1f));
    Step(1);
    // The list is checked right after the broadcast with no step between, so registering has to
    // take effect within the call itself.
    WyEventListener::BroadcastToTarget("EVENT_REGISTER_TO_RECORD", lane->LaneObject(), {rb, rb});
    ASSERT_EQ(replay->listReplayData.size(), 1u);
    ZorvoReplayData* data = replay->listReplayData[0].Get();
    WyEventListener::BroadcastToTarget("EVENT_START_RECORD", lane->LaneObject(), {0.5f});
    Step(60);
    EXPECT_EQ(data->GetState(), ZorvoReplayData::State::IDLE) << "the half second is over";
    // The recorder kept looking for the whole time: more than 40 looks, yet one entry in each
    // track, because a look that finds nothing new stores nothing.
    EXPECT_GT(data->totalCount, 40);
    EXPECT_EQ(data->dicPosition.size(), 1u);
    EXPECT_EQ(data->dicRotation.size(), 1u);
    EXPECT_EQ(data->dicVelocity.size(), 1u);
    // The one entry has to sit at frame 0, since a reader of the track takes the starting pose
    // from there, as the playback test does with at(0).
    EXPECT_EQ(data->dicPosition.begin()->first, 0);
}

TEST_F(Replay, TheIntervalThinsTheStepsAfterTheFirstFiveAndPlaybackReplaysThem)
{
    ZorvoReplayData* data = pin->GetSceneObject().AddComponent<ZorvoReplayData>();
    // The interval and the body are both set before Record starts, so the whole recording runs
    // under one rule.
    data->recordInterval = 3;
    data->targetRigidbody = pin->GetRigidbody();
    Step(1);
    RigidBody& body = pin->GetRigidbody()->Body();
    body.WakeUp();
    body.SetLinearVelocity({0.0f, 0.0f, 2.0f}); // knocked backwards
    data->Record(0.4f);
    Step(60);
    ASSERT_EQ(data->GetState(), ZorvoReplayData::State::IDLE);
    // Counts again, apart from the recorder, how many steps it should have kept. With a totalCount
    // of 13, frame 0 gives 1, steps 1 to 4 give 4, and steps 6, 9 and 12 give 3, so 8 in all. Step
    // 3 meets both conditions but counts once.
    int looked = 1; // frame index 0 at the start
    for (int count = 1; count < data->totalCount; ++count)
        looked += (count < 5 || count % 3 == 0) ? 1 : 0;
    EXPECT_EQ(data->totalFrame, looked) << "steps 1 to 4, then every third";
    ASSERT_GT(data->dicPosition.size(), 3u) << "the moving pin changed";
    // Keys in the track are numbers of kept frames, not raw steps, so each lies below totalFrame
    // even though totalCount is larger.
    for (const auto& [frame, position] : data->dicPosition)
        EXPECT_LT(frame, data->totalFrame);

    // Played back from the start: the pin is back where the recording began.
    const glm::vec3 start = data->dicPosition.at(0);
    // Playback drives the same body that was recorded, so the starting position was copied out
    // first. One tick later the pin may already have moved on a little, which the 0.05 allows for:
    // at 2 units a second a sixtieth of a second covers about 0.033.
    data->Replay();
    Step(1);
    EXPECT_NEAR(body.Position().z, start.z, 0.05f);
    Step(80);
    // Nothing here stops the playback; it has to return to IDLE by itself.
    EXPECT_EQ(data->GetState(), ZorvoReplayData::State::IDLE) << "the frames ran out";
}

TEST_F(Replay, ASleepingPinIsRecordedAgainFromTheStepItIsKnocked)
{
    ZorvoReplayData* data = pin->GetSceneObject().AddComponent<ZorvoReplayData>();
    data->targetRigidbody = pin->GetRigidbody();
    RigidBody& body = pin->GetRigidbody()->Body();
    Step(1);
    // The rest of the test depends on this: with a pin still settling, the single entry expected
    // below would not hold.
    ASSERT_TRUE(body.IsSleeping()) << "a new rack stands asleep";
    const Clock& clock = Runtime::Current().GetClock();
    data->Record(1.0f);
    Step(1);
    // Taken after the tick that holds the first look, so that a later fixed step count minus this
    // one gives a frame number comparable with the keys of the track.
    const uint64_t firstLook = clock.GetFixedStepCount();
    Step(20);
    EXPECT_EQ(data->dicPosition.size(), 1u) << "asleep: only the first frame";
    const int knockedAt = static_cast<int>(clock.GetFixedStepCount() - firstLook);
    body.SetLinearVelocity({0.0f, 0.0f, 2.0f}); // knocked while asleep
    Step(60);
    ASSERT_EQ(data->GetState(), ZorvoReplayData::State::IDLE);
    ASSERT_GT(data->dicPosition.size(), 10u) << "the knocked pin's path was recorded";
    // The second key is the first change after the starting pose. The size check above is fatal,
    // so next never runs off the end here.
    const int firstMove = std::next(data->dicPosition.begin())->first;
    EXPECT_GE(firstMove, knockedAt) << "nothing changed while it slept";
    // Three frames of slack cover the gap between setting the velocity and the first look that
    // sees a new position.
    EXPECT_LE(firstMove, knockedAt + 3) << "recorded from the step it was knocked";
    // The last entry lies further along positive z than the first, the way the pin was pushed, so
    // the track holds the real path and not mere jitter.
    EXPECT_GT(std::prev(data->dicPosition.end())->second.z, data->dicPosition.at(0).z + 0.1f);
}

// A recording writes rising frames, but a track keeps frame order and one value per frame whatever
// the order of the writes, and reads nothing back from a frame that holds none.
TEST(FrameTrackTest, KeepsFrameOrderAndOneValuePerFrame)
{
    // The writes are out of order on purpose. Frame 3 comes after 5, frame 5 is written as 2 and
    // then 4 and keeps 4, frame 0 goes from 1 to 6, and the negative frame comes last yet has to
    // be stored first.
    FrameTrack<float> track;
    for (const auto& [frame, value] : std::vector<std::pair<int, float>>{
             {0, 1.0f}, {5, 2.0f}, {3, 3.0f}, {5, 4.0f}, {9, 5.0f}, {0, 6.0f}, {-2, 7.0f}})
        track.insert_or_assign(frame, value);
    const std::vector<std::pair<int, float>> expected{{-2, 7.0f}, {0, 6.0f}, {3, 3.0f}, {5, 4.0f}, {9, 5.0f}};
    const std::vector<std::pair<int, float>> stored(track.begin(), track.end());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(track.at(5), 4.0f);
    // One frame before the first, two in the gaps between stored ones and one past the last, so a
    // search that settles for the nearest neighbour fails on some side.
    for (const int absent : {-3, 1, 4, 10})
    {
        EXPECT_EQ(track.find(absent), track.end()) << absent;
        EXPECT_THROW(track.at(absent), std::out_of_range) << absent;
    }
    track.clear();
    EXPECT_TRUE(track.empty());
    EXPECT_EQ(track.find(0), track.end());
}

TEST_F(Replay, EachPassShowsItsOwnCameraForItsShareOfTheTime)
{
    auto* cameras = lane->GetSceneObject().AddComponent<CameraLog>();
    WyEventListener::AddListener(CameraLog::StaticClass(), cameras, "EVENT_");
    // Two passes share 4 seconds, so the second camera has to come up 2 seconds after the first.
    WyEventListener::BroadcastToTarget("EVENT_START_REPLAY", lane->LaneObject(), {2, 5, 4.0f});
    // Five seconds of ticks outlast the four of the replay, so a third switch would be logged too
    // and break the count.
    Step(5 * 60);
    ASSERT_EQ(cameras->shown.size(), 2u);
    EXPECT_NE(cameras->shown[0].first, cameras->shown[1].first);
    EXPECT_NEAR(cameras->shown[1].second - cameras->shown[0].second, 2.0f, 2.5f / 60.0f);
}

TEST_F(Replay, MorePassesThanCamerasStillGiveEveryPassACamera)
{
    struct Case
    {
        int cameras, passes;
    } cases[] = {{5, 2}, {5, 5}, {5, 7}, {1, 3}, {0, 2}};
    for (const Case& c : cases)
    {
        const std::vector<int> order = ZorvoReplayManager::CameraOrder(c.cameras, c.passes);
        ASSERT_EQ(static_cast<int>(order.size()), c.passes);
        // As many of the first entries as there are cameras have to differ, and only later ones
        // may repeat: 5 cameras and 7 passes need 5 different indices up front. With no camera the
        // range is empty and the expected size is 0.
        const int distinct = std::min(c.cameras, c.passes);
        EXPECT_EQ(static_cast<int>(std::set<int>(order.begin(), order.begin() + distinct).size()),
                  std::max(distinct, c.cameras == 0 ? 0 : 1))
            << c.cameras << " cameras, " << c.passes << " passes";
        for (int index : order)
        {
            EXPECT_GE(index, 0);
            // With no camera at all the bound is still 1, so both passes have to get index 0
            // rather than a negative or missing one.
            EXPECT_LT(index, std::max(c.cameras, 1));
        }
    }
}

TEST_F(Replay, TheRackIsRecordedWithTheBallAndTheBallLeavesAtTheEndOfTheRoll)
{
    WyEventListener::BroadcastToTarget("EVENT_START_RECORD", lane->LaneObject(), {0.2f});
    EXPECT_EQ(static_cast<int>(replay->listReplayData.size()), pins->CountTotal());
    // The event carries the recorder itself, and only that one may leave the list; the others stay
    // until the clearing event below.
    WyEventListener::BroadcastToTarget("EVENT_REMOVE_REPLAY", lane->LaneObject(),
                                       {replay->listReplayData[0].Get()});
    EXPECT_EQ(static_cast<int>(replay->listReplayData.size()), pins->CountTotal() - 1);
    WyEventListener::BroadcastToTarget("EVENT_CLEAR_ALL_TO_RECORD", lane->LaneObject());
    EXPECT_TRUE(replay->listReplayData.empty());
}
} // namespace
} // namespace zorvo::test
