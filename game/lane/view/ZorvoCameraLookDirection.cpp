/*
 * Each late frame turns the stored direction into a unit vector with z made positive, then blends
 * the rig's rotation towards it; a bus event can suspend this.
 */
#include "game/lane/view/ZorvoCameraLookDirection.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/view/CameraMath.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoCameraLookDirection,
    ZORVO_HANDLER(EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS))
// clang-format on

void ZorvoCameraLookDirection::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoCameraLookDirection::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoCameraLookDirection::EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce)
{
    IsHookTutorial = bForce;
}

void ZorvoCameraLookDirection::LateUpdate()
{
    // The squared length is tested, so directions shorter than about 0.0003 are skipped before
    // normalize could divide by zero.
    if (IsHookTutorial || glm::dot(direction, direction) <= 1e-7f)
        return;
    glm::vec3 n = glm::normalize(direction);
    // Only z is mirrored: (0.6, 0, -0.8) becomes (0.6, 0, 0.8), keeping the sideways part.
    n.z = std::abs(n.z);
    vNormal = n;
    Transform& t = GetSceneObject().GetTransform();
    t.SetRotation(cameramath::Lerp(t.GetRotation(), cameramath::LookRotation(n, upward),
                                   Time::DeltaTime() * lerpSpeed));
}
} // namespace zorvo
