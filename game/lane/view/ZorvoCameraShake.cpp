/*
 * Shakes the object's local rotation after a short delay and later puts the resting rotation back.
 * Shake runs a timed routine that starts the tween and counts its running time; Initialize
 * restores at once, or waits while a shake is marked as started. The started flag and elapsed time
 * link the two routines.
 */
#include "game/lane/view/ZorvoCameraShake.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <glm/geometric.hpp>

#include <random>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoCameraShake, )

namespace
{
glm::vec3 RandomUnitVector()
{
    // The fixed seed gives the same sequence of shake axes on every run.
    static std::minstd_rand random(20250101u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (;;)
    {
        const glm::vec3 v(unit(random), unit(random), unit(random));
        const float l2 = glm::dot(v, v);
        // Points outside the unit ball are redrawn so that directions are not denser towards the
        // cube's corners; points near zero are redrawn to avoid a tiny divisor.
        if (l2 > 1e-4f && l2 <= 1.0f)
            return v / std::sqrt(l2);
    }
}
} // namespace

void ZorvoCameraShake::Awake()
{
    // Whatever local rotation the object has now becomes the resting pose for every restore.
    rotateInitial = GetSceneObject().GetTransform().GetLocalRotation();
    cameraReplay = GetSceneObject().GetComponent<render::Camera>();
}

void ZorvoCameraShake::Shake(float amount)
{
    // Only a disabled camera blocks the shake; an object without a camera still shakes.
    if (const render::Camera* camera = cameraReplay.Get(); camera != nullptr && !camera->IsEnabled())
        return;
    // One timer: a repeat replaces the waiting or counting routine, the running tween goes on.
    StopRoutine(std::string_view("RoutineShake"));
    StartRoutine(RoutineShake(amount), "RoutineShake");
}

Routine ZorvoCameraShake::RoutineShake(float amount)
{
    for (float t = 0.0f; t < kDelay; t += Time::DeltaTime())
        co_await NextTick{};
    if (!shakeStarted)
    {
        tween::ShakeRotation(GetSceneObject(), amount * RandomUnitVector(), kShakeDuration);
        shakeStarted = true;
    }
    // A repeat starts the count again, which also postpones a waiting restore.
    m_fElased = 0.0f;
    while (m_fElased < kRunningDuration)
    {
        co_await NextTick{};
        m_fElased += Time::DeltaTime();
    }
    shakeStarted = false;
}

void ZorvoCameraShake::Initialize()
{
    if (shakeStarted)
    {
        StopRoutine(std::string_view("RoutineRestoreAfterShake"));
        StartRoutine(RoutineRestoreAfterShake(), "RoutineRestoreAfterShake");
        return;
    }
    // The tween must end before the rotation is written, or it could overwrite the resting pose.
    tween::KillTweens(GetSceneObject());
    GetSceneObject().GetTransform().SetLocalRotation(rotateInitial);
    shakeStarted = false;
}

Routine ZorvoCameraShake::RoutineRestoreAfterShake()
{
    // Ends on the full count or when RoutineShake clears the flag, whichever this routine sees
    // first.
    while (m_fElased < kRunningDuration && shakeStarted)
        co_await NextTick{};
    tween::KillTweens(GetSceneObject());
    GetSceneObject().GetTransform().SetLocalRotation(rotateInitial);
    shakeStarted = false;
}
} // namespace zorvo
