#pragma once
// Cameras that orbit an object for viewing it (showcases), and the component that keeps an object
// facing a point above another.
//
// OrbitCamera: placed at target + rotation(pitch _y, yaw _x) x (0, 0, -_distance); every late frame
// (unless paused) the pitch is clamped to [yMinLimit, yMaxLimit] and the camera placed again; the
// scroll wheel zooms by _zoomStep per notch (towards the player: further away), never nearer than
// kMinDistance.
// TouchOrbit: every frame one moving touch on the right half of the frame (of two touches, the
// first such, else the second) turns it: yaw += dx x xSpeed x 0.02, pitch -= dy x ySpeed x 0.02,
// clamped; something between the target and the camera brings the camera in front of it for that
// frame (never through the target: not nearer than distanceMin).
// LookAtCamera: every frame looks at target + offset with world up.
//
// Degrees, metres, frame pixels (origin bottom left). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class SceneObject;

// An angle brought into [-360, 360] by one turn, then clamped to [min, max].
float ClampOrbitAngle(float angle, float min, float max);

class OrbitCamera : public Component
{
    ZORVO_CLASS(OrbitCamera, Component)

public:
    static constexpr float kMinDistance = 0.1f; // m

    Handle<SceneObject> _target;
    float _distance = 20.0f;
    float _zoomStep = 1.0f;
    float _xSpeed = 1.0f;
    float _ySpeed = 1.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float _x = 0.0f; // yaw
    float _y = 0.0f; // pitch
    bool pauseUpdate = false;
    glm::vec3 _distanceVector{0.0f};

    void SetZoom(float distance);
    float GetZoom() const { return _distance; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Rotate(float x, float y);
};

class TouchOrbit : public Component
{
    ZORVO_CLASS(TouchOrbit, Component)

public:
    Handle<SceneObject> target;
    float distance = 8.0f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distanceMin = 0.5f;
    float distanceMax = 15.0f;
    float x = 0.0f;
    float y = 0.0f;

    // The distance this frame placed the camera at (the blocked one when something was in the way).
    float PlacedDistance() const { return m_placed; }

protected:
    void Start() override;
    void Update() override;

private:
    float m_placed = 0.0f;
};

class LookAtCamera : public Component
{
    ZORVO_CLASS(LookAtCamera, Component)

public:
    Handle<SceneObject> target;
    glm::vec3 offset{0.0f, 1.0f, 0.0f};

protected:
    void Update() override;
};
} // namespace zorvo
