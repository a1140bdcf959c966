#pragma once
// The lane description on the lane root: pin spots, where the ball waits and where it is brought
// for aiming. The lane's components find it on the root (or among their parents); it has no
// behaviour of its own. Positions are those of the named objects, in world metres.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class ZorvoLaneInfo : public Component
{
    ZORVO_CLASS(ZorvoLaneInfo, Component)

public:
    int laneNumber = 1;
    std::vector<Handle<SceneObject>> arrayPin; // the ten pin spots; index = pin number - 1
    Handle<SceneObject> transformBallSpawn;    // where the ball is made and waits
    Handle<SceneObject> transformBallControl;  // where the ball is brought for aiming
    Handle<SceneObject> rootFrame;             // scene grouping only; no code reads it
    Handle<SceneObject> rootGraphic;           // scene grouping only; no code reads it
};
} // namespace zorvo
