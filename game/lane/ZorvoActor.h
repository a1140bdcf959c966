#pragma once
// The base of every physical actor of a lane: the ball, and through ZorvoLaneSubObject the pins,
// sensors, pit and gutter. It caches, once at creation, the parts the actor drives: its transform,
// the renderers of its object and descendants (except those on the "ball_effect" layer), the body
// on its own object and the first collider on the object or below it. A body found at creation
// gets the lane's sleep threshold (0.001 J/kg) and no practical spin cap (100000 rad/s).
//
// The body must be built before the actor is added (the lane builder adds it first).
// The state machine holds only END; no actor runs it. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/WyState.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace zorvo
{
class Collider;
class Rigidbody;
namespace render
{
class Renderable;
}

ZORVO_ENUM(ZorvoActorState, END)

class ZorvoActor : public WyState<ZorvoActorState>
{
    ZORVO_CLASS(ZorvoActor, WyState<ZorvoActorState>)

public:
    using State = ZorvoActorState;

    static constexpr float kSleepThreshold = 0.001f;        // J/kg
    static constexpr float kMaxAngularVelocity = 100000.0f; // rad/s

    Transform* transformCache = nullptr;                 // this actor's own transform
    std::vector<Handle<render::Renderable>> renderCache; // renderers of the object and descendants
    Handle<Rigidbody> rigidbodyCache;                    // the rigid body on this object; may be empty
    Handle<Collider> colliderCache;                      // the first collider here or below; may be empty

    Rigidbody* GetRigidbody() const { return rigidbodyCache.Get(); }
    Collider* GetCollider() const { return colliderCache.Get(); }

    // Velocity and angular velocity to zero.
    void ResetRigidbody();
    // World pose of the transform: a plain move, not a physics move (the body follows at the
    // next step).
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& inPos);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& inRotate);

    // The cached collider on or off; nothing without one.
    void EnableCollide(bool isEnable);
    // Every collider of the object and its descendants becomes a trigger or a solid collider.
    void SetAsTrigger(bool isTrigger);
    // Nothing without a body.
    void SetKinematic(bool isKinematic);
    void EnableRenderer(bool isEnable);
    // The material colour of every cached mesh renderer (each gets its own material copy).
    void SetColor(const glm::vec4& inColor);
    // The object and all its descendants, with their bodies.
    void SetLayer(int inLayer);
    // Linear drag clamped to 0..1 (1/s).
    void SetRigidBodyDrag(float fDrag);

protected:
    void Awake() override;
};
} // namespace zorvo
