/*
 * Steers a camera's field of view in the late update, from where the target and the camera stand
 * in that frame.
 */
#include "game/lane/view/ZorvoCameraZoom.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/lane/view/CameraMath.h"

#include <glm/geometric.hpp>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoCameraZoom, )

namespace
{
constexpr float kLeastDistance = 1e-4f; // m: nearer than this there is no size to keep
}

void ZorvoCameraZoom::Start()
{
    if (const render::Camera* camera = targetCamera.Get())
        initialFov = camera->fieldOfView;
}

void ZorvoCameraZoom::LateUpdate()
{
    const SceneObject* zoomed = target.Get();
    render::Camera* camera = targetCamera.Get();
    if (zoomed == nullptr || camera == nullptr)
        return;
    const float d = glm::distance(zoomed->GetTransform().GetPosition(),
                                  camera->GetSceneObject().GetTransform().GetPosition());
    // The negated test also catches a distance that is not a number, which would otherwise spoil
    // the field of view for good.
    if (!(d > kLeastDistance))
        return;
    // Closes a share of the remaining gap: at 0.02 s a frame and a lerpSpeed of 10, a fifth.
    camera->fieldOfView = cameramath::Lerp(camera->fieldOfView, cameramath::FieldOfViewForSize(targetSize, d),
                                           Time::DeltaTime() * lerpSpeed);
}
} // namespace zorvo
