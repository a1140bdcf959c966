// PhysicsWorld's ray, sphere-cast, overlap and line-cast queries.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/CollisionShape.h"
#include "engine/physics/WorldCore.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zorvo
{
using detail::BodyState;
using detail::StateOf;
using detail::ToBt;
using detail::ToVec;

namespace
{
// Longest reach a query gets. The cap also keeps the end point finite: an infinite maxDistance
// times a zero component of the unit direction would give NaN.
constexpr float kMaxQueryDistance = 100000.0f;

// Shared by the Bullet callbacks and the hull pass, so flags and layers count the same way in
// both. An object without a BodyState is never wanted. With mask 0b101 a body on layer 2 passes
// this test and one on layer 1 does not.
bool Wanted(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers)
{
    const BodyState* s = StateOf(object);
    if (!s || !s->collisionEnabled || (mask & LayerBit(s->layer)) == 0)
        return false;
    return !(s->isTrigger && triggers == QueryTriggers::Ignore);
}

// Bodies whose shape has face planes (hulls, pieces) take exact rays of our own; Bullet's convex ray
// casts stop millimetres off their faces.
bool HasFacePlanes(const BodyState* s)
{
    return s && s->shape && !s->shape->FacePlanes().empty();
}

// Keeps bodies with face planes out of Bullet's ray test because RayAgainstHulls reports them. If
// they passed here too, RaycastAll would list such a body twice, since it appends hull hits
// without looking for duplicates.
bool WantedProxy(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Wanted(object, mask, triggers) && !HasFacePlanes(StateOf(object));
}

// The fraction has the same scale as Bullet's hit fraction, so hits from both passes can be
// compared directly.
struct PlaneHit
{
    float fraction;   // along the ray, 0..1
    btVector3 normal; // world
};

// Where the ray from `from` to `to` enters the body's convex pieces, by clipping it against each
// piece's faces (Cyrus-Beck), or nothing.
std::optional<PlaneHit> RayAgainstPlanes(const BodyState& s, const btVector3& from, const btVector3& to)
{
    // The shape's frame: the body's (centre of mass) moved to the shape's own centre.
    const btTransform& body = s.body->getWorldTransform();
    const btVector3 shapeOrigin = body * ToBt(s.shape->Center() - s.centerOfMass);
    const btMatrix3x3& basis = body.getBasis();
    const btVector3 o = (from - shapeOrigin) * basis; // transposed: world to local
    // Not normalised, so each t below is already a fraction of the way from the start to the end
    // of the ray.
    const btVector3 d = (to - from) * basis;
    std::optional<PlaneHit> best;
    for (const std::vector<glm::vec4>& piece : s.shape->FacePlanes())
    {
        // The part of the ray still inside the faces seen so far; a face can only raise enter or
        // lower leave. For a slab from x = -1 to x = 1 and a ray from x = 3 to x = -1, the +x face
        // has dist 2 and rate -4, so enter becomes 0.5. The -x face has dist -4 and rate 4, so
        // leave stays 1. The hit is at 0.5, which is x = 1.
        float enter = 0.0f;
        float leave = 1.0f;
        btVector3 normal(0, 0, 0);
        bool inside = true;
        for (const glm::vec4& p : piece)
        {
            const btVector3 n(p.x, p.y, p.z);
            const float dist = n.dot(o) - p.w; // > 0: outside this face
            const float rate = n.dot(d);
            // A direction nearly parallel to the face would mean dividing by almost zero below.
            // Such a face either rules out the whole piece or sets no limit at all.
            if (std::abs(rate) < 1e-12f)
            {
                // Along the face: outside only when clearly off it (a ray in a face plane grazes).
                if (dist > 1e-6f)
                {
                    inside = false;
                    break;
                }
                continue;
            }
            const float t = -dist / rate;
            // A negative rate means the ray heads inward through this face. It is inside the piece
            // only after its last such crossing, so the largest t wins and that face supplies the
            // normal.
            if (rate < 0.0f)
            {
                if (t > enter || (dist > 0.0f && normal.isZero()))
                {
                    enter = std::max(enter, t);
                    normal = n;
                }
            }
            else
                leave = std::min(leave, t);
            // Leaving through one face before entering through another is a miss. As leave starts
            // at 1, a face entered past the end of the ray, say at t = 1.3, is rejected here too.
            if (enter > leave)
            {
                inside = false;
                break;
            }
        }
        // A ray starting inside a piece does not hit it (as with Bullet's casts).
        if (!inside || normal.isZero() || enter <= 0.0f)
            continue;
        // The nearest piece wins and a tie keeps the earlier one. Clipping ran in the local frame,
        // so the normal is rotated back to world space.
        if (!best || enter < best->fraction)
            best = PlaneHit{enter, basis * normal};
    }
    return best;
}

// Every wanted body with face planes that the ray enters, in creation order.
template <class Visit>
void RayAgainstHulls(const detail::WorldCore& core, const btVector3& from, const btVector3& to,
                     LayerMask mask, QueryTriggers triggers, Visit&& visit)
{
    for (const BodyState* s : core.bodies)
    {
        // Wanted accepts a null object and answers false, so a state without a Bullet body is
        // dropped before the body is dereferenced below.
        if (!HasFacePlanes(s) || !Wanted(s->body.get(), mask, triggers))
            continue;
        btVector3 lo;
        btVector3 hi;
        s->body->getCollisionShape()->getAabb(s->body->getWorldTransform(), lo, hi);
        btScalar lambda = 1;
        btVector3 normal;
        // Cheap rejection before clipping against each face. The point test lets through a ray
        // that starts within the bounds, as it may still enter a piece from there.
        if (!btRayAabb(from, to, lo, hi, lambda, normal) && !TestPointAgainstAabb2(lo, hi, from))
            continue;
        if (const std::optional<PlaneHit> hit = RayAgainstPlanes(*s, from, to))
            visit(*s, *hit);
    }
}

// The base class keeps the nearest hit and its world normal; this adds only the body filter and
// the ray test flag.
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
        // Bullet may hand over the normal in the object's frame. Only the rotation applies to a
        // direction, so the position is left out.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        for (Hit& h : hits)
            if (h.object == r.m_collisionObject)
            {
                // Triangles can arrive in any order: hits at 0.6 and then 0.4 on one mesh leave a
                // single entry at 0.4.
                if (r.m_hitFraction < h.fraction)
                    h = {r.m_collisionObject, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        // Nothing here lowers this value, so it stays at its initial 1 and the ray keeps its full
        // length. Returning the hit's own fraction, as a closest-hit callback does, would cut off
        // bodies further along.
        return m_closestHitFraction;
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

// Nearest hit of a moving sphere. The caller must fill overlapping before the sweep starts.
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
        // Skipping the base class leaves the closest fraction untouched. Accepting a body that
        // already touches the sphere would shorten the sweep and could hide the first body it
        // really runs into.
        if (s && std::find(overlapping.begin(), overlapping.end(), s) != overlapping.end())
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<const BodyState*> overlapping; // touched at the start; not hits
};

// Gathers each touching body once, however many contact points its pair produces.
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
        // Bullet also reports points where the surfaces are close but still apart; those have a
        // positive distance and do not count as touching.
        if (cp.getDistance() > 0)
            return 0;
        // The probe can be on either side of the pair, so both are checked. It has no user
        // pointer, so StateOf gives null for it and it never lands in the list.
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
    // A zero normal is passed on as it is, because normalising it would divide by zero.
    hit.normal = ToVec(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    return hit;
}

// Validates a direction and a reach, and splits them into a unit vector and a capped length. The
// negated comparisons also turn away NaN, which a plain <= 0 test would let through. Direction (0,
// 0, 2) with a reach of 500000 gives (0, 0, 1) and 100000.
bool Ray(Vec3 direction, float maxDistance, btVector3& unit, float& length)
{
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f))
        return false;
    unit = ToBt(direction / len);
    length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// The bodies whose bounds the probe's bounds meet and that the query wants, as the world's contact
// test visits them.
struct Candidates : btBroadphaseAabbCallback
{
    Candidates(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        // The filter has to run here, because SphereTouches looks only at shapes and knows nothing
        // of masks or triggers.
        if (WantedProxy(proxy, mask, triggers))
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<const btCollisionObject*> found;
};

// Whether a sphere touches a box or another sphere, answered as the sphere-box and sphere-sphere
// contact algorithms answer it (a contact at a distance of zero or less, the box's margin around
// its inner extents), without making and dropping an algorithm and a manifold for it; nothing for
// other shapes.
std::optional<bool> SphereTouches(const btVector3& center, btScalar radius, const btCollisionObject& other)
{
    const btCollisionShape* shape = other.getCollisionShape();
    const btTransform& t = other.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        const auto* box = static_cast<const btBoxShape*>(shape);
        const btVector3& half = box->getHalfExtentsWithoutMargin();
        const btVector3 local = t.invXform(center);
        // Clamping the centre to the inner extents gives the nearest point of the inner box; a
        // centre already inside is its own nearest point.
        btVector3 closest = local;
        closest.setX(btMax(-half.getX(), btMin(half.getX(), closest.getX())));
        closest.setY(btMax(-half.getY(), btMin(half.getY(), closest.getY())));
        closest.setZ(btMax(-half.getZ(), btMin(half.getZ(), closest.getZ())));
        const btScalar dist2 = (local - closest).length2();
        if (dist2 <= SIMD_EPSILON)
            return true; // the centre inside the box
        // The margin counts as part of the box. With an inner half extent of 0.96, a margin of
        // 0.04 and a radius of 0.5, a centre at x = 1.4 is 0.44 from the inner box, less than
        // 0.54, so it touches.
        return btSqrt(dist2) - (radius + box->getMargin()) <= btScalar(0);
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    {
        const btScalar len = (center - t.getOrigin()).length();
        return len - (radius + static_cast<const btSphereShape*>(shape)->getRadius()) <= btScalar(0);
    }
    // Empty means undecided, not apart; the caller must then run the full contact test.
    return std::nullopt;
}

// Works in two stages: the broadphase finds bodies whose bounds meet the sphere's, then each
// candidate gets a touch test. OverlapSphere returns the result and SphereCast uses it to find
// what the sphere touches at its start. Both check that the radius is positive first.
std::vector<BodyState*> OverlapStates(const detail::WorldCore& core, Vec3 center, float radius,
                                      LayerMask mask, QueryTriggers triggers)
{
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world, so the broadphase cannot return it as
    // its own candidate. It points at the sphere above, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    btVector3 lo, hi;
    sphere.getAabb(probe.getWorldTransform(), lo, hi);
    Candidates candidates(mask, triggers);
    core.world->getBroadphase()->aabbTest(lo, hi, candidates);
    // Boxes and spheres (the lane's zones and sensors) are answered here; anything else goes
    // through the contact algorithm of its pair.
    Overlap callback(mask, triggers);
    for (const btCollisionObject* object : candidates.found)
    {
        const std::optional<bool> touches =
            SphereTouches(probe.getWorldTransform().getOrigin(), radius, *object);
        // Three outcomes: undecided goes to Bullet, which adds to the same list through the
        // callback; true is added directly; false adds nothing.
        if (!touches)
            core.world->contactPairTest(&probe, const_cast<btCollisionObject*>(object), callback);
        else if (*touches)
            if (BodyState* s = StateOf(object);
                s && std::find(callback.found.begin(), callback.found.end(), s) == callback.found.end())
                callback.found.push_back(s);
    }
    // Ids follow creation order, so the result does not depend on the order in which the
    // broadphase visits bodies.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const BodyState* a, const BodyState* b) { return a->id < b->id; });
    return callback.found;
}

} // namespace

// Runs Bullet's ray test first, then lets the hull pass replace its answer with anything nearer. A
// missing core, a zero direction or a reach that is not positive gives no hit.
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
    const btCollisionObject* object = callback.hasHit() ? callback.m_collisionObject : nullptr;
    // Hit fractions end at 1, so starting at 2 lets any hull hit win when Bullet found nothing.
    float fraction = callback.hasHit() ? callback.m_closestHitFraction : 2.0f;
    // Meaningless if Bullet found nothing, but a hull hit overwrites it and a complete miss
    // returns before it is read.
    btVector3 normal = callback.m_hitNormalWorld;
    RayAgainstHulls(*m_core, from, to, mask, triggers,
                    [&](const BodyState& s, const PlaneHit& hit)
                    {
                        // The strict comparison keeps Bullet's hit on a tie, and among hulls the
                        // one created first.
                        if (hit.fraction < fraction)
                        {
                            object = s.body.get();
                            fraction = hit.fraction;
                            normal = hit.normal;
                        }
                    });
    if (!object)
        return std::nullopt;
    // The fraction scales the capped length, so 0.25 of a 10 m ray is a distance of 2.5.
    return MakeHit(object, from.lerp(to, fraction), normal, fraction * length);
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
    RayAgainstHulls(*m_core, from, to, mask, triggers,
                    [&](const BodyState& s, const PlaneHit& hit) {
                        // Plain appending is enough: the hull pass visits a body once, and
                        // Bullet's pass has skipped these bodies.
                        callback.hits.push_back({s.body.get(), hit.fraction, hit.normal});
                    });
    for (const AllRay::Hit& h : callback.hits)
        out.push_back(MakeHit(h.object, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    // Nearest first. Equal distances fall back to creation order, which keeps the result the same
    // from run to run.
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
    // Uses the sweep's own mask and trigger setting, so the skipped bodies are ones the sweep
    // could otherwise have reported.
    for (const BodyState* s : OverlapStates(*m_core, origin, radius, mask, triggers))
        callback.overlapping.push_back(s);
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    m_core->world->convexSweepTest(&sphere, start, end, callback);
    if (!callback.hasHit())
        return std::nullopt;
    // The point lies on the surface that was hit, while the distance is how far the sphere's
    // centre travelled. A sphere of radius 0.5 moving straight at a wall 3 m away reports about
    // 2.5.
    return MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * length);
}

std::vector<RigidBody*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) const
{
    std::vector<RigidBody*> out;
    if (!m_core || !(radius > 0.0f))
        return out;
    // Handles come out in creation order, as OverlapStates sorted them.
    for (const BodyState* s : OverlapStates(*m_core, center, radius, mask, triggers))
        out.push_back(s->handle);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 start, Vec3 end, LayerMask mask,
                                                 QueryTriggers triggers) const
{
    const Vec3 delta = end - start;
    const float length = glm::length(delta);
    // Coinciding end points leave no direction to cast along, so the answer is no hit.
    if (!(length > 0.0f))
        return std::nullopt;
    // Raycast normalises delta, so the length has to be passed as the reach. From (0, 0, 0) to (0,
    // 3, 4) it casts along (0, 0.6, 0.8) for 5 m.
    return Raycast(start, delta, length, mask, triggers);
}

} // namespace zorvo
