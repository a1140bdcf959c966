// The physics a bowling ball depends on: sliding turns into rolling when and where the textbook says,
// spin hooks the ball on a dry surface, and a roll replays bit for bit.

#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace zorvo
{
namespace
{
constexpr float kBallRadius = 0.108f;
constexpr float kBallMass = 15.0f * 0.453599f;
constexpr float kGravity = 9.81f;

struct Lane
{
    PhysicsWorld world;
    RigidBody floor;
    RigidBody ball;

    // A long flat box floor whose top is y = 0; both surfaces carry the same friction so that any
    // combine mode yields exactly that value.
    explicit Lane(float friction)
    {
        PhysicsMaterial m;
        m.dynamicFriction = friction;
        m.staticFriction = friction;
        BodyDesc floorDesc;
        floorDesc.type = BodyType::Static;
        floorDesc.shape = CollisionShape::Box(Vec3(2.0f, 0.5f, 40.0f));
        floorDesc.position = Vec3(0.0f, -0.5f, 30.0f);
        floorDesc.material = m;
        floor = world.CreateBody(floorDesc);

        BodyDesc ballDesc;
        ballDesc.shape = CollisionShape::Sphere(kBallRadius);
        ballDesc.mass = kBallMass;
        ballDesc.position = Vec3(0.0f, kBallRadius, 0.0f);
        ballDesc.angularDrag = 0.0f;
        ballDesc.material = m;
        ball = world.CreateBody(ballDesc);
    }

    // Speed of the ball's contact point over the floor.
    float Slip() const
    {
        const Vec3 contact = ball.WorldCenterOfMass() - Vec3(0.0f, kBallRadius, 0.0f);
        const Vec3 v = ball.PointVelocity(contact);
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
};

TEST(BallRoll, SlidingBecomesRollingAtTheTextbookTimeAndSpeed)
{
    struct Case
    {
        float speed;
        float friction;
    };
    for (const Case c : {Case{8.0f, 0.2f}, Case{6.0f, 0.2f}, Case{8.0f, 0.1f}})
    {
        SCOPED_TRACE(testing::Message() << "v=" << c.speed << " mu=" << c.friction);
        Lane lane(c.friction);
        lane.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, c.speed));
        const float expectedTime = 2.0f * c.speed / (7.0f * c.friction * kGravity);

        // The slip falls linearly while the ball slides; the crossing is found between two steps.
        float previousSlip = lane.Slip();
        float rollTime = -1.0f;
        for (int i = 1; i * test::kStep < 3.0f * expectedTime; ++i)
        {
            lane.world.Simulate(test::kStep);
            const float slip = lane.Slip();
            if (slip < 0.01f * c.speed)
            {
                const float t0 = (i - 1) * test::kStep;
                rollTime = t0 + test::kStep * previousSlip / std::max(previousSlip - slip, 1e-6f);
                break;
            }
            previousSlip = slip;
        }
        ASSERT_GT(rollTime, 0.0f) << "never started rolling";
        EXPECT_NEAR(rollTime, expectedTime, 0.02f * expectedTime);
        // Once rolling, friction does no more work: the speed stays at 5/7 of the release.
        for (int i = 0; i < 10; ++i)
            lane.world.Simulate(test::kStep);
        const Vec3 v = lane.ball.LinearVelocity();
        EXPECT_NEAR(glm::length(v), 5.0f / 7.0f * c.speed, 0.02f * 5.0f / 7.0f * c.speed);
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        EXPECT_NEAR(lane.ball.Position().y, kBallRadius, 0.005f);
    }
}

TEST(BallRoll, SideSpinHooksTowardsTheSpin)
{
    // Spin about the direction of travel: the contact point skids sideways and friction pushes the
    // ball the other way, which is the side the top of the ball turns towards.
    for (const float spin : {-30.0f, 30.0f})
    {
        SCOPED_TRACE(spin);
        Lane lane(0.2f);
        lane.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 8.0f));
        lane.ball.SetAngularVelocity(Vec3(0.0f, 0.0f, spin));
        for (int i = 0; i < 100; ++i)
            lane.world.Simulate(test::kStep);
        const float side = lane.ball.Position().x;
        EXPECT_GT(std::abs(side), 0.1f);
        EXPECT_EQ(side<0.0f, spin> 0.0f);
    }
}

TEST(BallRoll, NoSpinRollsStraight)
{
    Lane lane(0.2f);
    lane.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 8.0f));
    for (int i = 0; i < 100; ++i)
        lane.world.Simulate(test::kStep);
    EXPECT_NEAR(lane.ball.Position().x, 0.0f, 1e-4f);
}

// The oil pattern as the lane builds it: a trigger strip; the ball takes the smaller friction inside
// (Minimum) and the larger outside (Maximum), switched by its trigger events.
class OilSwitch : public ContactListener
{
public:
    void OnTriggerEnter(RigidBody& self, RigidBody&) override
    {
        self.SetMaterial(Ball(0.02f, CombineMode::Minimum));
    }
    void OnTriggerExit(RigidBody& self, RigidBody&) override
    {
        self.SetMaterial(Ball(0.2f, CombineMode::Maximum));
    }
    static PhysicsMaterial Ball(float mu, CombineMode mode) { return test::Friction(mu, mode); }
};

struct OiledLane : Lane
{
    OilSwitch oilSwitch;
    RigidBody oil;
    explicit OiledLane(float oilLength) : Lane(0.2f)
    {
        ball.SetMaterial(OilSwitch::Ball(0.2f, CombineMode::Maximum));
        ball.SetListener(&oilSwitch);
        if (oilLength <= 0.0f)
            return;
        BodyDesc d;
        d.type = BodyType::Static;
        d.isTrigger = true;
        d.shape = CollisionShape::Box(Vec3(2.0f, 0.2f, 0.5f * oilLength));
        d.position = Vec3(0.0f, 0.1f, 0.5f * oilLength);
        oil = world.CreateBody(d);
    }
    // Distance down the lane at which the ball stops sliding.
    float RollingStartsAt()
    {
        for (int i = 0; i < 500; ++i)
        {
            world.Simulate(test::kStep);
            if (Slip() < 0.05f)
                return ball.Position().z;
        }
        return -1.0f;
    }
};

TEST(BallRoll, OilDelaysRollingAndTheHook)
{
    OiledLane dry(0.0f);
    dry.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 8.0f));
    OiledLane oiled(10.0f);
    oiled.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 8.0f));
    const float dryRoll = dry.RollingStartsAt();
    const float oiledRoll = oiled.RollingStartsAt();
    ASSERT_GT(dryRoll, 0.0f);
    EXPECT_GT(oiledRoll, 10.0f);
    EXPECT_GT(oiledRoll, dryRoll + 5.0f);

    // A spinning ball drifts little on the oil and hooks once it reaches the dry part.
    OiledLane hook(10.0f);
    hook.ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 8.0f));
    hook.ball.SetAngularVelocity(Vec3(0.0f, 0.0f, 20.0f));
    float sideAtOilEnd = 0.0f;
    while (hook.ball.Position().z < 10.0f)
    {
        hook.world.Simulate(test::kStep);
        sideAtOilEnd = hook.ball.Position().x;
    }
    while (hook.ball.Position().z < 18.0f)
        hook.world.Simulate(test::kStep);
    const float sideAtPins = hook.ball.Position().x;
    EXPECT_LT(std::abs(sideAtOilEnd), 0.1f);
    EXPECT_LT(sideAtPins, sideAtOilEnd - 0.2f);
}

// A ball into a full rack; returns every body's pose and velocities after `steps` steps, as raw
// bytes, so two runs can be compared bit for bit.
std::vector<float> RollIntoRack(Vec3 release, Vec3 velocity, Vec3 spin, int steps, int* pinsMoved = nullptr)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    const auto pinShape = CollisionShape::ConvexHull(test::PinPoints());
    std::vector<RigidBody> bodies;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
        {
            BodyDesc d;
            d.shape = pinShape;
            d.mass = 1.5f;
            d.position = Vec3((static_cast<float>(i) - 0.5f * static_cast<float>(row)) * 0.3048f, 0.0f,
                              18.29f + static_cast<float>(row) * 0.264f);
            d.material = test::Friction(0.4f);
            d.collisionDetection = CollisionDetection::Continuous;
            bodies.push_back(world.CreateBody(d));
        }
    RigidBody ball = test::MakeBall(world, release, kBallRadius, kBallMass);
    ball.SetAngularVelocity(spin);
    ball.SetLinearVelocity(velocity);
    for (int i = 0; i < steps; ++i)
        world.Simulate(test::kStep);
    bodies.push_back(std::move(ball));
    std::vector<float> state;
    int moved = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        const RigidBody& b = bodies[i];
        const Vec3 p = b.Position();
        const Quat q = b.Rotation();
        const Vec3 v = b.LinearVelocity();
        const Vec3 w = b.AngularVelocity();
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
        if (i < 10 && std::abs(q.w) < 0.98f)
            ++moved;
    }
    if (pinsMoved)
        *pinsMoved = moved;
    return state;
}

TEST(BallRoll, SameReleaseGivesBitIdenticalResults)
{
    const Vec3 release(0.05f, kBallRadius, 0.5f);
    const Vec3 velocity(0.0f, 0.0f, 8.0f);
    const Vec3 spin(0.0f, 0.0f, 2.0f);
    int pinsMoved = 0;
    const std::vector<float> first = RollIntoRack(release, velocity, spin, 300, &pinsMoved);
    const std::vector<float> second = RollIntoRack(release, velocity, spin, 300);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GE(pinsMoved, 3); // the roll reached the rack, so the comparison covers pin collisions
    // A release differing in the last bits gives a different outcome: the comparison can see a change.
    const std::vector<float> nudged = RollIntoRack(release + Vec3(0.001f, 0.0f, 0.0f), velocity, spin, 300);
    EXPECT_NE(std::memcmp(first.data(), nudged.data(), first.size() * sizeof(float)), 0);
}

} // namespace
} // namespace zorvo
