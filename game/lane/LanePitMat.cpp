#include "game/lane/LanePitMat.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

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
    Rigidbody* body = MovingBody(other);
    if (!body)
        return;
    RigidBody& b = body->Body();
    b.SetAngularDrag(kLyingDrag);
    if (m_linearDrag > 0.0f && !m_slowed.contains(b.Id()))
    {
        m_slowed.emplace(b.Id(), b.LinearDrag());
        b.SetLinearDrag(std::max(b.LinearDrag(), m_linearDrag));
    }
}

void LanePitMat::OnCollisionExit(Collider& other, const Collision&)
{
    Rigidbody* body = MovingBody(other);
    if (!body)
        return;
    RigidBody& b = body->Body();
    b.SetAngularDrag(body->Settings().angularDrag);
    if (const auto it = m_slowed.find(b.Id()); it != m_slowed.end())
    {
        b.SetLinearDrag(it->second);
        m_slowed.erase(it);
    }
}
} // namespace zorvo
