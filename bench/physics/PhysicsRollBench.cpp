// One whole roll, release to settled pins: a 15 lb ball and ten pin hulls on a deck, 6 s of game time
// at the lane's 0.01 s fixed step (600 steps, the step the lock-step replay counts), once through
// our PhysicsWorld (drag, material callback, contact and trigger collection, listeners) and once
// through a bare Bullet world holding the same bodies with the same settings. Materials multiply
// (Bullet's own rule) and angular drag is off, so both worlds compute the very same roll: pins_down
// must agree, and the time difference is the cost of our layer alone. Both sides use the same shapes
// (our hull, which Bullet sees as its own with a faster support search) and the same collision
// algorithms and trigger tests (bench/support/BareBulletWorld.h).
// Scene construction is outside the timed region; both report time per roll and per step.

#include "engine/physics/CollisionShape.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

#include "bench/support/BareBulletWorld.h"
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using zorvo::Vec3;

constexpr float kStep = 0.01f; // LanePhysics::kFixedStep
constexpr int kSteps = 600;
constexpr float kBallRadius = 0.108f;
constexpr float kBallMass = 15.0f * 0.453599f;
constexpr float kPinMass = 1.5f;
// A hooking ball into the 1-3 pocket, released from five boards: pin action is chaotic and its cost
// with it, so one release alone would measure one particular roll.
constexpr float kReleaseX[] = {0.12f, 0.16f, 0.2f, 0.24f, 0.28f};
constexpr int kRolls = 5;
const Vec3 kVelocity(-0.02f, 0.0f, 8.0f);
const Vec3 kSpin(0.0f, 0.0f, 2.0f);

std::vector<Vec3> PinPoints()
{
    const float heights[] = {0.0f,   0.02f,  0.05f, 0.095f, 0.14f, 0.19f,
                             0.235f, 0.254f, 0.30f, 0.343f, 0.37f, 0.381f};
    const float radii[] = {0.0258f, 0.04f,   0.055f, 0.0605f, 0.055f, 0.04f,
                           0.026f,  0.0228f, 0.029f, 0.0323f, 0.022f, 0.006f};
    std::vector<Vec3> points;
    for (int ring = 0; ring < 12; ++ring)
        for (int s = 0; s < 12; ++s)
        {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / 12.0f;
            points.emplace_back(radii[ring] * std::cos(a), heights[ring], radii[ring] * std::sin(a));
        }
    return points;
}

Vec3 PinSpot(int index)
{
    int row = 0;
    while ((row + 1) * (row + 2) / 2 <= index)
        ++row;
    const int i = index - row * (row + 1) / 2;
    return Vec3((static_cast<float>(i) - 0.5f * static_cast<float>(row)) * 0.3048f, 0.0f,
                18.29f + static_cast<float>(row) * 0.264f);
}

// What a pin does with its contacts in the game: look at the other body and the impact speed.
class PinListener : public zorvo::ContactListener
{
public:
    void OnCollisionEnter(zorvo::RigidBody&, const zorvo::Collision& c) override
    {
        hits += c.other != nullptr ? 1 : 0;
        strongest = std::max(strongest, c.relativeVelocity.z);
    }
    int hits = 0;
    float strongest = 0.0f;
};

int CountDown(const std::vector<btQuaternion>& rotations)
{
    int down = 0;
    for (const btQuaternion& q : rotations)
        down += std::abs(q.w()) < std::cos(0.5f * 10.0f * std::numbers::pi_v<float> / 180.0f) ? 1 : 0;
    return down;
}

void BM_RollOurWorld(benchmark::State& state)
{
    const auto pinShape = zorvo::CollisionShape::ConvexHull(PinPoints());
    const auto deckShape = zorvo::CollisionShape::Box(Vec3(1.0f, 0.05f, 12.0f));
    const auto ballShape = zorvo::CollisionShape::Sphere(kBallRadius);
    int down = 0;
    for (auto _ : state)
    {
        down = 0;
        for (const float releaseX : kReleaseX)
        {
            state.PauseTiming();
            auto world = std::make_unique<zorvo::PhysicsWorld>();
            PinListener listener;
            zorvo::BodyDesc deck;
            deck.type = zorvo::BodyType::Static;
            deck.shape = deckShape;
            deck.position = Vec3(0.0f, -0.05f, 11.0f);
            deck.material.dynamicFriction = 0.2f;
            deck.material.frictionCombine = zorvo::CombineMode::Multiply;
            zorvo::RigidBody floor = world->CreateBody(deck);
            std::vector<zorvo::RigidBody> pins;
            for (int i = 0; i < 10; ++i)
            {
                zorvo::BodyDesc d;
                d.shape = pinShape;
                d.mass = kPinMass;
                d.position = PinSpot(i);
                d.collisionDetection = zorvo::CollisionDetection::Continuous;
                d.material.dynamicFriction = 0.4f;
                d.material.frictionCombine = zorvo::CombineMode::Multiply;
                d.angularDrag = 0.0f;
                pins.push_back(world->CreateBody(d));
                pins.back().SetListener(&listener);
            }
            zorvo::BodyDesc b;
            b.shape = ballShape;
            b.mass = kBallMass;
            b.position = Vec3(releaseX, kBallRadius, 0.5f);
            b.material.dynamicFriction = 0.2f;
            b.material.frictionCombine = zorvo::CombineMode::Multiply;
            b.angularDrag = 0.0f;
            zorvo::RigidBody ball = world->CreateBody(b);
            ball.SetAngularVelocity(kSpin);
            ball.SetLinearVelocity(kVelocity);
            state.ResumeTiming();

            for (int i = 0; i < kSteps; ++i)
                world->Simulate(kStep);

            state.PauseTiming();
            std::vector<btQuaternion> rotations;
            for (const zorvo::RigidBody& p : pins)
            {
                const zorvo::Quat q = p.Rotation();
                rotations.emplace_back(q.x, q.y, q.z, q.w);
            }
            down += CountDown(rotations);
            benchmark::DoNotOptimize(listener.hits);
            pins.clear();
            ball.Reset();
            floor.Reset();
            world.reset();
            state.ResumeTiming();
        }
    }
    state.counters["pins_down"] = down; // over the five rolls
    state.counters["per_roll"] =
        benchmark::Counter(static_cast<double>(kRolls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kRolls * kSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same scene on Bullet alone, configured as PhysicsWorld configures it.
struct BareWorld : ::zorvo::bench::BareBulletWorld
{
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() = default;
    ~BareWorld()
    {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& inertia, const btVector3& centre,
                     float friction, float angularDamping)
    {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = friction;
        info.m_angularDamping = angularDamping;
        info.m_startWorldTransform.setOrigin(centre);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        const float linear = std::sqrt(0.002f);
        body->setSleepingThresholds(
            linear, mass > 0 ? std::sqrt(0.002f / std::max(inertia.x(), inertia.y()) * mass) : linear);
        world.addRigidBody(body);
        return body;
    }
};

void BM_RollBareBullet(benchmark::State& state)
{
    // The very hull our world uses (its four-at-a-time support search is part of the shape, not of
    // our layer), so both sides search the same vertices the same way.
    const auto pinShape = zorvo::CollisionShape::ConvexHull(PinPoints());
    const Vec3 pinCentre = pinShape->Center();
    const Vec3 pinInertia = pinShape->UnitInertia() * kPinMass;
    btBoxShape deckShape(btVector3(1.0f, 0.05f, 12.0f));
    deckShape.setMargin(0.01f);
    btSphereShape ballShape(kBallRadius);
    const float angularDamping = 0.0f;
    int down = 0;
    for (auto _ : state)
    {
        down = 0;
        for (const float releaseX : kReleaseX)
        {
            state.PauseTiming();
            auto bare = std::make_unique<BareWorld>();
            bare->Add(&deckShape, 0.0f, btVector3(0, 0, 0), btVector3(0.0f, -0.05f, 11.0f), 0.2f, 0.0f);
            std::vector<btRigidBody*> pins;
            for (int i = 0; i < 10; ++i)
            {
                const Vec3 spot = PinSpot(i) + pinCentre;
                btRigidBody* pin = bare->Add(pinShape->Native(), kPinMass,
                                             btVector3(pinInertia.x, pinInertia.y, pinInertia.z),
                                             btVector3(spot.x, spot.y, spot.z), 0.4f, angularDamping);
                pin->setCcdMotionThreshold(pinShape->InnerRadius());
                pin->setCcdSweptSphereRadius(0.9f * pinShape->InnerRadius());
                pins.push_back(pin);
            }
            const float inertia = 0.4f * kBallMass * kBallRadius * kBallRadius;
            btRigidBody* ball = bare->Add(&ballShape, kBallMass, btVector3(inertia, inertia, inertia),
                                          btVector3(releaseX, kBallRadius, 0.5f), 0.2f, angularDamping);
            ball->setAngularVelocity(btVector3(kSpin.x, kSpin.y, kSpin.z));
            ball->setLinearVelocity(btVector3(kVelocity.x, kVelocity.y, kVelocity.z));
            state.ResumeTiming();

            for (int i = 0; i < kSteps; ++i)
                bare->StepWorld(kStep);

            state.PauseTiming();
            std::vector<btQuaternion> rotations;
            for (const btRigidBody* p : pins)
                rotations.push_back(p->getOrientation());
            down += CountDown(rotations);
            bare.reset();
            state.ResumeTiming();
        }
    }
    state.counters["pins_down"] = down; // over the five rolls
    state.counters["per_roll"] =
        benchmark::Counter(static_cast<double>(kRolls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kRolls * kSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RollOurWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollBareBullet)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
