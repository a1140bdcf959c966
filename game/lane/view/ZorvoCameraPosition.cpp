/*
 * A bus event captures a forced goal once, and each late frame then eases towards either that goal
 * or the ordinary target.
 */
#include "game/lane/view/ZorvoCameraPosition.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/view/CameraMath.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoCameraPosition,
    ZORVO_HANDLER(EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS))
// clang-format on

void ZorvoCameraPosition::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoCameraPosition::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoCameraPosition::EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS(bool bForce)
{
    IsHookTutorial = bForce;
    if (bForce)
    {
        // Captured only on the switch to true; releasing leaves the stored goal untouched.
        const glm::vec3 p = GetSceneObject().GetTransform().GetPosition();
        m_vTargetPos = glm::vec3(-0.5f, p.y, p.z);
    }
}

void ZorvoCameraPosition::LateUpdate()
{
    // The forced goal is applied even when no target was set.
    if (IsHookTutorial)
        targetPosition = m_vTargetPos;
    else if (IsNoTarget(targetPosition))
        return;
    Transform& t = GetSceneObject().GetTransform();
    const glm::vec3 c = t.GetPosition();
    // Taking the current height makes the blend leave y alone. It must follow the no-target test,
    // which compares all components with negative infinity.
    targetPosition.y = c.y;
    t.SetPosition(cameramath::Lerp(c, targetPosition, Time::DeltaTime() * lerpSpeed));
}
} // namespace zorvo
