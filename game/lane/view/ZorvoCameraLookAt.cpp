/*
 * Each late frame takes the line from rig to target, using world positions, and blends only the
 * rotation towards it.
 */
#include "game/lane/view/ZorvoCameraLookAt.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/lane/view/CameraMath.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoCameraLookAt, )

void ZorvoCameraLookAt::LateUpdate()
{
    const SceneObject* looked = target.Get();
    if (looked == nullptr)
        return;
    Transform& t = GetSceneObject().GetTransform();
    const glm::vec3 to = looked->GetTransform().GetPosition() - t.GetPosition();
    // A target exactly at the rig's position gives no direction, so the rotation is kept.
    if (glm::dot(to, to) <= 0.0f)
        return;
    t.SetRotation(cameramath::Lerp(t.GetRotation(), cameramath::LookRotation(to, upward),
                                   Time::DeltaTime() * lerpSpeed));
}
} // namespace zorvo
