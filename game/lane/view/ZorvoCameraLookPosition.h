#pragma once
// Holds the rig behind a point: every fixed step, while active, the rig eases towards the point
// lookDistance metres before lookPosition along lookDirection, at the fixed height lookHeight, each
// axis at its own speed. The tutorial's force switch (EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS) holds it
// still. A behaviour of the lane camera's rig; registers its EVENT_ handlers when created. Metres;
// speeds are lerp rates per second. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class ZorvoCameraLookPosition : public Component
{
    ZORVO_CLASS(ZorvoCameraLookPosition, Component)

public:
    bool isActive = false;
    glm::vec3 lookPosition{0.0f};
    glm::vec3 lookDirection{0.0f, 0.0f, 1.0f};
    float lookHeight = 0.75f; // world y
    float lookDistance = 2.0f;
    float lerpSpeedX = 10.0f;
    float lerpSpeedY = 1.0f;
    float lerpSpeedZ = 10.0f;
    bool IsHookTutorial = false;

    void EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce);

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
};
} // namespace zorvo
