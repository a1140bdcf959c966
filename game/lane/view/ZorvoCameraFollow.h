#pragma once
// Follows a target from behind: every fixed step the rig eases towards a point followDistance metres
// before the target along followDirection, at the fixed height followHeight (the target's height is
// never followed), each axis at its own speed. On the centre line the rig keeps x = centerLineX and
// looks straight down the lane. Off while it has no target. A behaviour of the lane camera's rig
// (ZorvoCameraControl sets its fields). Metres; speeds are lerp rates per second. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class SceneObject;

class ZorvoCameraFollow : public Component
{
    ZORVO_CLASS(ZorvoCameraFollow, Component)

public:
    Handle<SceneObject> target;
    glm::vec3 followDirection{0.0f, 0.0f, 1.0f}; // from the camera to the target
    float followHeight = 0.75f;                  // world y
    float followDistance = 2.0f;
    float lerpSpeedX = 10.0f;
    float lerpSpeedY = 1.0f;
    float lerpSpeedZ = 10.0f;
    float centerLineX = 0.0f;
    bool isCeneterLineFollow = false;

protected:
    void FixedUpdate() override;
};
} // namespace zorvo
