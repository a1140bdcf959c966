// Whole rolls on the built lane: what a bowler would see the ball and the pins do.

#include "tests/game/lane/LaneFixture.h"

#include "game/lane/OilZoneMgr.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;
constexpr float kGravity = 9.81f;

// Where the ball's contact point slides over the lane (m/s).
float Slip(const RigidBody& ball)
{
    const glm::vec3 contact = ball.Position() - glm::vec3(0.0f, R::BallRadius, 0.0f);
    const glm::vec3 v = ball.PointVelocity(contact);
    return std::hypot(v.x, v.z);
}

// A pocket ball for a right-hander: it crosses the head pin's row offset (m) right of the head pin
// while coming in at angle (degrees) toward the left, released rolling 2.5 m before the pins.
Release PocketRelease(float offset, float angleDegrees, float speed)
{
    constexpr float runUp = 2.5f;
    const float x0 = offset + std::tan(glm::radians(angleDegrees)) * runUp;
    return AimedRelease(x0, offset, R::HeadPinDistance, speed, R::HeadPinDistance - runUp);
}

class LaneRoll : public LaneTest
{
protected:
    // Rolls at least one step, then until the ball passes z (or the time runs out); its x there.
    float RollUntil(float z, float maxSeconds)
    {
        const float dt = LanePhysics::kFixedStep;
        float t = 0.0f;
        do
        {
            Physics().Simulate(dt);
            Step(1, dt);
            t += dt;
        } while (t < maxSeconds && BallPosition().z < z);
        return BallPosition().x;
    }
    void Release(const test::Release& r)
    {
        Physics().SetAutoSimulation(false);
        pins->EnablePinCollider(true);
        ball->Shoot(r, false);
    }
};

TEST_F(LaneRoll, StraightBallOnTheHeadPinKnocksMostPinsDown)
{
    Roll(AimedRelease(0.0f, 0.0f, R::HeadPinDistance, 8.0f), 6.0f);
    EXPECT_GT(FinishRoll(), 5);
    EXPECT_FALSE(probe->pinHits.empty());
    EXPECT_EQ(probe->pinHits.front(), 1);
    EXPECT_EQ(probe->basementBalls, 1);
}

TEST(LaneRollPocket, PocketBallsKnockDownMoreThanHeadOnAndMostStrike)
{
    // 81 variations: offsets of 4 to 8 cm across the pocket and entry angles of 4 to 6 degrees. Pin
    // action is chaotic (a rack settled one step more or less turns a strike into a split), so a
    // rate needs many balls: 20 balls gave anything from 10 to 15 strikes, and 81 from 46 to 62
    // between small changes to the physics that left the rate over 162 balls where it was.
    auto play = [](const test::Release& r)
    {
        struct Game : LaneTest
        {
            void TestBody() override {}
        } game;
        game.Open();
        game.Roll(r, 6.0f);
        const int dead = game.FinishRoll();
        game.Close();
        return dead;
    };
    const int headOn = play(AimedRelease(0.0f, 0.0f, R::HeadPinDistance, 8.0f));
    std::vector<int> pocket;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            pocket.push_back(play(PocketRelease(0.04f + 0.005f * float(i), 4.0f + 0.25f * float(j), 7.5f)));
    const double mean = std::accumulate(pocket.begin(), pocket.end(), 0.0) / double(pocket.size());
    const auto strikes = std::count(pocket.begin(), pocket.end(), 10);
    ::testing::Test::RecordProperty("head_on_pins", headOn);
    ::testing::Test::RecordProperty("pocket_mean_pins_x100", static_cast<int>(mean * 100.0));
    ::testing::Test::RecordProperty("pocket_strikes_of_81", static_cast<int>(strikes));
    std::printf("head-on %d pins; pocket mean %.2f pins, %d strikes of 81\n", headOn, mean,
                static_cast<int>(strikes));
    EXPECT_GT(mean, double(headOn));
    EXPECT_GT(strikes * 2, std::ssize(pocket)) << "most pocket balls strike on a real lane";
}

TEST_F(LaneRoll, PinsAndBallInThePitComeToRestAndSleep)
{
    // A pin lying on the pit's mat has no rolling resistance of its own; the mat stops it, so a
    // strike is at rest (every body asleep) well before the roll's 6 s end.
    Roll(PocketRelease(0.06f, 5.0f, 7.5f), 4.5f);
    EXPECT_TRUE(ball->GetRigidbody()->Body().IsSleeping());
    int inPit = 0;
    for (const auto& handle : pins->arrayPin)
        if (ZorvoPin* pin = handle.Get())
        {
            EXPECT_TRUE(pin->GetRigidbody()->Body().IsSleeping()) << "pin " << pin->pinNo;
            inPit += pin->GetRigidbody()->Body().Position().y < -0.2f;
        }
    EXPECT_GT(inPit, 0);
    // Off the mat a body has the drag it was built with again.
    ball->ResetRigidbody();
    ball->GetRigidbody()->SetKinematic(true);
    ball->SetPosition(glm::vec3(0.0f, R::BallRadius, 1.0f));
    Physics().Simulate(LanePhysics::kFixedStep);
    Physics().Simulate(LanePhysics::kFixedStep);
    EXPECT_EQ(ball->GetRigidbody()->Body().AngularDrag(), ball->GetRigidbody()->Settings().angularDrag);
}

TEST_F(LaneRoll, GutterBallKnocksNothingAndTellsTheLane)
{
    // Leaves the lane's right edge halfway down and runs in the gutter into the pit.
    Roll(AimedRelease(0.35f, 0.62f, 9.0f, 8.0f), 6.0f);
    EXPECT_EQ(FinishRoll(), 0);
    EXPECT_TRUE(probe->pinHits.empty());
    EXPECT_GE(probe->gutterHits, 1);
    EXPECT_EQ(probe->basementBalls, 1);
    EXPECT_GT(BallPosition().z, R::PitEdge);
}

TEST_F(LaneRoll, SlidingBallRollsAtTheTextbookTimeAndSpeed)
{
    // No spin at release: kinetic friction turns the slide into a roll at t = 2v / (7 mu g), 5/7 v.
    constexpr float v = 8.0f;
    const float mu = tuning.dryFriction;
    test::Release r;
    r.position = glm::vec3(0.0f, R::BallRadius, 0.3f);
    r.velocity = glm::vec3(0.0f, 0.0f, v);
    Release(r);
    const float dt = LanePhysics::kFixedStep;
    float t = 0.0f;
    float previous = Slip(ball->GetRigidbody()->Body());
    float rollTime = -1.0f;
    float rollSpeed = 0.0f;
    while (t < 3.0f && rollTime < 0.0f)
    {
        Physics().Simulate(dt);
        Step(1, dt);
        t += dt;
        const float slip = Slip(ball->GetRigidbody()->Body());
        if (slip < 0.01f * v)
        {
            // The slip falls linearly; the crossing lies between the last two steps.
            rollTime = t - dt + dt * previous / std::max(previous - slip, 1e-6f);
            rollSpeed = glm::length(BallVelocity());
        }
        previous = slip;
    }
    const float expected = 2.0f * v / (7.0f * mu * kGravity);
    EXPECT_NEAR(rollTime, expected, 0.005f * expected);
    EXPECT_NEAR(rollSpeed, 5.0f / 7.0f * v, 0.005f * 5.0f / 7.0f * v);
}

TEST_F(LaneRoll, OilMakesTheBallSlideFarther)
{
    // Where a ball released without spin starts to roll, on the dry lane and through long oil.
    auto rollingFrom = [this](int pattern)
    {
        lane->GetComponent<OilZoneMgr>()->ActivateOilzone(pattern);
        ball->SetPosition(glm::vec3(0.0f, R::BallRadius, -1.0f));
        ball->SetKinematic(true);
        test::Release r;
        r.position = glm::vec3(0.0f, R::BallRadius, 0.3f);
        r.velocity = glm::vec3(0.0f, 0.0f, 8.0f);
        Release(r);
        const float dt = LanePhysics::kFixedStep;
        for (float t = 0.0f; t < 4.0f; t += dt)
        {
            Physics().Simulate(dt);
            Step(1, dt);
            if (Slip(ball->GetRigidbody()->Body()) < 0.08f)
                return BallPosition().z;
        }
        return BallPosition().z;
    };
    const float dry = rollingFrom(0);
    const float oiled = rollingFrom(3);
    EXPECT_GT(oiled, dry + 4.0f);
    EXPECT_TRUE(ball->IsInOilZone() || oiled > 13.7f);
}

TEST_F(LaneRoll, SpinningBallHooksTowardItsSpinOnlyAfterItLeavesTheOil)
{
    // Skidding out of the hand with side spin about +z: friction drives the ball toward -x once it
    // bites. Long flat oil (pattern 3) covers the first 13.7 m.
    constexpr float x0 = 0.3f;
    constexpr float oilEnd = 13.7f;
    auto drift = [this](int pattern)
    {
        lane->GetComponent<OilZoneMgr>()->ActivateOilzone(pattern);
        ball->SetPosition(glm::vec3(x0, R::BallRadius, -1.0f));
        ball->SetKinematic(true);
        test::Release r;
        r.position = glm::vec3(x0, R::BallRadius, 0.3f);
        r.velocity = glm::vec3(0.0f, 0.0f, 8.0f);
        r.angularVelocity = glm::vec3(10.0f, 0.0f, 12.0f);
        Release(r);
        const float atOilEnd = RollUntil(oilEnd, 4.0f) - x0;
        const float atPins = RollUntil(17.5f, 4.0f) - x0;
        return std::pair{atOilEnd, atPins};
    };
    const auto [oiledAtOilEnd, oiledAtPins] = drift(3);
    const auto [dryAtOilEnd, dryAtPins] = drift(0);
    EXPECT_LT(std::abs(oiledAtOilEnd), 0.06f) << "hardly any hook on the oil";
    EXPECT_LT(oiledAtPins - oiledAtOilEnd, -0.05f) << "hooks toward -x once dry";
    EXPECT_LT(dryAtOilEnd, -0.3f) << "the same ball on a dry lane hooks early";
    EXPECT_LT(dryAtOilEnd, 4.0f * oiledAtOilEnd);
    (void)dryAtPins;
}

TEST(LaneReplay, TheSameReleaseTwiceGivesBitIdenticalPins)
{
    auto poses = []()
    {
        struct Game : LaneTest
        {
            void TestBody() override {}
        } game;
        game.Open();
        game.Roll(PocketRelease(0.06f, 5.0f, 7.5f), 3.0f);
        std::vector<float> out;
        for (int i = 0; i < game.pins->CountTotal(); ++i)
        {
            const RigidBody& b = game.pins->GetPin(i)->GetRigidbody()->Body();
            const glm::vec3 p = b.Position();
            const glm::quat q = b.Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        game.Close();
        return out;
    };
    const std::vector<float> first = poses();
    const std::vector<float> second = poses();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(LaneRoll, SensorsPitAndFloorTellTheLaneInRollOrder)
{
    using Kind = ZorvoBallSensorKind;
    Roll(AimedRelease(0.0f, 0.0f, R::HeadPinDistance, 8.0f), 4.0f);
    const std::vector<Kind> expected{Kind::ETC_RECORD_START, Kind::CAMERA_FOLLOW_START,
                                     Kind::CAMERA_FOLLOW_END, Kind::CAMERA_FOLLOW_END_CLOSEUP,
                                     Kind::ETC_PASSED_PIN};
    EXPECT_EQ(probe->sensors, expected);
    EXPECT_EQ(probe->cameraTurns, 1);
    EXPECT_EQ(probe->basementBalls, 1);
    // Pins in the pit are dead at once, in the order they fell in.
    for (const int pinNo : probe->basementPins)
        EXPECT_TRUE(std::any_of(pins->GetDeadList().begin(), pins->GetDeadList().end(),
                                [&](const Handle<ZorvoPin>& p) { return p && p->pinNo == pinNo; }));
}

TEST_F(LaneRoll, LaneEventsReachOnlyTheLaneButPinHitsReachEveryone)
{
    SceneObject* elsewhere = SceneObject::Create("OtherLane");
    LaneEventProbe* other = elsewhere->AddComponent<LaneEventProbe>();
    Roll(AimedRelease(0.35f, 0.62f, 9.0f, 8.0f), 3.0f);
    Roll(AimedRelease(0.0f, 0.0f, R::HeadPinDistance, 8.0f), 0.0f);
    EXPECT_GE(probe->gutterHits, 1);
    EXPECT_EQ(other->gutterHits, 0);
    EXPECT_EQ(other->basementBalls, 0);
    EXPECT_TRUE(other->sensors.empty());

    pins->ClearPin();
    pins->SetupPinIfNeed();
    ball->SetPosition(glm::vec3(0.0f, R::BallRadius, -1.0f));
    ball->SetKinematic(true);
    Step(1);
    Roll(AimedRelease(0.0f, 0.0f, R::HeadPinDistance, 8.0f), 3.0f);
    EXPECT_FALSE(other->pinHits.empty());
    EXPECT_EQ(other->pinHits, probe->pinHits);
}
} // namespace
} // namespace zorvo::test
