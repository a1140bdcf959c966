// One whole roll on the built lane, release to settled pins: 6 s of game time at the lane's 0.01 s
// step (600 steps), a 15 lb ball into the 1-3 pocket at 30 points from 4.5 to 7.5 cm right of the
// head pin (pin action is chaotic and its cost with it). Once through the game: the lane's
// components on the frame loop, the physics system's transform syncs, contact collection, receivers
// and bus events. Once through a bare Bullet world holding the same bodies, added once each: the
// very shapes the lane's colliders use (our hulls and pieces included), poses, masses, inertia,
// detection and sleep settings, statics asleep, bounds updated only for awake bodies (and for what
// falls asleep), the ball's core riding the ball and resting with it, the same collision algorithms
// (the hull-on-box face contacts and pass included) and the same touching test for trigger pairs
// instead of contact manifolds (bench/support/BareBulletWorld.h), each pair's friction and
// bounciness combined by the lane's rules in Bullet's contact callback, the same drag before each
// step and the mats of the pit, the gutters and the deck (drag and sleep rules) done by hand, the
// rack asleep until touched. What differs is only what our layer and the lane add on top of Bullet.
// pins_down tells whether both rolled alike: the two agree bit for bit until the head pin wakes,
// then part at the last digits (our world re-adds bodies that turn dynamic or are switched on, and
// Bullet's swap-removal reorders its object and manifold lists, so its solver meets the same
// contacts in another order), and the chaos of pin action grows that into another roll, with pins
// awake for more or fewer steps. Building the scene is outside the timed region.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsMaterial.h"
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
#include <map>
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
// Pin action is chaotic and its cost with it: thirty pocket balls, from high to light, each once.
// The two worlds roll alike until the head pin wakes and then part in the last digits (their lists
// are in another order), so a few releases repeated would weigh a few chance outcomes.
constexpr int kThrows = 30;
constexpr float kRunUp = 2.5f;

BallRelease PocketThrow(int n)
{
    const float offset = 0.045f + 0.03f * static_cast<float>(n % kThrows) / (kThrows - 1);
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
BENCHMARK(BM_LaneRoll)->Unit(benchmark::kMillisecond)->Iterations(kThrows);

// The same bodies in a bare Bullet world, configured as the physics layer configures its own.
struct BareWorld : ::zorvo::bench::BareBulletWorld
{
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> pins;
    btRigidBody* ball = nullptr;
    btCollisionObject* core = nullptr; // the ball's inner trigger, carried along
    struct Mat
    {
        const btCollisionObject* object;
        LanePitMat::Rules rules;
    };
    std::vector<Mat> mats;
    struct OnMat // one body on one mat
    {
        bool on = false;
        btVector3 stillSince{0, 0, 0}; // the mat's still rule
        int stillSteps = 0;
    };
    struct Body
    {
        btRigidBody* body;
        int layer;
        float linear, angular;                      // 1/s, as built
        btScalar sleepLinear = 0, sleepAngular = 0; // thresholds as built
        std::vector<OnMat> mats;                    // by mat
    };
    std::vector<Body> moving;
    std::map<const btCollisionObject*, PhysicsMaterial> materials;
    ContactAddedCallback previousCallback = gContactAddedCallback;

    static BareWorld*& Current()
    {
        static BareWorld* current = nullptr;
        return current;
    }

    // Every new contact point: the two surfaces' materials, combined as the lane combines them.
    static bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int, int)
    {
        const auto& m = Current()->materials;
        const auto a = m.find(w0->getCollisionObject());
        const auto b = m.find(w1->getCollisionObject());
        if (a == m.end() || b == m.end())
            return true;
        cp.m_combinedFriction = CombinedFriction(a->second, b->second);
        cp.m_combinedRestitution = CombinedBounciness(a->second, b->second);
        cp.m_combinedRollingFriction = 0;
        cp.m_combinedSpinningFriction = 0;
        return true;
    }

    explicit BareWorld(Game& game)
    {
        Current() = this;
        gContactAddedCallback = &OnContactAdded;
        std::vector<Collider*> colliders;
        game.lane->GetComponentsInChildren<Collider>(colliders, true); // the ball lies under the lane
        for (Collider* c : colliders)
            if (c->Body().IsValid() && c->Body().CollisionEnabled())
                Add(*c);
    }

    void Add(Collider& c)
    {
        const RigidBody& b = c.Body();
        const CollisionShape& shape = *c.Shape();
        const Rigidbody* rigidbody = c.GetSceneObject().GetComponent<Rigidbody>();
        const bool moving = rigidbody != nullptr; // the ball waits kinematic; it is thrown dynamic
        const glm::quat q = b.Rotation();
        const glm::vec3 com = moving ? b.WorldCenterOfMass() : b.Position() + q * shape.Center();
        // The lane's moving bodies all have their mass centre at their shape's centre.
        btCollisionShape* native = shape.Native();
        const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(com.x, com.y, com.z));
        const int group = static_cast<int>(LayerBit(b.Layer()));
        const int mask = static_cast<int>(game().Layers().CollidesWith(b.Layer()));
        if (!moving)
        {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(native);
            o->setWorldTransform(pose);
            int flags = o->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            if (b.IsTrigger())
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            if (b.Type() == BodyType::Kinematic)
            {
                // A rider (the ball's core): moved by hand each step, so it meets the oil patches.
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                world.addCollisionObject(o.get(), group, mask);
            }
            else
            {
                world.addCollisionObject(o.get(), group, mask);
                o->setActivationState(ISLAND_SLEEPING);
            }
            if (const LanePitMat* mat = c.GetSceneObject().GetComponent<LanePitMat>())
                mats.push_back({o.get(), mat->GetRules()});
            if (b.Layer() == LaneLayer::BallCore)
                core = o.get();
            materials[o.get()] = c.Material();
            objects.push_back(std::move(o));
            return;
        }
        const float mass = rigidbody->Settings().mass;
        const glm::vec3 inertia = shape.UnitInertia() * mass;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, native,
                                                      btVector3(inertia.x, inertia.y, inertia.z));
        info.m_startWorldTransform = pose;
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        const float linear = std::sqrt(2.0f * ZorvoActor::kSleepThreshold);
        const float largest = std::max({inertia.x, inertia.y, inertia.z}) / mass;
        body->setSleepingThresholds(linear, std::sqrt(2.0f * ZorvoActor::kSleepThreshold / largest));
        if (b.Detection() == CollisionDetection::Continuous)
        {
            body->setCcdMotionThreshold(shape.InnerRadius());
            body->setCcdSweptSphereRadius(0.9f * shape.InnerRadius());
        }
        world.addRigidBody(body.get(), group, mask);
        this->moving.push_back({body.get(), b.Layer(), b.LinearDrag(), b.AngularDrag(), 0, 0, {}});
        this->moving.back().sleepLinear = body->getLinearSleepingThreshold();
        this->moving.back().sleepAngular = body->getAngularSleepingThreshold();
        if (b.Layer() == LaneLayer::Pin)
        {
            // The rack stands asleep until touched, as the lane racks it.
            body->setActivationState(WANTS_DEACTIVATION);
            body->setDeactivationTime(BT_LARGE_FLOAT);
            pins.push_back(body.get());
        }
        else
            ball = body.get();
        materials[body.get()] = c.Material();
        objects.push_back(std::move(body));
    }

    static const PhysicsWorld& game() { return LanePhysics::Current()->World(); }

    // One step: the ball's core follows the ball, the layer's drag (the mats' where a body lies on
    // one), Bullet's step, then who lies on a mat now.
    void Step(float dt)
    {
        // The core is awake while it is carried; with the ball at rest it rests too.
        if (core && ball && ball->isActive())
        {
            core->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ball->getWorldTransform().getOrigin()));
            core->forceActivationState(ACTIVE_TAG);
        }
        else if (core && core->isActive())
        {
            world.updateSingleAabb(core);
            core->forceActivationState(ISLAND_SLEEPING);
        }

        for (Body& m : moving)
        {
            m.mats.resize(mats.size());
            btRigidBody& b = *m.body;
            if (!b.isActive())
                continue;
            float linear = m.linear;
            float angular = m.angular;
            for (size_t k = 0; k < m.mats.size(); ++k)
                if (m.mats[k].on)
                {
                    linear = std::max(linear, mats[k].rules.linearDrag);
                    if (mats[k].rules.angularDrag >= 0.0f)
                        angular = mats[k].rules.angularDrag;
                }
            b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + linear * dt)));
            b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + angular * dt)));
        }
        StepWorld(dt);
        // Who lies on which mat now.
        std::vector<std::vector<bool>> before;
        for (Body& m : moving)
        {
            before.emplace_back();
            for (OnMat& on : m.mats)
            {
                before.back().push_back(on.on);
                on.on = false;
            }
        }
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            for (size_t k = 0; k < mats.size(); ++k)
            {
                const Mat& mat = mats[k];
                const btCollisionObject* other = manifold->getBody0() == mat.object   ? manifold->getBody1()
                                                 : manifold->getBody1() == mat.object ? manifold->getBody0()
                                                                                      : nullptr;
                if (!other)
                    continue;
                for (Body& m : moving)
                    if (m.body == other &&
                        (mat.rules.onlyLayer == LanePitMat::kAnyLayer || mat.rules.onlyLayer == m.layer))
                        for (int p = 0; p < manifold->getNumContacts(); ++p)
                            if (manifold->getContactPoint(p).getDistance() < 0.005f)
                            {
                                m.mats[k].on = true;
                                break;
                            }
            }
        }
        // The mats' sleep rules: raised thresholds on a mat, and a body that has stayed in place on
        // one is put to sleep (with the slow bodies it touches, where the mat says so).
        for (size_t j = 0; j < moving.size(); ++j)
        {
            Body& m = moving[j];
            btRigidBody& b = *m.body;
            float threshold = ZorvoActor::kSleepThreshold;
            bool changed = false;
            for (size_t k = 0; k < mats.size(); ++k)
            {
                changed |= m.mats[k].on != before[j][k];
                if (m.mats[k].on)
                    threshold = std::max(threshold, mats[k].rules.sleepThreshold);
                if (m.mats[k].on != before[j][k])
                    m.mats[k].stillSteps = 0;
            }
            if (changed)
            {
                const btScalar scale = std::sqrt(threshold / ZorvoActor::kSleepThreshold);
                b.setSleepingThresholds(m.sleepLinear * scale, m.sleepAngular * scale);
            }
            for (size_t k = 0; k < mats.size() && b.isActive(); ++k)
            {
                OnMat& on = m.mats[k];
                if (!on.on)
                    continue;
                const btVector3 p = b.getCenterOfMassPosition();
                if (on.stillSteps == 0 || p.distance(on.stillSince) > mats[k].rules.stillRadius)
                {
                    on.stillSince = p;
                    on.stillSteps = 0;
                }
                if (float(++on.stillSteps) * dt < mats[k].rules.stillTime)
                    continue;
                Sleep(b);
                if (!mats[k].rules.sleepNeighbours)
                    continue;
                for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
                {
                    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
                    const btCollisionObject* other = manifold->getBody0() == &b   ? manifold->getBody1()
                                                     : manifold->getBody1() == &b ? manifold->getBody0()
                                                                                  : nullptr;
                    for (Body& n : moving)
                        if (n.body == other && n.body->getLinearVelocity().length2() < 0.01f &&
                            n.body->getAngularVelocity().length2() < 1.0f)
                            Sleep(*n.body);
                }
            }
        }
    }

    void Sleep(btRigidBody& b)
    {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setActivationState(ISLAND_SLEEPING);
        world.updateSingleAabb(&b);
    }

    ~BareWorld()
    {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        gContactAddedCallback = previousCallback;
        Current() = nullptr;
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
BENCHMARK(BM_LaneRollBareBullet)->Unit(benchmark::kMillisecond)->Iterations(kThrows);
} // namespace

BENCHMARK_MAIN();
