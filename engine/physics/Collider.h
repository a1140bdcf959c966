#pragma once
// Scene-graph components for physics.
//
// Collider: gives its object a collision shape. Alone it is a static body at the object's world pose
// (moving the object by code moves the body at the next step). With a Rigidbody on the same object
// the two make one moving body. Below an object with a Rigidbody (a ball's inner core) it is a
// kinematic body that rides along with its object and never touches that moving body; make such
// riders triggers, as they push others without being pushed. The body joins the world when the component
// wakes, leaves it when the component is destroyed, and stops colliding while the component is disabled or
// its object inactive. Configure the shape, trigger flag and material before the object wakes (or call
// Rebuild); the layer follows the object's layer at each step.
//
// Rigidbody: mass, drag, gravity, kinematic, freezes, detection, sleep; its values may be set
// before the object wakes and are applied when the body is built; Body() gives the full RigidBody
// interface once built.
//
// PhysicsReceiver: a component that also derives from it hears its object's contacts and triggers,
// after the physics step (also when the component is disabled, as long as it is not destroyed).
// A receiver may say which calls it hears (HeardEvents, DeclaredEvents<T>): the world then gathers
// and delivers nothing else for its object; by default it hears every call.
//
// All of them need PhysicsSystem::Current() when they wake; without one they log and stay inert.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace zorvo
{
class Collider;
class CollisionShape;
class Rigidbody;
class PhysicsSystem;

class PhysicsReceiver
{
public:
    virtual ~PhysicsReceiver() = default;
    // other: the other object's Collider (its body is other.Body()). Valid during the call only.
    virtual void OnCollisionEnter(Collider& /*other*/, const Collision& /*collision*/) {}
    virtual void OnCollisionStay(Collider& /*other*/, const Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collider& /*other*/, const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // The calls this receiver hears (Hears bits); asked when its object's components change.
    // Override it as `return DeclaredEvents<MyReceiver>();` to hear only the calls the class declares.
    virtual std::uint8_t HeardEvents() const { return Hears::All; }

    // The calls T (or a class between T and this one) declares; a call it cannot tell (an override
    // T keeps private, an overloaded name) counts as declared.
    template <class T> static constexpr std::uint8_t DeclaredEvents();
};

#define ZORVO_RECEIVER_CALL(call, bit, base)                                                                 \
    if constexpr (requires { &T::call; })                                                                    \
    {                                                                                                        \
        if (!std::is_same_v<decltype(&T::call), base>)                                                       \
            heard |= bit;                                                                                    \
    }                                                                                                        \
    else                                                                                                     \
        heard |= bit;

template <class T> constexpr std::uint8_t PhysicsReceiver::DeclaredEvents()
{
    using CollisionCall = void (PhysicsReceiver::*)(Collider&, const Collision&);
    using TriggerCall = void (PhysicsReceiver::*)(Collider&);
    std::uint8_t heard = 0;
    ZORVO_RECEIVER_CALL(OnCollisionEnter, Hears::CollisionEnter, CollisionCall)
    ZORVO_RECEIVER_CALL(OnCollisionStay, Hears::CollisionStay, CollisionCall)
    ZORVO_RECEIVER_CALL(OnCollisionExit, Hears::CollisionExit, CollisionCall)
    ZORVO_RECEIVER_CALL(OnTriggerEnter, Hears::TriggerEnter, TriggerCall)
    ZORVO_RECEIVER_CALL(OnTriggerStay, Hears::TriggerStay, TriggerCall)
    ZORVO_RECEIVER_CALL(OnTriggerExit, Hears::TriggerExit, TriggerCall)
    return heard;
}
#undef ZORVO_RECEIVER_CALL

class Collider : public Component, public ContactListener
{
public:
    Collider() = default;
    ~Collider() override;

    // A new shape rebuilds a body that already exists (see Rebuild).
    void SetShape(std::shared_ptr<const CollisionShape> shape);
    const std::shared_ptr<const CollisionShape>& Shape() const { return m_shape; }
    bool IsTrigger() const { return m_trigger; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial& Material() const;
    void SetMaterial(const PhysicsMaterial& material);

    // The body this collider is part of (empty before waking or without a physics system).
    RigidBody& Body() { return m_body; }
    const RigidBody& Body() const { return m_body; }
    // The Collider that owns a body, or null for bodies made outside the scene graph.
    static Collider* FromBody(const RigidBody& body);

    // Makes the body anew from the current settings (shape, trigger, material, Rigidbody values),
    // at the object's pose, with zero velocity.
    void Rebuild();

    // What the object's receivers hear together (ContactListener).
    std::uint8_t HeardEvents() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    void Build();
    // The nearest ancestor (this object excluded) that has a Rigidbody, or null.
    SceneObject* CarrierObject() const;
    // After building: riders below this body, and this rider's carrier, ignore each other.
    void LinkRiders();
    // Sync with the object's transform around a step (see PhysicsSystem).
    void PullTransform();
    void PushTransform();
    template <class F> void Tell(F call);
    // The receivers list (and what they hear), found again when the object's components changed.
    void RefreshReceivers() const;

    void OnCollisionEnter(RigidBody& self, const Collision& c) override;
    void OnCollisionStay(RigidBody& self, const Collision& c) override;
    void OnCollisionExit(RigidBody& self, const Collision& c) override;
    void OnTriggerEnter(RigidBody& self, RigidBody& other) override;
    void OnTriggerStay(RigidBody& self, RigidBody& other) override;
    void OnTriggerExit(RigidBody& self, RigidBody& other) override;

    std::shared_ptr<const CollisionShape> m_shape;
    bool m_trigger = false;
    PhysicsMaterial m_material;
    RigidBody m_body;
    PhysicsSystem* m_system = nullptr;
    Vec3 m_lastPosition{0.0f}; // the object's pose when we last synced, to notice moves by code
    Quat m_lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The object's pose stamp at the last sync: while it holds, so does the world pose, and the
    // pull skips reading it.
    std::uint64_t m_poseStamp = 0;
    // The object's receivers, found again only when its components change (an event per pair and
    // step would otherwise cast every component of both objects).
    struct Receiver
    {
        const Component* component;
        PhysicsReceiver* receiver;
    };
    mutable std::vector<Receiver> m_receivers;
    mutable std::uint32_t m_receiversVersion = 0;
    mutable bool m_receiversKnown = false;
    mutable std::uint8_t m_heard = 0;
};

class Rigidbody : public Component
{
public:
    // Values used when the body is built; setters also apply to a built body at once.
    // After changing these directly on a built body, call the Collider's Rebuild.
    BodyDesc& Settings() { return m_desc; }
    const BodyDesc& Settings() const { return m_desc; }
    void SetMass(float kilograms);
    void SetLinearDrag(float drag);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetConstraints(Freeze freeze);
    void SetDetection(CollisionDetection detection);
    void SetSleepThreshold(float joulesPerKilogram);
    void SetMaxAngularVelocity(float radiansPerSecond);

    // The built body (through the Collider on the same object); an empty handle before. The
    // Collider is looked up again only when the object's components change.
    RigidBody& Body();

protected:
    void Awake() override;

private:
    BodyDesc m_desc;
    RigidBody m_none;
    Collider* m_collider = nullptr; // the object's first live Collider, as of m_colliderVersion
    std::uint32_t m_colliderVersion = 0;
    bool m_colliderKnown = false;
};

} // namespace zorvo
