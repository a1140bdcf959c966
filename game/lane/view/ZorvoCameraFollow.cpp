/*
 * Each fixed step reads the target's position, places a goal behind it and moves the rig part of
 * the way there; rotation is left to other behaviours.
 */
#include "game/lane/view/ZorvoCameraFollow.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/lane/view/CameraMath.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoCameraFollow, )

void ZorvoCameraFollow::FixedUpdate()
{
    const SceneObject* followed = target.Get();
    if (followed == nullptr)
        return;
    const glm::vec3 p = followed->GetTransform().GetPosition();
    float x0 = p.x;
    if (isCeneterLineFollow)
    {
        // Overwrites the public direction, so it stays straight down the lane after the flag is
        // cleared, until a new one is set.
        x0 = centerLineX;
        followDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    const glm::vec3 goal = glm::vec3(x0, p.y, p.z) - followDirection * followDistance;
    Transform& t = GetSceneObject().GetTransform();
    const glm::vec3 c = t.GetPosition();
    const float dt = Time::FixedDeltaTime();
    t.SetPosition({cameramath::Lerp(c.x, goal.x, dt * lerpSpeedX),
                   cameramath::Lerp(c.y, followHeight, dt * lerpSpeedY),
                   cameramath::Lerp(c.z, goal.z, dt * lerpSpeedZ)});
}
} // namespace zorvo
