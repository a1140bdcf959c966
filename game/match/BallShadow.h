#pragma once
// The soft dark disc under the ball: follows its target across the lane at the floor's height and
// hides when the target is gone or lifted off the lane (in the pit). The lane master makes one for
// the first ball and hands it each new ball.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;

class BallShadow : public Component
{
    ZORVO_CLASS(BallShadow, Component)

public:
    static constexpr float kRadius = 0.13f; // m
    float floorY = 0.0f;                    // world height of the surface it lies on
    Handle<SceneObject> target;

    // Makes the disc object under parent, keeping world placement.
    static BallShadow* Make(SceneObject* parent);
    void SetTarget(SceneObject* inTarget);
    // Takes a new target and jumps under it at once.
    void ResetPositionAndTarget(SceneObject* inTarget);

protected:
    void LateUpdate() override;

private:
    void Follow();
};
} // namespace zorvo
