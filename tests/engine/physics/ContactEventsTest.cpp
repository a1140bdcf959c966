// Contact and trigger events: what is reported, when, in which order, and how layers, triggers,
// materials and handler-side changes shape it.

#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zorvo
{
namespace
{
using test::kStep;

TEST(ContactEvents, BallOnFloorEntersStaysAndExits)
{
    PhysicsWorld world;
    test::EventLog ballLog;
    test::EventLog floorLog;
    RigidBody floor = test::MakeFloor(world);
    RigidBody ball = test::MakeBall(world, Vec3(0.0f, 0.5f, 0.0f));
    floor.SetListener(&floorLog);
    ball.SetListener(&ballLog);
    const std::string enter = "enter " + std::to_string(ball.Id()) + "<-" + std::to_string(floor.Id());

    int step = 0;
    while (ballLog.lines.empty() && step < 100)
    {
        world.Simulate(kStep);
        ++step;
    }
    ASSERT_EQ(ballLog.lines, std::vector<std::string>{enter});
    EXPECT_EQ(floorLog.Count("enter"), 1);
    // The ball sees the floor's normal pointing up at it, and the approach speed of the fall.
    ASSERT_FALSE(ballLog.lastContacts.empty());
    EXPECT_NEAR(ballLog.lastContacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ballLog.lastContacts[0].point.y, 0.0f, 0.03f); // within the first step's overlap
    EXPECT_NEAR(floorLog.lastContacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_LT(ballLog.lastRelativeVelocity.y, -2.0f);
    EXPECT_FLOAT_EQ(floorLog.lastRelativeVelocity.y, -ballLog.lastRelativeVelocity.y);

    ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 2.0f)); // keep it awake: a sleeping pair says nothing
    for (int i = 0; i < 5; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(ballLog.Count("stay"), 5);
    ball.SetPosition(Vec3(0.0f, 1.0f, ball.Position().z));
    world.Simulate(kStep);
    EXPECT_EQ(ballLog.Count("exit"), 1);
    EXPECT_EQ(floorLog.Count("exit"), 1);
    EXPECT_TRUE(ballLog.lastContacts.empty());
}

TEST(ContactEvents, TriggerReportsOverlapWithoutPushing)
{
    PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
    test::EventLog zoneLog;
    test::EventLog ballLog;
    BodyDesc zone;
    zone.type = BodyType::Static;
    zone.isTrigger = true;
    zone.shape = CollisionShape::Box(Vec3(1.0f, 1.0f, 1.0f));
    zone.position = Vec3(0.0f, 0.0f, 3.0f);
    RigidBody oil = world.CreateBody(zone);
    oil.SetListener(&zoneLog);
    RigidBody ball = test::MakeBall(world, Vec3(0.0f));
    ball.SetListener(&ballLog);
    ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 5.0f));
    for (int i = 0; i < 60; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(ball.LinearVelocity(), Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(zoneLog.Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog.Count("trigger-exit"), 1);
    // 2.216 m of overlap at 0.1 m per step.
    EXPECT_NEAR(zoneLog.Count("trigger-stay"), 21, 2);
    EXPECT_EQ(ballLog.Count("trigger-enter"), 1);
    EXPECT_EQ(ballLog.Count("enter"), 0);
}

// A world whose every body sleeps steps without simulating: its steps still count, a box asleep in
// a trigger and on the floor keeps both touches without a word, and it goes on from where it lay
// once something wakes it.
TEST(ContactEvents, AWorldAtRestKeepsItsTouchesUntilWoken)
{
    PhysicsWorld world;
    test::EventLog boxLog;
    RigidBody floor = test::MakeFloor(world);
    BodyDesc zone;
    zone.type = BodyType::Static;
    zone.isTrigger = true;
    zone.shape = CollisionShape::Box(Vec3(0.5f, 0.5f, 0.5f));
    RigidBody oil = world.CreateBody(zone);
    RigidBody box = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.0f), Vec3(0.1f));
    box.SetListener(&boxLog);
    for (int i = 0; i < 100 && !box.IsSleeping(); ++i)
        world.Simulate(kStep);
    ASSERT_TRUE(box.IsSleeping());
    const Vec3 rest = box.Position();
    const std::uint64_t steps = world.StepCount();
    boxLog.lines.clear();
    for (int i = 0; i < 200; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(world.StepCount(), steps + 200);
    EXPECT_TRUE(boxLog.lines.empty()) << boxLog.lines.front();
    EXPECT_EQ(box.Position(), rest);
    box.SetLinearVelocity(Vec3(0.0f, 0.0f, 3.0f));
    for (int i = 0; i < 40; ++i)
        world.Simulate(kStep);
    EXPECT_GT(box.Position().z, rest.z + 0.5f) << "slid off on the floor";
    EXPECT_EQ(boxLog.Count("trigger-exit"), 1) << "out of the zone";
    EXPECT_EQ(boxLog.Count("enter"), 0) << "the floor never stopped touching";
    EXPECT_GT(boxLog.Count("stay"), 10);
}

// A trigger pair touches when the two surfaces come within 5 mm: a sphere, a hull and a capsule
// held (no gravity) at a given gap from a turned trigger slab's face, its rounded corner, or inside it.
TEST(ContactEvents, TriggersTouchWithinFiveMillimetres)
{
    const Quat turn = glm::angleAxis(0.5f, glm::normalize(Vec3(0.2f, 1.0f, 0.1f)));
    const Vec3 half(0.5f, 0.05f, 0.4f);
    const Vec3 centre(0.3f, 0.2f, 1.0f);
    const std::vector<Vec3> cube = {
        {-0.05f, -0.05f, -0.05f}, {0.05f, -0.05f, -0.05f}, {-0.05f, 0.05f, -0.05f}, {0.05f, 0.05f, -0.05f},
        {-0.05f, -0.05f, 0.05f},  {0.05f, -0.05f, 0.05f},  {-0.05f, 0.05f, 0.05f},  {0.05f, 0.05f, 0.05f}};
    struct Case
    {
        const char* what;
        std::shared_ptr<CollisionShape> shape;
        float reach; // from the shape's centre to its surface towards the slab
        Vec3 side;   // in the slab's frame: a face (unit) or a corner direction
        float gap;   // surface to surface; negative: that far inside the slab
        bool touching;
    };
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const Vec3 across(1.0f, 0.0f, 0.0f);
    const std::vector<Case> cases = {
        {"sphere over the face", CollisionShape::Sphere(0.1f), 0.1f, up, 0.003f, true},
        {"sphere over the face", CollisionShape::Sphere(0.1f), 0.1f, up, 0.008f, false},
        {"sphere past the end", CollisionShape::Sphere(0.1f), 0.1f, across, 0.004f, true},
        {"sphere past the end", CollisionShape::Sphere(0.1f), 0.1f, across, 0.03f, false},
        {"sphere in the slab", CollisionShape::Sphere(0.02f), 0.02f, up, -0.05f, true},
        {"hull over the face", CollisionShape::ConvexHull(cube), 0.05f, up, 0.003f, true},
        {"hull over the face", CollisionShape::ConvexHull(cube), 0.05f, up, 0.008f, false},
        {"hull past the end", CollisionShape::ConvexHull(cube), 0.05f, across, 0.004f, true},
        {"hull past the end", CollisionShape::ConvexHull(cube), 0.05f, across, 0.02f, false},
        {"hull through the slab", CollisionShape::ConvexHull(cube), 0.05f, up, -0.08f, true},
        {"capsule over the face", CollisionShape::Capsule(0.03f, 0.2f), 0.1f, up, 0.002f, true},
        {"capsule over the face", CollisionShape::Capsule(0.03f, 0.2f), 0.1f, up, 0.01f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.gap);
        PhysicsWorld world({Vec3(0.0f), 10, 0.4f});
        BodyDesc slab;
        slab.type = BodyType::Static;
        slab.isTrigger = true;
        slab.shape = CollisionShape::Box(half);
        slab.position = centre;
        slab.rotation = turn;
        RigidBody trigger = world.CreateBody(slab);
        test::EventLog log;
        trigger.SetListener(&log);
        const float out = glm::dot(glm::abs(c.side), half); // the slab's face from its centre
        BodyDesc d;
        d.shape = c.shape;
        d.mass = 1.0f;
        d.position = centre + turn * (c.side * (out + c.reach + c.gap));
        d.rotation = turn;
        RigidBody body = world.CreateBody(d);
        world.Simulate(kStep);
        EXPECT_EQ(log.Count("trigger-enter"), c.touching ? 1 : 0);
    }
}

TEST(ContactEvents, OrderFollowsCreationOrderOfThePair)
{
    // Three balls land on the floor in the same step; whatever order Bullet found them in, the
    // events come by (lower id, higher id) and the lower-id body hears first.
    PhysicsWorld world;
    test::EventLog log;
    RigidBody floor = test::MakeFloor(world);
    std::vector<RigidBody> balls;
    for (const float x : {1.0f, -1.0f, 0.0f})
        balls.push_back(test::MakeBall(world, Vec3(x, 0.3f, 0.0f)));
    floor.SetListener(&log);
    for (RigidBody& b : balls)
        b.SetListener(&log);
    while (log.lines.empty())
        world.Simulate(kStep);
    const auto f = std::to_string(floor.Id());
    std::vector<std::string> expected;
    for (const RigidBody& b : balls)
    {
        const auto id = std::to_string(b.Id());
        expected.push_back("enter " + f + "<-" + id);
        expected.push_back("enter " + id + "<-" + f);
    }
    EXPECT_EQ(log.lines, expected);
}

TEST(ContactEvents, IgnoredLayersNeverTouch)
{
    PhysicsWorld world;
    world.SetLayerName(9, "ball");
    world.SetLayerName(24, "ball_sim");
    world.SetLayerName(12, "pin");
    const int ballLayer = world.LayerFromName("ball");
    const int simLayer = world.LayerFromName("ball_sim");
    const int pinLayer = world.LayerFromName("pin");
    ASSERT_EQ(ballLayer, 9);
    EXPECT_EQ(world.LayerFromName("nothing"), -1);
    world.SetIgnoreLayerCollision(simLayer, pinLayer);
    EXPECT_TRUE(world.IgnoresLayerCollision(pinLayer, simLayer));

    RigidBody pin = test::MakeBox(world, Vec3(0.0f, 0.0f, 1.0f), Vec3(0.2f), BodyType::Static);
    pin.SetLayer(pinLayer);
    struct Case
    {
        int layer;
        bool passesThrough;
    };
    for (const Case c : {Case{ballLayer, false}, Case{simLayer, true}})
    {
        RigidBody ball = test::MakeBall(world, Vec3(0.0f, 0.0f, 0.0f));
        ball.SetUseGravity(false);
        ball.SetLayer(c.layer);
        ball.SetLinearVelocity(Vec3(0.0f, 0.0f, 2.0f));
        for (int i = 0; i < 50; ++i)
            world.Simulate(kStep);
        EXPECT_EQ(ball.Position().z > 1.5f, c.passesThrough) << c.layer;
    }

    // Switching the matrix while a ball rests on the floor drops it through at the next step.
    RigidBody floor = test::MakeFloor(world, test::Friction(0.2f), 3);
    RigidBody ball = test::MakeBall(world, Vec3(1.5f, 0.108f, 0.0f));
    ball.SetLayer(ballLayer);
    test::EventLog log;
    ball.SetListener(&log);
    for (int i = 0; i < 10; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(log.Count("enter"), 1);
    world.SetIgnoreLayerCollision(ballLayer, 3);
    for (int i = 0; i < 10; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(log.Count("exit"), 1);
    EXPECT_LT(ball.Position().y, 0.0f);
}

TEST(ContactEvents, DisabledCollisionTouchesNothingButStillFalls)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    RigidBody ball = test::MakeBall(world, Vec3(0.0f, 0.108f, 0.0f));
    test::EventLog log;
    ball.SetListener(&log);
    world.Simulate(kStep);
    EXPECT_EQ(log.Count("enter"), 1);
    ball.SetCollisionEnabled(false);
    for (int i = 0; i < 10; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(log.Count("exit"), 1);
    EXPECT_LT(ball.Position().y, 0.0f);
    ball.SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    const auto hit = world.Raycast(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 2.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &floor); // queries see through it too
}

// Runs a handler on the first collision enter it hears.
class OnEnter : public ContactListener
{
public:
    explicit OnEnter(std::function<void(RigidBody&, const Collision&)> f) : m_f(std::move(f)) {}
    void OnCollisionEnter(RigidBody& self, const Collision& c) override
    {
        ++calls;
        m_f(self, c);
    }
    int calls = 0;

private:
    std::function<void(RigidBody&, const Collision&)> m_f;
};

TEST(ContactEvents, HandlersRunAfterTheStepAndMayChangeTheWorld)
{
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world);
    auto ball = std::make_unique<RigidBody>(test::MakeBall(world, Vec3(0.0f, 0.108f, 0.0f)));
    RigidBody spawned;
    std::uint64_t stepsSeen = 0;
    OnEnter floorHandler(
        [&](RigidBody&, const Collision& c)
        {
            stepsSeen = world.StepCount();
            world.Simulate(kStep); // refused: no stepping from a handler
            // Destroying the other body and making a new one are both allowed here.
            if (c.other == ball.get())
                ball.reset();
            spawned = test::MakeBall(world, Vec3(0.0f, 3.0f, 0.0f));
        });
    OnEnter ballHandler([](RigidBody&, const Collision&) {});
    floor.SetListener(&floorHandler);
    ball->SetListener(&ballHandler);
    world.Simulate(kStep);
    EXPECT_EQ(stepsSeen, 1u);
    EXPECT_EQ(world.StepCount(), 1u);
    EXPECT_EQ(floorHandler.calls, 1);
    EXPECT_EQ(ballHandler.calls, 0); // destroyed before its turn
    EXPECT_TRUE(spawned.IsValid());
    for (int i = 0; i < 5; ++i)
        world.Simulate(kStep);
    EXPECT_EQ(world.BodyCount(), 2);
}

TEST(Materials, CombinedFrictionFollowsTheHigherRankedMode)
{
    struct Case
    {
        float ball;
        CombineMode ballMode;
        float floor;
        CombineMode floorMode;
        float expected;
    };
    const Case cases[] = {
        {0.1f, CombineMode::Average, 0.3f, CombineMode::Average, 0.2f},
        {0.1f, CombineMode::Minimum, 0.3f, CombineMode::Average, 0.1f}, // oil: the ball asks for the smaller
        {0.1f, CombineMode::Maximum, 0.3f, CombineMode::Minimum, 0.3f}, // dry: the ball asks for the larger
        {0.5f, CombineMode::Multiply, 0.4f, CombineMode::Minimum, 0.2f},
        {0.1f, CombineMode::Average, 0.3f, CombineMode::Maximum, 0.3f},
    };
    for (const Case& c : cases)
    {
        PhysicsMaterial ball = test::Friction(c.ball, c.ballMode);
        PhysicsMaterial floor = test::Friction(c.floor, c.floorMode);
        EXPECT_FLOAT_EQ(CombinedFriction(ball, floor), c.expected);
        EXPECT_FLOAT_EQ(CombinedFriction(floor, ball), c.expected);

        // And the solver uses it: a sliding crate slows by mu * g.
        PhysicsWorld world;
        RigidBody ground = test::MakeFloor(world, floor);
        RigidBody crate = test::MakeBox(world, Vec3(0.0f, 0.1f, 0.0f), Vec3(0.1f));
        crate.SetMaterial(ball);
        world.Simulate(kStep);
        crate.SetLinearVelocity(Vec3(0.0f, 0.0f, 3.0f));
        for (int i = 0; i < 10; ++i)
            world.Simulate(kStep);
        EXPECT_NEAR(crate.LinearVelocity().z, 3.0f - c.expected * 9.81f * 0.2f, 0.02f);
    }
    PhysicsMaterial bouncy;
    bouncy.bounciness = 0.95f;
    bouncy.bounceCombine = CombineMode::Maximum;
    EXPECT_FLOAT_EQ(CombinedBounciness(bouncy, PhysicsMaterial{}), 0.95f);
}

TEST(Materials, EachBodyOwnsItsMaterial)
{
    // The preview ball copies the real ball's description; changing the copy's friction mid-contact
    // must change only its own slide, at the very next step.
    PhysicsWorld world;
    RigidBody floor = test::MakeFloor(world, test::Friction(0.2f, CombineMode::Average));
    RigidBody real = test::MakeBox(world, Vec3(-1.0f, 0.1f, 0.0f), Vec3(0.1f));
    RigidBody preview = test::MakeBox(world, Vec3(1.0f, 0.1f, 0.0f), Vec3(0.1f));
    real.SetMaterial(test::Friction(0.2f, CombineMode::Maximum));
    preview.SetMaterial(real.Material());
    world.Simulate(kStep);
    real.SetLinearVelocity(Vec3(0.0f, 0.0f, 3.0f));
    preview.SetLinearVelocity(Vec3(0.0f, 0.0f, 3.0f));
    world.Simulate(kStep);
    PhysicsMaterial oiled = preview.Material();
    oiled.dynamicFriction = 0.0f;
    oiled.frictionCombine = CombineMode::Minimum;
    preview.SetMaterial(oiled);
    const float before = preview.LinearVelocity().z;
    for (int i = 0; i < 10; ++i)
        world.Simulate(kStep);
    EXPECT_NEAR(preview.LinearVelocity().z, before, 1e-3f);
    EXPECT_LT(real.LinearVelocity().z, before - 0.3f);
    EXPECT_EQ(real.Material().dynamicFriction, 0.2f);
    EXPECT_EQ(real.Material().frictionCombine, CombineMode::Maximum);
}

TEST(Materials, BouncinessCombines)
{
    struct Case
    {
        float ball;
        CombineMode mode;
        float expectedRatio; // rebound speed over impact speed
    };
    for (const Case c : {Case{0.0f, CombineMode::Average, 0.0f}, Case{0.8f, CombineMode::Average, 0.4f},
                         Case{0.8f, CombineMode::Maximum, 0.8f}})
    {
        PhysicsWorld world;
        RigidBody floor = test::MakeFloor(world);
        RigidBody ball = test::MakeBall(world, Vec3(0.0f, 1.0f, 0.0f));
        PhysicsMaterial m;
        m.bounciness = c.ball;
        m.bounceCombine = c.mode;
        ball.SetMaterial(m);
        float impact = 0.0f;
        float rebound = 0.0f;
        for (int i = 0; i < 100 && rebound <= 0.0f; ++i)
        {
            const float vy = ball.LinearVelocity().y;
            world.Simulate(kStep);
            if (ball.LinearVelocity().y >= 0.0f && vy < 0.0f)
            {
                impact = -vy;
                rebound = std::max(ball.LinearVelocity().y, 1e-6f);
            }
        }
        EXPECT_NEAR(rebound / impact, c.expectedRatio, 0.05f) << c.ball;
    }
}

} // namespace
} // namespace zorvo
