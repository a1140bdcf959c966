#include "game/lane/LanePitMat.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LanePitMat)

// The moving body behind a collider: its own object's rigid body (a pin made kinematic for the
// sweep still gets its drag back), when it lies on the mat's layer.
Rigidbody* LanePitMat::MovingBody(Collider& other) const
{
    if (m_onlyLayer != kAnyLayer && other.GetSceneObject().GetLayer() != m_onlyLayer)
        return nullptr;
    Rigidbody* body = other.GetSceneObject().GetComponent<Rigidbody>();
    return body && body->Body().IsValid() ? body : nullptr;
}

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
