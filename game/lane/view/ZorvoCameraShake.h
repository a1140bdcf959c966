#pragma once
// Shakes its object's rotation when the lane's pins are struck hard. Shake(amount) waits 0.05 s,
// then, unless a shake is already running, shakes the rotation by amount degrees about a random axis
// dying out over 1 s; a shake counts as running for 1.5 s from its last request, and a request while
// one runs only restarts that count. On an object with a camera it does nothing while that camera is
// disabled (a replay camera not in use). Initialize puts the object's rotation back to where it was
// when created, at once or, while a shake runs, when the shake's time is up.
//
// The lane camera adds it to its shake transform and to each replay camera and starts both calls.
// Rotations are the object's local rotation. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/gtc/quaternion.hpp>

namespace zorvo
{
namespace render
{
class Camera;
}

class ZorvoCameraShake : public Component
{
    ZORVO_CLASS(ZorvoCameraShake, Component)

public:
    static constexpr float kDelay = 0.05f;          // s before a shake starts
    static constexpr float kShakeDuration = 1.0f;   // s the rotation shakes
    static constexpr float kRunningDuration = 1.5f; // s a shake counts as running

    bool shakeStarted = false;
    glm::quat rotateInitial{1.0f, 0.0f, 0.0f, 0.0f};
    Handle<render::Camera> cameraReplay;
    float m_fElased = 0.0f; // s since the running shake was last requested

    void Shake(float amount);
    void Initialize();

protected:
    void Awake() override;

private:
    Routine RoutineShake(float amount);
    Routine RoutineRestoreAfterShake();
};
} // namespace zorvo
