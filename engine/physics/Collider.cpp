/*
 * Ties a physics body to its scene object and passes contact events on to the object's components.
 * Awake registers with the physics system, and Build makes the body from the stored settings, the
 * object's pose and any Rigidbody. PullTransform then carries moves made by code into the body and
 * PushTransform carries simulated motion back; both record the last pose, so neither mistakes the
 * other's write for a new move. Collision and trigger callbacks reach the receivers through Tell.
 * Rigidbody keeps its settings and forwards changes to the Collider's body.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

#include <array>
#include <vector>

namespace zorvo
{
Collider::~Collider()
{
    if (m_system)
        m_system->Unregister(*this);
    m_body.Reset();
}

void Collider::SetShape(std::shared_ptr<const CollisionShape> shape)
{
    m_shape = std::move(shape);
    // A new shape means a new body, while a trigger or material change is applied to the live one.
    // Before Awake this does nothing, and Build picks up the stored shape later.
    Rebuild();
}

void Collider::SetTrigger(bool trigger)
{
    m_trigger = trigger;
    m_body.SetTrigger(trigger);
}

const PhysicsMaterial& Collider::Material() const
{
    return m_material;
}

void Collider::SetMaterial(const PhysicsMaterial& material)
{
    m_material = material;
    m_body.SetMaterial(material);
}

Collider* Collider::FromBody(const RigidBody& body)
{
    // Null when the body has no listener or one that is not a Collider; the event callbacks then
    // drop the event.
    return dynamic_cast<Collider*>(body.Listener());
}

void Collider::Awake()
{
    m_system = PhysicsSystem::Current();
    if (!m_system)
    {
        log::Error("physics: Collider on '{}' woke without a physics system; it stays inert",
                   GetSceneObject().GetName());
        return;
    }
    m_system->Register(*this);
    Build();
}

void Collider::Rebuild()
{
    if (m_system)
        Build();
}

void Collider::Build()
{
    // Dropped before the shape test, so clearing the shape leaves the object without a body.
    m_body.Reset();
    if (!m_shape || !m_system)
        return;
    const Rigidbody* rigidbody = GetSceneObject().GetComponent<Rigidbody>();
    BodyDesc desc;
    if (rigidbody)
    {
        desc = rigidbody->Settings();
        if (desc.type == BodyType::Static)
            desc.type = BodyType::Dynamic;
    }
    else
    {
        // With no Rigidbody of its own, a collider below one must follow it and becomes kinematic;
        // with none above either, it is static.
        desc.type = CarrierObject() ? BodyType::Kinematic : BodyType::Static;
    }
    desc.shape = m_shape;
    desc.isTrigger = m_trigger;
    desc.material = m_material;
    desc.layer = GetSceneObject().GetLayer();
    const Transform& t = GetSceneObject().GetTransform();
    desc.position = t.GetPosition();
    desc.rotation = t.GetRotation();
    m_body = m_system->World().CreateBody(desc);
    if (!m_body.IsValid())
    {
        log::Error("physics: Collider on '{}' could not make its body", GetSceneObject().GetName());
        return;
    }
    m_body.SetListener(this);
    // A rebuild can happen while the component is off or the object inactive, and no OnEnable or
    // OnDisable follows from it, so the new body takes both states here.
    m_body.SetCollisionEnabled(IsActiveAndEnabled());
    m_body.SetHeld(!GetSceneObject().ActiveInHierarchy());
    m_lastPosition = desc.position;
    m_lastRotation = desc.rotation;
    LinkRiders();
}

SceneObject* Collider::CarrierObject() const
{
    for (SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent())
        if (o->GetComponent<Rigidbody>())
            return o;
    return nullptr;
}

// Stops a carrier and its riders from colliding with each other. Each side sets the pair up
// because either body may be built last, and a rebuilt body needs its pairs set again.
void Collider::LinkRiders()
{
    if (!GetSceneObject().GetComponent<Rigidbody>())
    {
        if (SceneObject* carrier = CarrierObject())
            if (Collider* carried = carrier->GetComponent<Collider>())
                m_body.SetIgnoreCollision(carried->m_body, true);
        return;
    }
    std::vector<Collider*> below;
    GetSceneObject().GetComponentsInChildren<Collider>(below, true);
    for (Collider* rider : below)
        if (rider != this && rider->CarrierObject() == &GetSceneObject())
            rider->m_body.SetIgnoreCollision(m_body, true);
}

// An inactive object's body is held where it is (a hidden pin does not fall on for ever); a
// collider switched off on an active object only stops touching, and its body keeps moving.
void Collider::OnEnable()
{
    m_body.SetCollisionEnabled(true);
    m_body.SetHeld(false);
}

void Collider::OnDisable()
{
    m_body.SetCollisionEnabled(false);
    m_body.SetHeld(!GetSceneObject().ActiveInHierarchy());
}

void Collider::OnDestroy()
{
    if (m_system)
        m_system->Unregister(*this);
    m_system = nullptr;
    m_body.Reset();
}

// Pull and push run for every collider on every step: they read the body's state directly.
void Collider::PullTransform()
{
    const detail::BodyState* s = m_body.m_state.get();
    if (s == nullptr || s->body == nullptr || s->world == nullptr)
        return;
    SceneObject& object = GetSceneObject();
    // Compared before the stamp test, so a layer change on an object that has not moved still
    // reaches the body.
    if (object.GetLayer() != s->layer)
        m_body.SetLayer(object.GetLayer());
    const Transform& t = object.GetTransform();
    if (t.PoseStamp() == m_poseStamp)
        return;
    m_poseStamp = t.PoseStamp();
    // A new stamp alone does not prove a move: set x from 0 to 2 and back to 0, and the pose
    // equals the last one, so the body is left alone.
    const Vec3 p = t.GetPosition();
    const Quat q = t.GetRotation();
    if (p == m_lastPosition && q == m_lastRotation)
        return;
    // Moved by code since the last step.
    if (s->type == BodyType::Kinematic)
        m_body.MovePose(p, q);
    else
        m_body.SetPose(p, q);
    m_lastPosition = p;
    m_lastRotation = q;
}

void Collider::PushTransform()
{
    // Only an awake, unheld dynamic body writes its transform; static and kinematic bodies take
    // their pose from it instead.
    const detail::BodyState* s = m_body.m_state.get();
    if (s == nullptr || s->body == nullptr || s->world == nullptr || s->type != BodyType::Dynamic ||
        s->held || s->body->getActivationState() == ISLAND_SLEEPING)
        return;
    Transform& t = GetSceneObject().GetTransform();
    t.SetPosition(m_body.Position());
    t.SetRotation(m_body.Rotation());
    // What the transform now reports (after its own parent maths), so the next pull sees no move.
    m_lastPosition = t.GetPosition();
    m_lastRotation = t.GetRotation();
    // Read after both setters, so the stamp covers these writes and the next pull can stop at its
    // stamp test.
    m_poseStamp = t.PoseStamp();
}

void Collider::RefreshReceivers() const
{
    const SceneObject& object = GetSceneObject();
    // The list is rebuilt only when the component version changes. HeardEvents is asked only then
    // too, so a mask that a receiver changes later is not noticed until the next refresh.
    if (m_receiversKnown && m_receiversVersion == object.ComponentsVersion())
        return;
    m_receivers.clear();
    m_heard = 0;
    for (const auto& c : object.GetAllComponents())
        if (auto* r = dynamic_cast<PhysicsReceiver*>(c.get()))
        {
            m_receivers.push_back({c.get(), r});
            m_heard |= r->HeardEvents();
        }
    m_receiversVersion = object.ComponentsVersion();
    m_receiversKnown = true;
}

std::uint8_t Collider::HeardEvents() const
{
    RefreshReceivers();
    return m_heard;
}

template <class F> void Collider::Tell(F call)
{
    RefreshReceivers();
    // The receivers as of now: a call may add or remove components (and so change the list).
    constexpr std::size_t kFirst = 8;
    // Eight receivers fit without touching the heap; with ten, the last two go to the vector, and
    // the calls keep the list's order.
    std::array<PhysicsReceiver*, kFirst> first{};
    std::vector<PhysicsReceiver*> more;
    std::size_t n = 0;
    for (const Receiver& r : m_receivers)
    {
        if (r.component->IsDestroyed())
            continue;
        if (n < kFirst)
            first[n++] = r.receiver;
        else
            more.push_back(r.receiver);
    }
    for (std::size_t i = 0; i < n; ++i)
        call(*first[i]);
    for (PhysicsReceiver* r : more)
        call(*r);
}

void Collider::OnCollisionEnter(RigidBody&, const Collision& c)
{
    if (Collider* other = FromBody(*c.other))
        Tell([&](PhysicsReceiver& r) { r.OnCollisionEnter(*other, c); });
}

void Collider::OnCollisionStay(RigidBody&, const Collision& c)
{
    if (Collider* other = FromBody(*c.other))
        Tell([&](PhysicsReceiver& r) { r.OnCollisionStay(*other, c); });
}

void Collider::OnCollisionExit(RigidBody&, const Collision& c)
{
    if (Collider* other = FromBody(*c.other))
        Tell([&](PhysicsReceiver& r) { r.OnCollisionExit(*other, c); });
}

void Collider::OnTriggerEnter(RigidBody&, RigidBody& otherBody)
{
    if (Collider* other = FromBody(otherBody))
        Tell([&](PhysicsReceiver& r) { r.OnTriggerEnter(*other); });
}

void Collider::OnTriggerStay(RigidBody&, RigidBody& otherBody)
{
    if (Collider* other = FromBody(otherBody))
        Tell([&](PhysicsReceiver& r) { r.OnTriggerStay(*other); });
}

void Collider::OnTriggerExit(RigidBody&, RigidBody& otherBody)
{
    if (Collider* other = FromBody(otherBody))
        Tell([&](PhysicsReceiver& r) { r.OnTriggerExit(*other); });
}

RigidBody& Rigidbody::Body()
{
    // A Collider marked for destruction is passed over by GetComponent, and it stays in the list
    // (same version) until the frame's destruction point, hence the second test.
    const SceneObject& object = GetSceneObject();
    // m_colliderKnown tells a search that found no Collider from one not made yet, so a null
    // result is cached too.
    if (!m_colliderKnown || m_colliderVersion != object.ComponentsVersion() ||
        (m_collider != nullptr && m_collider->IsDestroyed()))
    {
        m_collider = object.GetComponent<Collider>();
        m_colliderVersion = object.ComponentsVersion();
        m_colliderKnown = true;
    }
    return m_collider != nullptr ? m_collider->Body() : m_none;
}

void Rigidbody::Awake()
{
    // Colliders that woke first made static bodies: this object's becomes the moving body, those
    // below become riders.
    std::vector<Collider*> colliders;
    GetSceneObject().GetComponentsInChildren<Collider>(colliders, true);
    // Colliders below go first and link to the old body; the object's own rebuild then replaces
    // that body and links its riders again. Colliders that have not woken skip the rebuild.
    for (Collider* c : colliders)
        if (&c->GetSceneObject() != &GetSceneObject())
            c->Rebuild();
    if (Collider* collider = GetSceneObject().GetComponent<Collider>())
        collider->Rebuild();
}

void Rigidbody::SetMass(float kilograms)
{
    // Kept in m_desc as well as set on the body, because a rebuilt body starts from the
    // Rigidbody's settings.
    m_desc.mass = kilograms;
    Body().SetMass(kilograms);
}

void Rigidbody::SetLinearDrag(float drag)
{
    m_desc.linearDrag = drag;
    Body().SetLinearDrag(drag);
}

void Rigidbody::SetKinematic(bool kinematic)
{
    // Passing false gives Dynamic, whatever the type was before.
    m_desc.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    Body().SetKinematic(kinematic);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_desc.useGravity = use;
    Body().SetUseGravity(use);
}

void Rigidbody::SetConstraints(Freeze freeze)
{
    m_desc.freeze = freeze;
    Body().SetConstraints(freeze);
}

void Rigidbody::SetDetection(CollisionDetection detection)
{
    m_desc.collisionDetection = detection;
    Body().SetDetection(detection);
}

void Rigidbody::SetSleepThreshold(float joulesPerKilogram)
{
    m_desc.sleepThreshold = joulesPerKilogram;
    Body().SetSleepThreshold(joulesPerKilogram);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond)
{
    // With no Collider the forwarded call lands on m_none, and a limit of 20 set now waits in
    // m_desc for a body made later.
    m_desc.maxAngularVelocity = radiansPerSecond;
    Body().SetMaxAngularVelocity(radiansPerSecond);
}

} // namespace zorvo
