#pragma once
// Bullet alone, configured the way our PhysicsWorld configures its own world (exact sphere-box
// contacts, the hull-on-box face contacts and multipoint pass (the layer's Bullet-level algorithm),
// bounds kept fresh for awake bodies only,
// gravity, triggers tested for touching by GJK instead of
// given contact manifolds), for the benchmarks that measure our layer beside the bare library doing
// the same work. Members are public: each benchmark adds its bodies.

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/HullOnBoxAlgorithm.h"
#include "engine/physics/PhysicsWorld.h"

namespace zorvo::bench
{
struct BareBulletWorld
{
    // Trigger pairs (either side without contact response) that touch after the step.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggersNow, triggersBefore;

    static bool Touch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                      const btTransform& tb)
    {
        constexpr btScalar slop = 0.005f; // as the layer's touching slack
        if (a->isCompound())
        {
            const auto* compound = static_cast<const btCompoundShape*>(a);
            btVector3 lo, hi;
            b->getAabb(tb, lo, hi);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
            {
                const btTransform t = ta * compound->getChildTransform(i);
                btVector3 childLo, childHi;
                compound->getChildShape(i)->getAabb(t, childLo, childHi);
                const btVector3 reach(slop, slop, slop);
                if (TestAabbAgainstAabb2(childLo - reach, childHi + reach, lo, hi) &&
                    Touch(compound->getChildShape(i), t, b, tb))
                    return true;
            }
            return false;
        }
        if (b->isCompound())
            return Touch(b, tb, a, ta);
        const auto* ca = static_cast<const btConvexShape*>(a);
        const auto* cb = static_cast<const btConvexShape*>(b);
        btGjkEpaSolver2::sResults r;
        btVector3 guess = tb.getOrigin() - ta.getOrigin();
        if (guess.length2() < SIMD_EPSILON)
            guess.setValue(1, 0, 0);
        if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r))
            return true;
        return r.distance - ca->getMargin() - cb->getMargin() <= slop;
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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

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
