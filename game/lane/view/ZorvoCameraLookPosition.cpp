/*
 * Works on the fixed step from a stored point and direction rather than a live object, so the goal
 * stands still until the fields change. It writes position only.
 */
#include "game/lane/view/ZorvoCameraLookPosition.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/view/CameraMath.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoCameraLookPosition,
    ZORVO_HANDLER(EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS))
// clang-format on

void ZorvoCameraLookPosition::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoCameraLookPosition::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoCameraLookPosition::EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce)
{
    IsHookTutorial = bForce;
}

void ZorvoCameraLookPosition::FixedUpdate()
{
    // The two switches are independent: when the tutorial lets go, movement resumes only if
    // isActive is still set.
    if (!isActive || IsHookTutorial)
        return;
    // The direction is not normalized here, so its length scales the distance: (0, 0, 2) with 2 m
    // puts the goal 4 m back.
    const glm::vec3 goal = lookPosition - lookDirection * lookDistance;
    Transform& t = GetSceneObject().GetTransform();
    const glm::vec3 c = t.GetPosition();
    const float dt = Time::FixedDeltaTime();
    t.SetPosition({cameramath::Lerp(c.x, goal.x, dt * lerpSpeedX),
                   cameramath::Lerp(c.y, lookHeight, dt * lerpSpeedY),
                   cameramath::Lerp(c.z, goal.z, dt * lerpSpeedZ)});
}
} // namespace zorvo
