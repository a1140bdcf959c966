#pragma once
// One pin: a dynamic body turned from the regulation profile (convex hull, layer "pin"), with a
// preview collider on a child ("pin_sim", touched only by the trajectory preview). It tells
// everyone when the ball touches it (EVENT_HIT_PIN, global) and counts contacts for the crash
// sound (EVENT_INCREASE_HIT_PIN_COUNT, global): ball contacts only while a single pin has been
// touched, pin-on-pin contacts always. Contacts of a ball already below 0.05 m (in the gutter or the
// pit) are ignored entirely.
//
// Pins use continuous detection so a fast ball cannot pass through one. Main thread only.

#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class ZorvoPinManager;

class ZorvoPin : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoPin, ZorvoLaneSubObject)

public:
    static constexpr float kDefaultMass = 1.5f;      // kg, when the weight table is unusable
    static constexpr float kIgnoreBallBelow = 0.05f; // m: ball height under which contacts are ignored
    static constexpr float kEffectSpeed = 3.0f;      // m/s: contacts faster than this show an effect
    static constexpr float kEffectSeconds = 1.0f;    // s an effect copy is kept out of the pool

    Handle<Collider> colliderSim;        // set in the template; no code reads it
    Handle<Collider> CapsuleColliderSim; // the preview collider
    int pinNo = -1;                      // 1..10 in rack order; -1 until placed
    int countCollider = 0;               // not read
    bool pauseHitSound = false;          // not read
    float m_fCollideSpeed = 0.0f;        // m/s, relative speed of the last counted contact
    float m_fVelocityDivider = 3.0f;
    float m_fEffectScale_Min = 1.0f;
    float m_fEffectScale_Max = 3.0f;

    void EnableSimCollider(bool isEnable);
    bool IsPin589() const { return pinNo == 5 || pinNo == 8 || pinNo == 9; }
    // Degrees between the pin's up axis and world up.
    float TiltDegrees() const;

    void OnCollisionEnter(Collider& other, const Collision& c) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<ZorvoPin>(); }

protected:
    void Awake() override;

private:
    enum class Effect
    {
        HitSpark,
        PinHit
    };
    void CountContact(const Collision& c, Effect effect);
    void ShowEffect(Effect effect, const glm::vec3& point);
    ZorvoPinManager* Manager() const;
};
} // namespace zorvo
