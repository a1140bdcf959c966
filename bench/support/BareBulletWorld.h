#pragma once
// Bullet alone, configured the way our PhysicsWorld configures its own world (exact sphere-box
// contacts, the hull-on-box face contacts and multipoint pass (the layer's Bullet-level algorithm),
// islands of touching bodies (engine/physics/TouchingWorld.h), bounds kept fresh for awake bodies
// only, gravity, the sleep delay, triggers tested for touching by the layer's own test
// (engine/physics/TouchTest.h) instead of given contact manifolds), for the benchmarks that measure
// our layer beside the bare library doing the same work. Members are public: each benchmark adds
// its bodies.

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/HullOnBoxAlgorithm.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TouchTest.h"
#include "engine/physics/TouchingWorld.h"

namespace zorvo::bench
{
struct BareBulletWorld
{
    // Trigger pairs (either side without contact response) that touch after the step.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggersNow, triggersBefore;

    // The layer's own touching test (the same code, so both sides do the same work), with its slack.
    static bool Touch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                      const btTransform& tb)
    {
        return zorvo::detail::ShapesTouch(a, ta, b, tb, 0.005f);
    }

    static BareBulletWorld*& Dispatching()
    {
        static BareBulletWorld* current = nullptr;
        return current;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info)
    {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (o0->hasContactResponse() && o1->hasContactResponse())
        {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        BareBulletWorld& w = *Dispatching();
        const std::pair<const btCollisionObject*, const btCollisionObject*> key =
            std::less<>()(o0, o1) ? std::pair(o0, o1) : std::pair(o1, o0);
        bool touching = false;
        if (!o0->isActive() && !o1->isActive())
            touching =
                std::find(w.triggersBefore.begin(), w.triggersBefore.end(), key) != w.triggersBefore.end();
        else if (dispatcher.needsCollision(o0, o1))
            touching = Touch(o0->getCollisionShape(), o0->getWorldTransform(), o1->getCollisionShape(),
                             o1->getWorldTransform());
        if (touching)
            w.triggersNow.push_back(key);
    }

    // One step of dt, as the layer steps (one internal step, no accumulator): bounds are updated
    // for awake bodies only, and what falls asleep in the step gets its bounds where it came to rest.
    void StepWorld(btScalar dt)
    {
        std::swap(triggersBefore, triggersNow);
        triggersNow.clear();
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        awake.resize(static_cast<std::size_t>(objects.size()));
        for (int i = 0; i < objects.size(); ++i)
            awake[static_cast<std::size_t>(i)] = !objects[i]->isStaticObject() && objects[i]->isActive();
        Dispatching() = this;
        world.stepSimulation(dt, 0, dt);
        Dispatching() = nullptr;
        for (int i = 0; i < objects.size(); ++i)
            if (awake[static_cast<std::size_t>(i)] && !objects[i]->isActive())
                world.updateSingleAabb(objects[i]);
    }
    std::vector<bool> awake; // by collision object, before the step

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btGjkEpaPenetrationDepthSolver depthSolver;
    zorvo::detail::HullOnBoxAlgorithm::CreateFunc hullOnBox{&depthSolver, 3, 2};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    zorvo::detail::TouchingWorld world{&dispatcher, &broadphase, &solver, &configuration};

    BareBulletWorld()
    {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &hullOnBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &hullOnBox);
        // Our hulls report the custom polyhedral type; the same pass for them.
        dispatcher.registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, &hullOnBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &hullOnBox);
        dispatcher.setNearCallback(&NearCallback);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = 10;
        world.setForceUpdateAllAabbs(false);
        gDeactivationTime = zorvo::PhysicsSettings{}.sleepDelay;
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;
};
} // namespace zorvo::bench
