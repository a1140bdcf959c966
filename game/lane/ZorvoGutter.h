#pragma once
// A gutter: a solid trough beside the lane. When a collision with a "ball" object begins it raises
// EVENT_HIT_GUTTER (no arguments) to the lane root only.

#include "game/lane/LaneBody.h"
#include "game/lane/ZorvoLaneSubObject.h"

namespace zorvo
{
class ZorvoGutter : public ZorvoLaneSubObject, public LaneContactReceiver
{
    ZORVO_CLASS(ZorvoGutter, ZorvoLaneSubObject)

public:
    void OnLaneCollisionEnter(LaneBody& self, LaneBody& other, const Collision& c) override;
};
} // namespace zorvo
