// Rigid-body behaviour callers rely on: stepping, gravity, drag, freezes, kinematic motion, sleep,
// continuous detection, the spin cap, mass properties and handle lifetimes.

#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace zorvo
{
namespace
{
using test::kStep;

TEST(PhysicsStepping, AutoStepsOnlyWhenOnAndSimulateAlwaysSteps)
{
    PhysicsWorld world;
    RigidBody ball = test::MakeBall(world, Vec3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(world.AutoSimulation());
    EXPECT_TRUE(world.StepAuto(kStep));
    world.SetAutoSimulation(false);
    EXPECT_FALSE(world.StepAuto(kStep));
    const float heightWhileOff = ball.Position().y;
    EXPECT_FALSE(world.StepAuto(kStep));
    EXPECT_EQ(ball.Position().y, heightWhileOff);
    world.Simulate(kStep * 4.0f); // one enlarged step, as the trajectory preview takes
    EXPECT_LT(ball.Position().y, heightWhileOff);
    EXPECT_EQ(world.StepCount(), 2u);
    EXPECT_NEAR(world.SimulatedTime(), kStep * 5.0, 1e-9);
    for (const float bad : {0.0f, -0.02f, std::nanf("")})
        world.Simulate(bad);
    EXPECT_EQ(world.StepCount(), 2u);
}

TEST(PhysicsStepping, OneStepPerCallEvenForLongSteps)
{
    // Bullet's own accumulator would split a long step into many; ours must take exactly one, so a
    // fall from rest covers g*dt² in one step of dt (symplectic Euler), whatever dt is.
    for (const float dt : {0.02f, 0.08f, 0.5f})
    {
        PhysicsWorld world;
        RigidBody ball = test::MakeBall(world, Vec3(0.0f, 100.0f, 0.0f));
        world.Simulate(dt);
        EXPECT_NEAR(ball.LinearVelocity().y, -9.81f * dt, 1e-4f) << dt;
        EXPECT_NEAR(ball.Position().y, 100.0f - 9.81f * dt * dt, 1e-3f) << dt;
    }
}

TEST(RigidBodyMotion, GravityCanBeSwitchedOff)
{
    PhysicsWorld world;
    RigidBody ball = test::MakeBall(world, Vec3(0.0f, 10.0f, 0.0f));
    ball.SetUseGravity(false);
    for (int i = 0; i < 10; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(ball.Position().y, 10.0f);
    ball.SetUseGravity(true);
    world.Simulate(kStep);
    EXPECT_LT(ball.Position().y, 10.0f);
}

TEST(RigidBodyMotion, DragDividesVelocityEveryStep)
{
    for (const float drag : {0.0f, 0.5f, 10.0f, 60.0f})
    {
        PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
        RigidBody ball = test::MakeBall(world, Vec3(0.0f));
        ball.SetLinearDrag(drag);
        ball.SetAngularDrag(drag);
        ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 5.0f));
        ball.SetAngularVelocity(Vec3(3.0f, 0.0f, 0.0f));
        for (int i = 0; i < 25; ++i)
            world.Simulate(kStep);
        const float factor = std::pow(1.0f / (1.0f + drag * kStep), 25.0f);
        EXPECT_NEAR(ball.LinearVelocity().z, 5.0f * factor, 1e-4f) << drag;
        EXPECT_NEAR(ball.AngularVelocity().x, 3.0f * factor, 1e-4f) << drag;
    }
}

TEST(RigidBodyMotion, FrozenAxesDoNotMove)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    RigidBody bounce = test::MakeBall(world, Vec3(0.0f, 1.0f, 0.0f));
    bounce.SetConstraints(Freeze::PositionY);
    bounce.SetLinearVelocity(Vec3(1.0f, 3.0f, 2.0f)); // the frozen component is dropped
    RigidBody box = test::MakeBox(world, Vec3(1.0f, 0.1f, 0.0f), Vec3(0.1f));
    box.SetConstraints(Freeze::Rotation);
    box.AddTorque(Vec3(5.0f, 5.0f, 5.0f), ForceMode::Impulse);
    for (int i = 0; i < 20; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(bounce.Position().y, 1.0f);
    EXPECT_NEAR(bounce.Position().x, 0.4f, 1e-3f);
    EXPECT_EQ(box.AngularVelocity(), Vec3(0.0f));
    EXPECT_EQ(box.Rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(RigidBodyMotion, ForceModes)
{
    struct Case
    {
        ForceMode mode;
        float expectedSpeed; // after one step, for a 2 kg body and an input of 4
    };
    for (const Case c :
         {Case{ForceMode::Force, 4.0f / 2.0f * kStep}, Case{ForceMode::Acceleration, 4.0f * kStep},
          Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}})
    {
        PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
        RigidBody ball = test::MakeBall(world, Vec3(0.0f), 0.1f, 2.0f);
        ball.AddForce(Vec3(4.0f, 0.0f, 0.0f), c.mode);
        world.Simulate(kStep);
        EXPECT_NEAR(ball.LinearVelocity().x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
        world.Simulate(kStep); // forces last one step only
        EXPECT_NEAR(ball.LinearVelocity().x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST(RigidBodyMotion, KinematicBodyPushesAndIsNotPushed)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world, test::Friction(0.0f));
    RigidBody pusher = test::MakeBox(world, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.2f), BodyType::Kinematic);
    RigidBody crate = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.5f), Vec3(0.1f));
    for (int i = 1; i <= 50; ++i)
    {
        pusher.MovePosition(Vec3(0.0f, 0.2f, 0.02f * i)); // 1 m/s
        world.Simulate(kStep);
    }
    EXPECT_NEAR(pusher.Position().z, 1.0f, 1e-5f);
    EXPECT_GT(crate.Position().z, 1.0f + 0.2f);
    EXPECT_FALSE(pusher.IsSleeping());

    // Turned dynamic it falls like anything else, and kinematic again it holds still in the air.
    pusher.SetPosition(Vec3(1.0f, 2.0f, 0.0f));
    pusher.SetKinematic(false);
    world.Simulate(kStep);
    EXPECT_LT(pusher.Position().y, 2.0f);
    pusher.SetKinematic(true);
    const Vec3 held = pusher.Position();
    world.Simulate(kStep);
    EXPECT_EQ(pusher.Position(), held);
    EXPECT_EQ(pusher.Mass(), 1.0f);
}

TEST(RigidBodySleep, RestingBodySleepsAndWakesWhenTouched)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    RigidBody box = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.0f), Vec3(0.1f));
    EXPECT_EQ(box.SleepThreshold(), 0.001f);
    int steps = 0;
    while (!box.IsSleeping() && steps < 500)
    {
        world.Simulate(kStep);
        ++steps;
    }
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_LT(steps, 60); // settling, then the 0.2 s sleep delay
    box.SetLinearVelocity(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(box.IsSleeping());
    world.Simulate(kStep);
    EXPECT_GT(box.Position().z, 0.0f);
    box.Sleep();
    EXPECT_TRUE(box.IsSleeping());
    box.WakeUp();
    EXPECT_FALSE(box.IsSleeping());
}

// Islands join only bodies that touch: a box at rest sleeps beside a ball spinning 3 cm from it
// (their padded bounds overlap all along), and wakes when the ball is sent into it.
TEST(RigidBodySleep, ABodyAtRestSleepsBesideOneThatMovesWithoutTouchingIt)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    RigidBody box = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.0f), Vec3(0.1f));
    RigidBody ball = test::MakeBall(world, Vec3(0.1f + 0.108f + 0.03f, 0.2f, 0.0f));
    ball.SetUseGravity(false);
    ball.SetAngularVelocity(Vec3(0.0f, 5.0f, 0.0f));
    int steps = 0;
    while (!box.IsSleeping() && steps < 200)
    {
        world.Simulate(kStep);
        ++steps;
    }
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_LT(steps, 60);
    EXPECT_FALSE(ball.IsSleeping());
    ball.SetLinearVelocity(Vec3(-1.0f, 0.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
        world.Simulate(kStep);
    EXPECT_FALSE(box.IsSleeping());
    EXPECT_LT(box.Position().x, 0.0f); // pushed
}

TEST(RigidBodySleep, ABodyPutToSleepIsFoundWhereItCameToRest)
{
    // Sleeping bodies keep their bounds between steps; a fast one put to sleep must have them where
    // it now lies (its bounds a step behind would be 0.4 m off).
    PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
    RigidBody box = test::MakeBox(world, Vec3(0.0f), Vec3(0.05f));
    box.SetLinearVelocity(Vec3(20.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        world.Simulate(kStep);
    box.Sleep();
    world.Simulate(kStep);
    const auto found = world.OverlapSphere(box.WorldCenterOfMass(), 0.01f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Id(), box.Id());
}

TEST(RigidBodySleep, KinematicBodyLeftInPlaceMovesAndPushesWhenMovedAgain)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world, test::Friction(0.0f));
    RigidBody pusher = test::MakeBox(world, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.2f), BodyType::Kinematic);
    RigidBody crate = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.5f), Vec3(0.1f));
    for (int i = 0; i < 100; ++i) // two seconds in place, far past the sleep delay
        world.Simulate(kStep);
    for (int i = 1; i <= 50; ++i)
    {
        pusher.MovePosition(Vec3(0.0f, 0.2f, 0.02f * i));
        world.Simulate(kStep);
    }
    EXPECT_NEAR(pusher.Position().z, 1.0f, 1e-5f);
    EXPECT_GT(crate.Position().z, 1.0f + 0.2f);
}

TEST(RigidBodySleep, SlowBodyAboveThresholdStaysAwake)
{
    // 0.1 m/s is 0.005 J/kg: above the 0.001 default, so a slowly rolling pin never freezes mid-roll.
    PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
    RigidBody ball = test::MakeBall(world, Vec3(0.0f));
    ball.SetLinearVelocity(Vec3(0.1f, 0.0f, 0.0f));
    for (int i = 0; i < 100; ++i)
        world.Simulate(kStep);
    EXPECT_FALSE(ball.IsSleeping());
    ball.SetSleepThreshold(0.01f);
    for (int i = 0; i < 100; ++i)
        world.Simulate(kStep);
    EXPECT_TRUE(ball.IsSleeping());
}

TEST(RigidBodyDetection, ContinuousDetectionStopsATunnellingBall)
{
    for (const CollisionDetection mode : {CollisionDetection::Discrete, CollisionDetection::Continuous})
    {
        PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
        RigidBody wall =
            test::MakeBox(world, Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f, 1.0f, 0.01f), BodyType::Static);
        RigidBody ball = test::MakeBall(world, Vec3(0.0f), 0.05f, 1.0f);
        ball.SetDetection(mode);
        ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 60.0f)); // 1.2 m per step
        for (int i = 0; i < 5; ++i)
            world.Simulate(kStep);
        if (mode == CollisionDetection::Discrete)
            EXPECT_GT(ball.Position().z, 1.0f);
        else
            EXPECT_LT(ball.Position().z, 1.0f);
    }
}

TEST(RigidBodyMotion, SpinIsNotCappedUnlessAsked)
{
    PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
    RigidBody ball = test::MakeBall(world, Vec3(0.0f));
    ball.SetAngularVelocity(Vec3(0.0f, 0.0f, 500.0f));
    world.Simulate(kStep);
    EXPECT_NEAR(ball.AngularVelocity().z, 500.0f, 1e-2f);
    ball.SetMaxAngularVelocity(10.0f);
    world.Simulate(kStep);
    EXPECT_NEAR(glm::length(ball.AngularVelocity()), 10.0f, 1e-3f);
}

TEST(RigidBodyShape, HullMassPropertiesMatchTheSolid)
{
    // A hull of a box's corners must weigh and turn like the box.
    const Vec3 half(0.1f, 0.2f, 0.3f);
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1 ? 1 : -1) * half.x + 1.0f, (i & 2 ? 1 : -1) * half.y + 2.0f,
                             (i & 4 ? 1 : -1) * half.z);
    const auto hull = CollisionShape::ConvexHull(corners);
    const auto box = CollisionShape::Box(half);
    ASSERT_TRUE(hull);
    EXPECT_NEAR(hull->Volume(), box->Volume(), 1e-6f);
    EXPECT_NEAR(glm::length(hull->Center() - Vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(hull->UnitInertia() - box->UnitInertia()), 0.0f, 1e-5f);

    EXPECT_FALSE(CollisionShape::ConvexHull(std::vector<Vec3>{Vec3(0.0f), Vec3(1.0f), Vec3(2.0f)}));
    EXPECT_FALSE(CollisionShape::ConvexHull(std::vector<Vec3>(6, Vec3(1.0f))));
    const std::vector<Vec3> tri{Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    EXPECT_FALSE(CollisionShape::TriangleMesh(tri, std::vector<std::uint32_t>{0, 1, 3}));
    EXPECT_TRUE(CollisionShape::TriangleMesh(tri, std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(RigidBodyShape, BoundsHugTheShapeWithItsOwnMargin)
{
    // The broadphase box of every shape lies within a centimetre of its surface (Bullet pads a hull
    // by its 4 mm margin twice): bounds measured with Bullet's default margin instead of the hull's
    // own would pad every pair test by 4 cm.
    const Vec3 half(0.1f, 0.2f, 0.3f);
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z);
    const auto box = CollisionShape::Box(half);
    const std::vector<std::vector<Vec3>> pieces{corners};
    // Two boxes side by side make one box twice as wide.
    const auto halfBox = CollisionShape::Box(Vec3(0.5f * half.x, half.y, half.z));
    const std::vector<ShapePart> parts{{halfBox, Vec3(-0.5f * half.x, 0.0f, 0.0f)},
                                       {halfBox, Vec3(0.5f * half.x, 0.0f, 0.0f)}};
    const struct
    {
        const char* name;
        std::shared_ptr<CollisionShape> shape;
    } cases[] = {{"box", box},
                 {"hull", CollisionShape::ConvexHull(corners)},
                 {"pieces", CollisionShape::ConvexPieces(pieces, Vec3(0.0f))},
                 {"compound", CollisionShape::Compound(parts)}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.shape) << c.name;
        const auto [lo, hi] = c.shape->Bounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(hi[axis], half[axis], 0.01f) << c.name;
            EXPECT_NEAR(lo[axis], -half[axis], 0.01f) << c.name;
        }
        EXPECT_NEAR(c.shape->Volume(), box->Volume(), 1e-6f) << c.name;
        EXPECT_NEAR(glm::length(c.shape->UnitInertia() - box->UnitInertia()), 0.0f, 1e-5f) << c.name;
    }
    // A compound keeps its parts' own centres: a part off to one side shifts nothing else.
    const auto offset = CollisionShape::Compound(std::vector<ShapePart>{{box, Vec3(1.0f, 0.0f, 0.0f)}});
    ASSERT_TRUE(offset);
    EXPECT_NEAR(offset->Bounds().first.x, 1.0f - half.x, 1e-3f);
    EXPECT_FALSE(CollisionShape::Compound(std::vector<ShapePart>{}));
}

TEST(RigidBodyShape, HullOnABoxStandsOnItsBaseTipsPastItsAngleAndFallsOffTheEdge)
{
    // A 16-sided prism, 0.3 m tall and 0.05 m in radius (it tips at atan(0.05 / 0.15) = 18.4
    // degrees), set down on the floor box: either body first, tilted about z, at x from the centre
    // (the floor's edge is at x = 2).
    std::vector<Vec3> points;
    for (const float y : {0.0f, 0.3f})
        for (int k = 0; k < 16; ++k)
        {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 16.0f;
            points.emplace_back(0.05f * std::cos(a), y, 0.05f * std::sin(a));
        }
    const auto prism = CollisionShape::ConvexHull(points);
    ASSERT_TRUE(prism);
    struct Case
    {
        float tiltDegrees;
        float x;
        bool hullFirst;
        bool standing; // else lying, or gone over the edge
        bool onFloor;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false, true, true},   {0.0f, 0.0f, true, true, true},
        {12.0f, 0.0f, false, true, true},  {12.0f, 0.0f, true, true, true},
        {24.0f, 0.0f, false, false, true}, {24.0f, 0.0f, true, false, true},
        {0.0f, 1.98f, false, true, true},  {0.0f, 2.02f, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.tiltDegrees << " degrees at x " << c.x << (c.hullFirst ? ", hull first" : ""));
        PhysicsWorld world;
        BodyDesc d;
        d.shape = prism;
        d.mass = 1.5f;
        d.rotation = glm::angleAxis(glm::radians(c.tiltDegrees), Vec3(0.0f, 0.0f, 1.0f));
        d.position = Vec3(c.x, 0.05f * std::sin(glm::radians(c.tiltDegrees)) + 0.001f, 0.0f);
        d.material = test::Friction(0.5f);
        std::optional<RigidBody> floor;
        std::optional<RigidBody> hull;
        if (!c.hullFirst)
            floor = test::MakeFloor(world, test::Friction(0.5f));
        hull = world.CreateBody(d);
        if (c.hullFirst)
            floor = test::MakeFloor(world, test::Friction(0.5f));
        float lowest = 1.0f;
        for (int i = 0; i < 150; ++i)
        {
            world.Simulate(kStep);
            lowest = std::min(lowest, hull->WorldCenterOfMass().y);
        }
        const float up = (hull->Rotation() * Vec3(0.0f, 1.0f, 0.0f)).y;
        if (c.standing)
        {
            EXPECT_GT(up, std::cos(glm::radians(1.0f)));
            EXPECT_NEAR(hull->WorldCenterOfMass().y, 0.15f, 0.003f); // on its base, not sunk into the box
            EXPECT_GT(lowest, 0.15f - 0.005f);
        }
        else if (c.onFloor)
        {
            EXPECT_LT(up, std::cos(glm::radians(60.0f)));
        }
        if (c.onFloor)
        {
            EXPECT_GT(hull->WorldCenterOfMass().y, 0.04f); // lying: about its radius up
        }
        else
        {
            EXPECT_LT(hull->WorldCenterOfMass().y, -0.5f);
        }
    }
}

TEST(RigidBodyShape, PoseIsTheObjectOriginNotTheCentreOfMass)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    BodyDesc d;
    d.shape = CollisionShape::ConvexHull(test::PinPoints());
    d.mass = 1.5f;
    d.position = Vec3(0.3f, 0.0f, 18.0f);
    RigidBody pin = world.CreateBody(d);
    EXPECT_EQ(pin.Position(), Vec3(0.3f, 0.0f, 18.0f));
    EXPECT_GT(pin.WorldCenterOfMass().y, 0.1f);
    // A pin stands on the deck without toppling, settles within a few millimetres and sleeps.
    for (int i = 0; i < 100; ++i)
        world.Simulate(kStep);
    EXPECT_NEAR(glm::length(pin.Position() - Vec3(0.3f, 0.0f, 18.0f)), 0.0f, 3e-3f);
    EXPECT_GT(std::abs(pin.Rotation().w), 0.9999f);
    EXPECT_TRUE(pin.IsSleeping());

    // A lower centre of mass than the solid's own makes a knocked pin right itself more readily;
    // the pose stays the object's origin either way.
    d.centerOfMass = Vec3(0.0f, 0.05f, 0.0f);
    d.position = Vec3(-0.3f, 0.0f, 18.0f);
    RigidBody weighted = world.CreateBody(d);
    EXPECT_EQ(weighted.Position(), d.position);
    EXPECT_NEAR(weighted.WorldCenterOfMass().y, 0.05f, 1e-6f);
}

TEST(RigidBodyDesc, UnusableDescriptionsAreRefused)
{
    PhysicsWorld world;
    const std::vector<Vec3> tri{Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    BodyDesc noShape;
    BodyDesc movingMesh;
    movingMesh.shape = CollisionShape::TriangleMesh(tri, std::vector<std::uint32_t>{0, 1, 2});
    BodyDesc massless;
    massless.shape = CollisionShape::Sphere(0.1f);
    massless.mass = 0.0f;
    BodyDesc badLayer;
    badLayer.shape = CollisionShape::Sphere(0.1f);
    badLayer.layer = 32;
    for (const BodyDesc* d : {&noShape, &movingMesh, &massless, &badLayer})
    {
        RigidBody body = world.CreateBody(*d);
        EXPECT_FALSE(body.IsValid());
        body.SetLinearVelocity(Vec3(1.0f)); // harmless on an empty handle
        EXPECT_EQ(body.LinearVelocity(), Vec3(0.0f));
    }
    EXPECT_EQ(world.BodyCount(), 0);
}

TEST(RigidBodyLifetime, HandlesMoveAndDetachSafely)
{
    auto world = std::make_unique<PhysicsWorld>();
    RigidBody a = test::MakeBall(*world, Vec3(0.0f, 1.0f, 0.0f));
    const std::uint32_t id = a.Id();
    RigidBody b = std::move(a);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(b.Id(), id);
    EXPECT_EQ(world->BodyCount(), 1);
    {
        RigidBody c = test::MakeBall(*world, Vec3(0.0f, 2.0f, 0.0f));
        EXPECT_EQ(world->BodyCount(), 2);
    }
    EXPECT_EQ(world->BodyCount(), 1);
    // The raycast must find the moved handle, not the old address.
    const auto hit = world->Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &b);
    world.reset(); // world first: the body is detached and ignores calls
    EXPECT_FALSE(b.IsValid());
    b.SetLinearVelocity(Vec3(1.0f));
}

} // namespace
} // namespace zorvo
