/*
 * Sets the viewport of the camera on the same object once, in Awake; without such a camera it does
 * nothing.
 */
#include "game/lane/view/CameraResolution.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/lane/view/CameraFit.h"

namespace zorvo
{
ZORVO_CLASS_INFO(CameraResolution, )

void CameraResolution::Awake()
{
    if (render::Camera* camera = GetSceneObject().GetComponent<render::Camera>())
        camera->viewport = camerafit::ResolutionViewport(render::Camera::GetScreenSize());
}
} // namespace zorvo
