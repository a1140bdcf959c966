#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace zorvo::render
{
ZORVO_CLASS_INFO(Camera, )

namespace
{
glm::vec2 g_screenSize(1280.0f, 720.0f);
} // namespace

Camera::~Camera()
{
    RenderRegistry<Camera>::Remove(this);
}

void Camera::OnEnable()
{
    RenderRegistry<Camera>::Add(this);
}

void Camera::OnDisable()
{
    RenderRegistry<Camera>::Remove(this);
}

CameraView Camera::GetView() const
{
    CameraView view;
    view.position = GetTransform().GetPosition();
    view.rotation = GetTransform().GetRotation();
    view.verticalFovDegrees = fieldOfView;
    view.nearPlane = nearClip;
    view.farPlane = farClip;
    view.viewport = viewport;
    view.clearColor = clearColor;
    view.background = background;
    view.cullingMask = cullingMask;
    view.depth = depth;
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    return GetView().WorldToScreen(world, g_screenSize);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const
{
    const CameraView view = GetView();
    const RectF pixels = view.PixelViewport(g_screenSize);
    const glm::vec2 ndc((pixel.x - pixels.x) / pixels.w * 2.0f - 1.0f,
                        1.0f - (pixel.y - pixels.y) / pixels.h * 2.0f);
    // The inverse of view and projection undoes the mirror too, so the points are in game axes.
    const glm::mat4 inverse = glm::inverse(view.ProjectionMatrix(pixels.w / pixels.h) * view.ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray{glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

Camera* Camera::GetMain()
{
    Camera* first = nullptr;
    for (Camera* camera : RenderRegistry<Camera>::All())
    {
        if (!camera->IsActiveAndEnabled())
            continue;
        if (camera->GetSceneObject().GetTag() == "MainCamera")
            return camera;
        if (!first)
            first = camera;
    }
    return first;
}

void Camera::SetScreenSize(glm::vec2 size)
{
    g_screenSize = size;
}

glm::vec2 Camera::GetScreenSize()
{
    return g_screenSize;
}
} // namespace zorvo::render
