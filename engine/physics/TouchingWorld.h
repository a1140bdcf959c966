#pragma once
// Bullet's discrete world with simulation islands made of bodies that touch. Bullet joins bodies
// into one island whenever their broadphase bounds overlap, and an island sleeps only when every
// body in it is ready to: a pin standing still beside a pin that rolls past it (bounds padded by
// 5 cm each and stretched by speed) stayed awake, at a full deck contact's cost, until the whole
// cluster had settled. Here islands join only the pairs whose manifold holds contact points (points
// are kept up to Bullet's contact breaking distance, so what is about to meet is joined in the step
// it comes that close). A sleeping body is still woken in the step something awake touches it,
// before the solver runs. Not part of the physics layer's interface: the physics world and the
// bare-Bullet benches use it.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace zorvo::detail
{
class TouchingIslands : public btSimulationIslandManager
{
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

class TouchingWorld : public btDiscreteDynamicsWorld
{
public:
    TouchingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

private:
    TouchingIslands m_islands;
};
} // namespace zorvo::detail
