// PhysicsWorld's ray, sphere-cast, overlap and line-cast queries.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/WorldCore.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace zorvo
{
using detail::BodyState;
using detail::StateOf;
using detail::ToBt;
using detail::ToVec;

namespace
{
constexpr float kMaxQueryDistance = 100000.0f;

bool Wanted(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers)
{
    const BodyState* s = StateOf(object);
    if (!s || !s->collisionEnabled || (mask & LayerBit(s->layer)) == 0)
        return false;
    return !(s->isTrigger && triggers == QueryTriggers::Ignore);
}

bool WantedProxy(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers)
{
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback
{
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t)
    {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact on boxes and hulls
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return WantedProxy(proxy, mask, triggers);
    }
    LayerMask mask;
    QueryTriggers triggers;
};

// Keeps the nearest hit per body (a mesh can be crossed on several triangles).
struct AllRay : btCollisionWorld::RayResultCallback
{
    struct Hit
    {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    AllRay(LayerMask m, QueryTriggers t) : mask(m), triggers(t)
    {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return WantedProxy(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        for (Hit& h : hits)
            if (h.object == r.m_collisionObject)
            {
                if (r.m_hitFraction < h.fraction)
                    h = {r.m_collisionObject, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback
{
    ClosestSweep(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return WantedProxy(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const BodyState* s = StateOf(r.m_hitCollisionObject);
        if (s && std::find(overlapping.begin(), overlapping.end(), s) != overlapping.end())
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<const BodyState*> overlapping; // touched at the start; not hits
};

struct Overlap : btCollisionWorld::ContactResultCallback
{
    Overlap(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return WantedProxy(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        if (cp.getDistance() > 0)
            return 0;
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (BodyState* s = StateOf(w->getCollisionObject()))
                if (std::find(found.begin(), found.end(), s) == found.end())
                    found.push_back(s);
        return 0;
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<BodyState*> found;
};

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance)
{
    RaycastHit hit;
    const BodyState* s = StateOf(object);
    hit.body = s ? s->handle : nullptr;
    hit.point = ToVec(point);
    hit.normal = ToVec(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    return hit;
}

bool Ray(Vec3 direction, float maxDistance, btVector3& unit, float& length)
{
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f))
        return false;
    unit = ToBt(direction / len);
    length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

std::vector<BodyState*> OverlapStates(const detail::WorldCore& core, Vec3 center, float radius,
                                      LayerMask mask, QueryTriggers triggers)
{
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlap callback(mask, triggers);
    core.world->contactTest(&probe, callback);
    std::sort(callback.found.begin(), callback.found.end(),
              [](const BodyState* a, const BodyState* b) { return a->id < b->id; });
    return callback.found;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const
{
    btVector3 unit;
    float length = 0.0f;
    if (!m_core || !Ray(direction, maxDistance, unit, length))
        return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + unit * length;
    ClosestRay callback(from, to, mask, triggers);
    m_core->world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return std::nullopt;
    return MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) const
{
    std::vector<RaycastHit> out;
    btVector3 unit;
    float length = 0.0f;
    if (!m_core || !Ray(direction, maxDistance, unit, length))
        return out;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + unit * length;
    AllRay callback(mask, triggers);
    m_core->world->rayTest(from, to, callback);
    for (const AllRay::Hit& h : callback.hits)
        out.push_back(MakeHit(h.object, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              { return a.distance != b.distance ? a.distance < b.distance : a.body->Id() < b.body->Id(); });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) const
{
    btVector3 unit;
    float length = 0.0f;
    if (!m_core || !(radius > 0.0f) || !Ray(direction, maxDistance, unit, length))
        return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + unit * length;
    ClosestSweep callback(from, to, mask, triggers);
    for (const BodyState* s : OverlapStates(*m_core, origin, radius, mask, triggers))
        callback.overlapping.push_back(s);
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    m_core->world->convexSweepTest(&sphere, start, end, callback);
    if (!callback.hasHit())
        return std::nullopt;
    return MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * length);
}

std::vector<RigidBody*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) const
{
    std::vector<RigidBody*> out;
    if (!m_core || !(radius > 0.0f))
        return out;
    for (const BodyState* s : OverlapStates(*m_core, center, radius, mask, triggers))
        out.push_back(s->handle);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 start, Vec3 end, LayerMask mask,
                                                 QueryTriggers triggers) const
{
    const Vec3 delta = end - start;
    const float length = glm::length(delta);
    if (!(length > 0.0f))
        return std::nullopt;
    return Raycast(start, delta, length, mask, triggers);
}

} // namespace zorvo
