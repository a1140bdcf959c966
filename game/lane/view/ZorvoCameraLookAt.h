#pragma once
// Turns the rig towards a target: every late frame its rotation eases towards the look rotation from
// the rig to the target (up: upward) at lerpSpeed per second. Off while it has no target. A behaviour
// of the lane camera's rig. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class SceneObject;

class ZorvoCameraLookAt : public Component
{
    ZORVO_CLASS(ZorvoCameraLookAt, Component)

public:
    Handle<SceneObject> target;
    glm::vec3 upward{0.0f, 1.0f, 0.0f};
    float lerpSpeed = 1.0f;

protected:
    void LateUpdate() override;
};
} // namespace zorvo
