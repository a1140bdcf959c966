#pragma once
// The inside of a PhysicsWorld, shared by its translation units (stepping, events, queries).
// Not part of the physics layer's interface.

#include "engine/physics/ContactListener.h"
#include "engine/physics/HullOnBoxAlgorithm.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TouchTest.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvo::detail
{
// Layers, the ignore matrix, enabled flags and trigger rules, decided once per broadphase pair.
class PairFilter : public btOverlapFilterCallback
{
public:
    explicit PairFilter(const PhysicsLayers& layers) : m_layers(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    static bool Accepts(const PhysicsLayers& layers, const BodyState& a, const BodyState& b);

private:
    const PhysicsLayers& m_layers;
};

enum class EventKind : std::uint8_t
{
    Enter,
    Stay,
    Exit,
};

// One touching pair after a step; a is the lower id.
struct PairRecord
{
    std::uint64_t key = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
    bool awake = false;              // at least one moving body is awake
    std::uint32_t firstManifold = 0; // its manifolds: a range of WorldCore::raw (none for triggers)
    std::uint32_t manifoldCount = 0;
    std::uint32_t firstContact = 0; // its points in WorldCore::contacts, gathered only when heard
    std::uint32_t contactCount = 0;
    Vec3 relativeVelocity{0.0f}; // a minus b, at the start of the step
};

struct PairEvent
{
    EventKind kind = EventKind::Enter;
    bool toA = false; // whether a, and b, hear this event
    bool toB = false;
    PairRecord pair;
};

struct WorldCore
{
    explicit WorldCore(const PhysicsSettings& s);
    ~WorldCore();
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    BodyState* Find(std::uint32_t id) const;
    void AddToWorld(BodyState& state);
    void Step(float dt);
    // No body awake or moved by hand since the last step: a step would change no body.
    bool NothingCanMove() const;
    void ApplyPendingMoves();
    void PreTick(float dt);
    void RefreshMaterials();
    void CollectPairs();
    // Bullet's near callback: solid pairs as Bullet does them, trigger pairs by TriggerTouches.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void BuildEvents();
    // Who hears each event, and the contact points of the collision events someone hears.
    void GatherContacts();
    void DeliverEvents();

    PhysicsSettings settings;
    PhysicsLayers layers;
    PairFilter filter{layers};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btGjkEpaPenetrationDepthSolver depthSolver;
    HullOnBoxAlgorithm::CreateFunc hullOnBox{&depthSolver, 3, 2}; // 3 turns below 2 points
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<BodyState*> bodies; // every live body, sorted by id (creation order)
    std::uint32_t nextId = 1;
    bool autoSimulation = true;
    bool busy = false; // inside a step or its delivery
    bool materialsDirty = false;
    std::uint64_t stepCount = 0;
    double simulatedTime = 0.0;

    // Scratch kept between steps so a step allocates nothing once warmed up.
    std::vector<PairRecord> previous;
    std::vector<PairRecord> current;
    std::vector<ContactPoint> contacts; // of current, by range; events point into it
    std::vector<PairEvent> events;
    std::vector<ContactPoint> flipped; // the second body's view of one event
    struct RawManifold
    {
        std::uint64_t key;
        int index;                            // in the dispatcher; -1 for a touching trigger pair
        const btPersistentManifold* manifold; // null for a trigger pair
    };
    std::vector<RawManifold> raw;
    // Trigger pairs that touch (keys): found during this step, and as of the step before, sorted.
    // A trigger pair gets no contact manifold: whether it touches is all its events need.
    std::vector<std::uint64_t> triggersNow;
    std::vector<std::uint64_t> triggersBefore;
};

} // namespace zorvo::detail
