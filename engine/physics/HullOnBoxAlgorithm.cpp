#include "engine/physics/HullOnBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <array>
#include <cmath>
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

bool IsBox(const btCollisionObjectWrapper* w)
{
    return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}
} // namespace

// The hull's vertices seen from the box, against the one box face the hull's origin lies farthest
// outside of. Everything in the box lies behind that face's plane, so no part of the hull comes
// nearer the box than its nearest vertex comes to the plane: when that is beyond the contact
// distance the two do not touch. When every vertex within reach of the plane stands over the face's
// flat part (inside its rounded rim), and none is in deeper than its way out through the face, each
// of those vertices meets the face itself and is a contact point of the pair, its depth its height
// over the plane. Anything else (a vertex over the rim or past the side, a deep one) is left to the
// general search.
bool HullOnBoxAlgorithm::FaceContacts(const btCollisionObjectWrapper* body0,
                                      const btCollisionObjectWrapper* body1, btManifoldResult* result)
{
    const bool boxFirst = IsBox(body0);
    const btCollisionObjectWrapper* boxWrap = boxFirst ? body0 : body1;
    const btCollisionObjectWrapper* hullWrap = boxFirst ? body1 : body0;
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const auto* hull = static_cast<const btConvexHullShape*>(hullWrap->getCollisionShape());
    if (hull->getLocalScaling() != btVector3(1, 1, 1))
        return false;
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform relative = boxPose.inverseTimes(hullWrap->getWorldTransform());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar boxMargin = box->getMargin();
    const btScalar hullMargin = hull->getMargin();
    const btScalar reach = m_manifold->getContactBreakingThreshold();

    // The face: of the three the hull's origin lies outside of (or nearest to), the one its
    // nearest vertex stands farthest out from.
    const btMatrix3x3& basis = relative.getBasis();
    const btVector3& origin = relative.getOrigin();
    int axis = -1;
    btScalar side = 1;
    btScalar out = -BT_LARGE_FLOAT;
    for (int a = 0; a < 3; ++a)
    {
        const btScalar s = origin[a] < 0 ? btScalar(-1) : btScalar(1);
        const btVector3 row = basis.getRow(a) * s;
        const btScalar o =
            row.dot(hull->localGetSupportingVertexWithoutMargin(-row)) + origin[a] * s - half[a];
        if (o > out)
        {
            out = o;
            axis = a;
            side = s;
        }
    }
    // Apart (the usual case of a pair whose boxes only overlap): nothing to add.
    const btScalar lowest = out - hullMargin; // the nearest vertex's height over the face
    if (lowest > reach)
        return true;
    constexpr btScalar kTie = 1e-5f; // m: vertices this close in height are equally near
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const btScalar flatU = half[u] - boxMargin;
    const btScalar flatV = half[v] - boxMargin;

    // Heights of the vertices over the face (surface to surface), the near ones kept.
    constexpr int kMaxNear = 48;
    std::array<btVector3, kMaxNear> nearPoints;
    std::array<btScalar, kMaxNear> nearDepth;
    int nearCount = 0;
    const btVector3 rowA = basis.getRow(axis) * side;
    const btScalar offsetA = origin[axis] * side - half[axis] - hullMargin;
    const btVector3 rowU = basis.getRow(u);
    const btVector3 rowV = basis.getRow(v);
    const btVector3* points = hull->getUnscaledPoints();
    for (int i = 0; i < hull->getNumPoints(); ++i)
    {
        const btScalar height = rowA.dot(points[i]) + offsetA;
        if (height > reach)
            continue;
        const btScalar pu = rowU.dot(points[i]) + origin[u];
        const btScalar pv = rowV.dot(points[i]) + origin[v];
        const btScalar slack = std::min(flatU - std::abs(pu), flatV - std::abs(pv));
        if (slack < 0)
        {
            // Over the rim: the box is no nearer to it than the plane, so another vertex that
            // stands over the face is the nearer contact; when none is, not for this test.
            if (height <= lowest + kTie)
                return false;
            continue;
        }
        // In so deep that another way out is shorter: not for this test either.
        const btScalar depth = -(height + hullMargin);
        if (depth > slack || depth > btScalar(0.5) * half[axis] || nearCount == kMaxNear)
            return false;
        nearPoints[nearCount] = btVector3(0, 0, 0);
        nearPoints[nearCount][axis] = side * half[axis];
        nearPoints[nearCount][u] = pu;
        nearPoints[nearCount][v] = pv;
        nearDepth[nearCount] = height;
        ++nearCount;
    }
    const btVector3 normal = boxPose.getBasis().getColumn(axis) * side; // out of the box
    for (int i = 0; i < nearCount; ++i)
    {
        const btVector3 onBox = boxPose * nearPoints[i];
        // Bullet wants the normal on the second body, pointing at the first, and the point on it.
        if (boxFirst)
            result->addContactPoint(-normal, onBox + normal * nearDepth[i], nearDepth[i]);
        else
            result->addContactPoint(normal, onBox, nearDepth[i]);
    }
    return true;
}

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
    if (FaceContacts(body0, body1, result))
    {
        if (m_ownManifold)
            result->refreshContactPoints();
        return;
    }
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
