#pragma once
// Turns the rig to look along a direction: every late frame, while the direction is not zero, the
// rotation eases towards the look rotation of that direction (mirrored forward when it points back
// up the lane: the camera never looks towards the bowler) at lerpSpeed per second. The tutorial's
// force switch (EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS) holds it still. A behaviour of the lane
// camera's rig; registers its EVENT_ handlers when created. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class ZorvoCameraLookDirection : public Component
{
    ZORVO_CLASS(ZorvoCameraLookDirection, Component)

public:
    glm::vec3 direction{0.0f}; // zero: off
    glm::vec3 upward{0.0f, 1.0f, 0.0f};
    float lerpSpeed = 1.0f;
    glm::vec3 vNormal{0.0f}; // the direction last applied, unit
    bool IsHookTutorial = false;

    void EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};
} // namespace zorvo
