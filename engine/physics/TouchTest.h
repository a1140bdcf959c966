#pragma once
// Whether two shapes touch, for trigger pairs (which get no contact manifolds: touching is all their
// events need). Not part of the physics layer's interface: the physics world and the bare-Bullet
// benches use it.

#include <LinearMath/btScalar.h>

class btCollisionShape;
class btTransform;

namespace zorvo::detail
{
// Whether two shapes (convex, or compounds of convex parts) come within `slop` of each other;
// false as well when either is of another kind (see CanTouchTest). A sphere against a box is
// measured exactly; a box against another convex shape is first told by the shape's farthest points
// along the box's axes (a gap wider than slop along an axis: apart; one of those points, or the
// middle of two opposite ones, within slop of the box: touching), and only what they cannot tell
// goes to the general distance search.
bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                 const btTransform& tb, btScalar slop);
// Whether ShapesTouch can answer for the shape.
bool CanTouchTest(const btCollisionShape* shape);
} // namespace zorvo::detail
