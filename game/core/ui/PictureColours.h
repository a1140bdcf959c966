#pragma once
// The colour helpers that the generated pictures share (the UI's pictures and the balls' shells), so
// that a ball's card and the ball on the lane pick their colours the same way.

#include "engine/render/RenderTypes.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace zorvo::kit
{
// A stable number from a name (FNV-1a): picks colours for pictures named by the tables.
inline uint32_t NameHash(std::string_view s)
{
    uint32_t h = 2166136261u;
    for (const char ch : s)
        h = (h ^ uint8_t(ch)) * 16777619u;
    return h;
}

// The colour at hue h (turns, wrapped into [0, 1)) with the given saturation and value.
inline render::Color Hue(float h, float saturation = 0.65f, float value = 0.9f)
{
    h = h - std::floor(h);
    const float c = value * saturation;
    const float x = c * (1.0f - std::abs(std::fmod(h * 6.0f, 2.0f) - 1.0f));
    glm::vec3 rgb;
    switch (int(h * 6.0f) % 6)
    {
    case 0:
        rgb = {c, x, 0};
        break;
    case 1:
        rgb = {x, c, 0};
        break;
    case 2:
        rgb = {0, c, x};
        break;
    case 3:
        rgb = {0, x, c};
        break;
    case 4:
        rgb = {x, 0, c};
        break;
    default:
        rgb = {c, 0, x};
        break;
    }
    return render::Color(rgb + glm::vec3(value - c), 1.0f);
}
} // namespace zorvo::kit
