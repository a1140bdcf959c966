#pragma once
// Keeps a target at a set apparent size: every late frame the camera's vertical field of view eases
// towards the one under which targetSize metres fill the picture height at the target's distance, at
// lerpSpeed per second. A target at the camera itself (distance zero) leaves the field of view as it
// is. Off while it has no target or no camera. A behaviour of the lane camera's rig. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace render
{
class Camera;
}

class ZorvoCameraZoom : public Component
{
    ZORVO_CLASS(ZorvoCameraZoom, Component)

public:
    float targetSize = 1.0f; // metres across the view height
    Handle<SceneObject> target;
    float lerpSpeed = 10.0f;
    Handle<render::Camera> targetCamera;
    float initialFov = 0.0f; // degrees: the camera's when this behaviour was created

protected:
    void Start() override;
    void LateUpdate() override;
};
} // namespace zorvo
