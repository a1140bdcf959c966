#pragma once
// A gutter: a solid trough beside the lane. When a collision with a "ball" object begins it raises
// EVENT_HIT_GUTTER (no arguments) to the lane root only, once per ball: a ball rolling over the
// lip touches and leaves the trough several times before it lies in it, and each ball is one roll.

#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"

namespace zorvo
{
class ZorvoGutter : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoGutter, ZorvoLaneSubObject)

public:
    void OnCollisionEnter(Collider& other, const Collision& c) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<ZorvoGutter>(); }

private:
    Handle<Collider> m_announcedBall; // the ball this gutter has told the lane about
};
} // namespace zorvo
