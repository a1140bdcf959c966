#pragma once
// One oil patch: a trigger volume on the lane ("oilzone" layer) that switches a ball's friction
// while the ball's core is inside it. It reacts only to the "ball_core" colliders and acts on the
// ZorvoBall among that collider's parents: on entry the ball takes the patch's friction (combined
// by minimum), at every step inside it re-applies it (so leaving one of two overlapping patches
// does not leave the ball dry), on exit it goes back to the dry lane (combined by maximum).

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace zorvo
{
class ZorvoBall;

class OilZoneCtrl : public Component, public PhysicsReceiver
{
    ZORVO_CLASS(OilZoneCtrl, Component)

public:
    explicit OilZoneCtrl(float dynamicFriction = 0.015f) : m_fDynamicFriction(dynamicFriction) {}

    float m_fDynamicFriction; // the ball's dynamic friction inside this patch

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static ZorvoBall* BallOf(Collider& other);
};
} // namespace zorvo
