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
    // Head-on balls split and leave pins, but one of them may strike: compare the pocket with nine.
    double headOn = 0.0;
    for (int i = 0; i < 9; ++i)
        headOn +=
            play(AimedRelease(0.0025f * float(i - 4), 0.0025f * float(i - 4), R::HeadPinDistance, 8.0f)) /
            9.0;
    std::vector<int> pocket;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            pocket.push_back(play(PocketRelease(0.04f + 0.005f * float(i), 4.0f + 0.25f * float(j), 7.5f)));
    const double mean = std::accumulate(pocket.begin(), pocket.end(), 0.0) / double(pocket.size());
    const auto strikes = std::count(pocket.begin(), pocket.end(), 10);
    ::testing::Test::RecordProperty("head_on_mean_pins_x100", static_cast<int>(headOn * 100.0));
    ::testing::Test::RecordProperty("pocket_mean_pins_x100", static_cast<int>(mean * 100.0));
    ::testing::Test::RecordProperty("pocket_strikes_of_81", static_cast<int>(strikes));
    std::printf("head-on mean %.2f pins; pocket mean %.2f pins, %d strikes of 81\n", headOn, mean,
                static_cast<int>(strikes));
    EXPECT_GT(mean, headOn);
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

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

TEST_F(LaneTest, PinsThrownAgainstTheCushionComeToRest)
{
    // Pins land by the cushion in every pose: lying across it, standing or leaning on it, head first,
    // thrown at it. Each must lie still soon, as on a real pit's mat, not rattle against the cushion.
    struct Pose
    {
        const char* what;
        glm::vec3 position; // the pin's base
        glm::vec3 axis;     // of its tilt
        float degrees;      // from upright
        glm::vec3 velocity; // m/s
        glm::vec3 spin;     // rad/s
        bool under = false; // lands on a pin and the ball lying against the cushion
    };
    const float back = R::PitEdge + R::PitLength;
    const Pose poses[] = {
        {"lying across", {-0.2f, -0.35f, back - 0.07f}, {0, 0, 1}, 90.0f, {0, 0, 1.0f}, {0, 0, 0}},
        {"lying along", {0.1f, -0.35f, back - 0.4f}, {1, 0, 0}, 90.0f, {0, 0, 2.0f}, {0, 0, 0}},
        {"standing", {0.3f, -0.45f, back - 0.07f}, {1, 0, 0}, 0.0f, {0, 0, 0.5f}, {0, 0, 0}},
        {"leaning", {-0.1f, -0.45f, back - 0.2f}, {1, 0, 0}, 25.0f, {0, 0, 0.5f}, {0, 0, 0}},
        {"head first", {0.2f, 0.2f, back - 0.3f}, {1, 0, 0}, 120.0f, {0.3f, -1.0f, 3.0f}, {5, 2, 0}},
        {"thrown high", {-0.3f, 0.6f, back - 0.8f}, {0, 0, 1}, 70.0f, {1.0f, 1.0f, 5.0f}, {0, 10, 8}},
        {"spinning", {0.0f, -0.3f, back - 0.1f}, {0, 0, 1}, 90.0f, {0, 0, 0.5f}, {0, 20, 0}},
        {"on the cushion's top", {0.1f, 1.7f, back + 0.3f}, {0, 0, 1}, 80.0f, {0, 0, 0.2f}, {0, 3, 0}},
        {"on a pin", {-0.1f, -0.25f, back - 0.08f}, {0, 0, 1}, 90.0f, {0, 0, 0.5f}, {0, 0, 0}, true},
        {"on the ball", {0.15f, -0.15f, back - 0.09f}, {0, 0, 1}, 95.0f, {0, 0, 0.3f}, {0, 0, 0}, true},
        {"propped", {0.05f, -0.35f, back - 0.25f}, {1, 0, 0}, 50.0f, {0, 0, 0.2f}, {0, 0, 0}, true},
    };
    Physics().SetAutoSimulation(false);
    pins->EnablePinCollider(true);
    for (const Pose& pose : poses)
    {
        if (pose.under)
        {
            // A pin and the ball lie against the cushion first, the pin under test lands on them.
            RigidBody& under = pins->GetPin(1)->GetRigidbody()->Body();
            under.SetPose({0.0f, -0.44f, back - 0.07f},
                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
            under.SetLinearVelocity(glm::vec3(0.0f));
            under.SetAngularVelocity(glm::vec3(0.0f));
            ball->ResetRigidbody();
            ball->SetKinematic(false);
            ball->GetRigidbody()->Body().SetPosition({0.25f, -0.38f, back - R::BallRadius - 0.01f});
        }
        RigidBody& pin = pins->GetPin(0)->GetRigidbody()->Body();
        pin.SetPose(pose.position, glm::angleAxis(glm::radians(pose.degrees), glm::normalize(pose.axis)));
        pin.SetLinearVelocity(pose.velocity);
        pin.SetAngularVelocity(pose.spin);
        pin.WakeUp();
        float asleepAt = -1.0f;
        for (int step = 1; step <= 600; ++step)
        {
            Physics().Simulate(LanePhysics::kFixedStep);
            Step(1, LanePhysics::kFixedStep);
            const bool asleep = pin.IsSleeping();
            if (asleep && asleepAt < 0.0f)
                asleepAt = float(step) * LanePhysics::kFixedStep;
            else if (!asleep)
                asleepAt = -1.0f;
        }
        EXPECT_GE(asleepAt, 0.0f) << pose.what;
        EXPECT_LT(asleepAt, 2.5f) << pose.what;
        EXPECT_GT(pin.Position().z, R::PitEdge) << pose.what << ": behind the deck";
    }
}
} // namespace
} // namespace zorvo::test

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

TEST(LaneGutterPin, AGutterBallPushesAPinLyingInItsGutterIntoThePit)
{
    // A pin knocked into the gutter by the first ball lies in the trough; the next gutter ball meets
    // it there and must go on into the pit, as it would on a real lane, not stop behind it.
    struct Case
    {
        float side, pinZ, pinTurn, speed;
    };
    const Case cases[] = {{1.0f, 17.5f, 0.0f, 8.0f},   {1.0f, 18.0f, 90.0f, 7.0f},
                          {-1.0f, 17.0f, 30.0f, 6.0f}, {-1.0f, 18.6f, 0.0f, 9.0f},
                          {1.0f, 18.9f, 60.0f, 5.5f},  {-1.0f, 16.0f, 90.0f, 8.0f}};
    for (const Case& c : cases)
    {
        struct Game : LaneTest
        {
            void TestBody() override {}
        } game;
        game.Open();
        const std::string name = "pin at " + std::to_string(c.pinZ) + " m in the " +
                                 (c.side < 0 ? "left" : "right") + " gutter, turned " +
                                 std::to_string(c.pinTurn) + " deg, ball " + std::to_string(c.speed) + " m/s";
        const float trough = c.side * 0.5f * (R::LaneHalfWidth + R::KickbackInnerX);
        RigidBody& pin = game.pins->GetPin(c.side < 0 ? 6 : 9)->GetRigidbody()->Body();
        // Lying along the gutter (turned about the vertical by pinTurn), dropped in its trough.
        const glm::quat lying = glm::angleAxis(glm::radians(c.pinTurn), glm::vec3(0, 1, 0)) *
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        game.Physics().SetAutoSimulation(false);
        game.pins->EnablePinCollider(true);
        pin.SetPose({trough, -0.02f, c.pinZ}, lying);
        pin.WakeUp();
        for (int i = 0; i < 100; ++i)
            game.Physics().Simulate(LanePhysics::kFixedStep);
        game.Roll(AimedRelease(c.side * 0.3f, c.side * R::LaneHalfWidth, 6.0f, c.speed), 6.0f);
        EXPECT_GE(game.probe->basementBalls, 1) << name;
        EXPECT_GT(game.BallPosition().z, R::PitEdge) << name;
        game.Close();
    }
}
} // namespace
} // namespace zorvo::test
