/*
 * Grades one colour on the CPU: contrast, then saturation and tint, then vignette, clamping at the
 * end.
 */
#include "engine/render/PostEffect.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace zorvo::render
{
Color GradeColor(const PostEffect& effect, Color colour, glm::vec2 viewportPoint)
{
    glm::vec3 g = (glm::vec3(colour) - 0.5f) * effect.contrast + 0.5f;
    const float luma = glm::dot(g, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    g = (glm::vec3(luma) + (g - glm::vec3(luma)) * effect.saturation) * glm::vec3(effect.tint);
    // Scaled so a corner gives 1; darkening starts at 0.45, and with vignette 0.32 a corner keeps
    // 0.68 of its colour.
    const float d = glm::length(viewportPoint - 0.5f) * 1.41421356f;
    const float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
    g *= 1.0f - effect.vignette * t * t * (3.0f - 2.0f * t);
    return Color(glm::clamp(g, 0.0f, 1.0f), colour.a);
}
} // namespace zorvo::render
