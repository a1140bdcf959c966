// One whole roll on the built lane, release to settled pins: 6 s of game time at the lane's 0.01 s
// step (600 steps), a 15 lb ball into the 1-3 pocket. Once through the game: the lane's components
// on the frame loop, the physics system's transform syncs, contact receivers and bus events; once
// through a bare Bullet world holding the same bodies (the lane's own shapes, poses, masses,
// detection, sleep and damping settings, the same collision algorithms, the pit mat's spin damping
// done by hand), stepped the same way. Bullet combines materials by multiplying, so the bare world's
// surfaces carry the square roots of the lane's values: the roll is alike, not identical (pins_down
// tells). Building the scene is outside the timed region.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LanePitMat.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"

#include "bench/support/BareBulletWorld.h"
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace zorvo;
namespace R = LaneRegulation;

constexpr float kStep = LanePhysics::kFixedStep;
constexpr int kSteps = int(6.0f / kStep + 0.5f); // 6 s of game time
constexpr float kSpeed = 7.5f;
constexpr float kEntryDegrees = 5.0f;
// Pin action is chaotic and its cost with it: five pocket balls, from high to light.
constexpr float kPocketOffsets[] = {0.045f, 0.0525f, 0.06f, 0.0675f, 0.075f};
constexpr int kThrows = 5;
constexpr float kRunUp = 2.5f;

BallRelease PocketThrow(int n)
{
    const float offset = kPocketOffsets[n % kThrows];
    const float x0 = offset + std::tan(glm::radians(kEntryDegrees)) * kRunUp;
    return BallRelease::RollingOnLane(x0, R::HeadPinDistance - kRunUp, offset, R::HeadPinDistance, kSpeed);
}

// The game's side: a headless game host with the lane, its rack and a ball at the spawn point.
struct Game
{
    Game()
    {
        WyEventListener::ClearAll();
        host = std::make_unique<GameHost>();
        runtime = &host->GetRuntime();
        lane = host->BuildLane();
        pins = lane->GetComponent<ZorvoPinManager>();
        pins->SetupPinIfNeed();
        ball =
            ZorvoLaneBuilder::MakeBall(lane->GetComponent<ZorvoLaneInfo>()->transformBallSpawn.Get(), 15.0f);
        runtime->Tick(kStep);
    }
    ~Game()
    {
        host.reset();
        WyEventListener::ClearAll();
    }

    std::unique_ptr<GameHost> host; // headless, as the game wires itself
    Runtime* runtime = nullptr;
    SceneObject* lane = nullptr;
    ZorvoPinManager* pins = nullptr;
    ZorvoBall* ball = nullptr;
};

void BM_LaneRoll(benchmark::State& state)
{
    int down = 0;
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        LanePhysics& physics = *LanePhysics::Current();
        physics.SetAutoSimulation(false);
        game->pins->EnablePinCollider(true);
        game->ball->Shoot(PocketThrow(n++), false);
        for (int i = 0; i < kSteps; ++i)
        {
            physics.Simulate(kStep);
            game->runtime->Tick(kStep);
        }
        game->pins->CompleteDeadPin();
        down += game->pins->CountDeadFromRoll();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["pins_down"] = benchmark::Counter(down, benchmark::Counter::kAvgIterations);
    state.counters["per_step"] = benchmark::Counter(
        double(state.iterations()) * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LaneRoll)->Unit(benchmark::kMillisecond)->Iterations(kThrows * 6);

// The same bodies in a bare Bullet world, configured as the physics layer configures its own.
struct BareWorld : ::zorvo::bench::BareBulletWorld
{
    std::vector<std::unique_ptr<btConvexHullShape>> hulls;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> pins;
    btRigidBody* ball = nullptr;
    const btCollisionObject* pitMat = nullptr;
    std::vector<btRigidBody*> onMat; // bodies that touched the pit mat at the last step
    struct Drag
    {
        btRigidBody* body;
        float linear, angular; // 1/s
    };
    std::vector<Drag> drags; // the layer's drag, v *= 1 / (1 + drag * dt) each step

    explicit BareWorld(Game& game)
    {
        std::vector<Collider*> colliders;
        game.lane->GetComponentsInChildren<Collider>(colliders, true);
        game.ball->GetSceneObject().GetComponentsInChildren<Collider>(colliders, true);
        for (Collider* c : colliders)
            if (c->Body().IsValid() && c->Body().CollisionEnabled() && c->Body().Layer() != LaneLayer::PinSim)
                Add(*c);
    }

    void Add(Collider& c)
    {
        const RigidBody& b = c.Body();
        const CollisionShape& shape = *c.Shape();
        const Rigidbody* rigidbody = c.GetSceneObject().GetComponent<Rigidbody>();
        const bool moving = rigidbody != nullptr;
        const glm::vec3 com = moving ? b.WorldCenterOfMass() : b.Position();
        const glm::quat q = b.Rotation();
        // The shape is centred on its own centre; a body whose mass centre lies elsewhere holds it
        // in a compound, offset from the mass centre.
        btCollisionShape* native = shape.Native();
        if (shape.Kind() == ShapeKind::ConvexHull)
        {
            // Bullet's own hull with the same vertices (ours scans them faster and finds the same).
            const auto* ours = static_cast<const btConvexHullShape*>(native);
            hulls.push_back(
                std::make_unique<btConvexHullShape>(&ours->getUnscaledPoints()[0].x(), ours->getNumPoints()));
            hulls.back()->setMargin(ours->getMargin());
            native = hulls.back().get();
        }
        const glm::vec3 offset = glm::inverse(q) * (b.Position() + q * shape.Center() - com);
        if (glm::length(offset) > 1e-6f)
        {
            compounds.push_back(std::make_unique<btCompoundShape>());
            compounds.back()->addChildShape(
                btTransform(btQuaternion::getIdentity(), btVector3(offset.x, offset.y, offset.z)), native);
            native = compounds.back().get();
        }
        const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(com.x, com.y, com.z));
        const PhysicsMaterial& m = c.Material();
        if (!moving)
        {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(native);
            o->setWorldTransform(pose);
            o->setFriction(std::sqrt(m.dynamicFriction));
            o->setRestitution(std::sqrt(m.bounciness));
            if (b.IsTrigger())
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            if (c.GetSceneObject().GetComponent<LanePitMat>())
                pitMat = o.get();
            objects.push_back(std::move(o));
            return;
        }
        const float mass = rigidbody->Settings().mass;
        const glm::vec3 inertia = shape.UnitInertia() * mass;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, native,
                                                      btVector3(inertia.x, inertia.y, inertia.z));
        info.m_startWorldTransform = pose;
        info.m_friction = std::sqrt(m.dynamicFriction);
        info.m_restitution = std::sqrt(m.bounciness);
        info.m_angularDamping = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        const float linear = std::sqrt(2.0f * ZorvoActor::kSleepThreshold);
        const float largest = std::max({inertia.x, inertia.y, inertia.z}) / mass;
        body->setSleepingThresholds(linear, std::sqrt(2.0f * ZorvoActor::kSleepThreshold / largest));
        if (b.Detection() == CollisionDetection::Continuous)
        {
            body->setCcdMotionThreshold(shape.InnerRadius());
            body->setCcdSweptSphereRadius(0.9f * shape.InnerRadius());
        }
        world.addRigidBody(body.get());
        drags.push_back({body.get(), b.LinearDrag(), b.AngularDrag()});
        if (b.Layer() == LaneLayer::Pin)
            pins.push_back(body.get());
        else
            ball = body.get();
        objects.push_back(std::move(body));
    }

    // One step with the layer's drag; bodies lying on the pit mat lose spin as the lane's mat makes
    // them.
    void Step(float dt)
    {
        for (const Drag& d : drags)
        {
            if (!d.body->isActive())
                continue;
            const bool lying = std::find(onMat.begin(), onMat.end(), d.body) != onMat.end();
            d.body->setLinearVelocity(d.body->getLinearVelocity() * (1.0f / (1.0f + d.linear * dt)));
            d.body->setAngularVelocity(d.body->getAngularVelocity() *
                                       (1.0f / (1.0f + (lying ? LanePitMat::kLyingDrag : d.angular) * dt)));
        }
        world.stepSimulation(dt, 0, dt);
        onMat.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == pitMat   ? m->getBody1()
                                             : m->getBody1() == pitMat ? m->getBody0()
                                                                       : nullptr;
            if (!other)
                continue;
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() < 0.005f)
                {
                    onMat.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(other)));
                    break;
                }
        }
    }

    ~BareWorld()
    {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

void BM_LaneRollBareBullet(benchmark::State& state)
{
    int down = 0;
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        auto bare = std::make_unique<BareWorld>(*game);
        state.ResumeTiming();
        const BallRelease t = PocketThrow(n++);
        bare->ball->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(t.position.x, t.position.y, t.position.z)));
        bare->ball->setLinearVelocity(btVector3(t.velocity.x, t.velocity.y, t.velocity.z));
        bare->ball->setAngularVelocity(
            btVector3(t.angularVelocity.x, t.angularVelocity.y, t.angularVelocity.z));
        for (int i = 0; i < kSteps; ++i)
            bare->Step(kStep);
        for (btRigidBody* pin : bare->pins)
        {
            const btVector3 up = pin->getWorldTransform().getBasis() * btVector3(0.0f, 1.0f, 0.0f);
            down += up.y() < std::cos(glm::radians(ZorvoPinManager::kDeadTiltDegrees)) ||
                    pin->getWorldTransform().getOrigin().y() < -0.06f;
        }
        state.PauseTiming();
        bare.reset();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["pins_down"] = benchmark::Counter(down, benchmark::Counter::kAvgIterations);
    state.counters["per_step"] = benchmark::Counter(
        double(state.iterations()) * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LaneRollBareBullet)->Unit(benchmark::kMillisecond)->Iterations(kThrows * 6);
} // namespace

BENCHMARK_MAIN();
