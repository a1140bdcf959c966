#include "game/lane/LanePitMat.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LanePitMat)

namespace
{
// The moving body behind a collider: its own object's rigid body (a pin made kinematic for the
// sweep still gets its drag back).
Rigidbody* MovingBody(Collider& other)
{
    Rigidbody* body = other.GetSceneObject().GetComponent<Rigidbody>();
    return body && body->Body().IsValid() ? body : nullptr;
}
} // namespace

void LanePitMat::OnCollisionEnter(Collider& other, const Collision&)
{
    if (Rigidbody* body = MovingBody(other))
        body->Body().SetAngularDrag(kLyingDrag);
}

void LanePitMat::OnCollisionExit(Collider& other, const Collision&)
{
    if (Rigidbody* body = MovingBody(other))
        body->Body().SetAngularDrag(body->Settings().angularDrag);
}
} // namespace zorvo
