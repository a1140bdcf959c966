#pragma once
// An actor that belongs to one lane (pins, sensors, pit, gutter): it finds the lane description
// among its parents when created, again when it starts if that failed, and addresses its events
// to that lane's root object only. Without a lane root its lane events reach nobody.

#include "game/lane/ZorvoActor.h"

namespace zorvo
{
class ZorvoLaneInfo;

class ZorvoLaneSubObject : public ZorvoActor
{
    ZORVO_CLASS(ZorvoLaneSubObject, ZorvoActor)

public:
    Handle<ZorvoLaneInfo> laneRoot; // empty when no lane description was found

    // The lane root's scene object, or null.
    SceneObject* LaneRootObject() const;

protected:
    void Awake() override;
    void Start() override;
};
} // namespace zorvo
