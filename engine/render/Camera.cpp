/*
 * Turns a scene object's transform and lens settings into a CameraView snapshot, and maps points
 * between the world and the screen with that view's matrices. Enabling a camera puts it in a
 * registry, which GetMain searches. The two mapping methods share one file-wide frame size, so
 * SetScreenSize must have run with the real size before their pixels mean anything; until then 540
 * by 960 applies.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace zorvo::render
{
ZORVO_CLASS_INFO(Camera, )

namespace
{
glm::vec2 g_screenSize(540.0f, 960.0f);
} // namespace

Camera::~Camera()
{
    // Runs also after OnDisable has removed the camera, or when it was never enabled, so no
    // dangling pointer stays registered.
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
    view.postEffect = postEffect;
    return view;
}

namespace
{
// The viewport in frame pixels, origin bottom left.
RectF FramePixels(const RectF& viewport)
{
    return RectF{viewport.x * g_screenSize.x, viewport.y * g_screenSize.y, viewport.w * g_screenSize.x,
                 viewport.h * g_screenSize.y};
}
} // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const CameraView view = GetView();
    const RectF pixels = FramePixels(viewport);
    const glm::vec4 eye = view.ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = view.ProjectionMatrix(pixels.w / pixels.h) * eye;
    // A point level with the camera has w near 0, and the floor avoids dividing by it. Behind the
    // camera w is negative, which mirrors x and y, so check the returned z first.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    // In a full 540-pixel-wide viewport, clip x / w = 0.5 lands at 0.75 * 540 = 405.
    return glm::vec3(pixels.x + (clip.x / w * 0.5f + 0.5f) * pixels.w,
                     pixels.y + (clip.y / w * 0.5f + 0.5f) * pixels.h, -eye.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 point) const
{
    const CameraView view = GetView();
    const RectF pixels = FramePixels(viewport);
    // Reverses the mapping of WorldToScreenPoint: pixel 405 of 540 becomes 0.5 again.
    const glm::vec2 ndc((point.x - pixels.x) / pixels.w * 2.0f - 1.0f,
                        (point.y - pixels.y) / pixels.h * 2.0f - 1.0f);
    // The inverse of view and projection undoes the mirror too, so the points are in game axes.
    const glm::mat4 inverse = glm::inverse(view.ProjectionMatrix(pixels.w / pixels.h) * view.ViewMatrix());
    // Depths -1 and 1 are the near and far planes; the inverse leaves homogeneous points, hence
    // the divisions by w below.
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
        // Kept only as the fallback, since a tagged camera may still follow in the registry.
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
