#include "engine/physics/TouchTest.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace zorvo::detail
{
namespace
{
bool ConvexTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                 btScalar slop)
{
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < SIMD_EPSILON)
        guess.setValue(1, 0, 0);
    // The distance between the shapes' cores; their surfaces lie their margins further out.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
        return true; // the cores overlap (or GJK gave up, which happens only when they nearly do)
    return r.distance - a->getMargin() - b->getMargin() <= slop;
}

// A sphere against a box: the box's core (its extents less the margin, which rounds its edges)
// against the sphere's centre, less the margin and the radius.
bool SphereBoxTouch(const btSphereShape* sphere, const btTransform& ts, const btBoxShape* box,
                    const btTransform& tb, btScalar slop)
{
    const btVector3 p = tb.invXform(ts.getOrigin());
    const btVector3 core = box->getHalfExtentsWithoutMargin();
    btScalar gap2 = 0;
    for (int k = 0; k < 3; ++k)
    {
        const btScalar d = std::abs(p[k]) - core[k];
        if (d > 0)
            gap2 += d * d;
    }
    return std::sqrt(gap2) - box->getMargin() - sphere->getRadius() <= slop;
}

// A box against a convex shape, told by the shape's farthest points along the box's axes where that
// is enough: a gap wider than slop along an axis means apart (a gap along an axis is never wider
// than the distance); a point of the shape within slop of the box means touching (the farthest
// points lie on its surface, the middle of two opposite ones inside it).
enum class BoxVerdict
{
    Apart,
    Touching,
    Unknown,
};

BoxVerdict ByBoxAxes(const btBoxShape* box, const btTransform& tb, const btConvexShape* shape,
                     const btTransform& ts, btScalar slop)
{
    const btTransform relative = tb.inverseTimes(ts); // the shape in the box's frame
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btMatrix3x3& basis = relative.getBasis();
    btVector3 points[9];
    for (int k = 0; k < 3; ++k)
    {
        const btVector3 axis = basis.getRow(k); // the box's axis in the shape's frame
        const btVector3 high = relative * shape->localGetSupportingVertex(axis);
        const btVector3 low = relative * shape->localGetSupportingVertex(-axis);
        if (low[k] - half[k] > slop || -half[k] - high[k] > slop)
            return BoxVerdict::Apart;
        points[3 * k] = high;
        points[3 * k + 1] = low;
        points[3 * k + 2] = (high + low) * btScalar(0.5);
    }
    // Near the box: within its margin (which rounds its edges) and the slack of its core.
    const btVector3 core = box->getHalfExtentsWithoutMargin();
    const btScalar reach = box->getMargin() + slop;
    for (const btVector3& p : points)
    {
        btScalar gap2 = 0;
        for (int k = 0; k < 3; ++k)
        {
            const btScalar d = std::abs(p[k]) - core[k];
            if (d > 0)
                gap2 += d * d;
        }
        if (gap2 <= reach * reach)
            return BoxVerdict::Touching;
    }
    return BoxVerdict::Unknown;
}

bool IsBox(const btCollisionShape* s)
{
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool IsSphere(const btCollisionShape* s)
{
    return s->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}
} // namespace

bool CanTouchTest(const btCollisionShape* shape)
{
    if (shape->isConvex())
        return true;
    if (!shape->isCompound())
        return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!CanTouchTest(compound->getChildShape(i)))
            return false;
    return true;
}

bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                 const btTransform& tb, btScalar slop)
{
    if (a->isCompound())
    {
        btVector3 lo;
        btVector3 hi;
        b->getAabb(tb, lo, hi);
        const btVector3 reach(slop, slop, slop);
        const auto* compound = static_cast<const btCompoundShape*>(a);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
        {
            const btTransform t = ta * compound->getChildTransform(i);
            const btCollisionShape* child = compound->getChildShape(i);
            btVector3 childLo;
            btVector3 childHi;
            child->getAabb(t, childLo, childHi);
            if (TestAabbAgainstAabb2(childLo - reach, childHi + reach, lo, hi) &&
                ShapesTouch(child, t, b, tb, slop))
                return true;
        }
        return false;
    }
    if (b->isCompound())
        return ShapesTouch(b, tb, a, ta, slop);
    if (!a->isConvex() || !b->isConvex())
        return false;
    if (IsBox(b) && !IsBox(a))
        return ShapesTouch(b, tb, a, ta, slop);
    const auto* ca = static_cast<const btConvexShape*>(a);
    const auto* cb = static_cast<const btConvexShape*>(b);
    if (IsBox(a))
    {
        const auto* box = static_cast<const btBoxShape*>(a);
        if (IsSphere(b))
            return SphereBoxTouch(static_cast<const btSphereShape*>(b), tb, box, ta, slop);
        if (const BoxVerdict verdict = ByBoxAxes(box, ta, cb, tb, slop); verdict != BoxVerdict::Unknown)
            return verdict == BoxVerdict::Touching;
    }
    return ConvexTouch(ca, ta, cb, tb, slop);
}
} // namespace zorvo::detail
