#pragma once
// The pit behind the pin deck: a trigger that tells the lane when the ball or a pin falls in.
// Only colliders with a body that moves (dynamic or kinematic) count, tested by the layer of the
// collider's own object; events go to the lane root only:
//   EVENT_HIT_BASEMENT_BALL(SceneObject* ball)   a "ball" collider entered
//   EVENT_HIT_BASEMENT_PIN(ZorvoPin* pin)        a "pin" collider entered

#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"

namespace zorvo
{
class ZorvoBasement : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoBasement, ZorvoLaneSubObject)

public:
    void OnTriggerEnter(Collider& other) override;
};
} // namespace zorvo
