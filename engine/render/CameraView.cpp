#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace zorvo::render
{
glm::mat4 CameraView::ViewMatrix() const
{
    // Inverse of the camera's world pose gives left-handed eye space (looking along +z); the
    // mirror of z turns it into GL's right-handed eye space (looking along -z).
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return mirrorZ * glm::inverse(pose);
}

glm::mat4 CameraView::ProjectionMatrix(float aspect) const
{
    return glm::perspective(glm::radians(verticalFovDegrees), aspect > 0.0f ? aspect : 1.0f, nearPlane,
                            farPlane);
}

RectF CameraView::PixelViewport(glm::vec2 drawableSize) const
{
    return RectF{viewport.x * drawableSize.x, viewport.y * drawableSize.y, viewport.w * drawableSize.x,
                 viewport.h * drawableSize.y};
}

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world, glm::vec2 drawableSize) const
{
    const RectF pixels = PixelViewport(drawableSize);
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(pixels.w / pixels.h) * eye;
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return glm::vec3(pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.w, pixels.y + (0.5f - ndc.y * 0.5f) * pixels.h,
                     -eye.z);
}

glm::quat CameraView::LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    // Columns of the rotation are the camera's right, up and forward axes in world space
    // (left-handed: right = up x forward).
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f)
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}
} // namespace zorvo::render
