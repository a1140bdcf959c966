#pragma once
// A rigid body or collider bound to a scene object: the lane's stand-in for a rigid-body
// component. It owns one RigidBody of the game's world (LanePhysics), made from a description and
// the object's world pose, and hears that body's contacts: each one is passed on, during the
// delivery that follows the step, to every LaneContactReceiver component on the same object.
//
// Disabling the component (or deactivating its object) takes the body out of every contact and
// query and holds it still; enabling restores it. Poses: the world pose of the body is the
// object's world pose (see LanePhysics for when they are synced). Main thread only.

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody.h"

#include <memory>

namespace zorvo
{
class LaneBody;
class PhysicsWorld;
class LanePhysics;

// What a component on a body's object hears. `other` is the other side's binding (never null
// for bodies the lane made; contacts with foreign bodies are not passed on).
class LaneContactReceiver
{
public:
    virtual ~LaneContactReceiver() = default;
    virtual void OnLaneCollisionEnter(LaneBody& /*self*/, LaneBody& /*other*/, const Collision& /*c*/) {}
    virtual void OnLaneCollisionStay(LaneBody& /*self*/, LaneBody& /*other*/, const Collision& /*c*/) {}
    virtual void OnLaneTriggerEnter(LaneBody& /*self*/, LaneBody& /*other*/) {}
    virtual void OnLaneTriggerStay(LaneBody& /*self*/, LaneBody& /*other*/) {}
    virtual void OnLaneTriggerExit(LaneBody& /*self*/, LaneBody& /*other*/) {}
};

class LaneBody : public Component, public ContactListener
{
    ZORVO_CLASS(LaneBody, Component)

public:
    // The body is made at once, at the object's current world pose (desc.position and rotation
    // are ignored); desc.layer is replaced by the object's layer.
    explicit LaneBody(BodyDesc desc);
    ~LaneBody() override;

    RigidBody& Body() { return m_body; }
    const RigidBody& Body() const { return m_body; }
    // The binding of a body, or null for a body no LaneBody owns.
    static LaneBody* FromBody(const RigidBody& body);

    // Layer of the object and of the body together.
    void SetLayer(int layer);

    // ---- pose sync, for LanePhysics -----------------------------------------------------------
    // Teleports the body to its object's pose when game code moved the object since the last sync.
    void PushTransformIfMoved();
    // Writes a dynamic body's pose to its object (kinematic ones follow their objects).
    void PullPose();
    // The host is going away before this body.
    void ForgetHost() { m_host = nullptr; }

    // ContactListener
    void OnCollisionEnter(RigidBody& self, const Collision& collision) override;
    void OnCollisionStay(RigidBody& self, const Collision& collision) override;
    void OnTriggerEnter(RigidBody& self, RigidBody& other) override;
    void OnTriggerStay(RigidBody& self, RigidBody& other) override;
    void OnTriggerExit(RigidBody& self, RigidBody& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    template <class F> void ForEachReceiver(F call);
    void RememberPose();

    BodyDesc m_desc;
    std::shared_ptr<PhysicsWorld> m_world; // keeps the world alive while the body is
    LanePhysics* m_host = nullptr;         // syncs this body; cleared if it goes first
    RigidBody m_body;
    bool m_registered = false;
    bool m_heldWhileDisabled = false; // was dynamic when disabled; restored on enable
    glm::vec3 m_syncedPosition{0.0f};
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace zorvo
