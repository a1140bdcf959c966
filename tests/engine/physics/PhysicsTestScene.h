/*
 * Fills in body descriptions for a PhysicsWorld and records contact callbacks as text that a test
 * can compare. The builders return the handle that CreateBody gives; a body leaves the world when
 * its handle is destroyed, so the caller must keep even a floor it never mentions again. In
 * EventLog, collision events pass through Record and trigger events go straight to Line, so both
 * end up in one ordered list.
 */
#pragma once
// Small builders shared by the physics tests: a floor, balls, boxes and a pin-shaped hull.

#include "engine/physics/CollisionShape.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zorvo::test
{
constexpr float kStep = 0.02f;

inline PhysicsMaterial Friction(float mu, CombineMode mode = CombineMode::Average)
{
    PhysicsMaterial m;
    m.dynamicFriction = mu;
    m.staticFriction = mu;
    m.frictionCombine = mode;
    return m;
}

// A 4 x 80 m static box whose top face is y = 0.
inline RigidBody MakeFloor(PhysicsWorld& world, PhysicsMaterial material = Friction(0.2f), int layer = 0)
{
    BodyDesc d;
    d.type = BodyType::Static;
    d.shape = CollisionShape::Box(Vec3(2.0f, 0.5f, 40.0f));
    // The box takes half extents, so its top is at -0.5 + 0.5 = 0 and it runs from z = -10 to 70.
    d.position = Vec3(0.0f, -0.5f, 30.0f);
    d.material = material;
    d.layer = layer;
    return world.CreateBody(d);
}

inline RigidBody MakeBall(PhysicsWorld& world, Vec3 position, float radius = 0.108f, float mass = 6.8f)
{
    BodyDesc d;
    d.shape = CollisionShape::Sphere(radius);
    d.mass = mass;
    d.position = position;
    // Without drag, a spin set by a test holds until a contact or torque changes it.
    d.angularDrag = 0.0f;
    d.material = Friction(0.2f);
    return world.CreateBody(d);
}

inline RigidBody MakeBox(PhysicsWorld& world, Vec3 position, Vec3 half, BodyType type = BodyType::Dynamic)
{
    BodyDesc d;
    d.type = type;
    d.shape = CollisionShape::Box(half);
    d.position = position;
    return world.CreateBody(d);
}

// A pin turned from a coarse profile: 0.381 m tall, 0.121 m across at the belly; origin at its base.
inline std::vector<Vec3> PinPoints()
{
    // Heights and radii pair up by index, and the ring loop's 12 must match both lengths. Index 3
    // is the belly: 2 x 0.0605 = 0.121 m.
    const float heights[] = {0.0f,   0.02f,  0.05f, 0.095f, 0.14f, 0.19f,
                             0.235f, 0.254f, 0.30f, 0.343f, 0.37f, 0.381f};
    const float radii[] = {0.0258f, 0.04f,   0.055f, 0.0605f, 0.055f, 0.04f,
                           0.026f,  0.0228f, 0.029f, 0.0323f, 0.022f, 0.006f};
    std::vector<Vec3> points;
    constexpr int kSegments = 12;
    for (int ring = 0; ring < 12; ++ring)
        for (int s = 0; s < kSegments; ++s)
        {
            // Steps of 30 degrees; s ends at 11 (330 degrees), so no point repeats the one at 0.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            points.emplace_back(radii[ring] * std::cos(a), heights[ring], radii[ring] * std::sin(a));
        }
    return points;
}

// Records every event a body hears, as text, in delivery order.
class EventLog : public ContactListener
{
public:
    std::vector<std::string> lines;
    std::vector<ContactPoint> lastContacts;
    Vec3 lastRelativeVelocity{0.0f};

    void OnCollisionEnter(RigidBody& self, const Collision& c) override { Record("enter", self, c); }
    void OnCollisionStay(RigidBody& self, const Collision& c) override { Record("stay", self, c); }
    void OnCollisionExit(RigidBody& self, const Collision& c) override { Record("exit", self, c); }
    void OnTriggerEnter(RigidBody& self, RigidBody& other) override { Line("trigger-enter", self, other); }
    void OnTriggerStay(RigidBody& self, RigidBody& other) override { Line("trigger-stay", self, other); }
    void OnTriggerExit(RigidBody& self, RigidBody& other) override { Line("trigger-exit", self, other); }

    int Count(const std::string& kind) const
    {
        int n = 0;
        // The kind must start the line and end at the space, so "enter" does not count
        // "trigger-enter" lines.
        for (const std::string& l : lines)
            n += l.rfind(kind + " ", 0) == 0 ? 1 : 0;
        return n;
    }

private:
    void Record(const char* kind, RigidBody& self, const Collision& c)
    {
        Line(kind, self, *c.other);
        // Copied so that tests can read the contacts after the callback; trigger events leave the
        // previous values in place.
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        lastRelativeVelocity = c.relativeVelocity;
    }
    void Line(const char* kind, RigidBody& self, RigidBody& other)
    {
        // Body 3 hearing about body 7 gives "enter 3<-7".
        lines.push_back(std::string(kind) + " " + std::to_string(self.Id()) + "<-" +
                        std::to_string(other.Id()));
    }
};

} // namespace zorvo::test
