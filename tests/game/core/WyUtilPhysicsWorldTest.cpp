/*
 * Runs the downward ray and the rounding helpers against a real physics world instead of a fake. A
 * static lane slab and a ball sit on separate named layers, and WyUtil reaches the world through
 * the query adapter given to SetPhysics.
 */
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/WyPhysicsQueries.h"
#include "game/core/WyUtil.h"

#include <gtest/gtest.h>

using namespace zorvo;

// The helpers against the real physics world: a lane slab on its own layer under a ball body.
TEST(WyUtilPhysicsWorld, DownwardRayAndRoundedBodies)
{
    PhysicsWorld world;
    world.SetLayerName(8, "Lane");
    world.SetLayerName(9, "Ball");
    BodyDesc lane;
    lane.type = BodyType::Static;
    // The box takes half extents: 0.05 around a centre at y = -0.05 puts the lane's top at 0, the
    // height the ray must report.
    lane.shape = CollisionShape::Box(Vec3(0.5f, 0.05f, 10.0f));
    lane.position = Vec3(0.0f, -0.05f, 10.0f);
    lane.layer = 8;
    RigidBody laneBody = world.CreateBody(lane);
    BodyDesc ball;
    ball.shape = CollisionShape::Sphere(0.1f);
    ball.position = Vec3(0.1f, 1.0f, 2.0f);
    ball.layer = 9;
    ball.useGravity = false;
    RigidBody ballBody = world.CreateBody(ball);

    WyPhysicsWorldQueries queries(world);
    WyUtil::SetPhysics(&queries);
    glm::vec3 hit(1.0f);
    ASSERT_TRUE(WyUtil::Raycast(Vec3(0.1f, 0.5f, 2.0f), "Lane", hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.z, 2.0f, 1e-4f);
    EXPECT_FALSE(WyUtil::Raycast(Vec3(0.1f, 0.5f, 2.0f), "Ball", hit)) << "the ball is above the origin";
    EXPECT_EQ(hit, glm::vec3(0.0f));
    EXPECT_TRUE(WyUtil::Raycast(Vec3(0.1f, 3.0f, 2.0f), "Ball", hit))
        << "only the named layer: the ball first";
    // The ball's top is its centre 1.0 plus the radius 0.1.
    EXPECT_NEAR(hit.y, 1.1f, 1e-4f);
    EXPECT_TRUE(WyUtil::IsLayer(9, "Ball"));
    // WyUtil must let go of the adapter, which is a local of this test.
    WyUtil::SetPhysics(nullptr);

    ballBody.SetPose(Vec3(0.12345f, 1.0625f, 2.0004f), ballBody.Rotation());
    ballBody.SetLinearVelocity(Vec3(3.14159f, 0.0f, -7.0004f));
    ballBody.SetAngularVelocity(Vec3(0.0f, 12.3456f, 0.0f));
    WyUtil::RoundFloatRigidbody(ballBody);
    // 1.0625 times 1000 is 1062.5, a tie, and goes to the even 1062.
    EXPECT_EQ(ballBody.Position(), Vec3(0.123f, 1.062f, 2.0f));
    EXPECT_EQ(ballBody.LinearVelocity(), Vec3(3.142f, 0.0f, -7.0f));
    EXPECT_EQ(ballBody.AngularVelocity(), Vec3(0.0f, 12.346f, 0.0f));
}
