#pragma once
// Shared between PhysicsWorld and RigidBody only; not part of the physics layer's interface.

#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvo
{
class ContactListener;
class PhysicsLayers;
class RigidBody;

namespace detail
{
struct WorldCore;

// Everything one body is: its Bullet objects and the values Bullet has no room for. Lives on the
// heap so that moving the RigidBody handle never moves it (Bullet keeps a pointer to it).
struct BodyState
{
    WorldCore* world = nullptr;  // null once the world is gone
    RigidBody* handle = nullptr; // the owning handle; follows it through moves
    std::uint32_t id = 0;        // creation order within the world; orders every event
    BodyType type = BodyType::Dynamic;
    std::shared_ptr<const CollisionShape> shape;
    std::unique_ptr<btCompoundShape> compound; // only when the centre of mass is off the shape's centre
    std::unique_ptr<btRigidBody> body;
    Vec3 centerOfMass{0.0f}; // body frame, metres
    Vec3 unitInertia{0.0f};  // per kg about the centre of mass, m²
    float mass = 1.0f;       // kg; kept while kinematic so it returns when dynamic again
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float sleepThreshold = 0.001f;        // kinetic energy per kg, J/kg
    float maxAngularVelocity = 100000.0f; // rad/s
    bool useGravity = true;
    bool isTrigger = false;
    bool collisionEnabled = true;
    bool held = false; // out of the simulation (see RigidBody::SetHeld)
    int layer = 0;
    PhysicsMaterial material;
    CollisionDetection detection = CollisionDetection::Discrete;
    Freeze freeze = Freeze::None;
    ContactListener* listener = nullptr;
    void* userData = nullptr;
    btVector3 stepStartVelocity{0, 0, 0}; // linear velocity when the current step began
    bool awakeAtStepStart = false;        // moving and awake when the current step began
    std::vector<std::uint32_t> ignored;   // ids of bodies this one never touches
    bool hasPendingMove = false;
    btTransform pendingMove;
};

// The owning world's hooks that a body needs.
void Readd(BodyState& state);
void MarkMaterialsDirty(WorldCore& world);
void Unregister(BodyState& state);
void UpdateBounds(BodyState& state);
// Bullet's activation state for a held body (kept by Bullet through activate() and sleep).
void ApplyHeld(BodyState& state);
btVector3 WorldGravity(const WorldCore& world);
const PhysicsLayers& Layers(const WorldCore& world);

inline btVector3 ToBt(const Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v)
{
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q)
{
    return Quat(q.w(), q.x(), q.y(), q.z());
}

inline BodyState* StateOf(const btCollisionObject* object)
{
    return object ? static_cast<BodyState*>(object->getUserPointer()) : nullptr;
}

} // namespace detail
} // namespace zorvo
