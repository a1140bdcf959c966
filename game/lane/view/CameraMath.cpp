/*
 * Rotation and field of view helpers that return a usable rotation even for degenerate input.
 */
#include "game/lane/view/CameraMath.h"

#include "engine/render/CameraView.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorvo::cameramath
{
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t)
{
    const float u = std::clamp(t, 0.0f, 1.0f);
    // b and -b are the same rotation; the sign nearer to a avoids the long way round.
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat q(a.w + (target.w - a.w) * u, a.x + (target.x - a.x) * u, a.y + (target.y - a.y) * u,
                      a.z + (target.z - a.z) * u);
    const float length = glm::length(q);
    return length > 0.0f ? q / length : a;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    if (glm::dot(forward, forward) <= 0.0f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // A parallel up gives no sideways axis, so world up replaces it, or -z when forward is nearly
    // vertical.
    if (glm::dot(u, u) <= 0.0f || glm::length(glm::cross(f, glm::normalize(u))) < 1e-5f)
        u = std::abs(f.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -1.0f);
    return render::CameraView::LookRotation(f, u);
}

float FieldOfViewForSize(float size, float distance)
{
    // Size 2 at distance 1 gives 2 * atan(1), about 90 degrees.
    return 2.0f * std::atan(size / 2.0f / distance) * 57.29578f;
}
} // namespace zorvo::cameramath
