#pragma once
// Bullet's convex-convex contact algorithm with its multipoint pass run only while the two shapes
// touch. The pass (the smaller shape turned a little about the contact normal, a closest-point
// search per turn) fills a new contact's footprint at once: a pin set down on the deck stands on
// its base instead of rocking on one point while the manifold fills up. Bullet runs it whenever the
// manifold has fewer points than asked, also while the shapes are apart, where it finds nothing and
// triples the cost of every pair near a box (a pin flying over the lane, past a gutter slab). Here
// the plain search goes first and the pass follows only when the manifold then holds a point.
// Not part of the physics layer's interface: the physics world and the bare-Bullet benches use it.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btConvexConvexAlgorithm;
class btConvexPenetrationDepthSolver;
class btManifoldResult;
class btPersistentManifold;

namespace zorvo::detail
{
class HullOnBoxAlgorithm final : public btActivatingCollisionAlgorithm
{
public:
    HullOnBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1, btConvexPenetrationDepthSolver* solver,
                       int perturbations, int fewPoints);
    ~HullOnBoxAlgorithm() override;
    HullOnBoxAlgorithm(const HullOnBoxAlgorithm&) = delete;
    HullOnBoxAlgorithm& operator=(const HullOnBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // `perturbations` turns while the manifold holds at least one and fewer than `fewPoints` points.
    struct CreateFunc : btCollisionAlgorithmCreateFunc
    {
        CreateFunc(btConvexPenetrationDepthSolver* solver, int perturbations, int fewPoints)
            : solver(solver), perturbations(perturbations), fewPoints(fewPoints)
        {
        }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btConvexPenetrationDepthSolver* solver;
        int perturbations;
        int fewPoints;
    };

private:
    // The contacts of a hull resting on, or near, one face of the box, found directly from its
    // vertices; false (and nothing added) when the pair is not that simple.
    bool FaceContacts(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      btManifoldResult* result);

    btPersistentManifold* m_manifold = nullptr;
    bool m_ownManifold = false;
    int m_fewPoints = 0;
    btConvexConvexAlgorithm* m_plain = nullptr; // without the pass
    btConvexConvexAlgorithm* m_full = nullptr;  // with it
};
} // namespace zorvo::detail
