#pragma once
// A gutter: a solid trough beside the lane. When a collision with a "ball" object begins it raises
// EVENT_HIT_GUTTER (no arguments) to the lane root only.

#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"

namespace zorvo
{
class ZorvoGutter : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoGutter, ZorvoLaneSubObject)

public:
    void OnCollisionEnter(Collider& other, const Collision& c) override;
};
} // namespace zorvo
