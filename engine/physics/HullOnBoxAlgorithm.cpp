#include "engine/physics/HullOnBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <initializer_list>
#include <new>

namespace zorvo::detail
{
namespace
{
// Both searches write into one manifold that neither owns.
btConvexConvexAlgorithm* MakeSearch(const btCollisionAlgorithmConstructionInfo& ci,
                                    btPersistentManifold* manifold, const btCollisionObjectWrapper* body0,
                                    const btCollisionObjectWrapper* body1,
                                    btConvexPenetrationDepthSolver* solver, int perturbations, int fewPoints)
{
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm));
    return new (memory) btConvexConvexAlgorithm(manifold, ci, body0, body1, solver, perturbations, fewPoints);
}
} // namespace

HullOnBoxAlgorithm::HullOnBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       btConvexPenetrationDepthSolver* solver, int perturbations,
                                       int fewPoints)
    : btActivatingCollisionAlgorithm(ci, body0, body1), m_manifold(ci.m_manifold), m_fewPoints(fewPoints)
{
    if (!m_manifold)
    {
        m_manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        m_ownManifold = true;
    }
    m_plain = MakeSearch(ci, m_manifold, body0, body1, solver, 0, 0);
    m_full = MakeSearch(ci, m_manifold, body0, body1, solver, perturbations, fewPoints);
}

HullOnBoxAlgorithm::~HullOnBoxAlgorithm()
{
    for (btConvexConvexAlgorithm* search : {m_plain, m_full})
    {
        search->~btConvexConvexAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(search);
    }
    if (m_ownManifold)
        m_dispatcher->releaseManifold(m_manifold);
}

void HullOnBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                          btManifoldResult* result)
{
    result->setPersistentManifold(m_manifold);
    m_plain->processCollision(body0, body1, info, result);
    const int points = m_manifold->getNumContacts();
    if (points > 0 && points < m_fewPoints)
        m_full->processCollision(body0, body1, info, result);
    if (m_ownManifold)
        result->refreshContactPoints();
}

btScalar HullOnBoxAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                   const btDispatcherInfo& info, btManifoldResult* result)
{
    return m_plain->calculateTimeOfImpact(body0, body1, info, result);
}

void HullOnBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds)
{
    if (m_ownManifold)
        manifolds.push_back(m_manifold);
}

btCollisionAlgorithm*
HullOnBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                         const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1)
{
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullOnBoxAlgorithm));
    return new (memory) HullOnBoxAlgorithm(ci, body0, body1, solver, perturbations, fewPoints);
}
} // namespace zorvo::detail
