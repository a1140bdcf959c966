#pragma once
// Keeps the floor's friction from outliving the lane: it remembers the floor's dynamic and static
// friction when created and writes them back when destroyed. Its floor is the body it is given,
// else the first collider below its object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace zorvo
{
class Collider;

class FloorFrictionCtrl : public Component
{
    ZORVO_CLASS(FloorFrictionCtrl, Component)

public:
    Handle<Collider> m_physicsMatFloor; // the floor whose material is kept; empty: found at Awake
    float m_fOriginalFriction_Dynamic = 0.0f;
    float m_fOriginalFriction_Static = 0.0f;

    // [dynamic, static] friction as two numbers; nothing in the game raises it.
    void EVENT_FRICTION_CHANGED(const ValueList& arrFriction);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFrictions(float dynamicFriction, float staticFriction);
};
} // namespace zorvo
