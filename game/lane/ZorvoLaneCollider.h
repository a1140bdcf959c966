#pragma once
// The lane floor: holds the lane's dry friction and announces the camera turn when a ball rolls on
// past the turning depth. Sits on the floor object beside its Collider.
//
// The floor's own material combines by average, the lowest rank, so the ball's minimum (in oil) or
// maximum (on the dry lane) always decides a ball-floor contact.

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace zorvo
{
class ZorvoLaneCollider : public Component, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoLaneCollider, Component)

public:
    static constexpr float constCameraRotateDistance = 15.0f;        // z (metres) past which the camera turns
    static constexpr float constAngularVelAxeDownAnglePerSec = 1.0f; // not read

    bool cameraRotateStarted = false; // the turn was announced in this pass
    float m_fDryFriction = 0.0f;      // friction of the dry lane

    // The floor of the lane being played: the stand-in for the game master's holder until it
    // exists (the most recently created floor still alive), or null.
    static ZorvoLaneCollider* Current();

    float DryFriction() const { return m_fDryFriction; }
    // Stores the dry friction and makes it the floor's dynamic friction.
    void SetDryFriction(float fFriction);

    // Raised only by the oil zones, and only with MyGlobals::UseLaneFriction on (it is off).
    void EVENT_USE_OILZONE_FRICTION(float fFriction);
    void EVENT_USE_DRYZONE_FRICTION();

    void OnCollisionEnter(Collider& other, const Collision& c) override;
    void OnCollisionStay(Collider& other, const Collision& c) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<ZorvoLaneCollider>(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFloorFriction(float friction);
    void CheckCameraTurn(Collider& other);
};
} // namespace zorvo
