#pragma once
// One body in a PhysicsWorld: a static collider, a dynamic rigid body or a kinematic one, with one
// collision shape, a layer, a material of its own and an optional contact listener.
//
// Ownership: the handle owns the body; destroying or resetting it removes the body from its world.
// Made by PhysicsWorld::CreateBody. Move-only. The world must outlive its bodies; if it does not, the
// remaining bodies are detached and every call on them does nothing (logged once by the world).
// An empty handle (default-constructed, moved-from, or a refused description) ignores every call and
// answers zeros.
//
// Poses are those of the body's object: its origin and rotation, not its centre of mass.
// Main thread only; not from inside a step (contact handlers run after the step, so they may).

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zorvo
{
class CollisionShape;
class ContactListener;

namespace detail
{
struct BodyState;
}

struct BodyDesc
{
    BodyType type = BodyType::Dynamic;
    std::shared_ptr<const CollisionShape> shape; // required; a triangle mesh only for Static
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f; // kg, > 0; ignored for static bodies
    // Body frame, metres. Default: the shape's own centre (a hull's volume centroid).
    std::optional<Vec3> centerOfMass;
    // Drag as 1/s: each step v *= 1 / (1 + drag * dt).
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isTrigger = false; // reports overlaps, never pushes or is pushed
    int layer = 0;          // 0..31
    PhysicsMaterial material;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    Freeze freeze = Freeze::None;
    // Kinetic energy per kilogram (J/kg) below which the body may fall asleep.
    float sleepThreshold = 0.001f;
    float maxAngularVelocity = 100000.0f; // rad/s; in effect no cap on spin
};

class RigidBody
{
public:
    RigidBody();
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;
    RigidBody(RigidBody&& other) noexcept;
    RigidBody& operator=(RigidBody&& other) noexcept;

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // Creation order within the world (0 for an empty handle); the key of every event order.
    std::uint32_t Id() const;
    BodyType Type() const;
    const CollisionShape* Shape() const;

    // Pose of the object, world frame. SetPose teleports at once (no velocity is inferred).
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPose(Vec3 position, Quat rotation);
    void SetPosition(Vec3 position);
    // A physics move carried out at the start of the next step: a kinematic body sweeps there (and
    // pushes what is in the way), a dynamic one is placed there.
    void MovePose(Vec3 position, Quat rotation);
    void MovePosition(Vec3 position);
    // Centre of mass in world coordinates.
    Vec3 WorldCenterOfMass() const;

    // m/s and rad/s, world frame. Setting them on static or kinematic bodies does nothing; frozen
    // axes stay at zero. Setting a velocity wakes the body.
    Vec3 LinearVelocity() const;
    Vec3 AngularVelocity() const;
    void SetLinearVelocity(Vec3 velocity);
    void SetAngularVelocity(Vec3 velocity);
    // Velocity of a world point fixed to the body (m/s).
    Vec3 PointVelocity(Vec3 worldPoint) const;

    // Dynamic bodies only; forces act during the next step, impulses at once. Wakes the body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    float Mass() const;
    void SetMass(float kilograms); // > 0; keeps the shape's inertia per kg
    float LinearDrag() const;
    void SetLinearDrag(float drag); // >= 0
    float AngularDrag() const;
    void SetAngularDrag(float drag); // >= 0
    bool UseGravity() const;
    void SetUseGravity(bool use);
    bool IsKinematic() const;
    // Dynamic <-> kinematic; velocities are zeroed by the switch. Static bodies stay static.
    void SetKinematic(bool kinematic);
    Freeze Constraints() const;
    void SetConstraints(Freeze freeze);
    CollisionDetection Detection() const;
    void SetDetection(CollisionDetection detection);
    float MaxAngularVelocity() const;
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Sleep: energy threshold per kg; a body below it for the world's sleep delay falls asleep with
    // the bodies it rests on. Setting a velocity, a force or a move wakes it.
    float SleepThreshold() const;
    void SetSleepThreshold(float joulesPerKilogram);
    bool IsSleeping() const;
    void Sleep();
    // Falls asleep within the next step, once that step has found its contacts (so a trigger it
    // stands in sees it enter), unless something awake touches it then.
    void SleepAfterNextStep();
    void WakeUp();

    // Collision: layer, trigger flag and on/off. A disabled body takes part in no contact and no
    // query; a dynamic one keeps moving under gravity. Changes take effect at the next step.
    int Layer() const;
    void SetLayer(int layer);
    bool IsTrigger() const;
    void SetTrigger(bool trigger);
    bool CollisionEnabled() const;
    void SetCollisionEnabled(bool enabled);
    // Held: out of the simulation (no gravity, no motion, no sleep, no step work beyond Bullet's
    // motion prediction) with its pose and velocities kept, and back in with them when let go. A
    // Collider holds its body while its object is inactive, with collision off. A moving body held
    // with its collision on would still be pushed by what meets it: turn collision off with it.
    bool IsHeld() const;
    void SetHeld(bool held);
    // This pair never touches (no contact, no trigger), whatever their layers: a body and the
    // colliders that ride along with it. Both must be in the same world; undone when either goes.
    void SetIgnoreCollision(RigidBody& other, bool ignore);

    // This body's own material; the next step's contacts use the new values.
    const PhysicsMaterial& Material() const;
    void SetMaterial(const PhysicsMaterial& material);

    // Not owned; must outlive the body or be cleared. Null: no events for this body.
    void SetListener(ContactListener* listener);
    ContactListener* Listener() const;
    // Free for the owner (the scene binding keeps its component here). Not owned.
    void SetUserData(void* data);
    void* UserData() const;

    // Removes the body from its world now; the handle becomes empty.
    void Reset();

private:
    friend class PhysicsWorld;
    friend class Collider; // its per-step pose sync reads the state directly
    explicit RigidBody(std::unique_ptr<detail::BodyState> state);
    void ApplySleepThresholds();
    void ApplyMassProperties();

    std::unique_ptr<detail::BodyState> m_state;
};

} // namespace zorvo
