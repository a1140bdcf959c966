#pragma once
// Slides the rig over the ground towards a target point: every late frame the rig's x and z ease
// towards targetPosition at lerpSpeed per second (its height stays). The no-target value is negative
// infinity in every component. The tutorial's force switch (EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS)
// redirects it to x = -0.5 at the height and z the rig had when the switch came, and that goal stays
// until the lane camera sets or clears the target. A behaviour of the lane camera's rig; registers
// its EVENT_ handlers when created. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <limits>

namespace zorvo
{
class ZorvoCameraPosition : public Component
{
    ZORVO_CLASS(ZorvoCameraPosition, Component)

public:
    static constexpr glm::vec3 kNoTarget{-std::numeric_limits<float>::infinity()};

    glm::vec3 targetPosition{kNoTarget};
    float lerpSpeed = 1.0f;
    bool IsHookTutorial = false;
    glm::vec3 m_vTargetPos{0.0f}; // the forced goal

    static bool IsNoTarget(const glm::vec3& p) { return p == kNoTarget; }

    void EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};
} // namespace zorvo
