#pragma once
// The pit's mat: a soft, dead surface. Our rigid bodies have no rolling resistance, so a pin lying
// on its side (or the ball) would roll about the pit floor for seconds and keep the whole pile
// awake. While a moving body touches the mat its angular drag is kLyingDrag; when it leaves the
// mat (bounces off, is lifted out by the sweep, is reset) it gets back the drag it was built with.
// The pit floor carries one for everything, each gutter one for pins only (a pin lying in the
// trough would rock there for ever; the ball must roll on to the pit). The kickbacks are untouched,
// and the deck keeps only the still rule below, with a tighter radius (DeckRules), so nothing a
// moving pin does on the deck changes. What lies on a mat also falls asleep
// sooner: its sleep threshold is raised to kLyingSleepThreshold while it touches the mat (a pin
// rocking in the trough or a pile in the pit stops instead of jittering on), and given back when it
// leaves. A body that has stayed on the mat (its centre of mass) within kStillRadius of one place for
// kStillTime (the mat's still time) is put to sleep outright (a pin wedged between the trough and a standing
// pin rattles in place above any threshold); whatever touches it wakes it again. Main thread only.

#include "engine/physics/Collider.h"
#include "game/lane/LanePhysics.h"

#include <cstdint>
#include <map>

namespace zorvo
{
class LanePitMat : public Component, public PhysicsReceiver
{
    ZORVO_CLASS(LanePitMat, Component)

public:
    static constexpr float kLyingDrag = 20.0f;           // 1/s, angular drag of a body on the mat
    static constexpr float kLyingSleepThreshold = 0.02f; // J/kg, sleep threshold of a body on the mat
    static constexpr float kStillRadius = 0.08f;         // m
    static constexpr float kStillTime = 0.25f;           // s of game time, in the pit and the gutters
    static constexpr float kDeckStillTime = 1.0f;        // s: a pin on the deck may still be tipping over
    static constexpr int kAnyLayer = -1;

    // What the mat does to the bodies on it.
    struct Rules
    {
        int onlyLayer = kAnyLayer;                   // only bodies on this layer (kAnyLayer: every body)
        float linearDrag = 0.0f;                     // > 0: slide against at least this linear drag
        float angularDrag = kLyingDrag;              // < 0: keep the body's own
        float sleepThreshold = kLyingSleepThreshold; // raised to at least this; 0: the body's own
        float stillRadius = kStillRadius;
        bool sleepNeighbours = true; // a still body takes its slow neighbours to sleep with it
        float stillTime = kStillTime;
    };

    // The deck under the rack: pins only, nothing slowed, but a pin that stands or lies in place
    // (its centre of mass within 2 cm, which a pin tilted past its tipping angle of about 10 degrees
    // leaves) for kDeckStillTime sleeps: without rolling resistance a pin left rocking on its base rim
    // wobbles on for seconds. Its neighbours stay awake (one of them may just be tipping over).
    static Rules DeckRules() { return {LaneLayer::Pin, 0.0f, -1.0f, 0.0f, 0.02f, false, kDeckStillTime}; }

    // Only bodies on onlyLayer are slowed (kAnyLayer: every body). With linearDrag > 0 a body on
    // the mat also slides against at least that linear drag, and gets the linear drag it came with
    // back when it leaves.
    explicit LanePitMat(int onlyLayer = kAnyLayer, float linearDrag = 0.0f) : m_rules{onlyLayer, linearDrag}
    {
    }
    explicit LanePitMat(const Rules& rules) : m_rules(rules) {}
    const Rules& GetRules() const { return m_rules; }
    float LinearDrag() const { return m_rules.linearDrag; }
    int OnlyLayer() const { return m_rules.onlyLayer; }

    void OnCollisionEnter(Collider& other, const Collision& collision) override;
    void OnCollisionStay(Collider& other, const Collision& collision) override;
    void OnCollisionExit(Collider& other, const Collision& collision) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<LanePitMat>(); }

private:
    Rigidbody* MovingBody(Collider& other) const;
    void SleepWithNeighbours(RigidBody& body) const;

    Rules m_rules;
    struct Before
    {
        float linearDrag = 0.0f;
        float sleepThreshold = 0.0f;
        glm::vec3 stillSince{0.0f}; // where it has stayed since
        int stillSteps = 0;         // steps it has stayed there
    };
    std::map<std::uint32_t, Before> m_slowed; // body id -> what it had before the mat
};
} // namespace zorvo
