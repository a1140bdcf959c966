// Ray, ray-all, sphere cast, sphere overlap and line cast, with layer masks and trigger policy.

#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <random>
#include <span>

namespace zorvo
{
namespace
{
class PhysicsQueries : public testing::Test
{
protected:
    // Along +z from the origin: a trigger at z 1, a pin-layer box at z 2, a floor-layer box at z 4.
    void SetUp() override
    {
        BodyDesc zone;
        zone.type = BodyType::Static;
        zone.isTrigger = true;
        zone.shape = CollisionShape::Box(Vec3(0.5f, 0.5f, 0.1f));
        zone.position = Vec3(0.0f, 0.0f, 1.0f);
        zone.layer = kZone;
        trigger = world.CreateBody(zone);
        near = test::MakeBox(world, Vec3(0.0f, 0.0f, 2.0f), Vec3(0.1f), BodyType::Static);
        near.SetLayer(kPin);
        far = test::MakeBox(world, Vec3(0.0f, 0.0f, 4.0f), Vec3(1.0f), BodyType::Static);
        far.SetLayer(kFloor);
    }

    static constexpr int kZone = 5;
    static constexpr int kPin = 12;
    static constexpr int kFloor = 8;
    PhysicsWorld world;
    RigidBody trigger;
    RigidBody near;
    RigidBody far;
    const Vec3 forward{0.0f, 0.0f, 1.0f};
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestWantedBody)
{
    struct Case
    {
        LayerMask mask;
        QueryTriggers triggers;
        float maxDistance;
        RigidBody* expected;
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, QueryTriggers::Collide, 10.0f, &trigger, 0.9f},
        {kAllLayers, QueryTriggers::Ignore, 10.0f, &near, 1.9f},
        {LayerBit(kFloor), QueryTriggers::Collide, 10.0f, &far, 3.0f},
        {LayerBit(kFloor), QueryTriggers::Collide, 2.5f, nullptr, 0.0f},
        {0, QueryTriggers::Collide, 10.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases)
    {
        const auto hit = world.Raycast(Vec3(0.0f), forward * 3.0f, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.mask;
        if (!hit)
            continue;
        EXPECT_EQ(hit->body, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0.0f), 10.0f));
}

TEST_F(PhysicsQueries, RaycastAllListsEachBodyOnceNearestFirst)
{
    const auto hits = world.RaycastAll(Vec3(0.0f), forward, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, &trigger);
    EXPECT_EQ(hits[1].body, &near);
    EXPECT_EQ(hits[2].body, &far);
    EXPECT_NEAR(hits[2].distance, 3.0f, 1e-4f);
    EXPECT_EQ(
        world.RaycastAll(Vec3(0.0f), forward, 100.0f, LayerBit(kPin) | LayerBit(kZone), QueryTriggers::Ignore)
            .size(),
        1u);
}

TEST_F(PhysicsQueries, LinecastStopsAtItsEnd)
{
    EXPECT_FALSE(world.Linecast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.85f), LayerBit(kPin)));
    const auto hit = world.Linecast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.95f), LayerBit(kPin));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &near);
}

TEST_F(PhysicsQueries, SphereCastSeesWhatARayMisses)
{
    // Passing 0.15 m beside the small box: a ray misses it, a 0.1 m sphere clips it.
    const Vec3 origin(0.15f, 0.0f, 0.0f);
    const auto ray = world.Raycast(origin, forward, 10.0f, LayerBit(kPin));
    EXPECT_FALSE(ray);
    const auto sphere = world.SphereCast(origin, 0.1f, forward, 10.0f, LayerBit(kPin));
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->body, &near);
    // It meets the box's edge when its centre is 0.1 m from it: sqrt(0.1² - 0.05²) before z 1.9.
    EXPECT_NEAR(sphere->distance, 1.9f - 0.0866f, 5e-3f); // the box edge is rounded by its 1 cm margin
    // A body the sphere overlaps at its start is not a hit.
    const auto inside =
        world.SphereCast(Vec3(0.0f, 0.0f, 2.0f), 0.2f, forward, 10.0f, LayerBit(kPin) | LayerBit(kFloor));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->body, &far);
}

TEST_F(PhysicsQueries, OverlapSphereListsBodiesInCreationOrder)
{
    struct Case
    {
        Vec3 center;
        float radius;
        QueryTriggers triggers;
        std::vector<const RigidBody*> expected;
    };
    const std::vector<Case> cases = {
        {Vec3(0.0f, 0.0f, 1.5f), 0.6f, QueryTriggers::Collide, {&trigger, &near}},
        {Vec3(0.0f, 0.0f, 1.5f), 0.6f, QueryTriggers::Ignore, {&near}},
        {Vec3(0.0f, 0.0f, 2.5f), 0.35f, QueryTriggers::Collide, {}},
        {Vec3(0.0f, 0.0f, 2.5f), 1.0f, QueryTriggers::Collide, {&near, &far}},
    };
    for (const Case& c : cases)
    {
        const auto found = world.OverlapSphere(c.center, c.radius, kAllLayers, c.triggers);
        EXPECT_EQ(std::vector<const RigidBody*>(found.begin(), found.end()), c.expected) << c.radius;
    }
}

TEST(PhysicsQueriesShapes, OverlapSphereMeetsBoxesAndSpheresAsTheirContactAlgorithmsDo)
{
    // Boxes and spheres are answered without their contact algorithm: each stands beside a copy of
    // itself wrapped in a compound, which goes through the algorithm, and probes all about them
    // (faces, rounded edges and corners, inside) must find both or neither.
    PhysicsWorld world;
    const Quat turned = glm::angleAxis(0.6f, glm::normalize(Vec3(0.3f, 1.0f, 0.2f)));
    const Vec3 offset(5.0f, 0.0f, 0.0f);
    struct Pair
    {
        std::shared_ptr<const CollisionShape> shape;
        Vec3 position;
        float reach; // probes up to this far from the centre
    };
    const Pair pairs[] = {{CollisionShape::Box(Vec3(0.4f, 0.05f, 0.9f)), Vec3(0.0f, 0.0f, 0.0f), 1.1f},
                          {CollisionShape::Sphere(0.11f), Vec3(0.0f, 3.0f, 0.0f), 0.3f}};
    for (const Pair& pair : pairs)
    {
        BodyDesc plain;
        plain.type = BodyType::Static;
        plain.isTrigger = true;
        plain.shape = pair.shape;
        plain.position = pair.position;
        plain.rotation = turned;
        RigidBody direct = world.CreateBody(plain);
        BodyDesc wrapped = plain;
        const ShapePart part{pair.shape};
        wrapped.shape = CollisionShape::Compound(std::span(&part, 1));
        wrapped.position = pair.position + offset;
        RigidBody viaAlgorithm = world.CreateBody(wrapped);
        ASSERT_TRUE(direct && viaAlgorithm);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(-pair.reach, pair.reach);
        std::uniform_real_distribution<float> size(0.005f, 0.3f);
        int touching = 0, apart = 0;
        for (int i = 0; i < 3000; ++i)
        {
            const Vec3 p = pair.position + Vec3(along(random), along(random), along(random));
            const float r = size(random);
            const auto a = world.OverlapSphere(p, r);
            const auto b = world.OverlapSphere(p + offset, r);
            const bool foundDirect = std::find(a.begin(), a.end(), &direct) != a.end();
            const bool foundWrapped = std::find(b.begin(), b.end(), &viaAlgorithm) != b.end();
            ASSERT_EQ(foundDirect, foundWrapped) << "probe " << i << " radius " << r;
            ++(foundDirect ? touching : apart);
        }
        EXPECT_GT(touching, 200);
        EXPECT_GT(apart, 200);
    }
}

TEST_F(PhysicsQueries, QueriesSeeTeleportsAtOnce)
{
    near.SetPosition(Vec3(0.0f, 0.0f, 0.5f));
    const auto hit = world.Raycast(Vec3(0.0f), forward, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &near);
}

} // namespace
} // namespace zorvo
