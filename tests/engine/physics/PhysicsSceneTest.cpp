// The scene-graph binding: colliders and rigid bodies on scene objects, stepped by the frame loop
// or by hand, with transforms kept in sync and contacts delivered to the objects' components.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h" // before Runtime.h, which needs it complete
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo
{
namespace
{
class ContactRecorder : public Component, public PhysicsReceiver
{
public:
    std::vector<std::string> heard;
    void OnCollisionEnter(Collider& other, const Collision&) override
    {
        heard.push_back("enter " + other.GetSceneObject().GetName());
    }
    void OnTriggerEnter(Collider& other) override
    {
        heard.push_back("trigger " + other.GetSceneObject().GetName());
    }
};

// Hears the calls it declares, and says so.
class EnterCounter : public Component, public PhysicsReceiver
{
public:
    int enters = 0;
    void OnCollisionEnter(Collider&, const Collision&) override { ++enters; }
    std::uint8_t HeardEvents() const override { return DeclaredEvents<EnterCounter>(); }
};

// Hears every call (it does not say otherwise) and keeps the contacts of the stays.
class StayCounter : public Component, public PhysicsReceiver
{
public:
    int stays = 0;
    std::size_t lastPoints = 0;
    void OnCollisionStay(Collider&, const Collision& c) override
    {
        ++stays;
        lastPoints = c.contacts.size();
    }
};

static_assert(PhysicsReceiver::DeclaredEvents<ContactRecorder>() ==
              (Hears::CollisionEnter | Hears::TriggerEnter));
static_assert(PhysicsReceiver::DeclaredEvents<EnterCounter>() == Hears::CollisionEnter);
static_assert(PhysicsReceiver::DeclaredEvents<StayCounter>() == Hears::CollisionStay);

class PhysicsScene : public testing::Test
{
protected:
    SceneObject* MakeFloor()
    {
        SceneObject* floor = SceneObject::Create("Floor");
        floor->GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<Collider>()->SetShape(CollisionShape::Box(Vec3(2.0f, 0.5f, 20.0f)));
        return floor;
    }
    SceneObject* MakeBall(Vec3 position)
    {
        SceneObject* ball = SceneObject::Create("Ball");
        ball->GetTransform().SetPosition(position);
        ball->AddComponent<Rigidbody>()->SetMass(6.8f);
        ball->AddComponent<Collider>()->SetShape(CollisionShape::Sphere(0.108f));
        return ball;
    }

    Runtime runtime;
    PhysicsSystem physics{runtime};
};

TEST_F(PhysicsScene, FrameLoopStepsTheWorldAndMovesTheObjects)
{
    MakeFloor();
    SceneObject* ball = MakeBall(Vec3(0.0f, 1.0f, 0.0f));
    auto* recorder = ball->AddComponent<ContactRecorder>();
    EXPECT_EQ(physics.World().BodyCount(), 2);
    runtime.RunFrames(60, 1.0 / 60.0);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.108f, 0.01f);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"enter Floor"});
    EXPECT_EQ(physics.World().StepCount(), 50u); // one step per 0.02 s fixed update
}

// A collider asks the world only for what its receivers hear; the other side of a pair still gets
// its calls and their contact points, and a receiver added later is heard from the next step.
TEST_F(PhysicsScene, CollidersAskOnlyForTheCallsTheirReceiversHear)
{
    SceneObject* floor = MakeFloor();
    SceneObject* ball = MakeBall(Vec3(0.0f, 0.11f, 0.0f));
    auto* ballEnters = ball->AddComponent<EnterCounter>();
    auto* floorStays = floor->AddComponent<StayCounter>();
    EXPECT_EQ(ball->GetComponent<Collider>()->HeardEvents(), Hears::CollisionEnter);
    EXPECT_EQ(floor->GetComponent<Collider>()->HeardEvents(), Hears::All);
    physics.SetAutoSimulation(false);
    auto roll = [&](int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            RigidBody& body = ball->GetComponent<Rigidbody>()->Body();
            body.SetLinearVelocity(Vec3(0.0f, body.LinearVelocity().y, 1.0f)); // kept awake
            physics.Simulate(0.02f);
        }
    };
    roll(20);
    EXPECT_EQ(ballEnters->enters, 1);
    EXPECT_GE(floorStays->stays, 10);
    EXPECT_GE(floorStays->lastPoints, 1u); // its contact points came along

    auto* ballStays = ball->AddComponent<StayCounter>();
    EXPECT_EQ(ball->GetComponent<Collider>()->HeardEvents(), Hears::All);
    roll(5);
    EXPECT_EQ(ballStays->stays, 5);
    EXPECT_GE(ballStays->lastPoints, 1u);
    EXPECT_EQ(ballEnters->enters, 1);
}

TEST_F(PhysicsScene, HandSteppingWhileAutomaticSimulationIsOff)
{
    SceneObject* ball = MakeBall(Vec3(0.0f, 5.0f, 0.0f));
    physics.SetAutoSimulation(false);
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(ball->GetTransform().GetPosition().y, 5.0f);
    physics.Simulate(0.08f);
    EXPECT_LT(ball->GetTransform().GetPosition().y, 5.0f);
}

TEST_F(PhysicsScene, MovingAnObjectByCodeMovesItsBody)
{
    MakeFloor();
    SceneObject* ball = MakeBall(Vec3(0.0f, 0.108f, 0.0f));
    SceneObject* pusher = SceneObject::Create("Pusher");
    pusher->GetTransform().SetPosition(Vec3(0.0f, 0.2f, -0.5f));
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    pusher->AddComponent<Collider>()->SetShape(CollisionShape::Box(Vec3(0.2f)));
    ball->GetTransform().SetPosition(Vec3(1.0f, 0.108f, 0.0f)); // a plain move: the ball is placed
    runtime.Tick(0.02);
    EXPECT_NEAR(ball->GetComponent<Collider>()->Body().Position().x, 1.0f, 1e-5f);
    for (int i = 1; i <= 40; ++i)
    {
        pusher->GetTransform().SetPosition(Vec3(1.0f, 0.2f, -0.5f + 0.04f * i)); // 2 m/s
        runtime.Tick(0.02);
    }
    EXPECT_GT(ball->GetTransform().GetPosition().z, 1.0f);
}

TEST_F(PhysicsScene, TriggersAndLayersFollowTheObjects)
{
    SceneObject* zone = SceneObject::Create("Zone");
    auto* trigger = zone->AddComponent<Collider>();
    trigger->SetTrigger(true);
    trigger->SetShape(CollisionShape::Box(Vec3(1.0f)));
    SceneObject* ball = MakeBall(Vec3(0.0f, 3.0f, 0.0f));
    auto* recorder = ball->AddComponent<ContactRecorder>();
    runtime.RunFrames(60, 0.02);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"trigger Zone"});

    // On a layer the zone's layer ignores, the ball falls through unheard.
    physics.World().SetIgnoreLayerCollision(0, 4);
    recorder->heard.clear();
    ball->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    ball->GetComponent<Collider>()->Body().SetLinearVelocity(Vec3(0.0f));
    ball->SetLayer(4);
    runtime.RunFrames(60, 0.02);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(PhysicsScene, ChildColliderRidesAlongWithItsBall)
{
    // The ball's inner core: a child trigger on its own layer that only the oil zone looks for.
    MakeFloor();
    SceneObject* ball = MakeBall(Vec3(0.0f, 0.108f, 0.0f));
    SceneObject* core = SceneObject::Create("Core", ball);
    core->SetLayer(7);
    auto* coreCollider = core->AddComponent<Collider>();
    coreCollider->SetTrigger(true);
    coreCollider->SetShape(CollisionShape::Sphere(0.09f));
    SceneObject* oil = SceneObject::Create("Oil");
    oil->GetTransform().SetPosition(Vec3(0.0f, 0.1f, 3.0f));
    auto* zone = oil->AddComponent<Collider>();
    zone->SetTrigger(true);
    zone->SetShape(CollisionShape::Box(Vec3(1.0f, 0.1f, 1.0f)));
    auto* zoneRecorder = oil->AddComponent<ContactRecorder>();
    auto* ballRecorder = ball->AddComponent<ContactRecorder>();

    EXPECT_EQ(coreCollider->Body().Type(), BodyType::Kinematic);
    RigidBody& body = ball->GetComponent<Collider>()->Body();
    body.SetLinearVelocity(Vec3(0.0f, 0.0f, 4.0f));
    body.SetAngularVelocity(Vec3(4.0f / 0.108f, 0.0f, 0.0f)); // already rolling
    runtime.RunFrames(50, 0.02);
    const Vec3 ballAt = ball->GetTransform().GetPosition();
    EXPECT_GT(ballAt.z, 3.5f);
    EXPECT_NEAR(glm::length(coreCollider->Body().Position() - ballAt), 0.0f, 0.1f); // one step behind
    EXPECT_NEAR(body.LinearVelocity().z, 4.0f, 0.1f); // never pushed by its core
    // The zone hears both the ball and its core; the ball hears the zone; the core is not the ball's.
    EXPECT_EQ(zoneRecorder->heard, (std::vector<std::string>{"trigger Ball", "trigger Core"}));
    EXPECT_EQ(ballRecorder->heard, (std::vector<std::string>{"enter Floor", "trigger Oil"}));

    // Switched off it still rides along, and switched on again it is where the ball is and finds
    // the zone again.
    coreCollider->SetEnabled(false);
    body.SetLinearVelocity(Vec3(0.0f, 0.0f, -4.0f));
    runtime.RunFrames(25, 0.02);
    EXPECT_LT(ball->GetTransform().GetPosition().z, 3.5f);
    EXPECT_NEAR(glm::length(coreCollider->Body().Position() - ball->GetTransform().GetPosition()), 0.0f,
                0.1f);
    zoneRecorder->heard.clear();
    coreCollider->SetEnabled(true);
    runtime.RunFrames(2, 0.02);
    EXPECT_EQ(zoneRecorder->heard, std::vector<std::string>{"trigger Core"});
}

TEST_F(PhysicsScene, DestroyedObjectsLeaveTheWorld)
{
    SceneObject* ball = MakeBall(Vec3(0.0f, 1.0f, 0.0f));
    MakeFloor();
    EXPECT_EQ(physics.World().BodyCount(), 2);
    SceneObject::Destroy(ball);
    runtime.Tick(0.02);
    EXPECT_EQ(physics.World().BodyCount(), 1);
    ball = MakeBall(Vec3(0.0f, 1.0f, 0.0f));
    ball->GetComponent<Collider>()->SetEnabled(false);
    runtime.RunFrames(30, 0.02);
    EXPECT_LT(ball->GetTransform().GetPosition().y, 0.0f); // fell through: no collider, still a body
}

// An inactive object's body is held where it was, with its velocity, whatever is done to it
// meanwhile (switched kinematic and back, its shape rebuilt); active again, it moves on from there.
// A collider switched off on an active object only stops touching: that body keeps falling.
TEST_F(PhysicsScene, AnInactiveObjectsBodyIsHeldUntilItIsActiveAgain)
{
    SceneObject* ball = MakeBall(Vec3(0.0f, 1.0f, 0.0f));
    auto* rigidbody = ball->GetComponent<Rigidbody>();
    rigidbody->Body().SetLinearVelocity(Vec3(1.0f, 0.0f, 0.0f));
    runtime.RunFrames(5, 0.02);
    ball->SetActive(false);
    const Vec3 where = rigidbody->Body().Position();
    const Vec3 speed = rigidbody->Body().LinearVelocity();
    EXPECT_TRUE(rigidbody->Body().IsHeld());
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(rigidbody->Body().Position(), where);
    EXPECT_EQ(rigidbody->Body().LinearVelocity(), speed);
    rigidbody->SetKinematic(true);
    rigidbody->SetKinematic(false);
    ball->GetComponent<Collider>()->SetShape(CollisionShape::Sphere(0.1f));
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(rigidbody->Body().Position(), where);
    EXPECT_TRUE(rigidbody->Body().IsHeld());
    EXPECT_FALSE(rigidbody->Body().CollisionEnabled());

    ball->SetActive(true);
    rigidbody->Body().SetLinearVelocity(speed); // the rebuilt body starts still
    runtime.RunFrames(5, 0.02);
    EXPECT_FALSE(rigidbody->Body().IsHeld());
    EXPECT_GT(rigidbody->Body().Position().x, where.x + 0.05f);
    EXPECT_LT(rigidbody->Body().Position().y, where.y - 0.01f);

    SceneObject* other = MakeBall(Vec3(1.0f, 1.0f, 0.0f));
    other->GetComponent<Collider>()->SetEnabled(false);
    runtime.RunFrames(5, 0.02);
    EXPECT_FALSE(other->GetComponent<Rigidbody>()->Body().IsHeld());
    EXPECT_LT(other->GetTransform().GetPosition().y, 0.95f);
}

// Rigidbody::Body() goes through the object's first live Collider, whichever that is at the time of
// the call: one marked for destruction is passed over at once, a removed one is never reached, and
// one added later is found.
TEST_F(PhysicsScene, RigidbodyBodyFollowsTheObjectsColliders)
{
    SceneObject* ball = MakeBall(Vec3(0.0f, 1.0f, 0.0f));
    auto* rigidbody = ball->GetComponent<Rigidbody>();
    auto* first = ball->GetComponent<Collider>();
    EXPECT_EQ(&rigidbody->Body(), &first->Body());

    auto* second = ball->AddComponent<Collider>();
    second->SetShape(CollisionShape::Sphere(0.05f));
    EXPECT_EQ(&rigidbody->Body(), &first->Body()) << "the first collider still comes first";

    SceneObject::Destroy(first);
    EXPECT_EQ(&rigidbody->Body(), &second->Body()) << "marked for destruction, not yet removed";
    runtime.Tick(0.02);
    EXPECT_EQ(&rigidbody->Body(), &second->Body());

    SceneObject::Destroy(second);
    EXPECT_FALSE(rigidbody->Body().IsValid());
    runtime.Tick(0.02);
    EXPECT_FALSE(rigidbody->Body().IsValid());

    auto* third = ball->AddComponent<Collider>();
    third->SetShape(CollisionShape::Sphere(0.108f));
    EXPECT_EQ(&rigidbody->Body(), &third->Body());
    EXPECT_TRUE(rigidbody->Body().IsValid());
}

} // namespace
} // namespace zorvo
