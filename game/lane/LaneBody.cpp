/*
 * Ties one physics body to one scene object, carrying poses both ways and handing contacts to the
 * object's receivers. Awake creates the body in the host's world, stores this object as the body's
 * user data and registers with the host. Contact callbacks use that user data to turn the other
 * body back into its LaneBody. The last synced pose, shared by the push and pull methods, tells a
 * move by game code from one by physics.
 */
#include "game/lane/LaneBody.h"

#include "engine/core/SceneObject.h"
#include "game/lane/LanePhysics.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LaneBody)

LaneBody::LaneBody(BodyDesc desc) : m_desc(std::move(desc)) {}

LaneBody::~LaneBody()
{
    // OnDestroy clears m_host, so after a normal teardown this does not unregister a second time.
    if (m_host)
        m_host->Unregister(*this);
    m_body.Reset();
}

LaneBody* LaneBody::FromBody(const RigidBody& body)
{
    // The cast is valid because Awake stores a LaneBody pointer. With two base classes, storing a
    // ContactListener pointer instead could yield a wrong address here.
    return static_cast<LaneBody*>(body.UserData());
}

void LaneBody::Awake()
{
    LanePhysics& host = LanePhysics::Ensure();
    m_host = &host;
    m_world = host.SharedWorld();
    const Transform& t = GetTransform();
    m_desc.position = t.GetPosition();
    m_desc.rotation = t.GetRotation();
    m_desc.layer = GetSceneObject().GetLayer();
    m_body = m_world->CreateBody(m_desc);
    m_body.SetListener(this);
    m_body.SetUserData(this);
    // The creation pose counts as synced, so the first push does not teleport a body whose object
    // has not moved.
    RememberPose();
    host.Register(*this);
}

void LaneBody::OnEnable()
{
    if (!m_body)
        return;
    m_body.SetCollisionEnabled(true);
    // Undoes only the hold that OnDisable applied; a body that was already kinematic stays
    // kinematic.
    if (m_heldWhileDisabled)
        m_body.SetKinematic(false);
    m_heldWhileDisabled = false;
}

void LaneBody::OnDisable()
{
    if (!m_body)
        return;
    m_body.SetCollisionEnabled(false);
    // A hidden body must not fall away under gravity while nobody sees it.
    if (m_body.Type() == BodyType::Dynamic && !m_body.IsKinematic())
    {
        m_body.SetKinematic(true);
        m_heldWhileDisabled = true;
    }
}

void LaneBody::OnDestroy()
{
    if (m_host)
        m_host->Unregister(*this);
    m_host = nullptr;
    m_body.Reset();
}

void LaneBody::SetLayer(int layer)
{
    GetSceneObject().SetLayer(layer);
    m_body.SetLayer(layer);
}

void LaneBody::RememberPose()
{
    const Transform& t = GetTransform();
    m_syncedPosition = t.GetPosition();
    m_syncedRotation = t.GetRotation();
}

void LaneBody::PushTransformIfMoved()
{
    if (!m_body || m_body.Type() == BodyType::Static)
        return;
    const Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const glm::quat q = t.GetRotation();
    // The comparison is exact, so even a tiny change by game code teleports the body.
    if (p != m_syncedPosition || q != m_syncedRotation)
    {
        m_body.SetPose(p, q);
        m_syncedPosition = p;
        m_syncedRotation = q;
    }
}

void LaneBody::PullPose()
{
    // Kinematic bodies follow their transforms, never the other way round.
    if (!m_body || m_body.Type() == BodyType::Static || m_body.IsKinematic() || !IsActiveAndEnabled())
        return;
    Transform& t = GetTransform();
    t.SetPosition(m_body.Position());
    t.SetRotation(m_body.Rotation());
    // Reads the pose back from the transform instead of reusing the body's, so rounding inside the
    // transform cannot look like a game move at the next push.
    RememberPose();
}

template <class F> void LaneBody::ForEachReceiver(F call)
{
    // A snapshot: destruction is deferred, so every receiver in it stays valid for the call.
    const SceneObject& object = GetSceneObject();
    for (LaneContactReceiver* receiver : object.GetComponents<LaneContactReceiver>())
        call(*receiver);
}

void LaneBody::OnCollisionEnter(RigidBody&, const Collision& collision)
{
    if (LaneBody* other = collision.other ? FromBody(*collision.other) : nullptr)
        ForEachReceiver([&](LaneContactReceiver& r) { r.OnLaneCollisionEnter(*this, *other, collision); });
}

void LaneBody::OnCollisionStay(RigidBody&, const Collision& collision)
{
    if (LaneBody* other = collision.other ? FromBody(*collision.other) : nullptr)
        ForEachReceiver([&](LaneContactReceiver& r) { r.OnLaneCollisionStay(*this, *other, collision); });
}

void LaneBody::OnTriggerEnter(RigidBody&, RigidBody& other)
{
    if (LaneBody* o = FromBody(other))
        ForEachReceiver([&](LaneContactReceiver& r) { r.OnLaneTriggerEnter(*this, *o); });
}

void LaneBody::OnTriggerStay(RigidBody&, RigidBody& other)
{
    if (LaneBody* o = FromBody(other))
        ForEachReceiver([&](LaneContactReceiver& r) { r.OnLaneTriggerStay(*this, *o); });
}

void LaneBody::OnTriggerExit(RigidBody&, RigidBody& other)
{
    if (LaneBody* o = FromBody(other))
        ForEachReceiver([&](LaneContactReceiver& r) { r.OnLaneTriggerExit(*this, *o); });
}
} // namespace zorvo
