/*
 * Fits a chosen camera's viewport once, in Awake.
 */
#include "game/lane/view/CameraSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/lane/view/CameraFit.h"

namespace zorvo
{
ZORVO_CLASS_INFO(CameraSetup, )

void CameraSetup::Awake()
{
    if (m_camera.IsEmpty())
        m_camera = GetSceneObject().GetComponent<render::Camera>();
    // Starts from the camera's current viewport, so a custom rectangle is inset rather than
    // replaced.
    if (render::Camera* camera = m_camera.Get())
        camera->viewport = camerafit::SetupViewport(render::Camera::GetScreenSize(), camera->viewport);
}
} // namespace zorvo
