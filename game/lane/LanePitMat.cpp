#include "game/lane/LanePitMat.h"

#include "engine/core/SceneObject.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(LanePitMat)

// The moving body behind a collider: its own object's rigid body (a pin made kinematic for the
// sweep still gets its drag back), when it lies on the mat's layer.
Rigidbody* LanePitMat::MovingBody(Collider& other) const
{
    if (m_rules.onlyLayer != kAnyLayer && other.GetSceneObject().GetLayer() != m_rules.onlyLayer)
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
    if (m_rules.angularDrag >= 0.0f)
        b.SetAngularDrag(m_rules.angularDrag);
    if (m_slowed.contains(b.Id()))
        return;
    m_slowed.emplace(b.Id(), Before{b.LinearDrag(), b.SleepThreshold(), b.WorldCenterOfMass(), 0});
    if (m_rules.linearDrag > 0.0f)
        b.SetLinearDrag(std::max(b.LinearDrag(), m_rules.linearDrag));
    if (m_rules.sleepThreshold > 0.0f)
        b.SetSleepThreshold(std::max(b.SleepThreshold(), m_rules.sleepThreshold));
}

void LanePitMat::OnCollisionStay(Collider& other, const Collision&)
{
    // Only what entered as a moving body is followed (one collider per object: its body is the
    // object's rigid body's).
    if (m_rules.onlyLayer != kAnyLayer && other.GetSceneObject().GetLayer() != m_rules.onlyLayer)
        return;
    RigidBody& b = other.Body();
    const auto it = m_slowed.find(b.Id());
    if (it == m_slowed.end() || b.IsSleeping())
        return;
    // One stay per pair and step, and the lane steps at its fixed step.
    Before& before = it->second;
    const glm::vec3 p = b.WorldCenterOfMass();
    if (before.stillSteps == 0 || glm::distance(p, before.stillSince) > m_rules.stillRadius)
    {
        before.stillSince = p;
        before.stillSteps = 0;
    }
    ++before.stillSteps;
    if (float(before.stillSteps) * LanePhysics::kFixedStep >= m_rules.stillTime)
        SleepWithNeighbours(b);
}

// Bullet wakes a sleeping body again while anything it touches is awake, so the slow pins and ball
// against it go to sleep with it (a standing pin it leans on among them); a fast one keeps them all
// awake until the next step's try.
void LanePitMat::SleepWithNeighbours(RigidBody& body) const
{
    body.Sleep();
    const LanePhysics* physics = LanePhysics::Current();
    if (!physics || !m_rules.sleepNeighbours)
        return;
    constexpr float reach = 0.5f * LaneRegulation::PinHeight + 0.03f;
    constexpr float slow = 0.1f;  // m/s
    constexpr float still = 1.0f; // rad/s
    for (RigidBody* other : physics->World().OverlapSphere(
             body.WorldCenterOfMass(), reach, LayerBit(LaneLayer::Pin) | LayerBit(LaneLayer::Ball),
             QueryTriggers::Ignore))
    {
        const glm::vec3 v = other->LinearVelocity();
        const glm::vec3 w = other->AngularVelocity();
        if (other->Id() != body.Id() && other->Type() == BodyType::Dynamic && glm::dot(v, v) < slow * slow &&
            glm::dot(w, w) < still * still)
            other->Sleep();
    }
}

void LanePitMat::OnCollisionExit(Collider& other, const Collision&)
{
    Rigidbody* body = MovingBody(other);
    if (!body)
        return;
    RigidBody& b = body->Body();
    if (m_rules.angularDrag >= 0.0f)
        b.SetAngularDrag(body->Settings().angularDrag);
    if (const auto it = m_slowed.find(b.Id()); it != m_slowed.end())
    {
        if (m_rules.linearDrag > 0.0f)
            b.SetLinearDrag(it->second.linearDrag);
        if (m_rules.sleepThreshold > 0.0f)
            b.SetSleepThreshold(it->second.sleepThreshold);
        m_slowed.erase(it);
    }
}
} // namespace zorvo
