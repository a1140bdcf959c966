#pragma once
// What a body hears about its contacts. The world collects contacts and trigger overlaps during a
// step and delivers them after it, before Step/Simulate returns (see docs/physics.md for the order).
// Handlers may change bodies, create bodies and destroy bodies (a destroyed body hears nothing
// more); they must not step the world.

#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>

namespace zorvo
{
class RigidBody;

struct ContactPoint
{
    Vec3 point{0.0f};        // world position, metres (midway between the two surfaces)
    Vec3 normal{0.0f};       // unit, pointing from the other body towards this one
    float separation = 0.0f; // metres, negative when the surfaces overlap
};

struct Collision
{
    RigidBody* other = nullptr; // valid during the call only
    // This body's velocity minus the other's at the start of the step (m/s): the approach speed.
    Vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts; // empty on exit; valid during the call only
};

// The calls a listener hears, as bits of HeardEvents().
namespace Hears
{
constexpr std::uint8_t CollisionEnter = 1;
constexpr std::uint8_t CollisionStay = 2;
constexpr std::uint8_t CollisionExit = 4;
constexpr std::uint8_t TriggerEnter = 8;
constexpr std::uint8_t TriggerStay = 16;
constexpr std::uint8_t TriggerExit = 32;
constexpr std::uint8_t All = 63;
} // namespace Hears

class ContactListener
{
public:
    virtual ~ContactListener() = default;

    // Which of the calls below this listener wants (Hears bits), asked after each step before the
    // delivery: the others are not made, and a pair whose event neither body hears gets no contact
    // points gathered. A change made by a handler counts from the next step. Every call by default.
    virtual std::uint8_t HeardEvents() const { return Hears::All; }

    virtual void OnCollisionEnter(RigidBody& self, const Collision& collision);
    virtual void OnCollisionStay(RigidBody& self, const Collision& collision);
    virtual void OnCollisionExit(RigidBody& self, const Collision& collision);

    virtual void OnTriggerEnter(RigidBody& self, RigidBody& other);
    virtual void OnTriggerStay(RigidBody& self, RigidBody& other);
    virtual void OnTriggerExit(RigidBody& self, RigidBody& other);
};

} // namespace zorvo
