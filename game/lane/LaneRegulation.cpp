#include "game/lane/LaneRegulation.h"

#include <cmath>
#include <numbers>

namespace zorvo::LaneRegulation
{
std::array<glm::vec3, 10> PinSpots()
{
    // Rows of 1, 2, 3 and 4 pins, PinSpacing x sin 60 degrees apart.
    const float rowStep = PinSpacing * std::sqrt(3.0f) * 0.5f;
    std::array<glm::vec3, 10> spots{};
    size_t pin = 0;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k <= row; ++k)
            spots[pin++] = glm::vec3((float(k) - float(row) * 0.5f) * PinSpacing, 0.0f,
                                     HeadPinDistance + float(row) * rowStep);
    return spots;
}

std::vector<glm::vec2> PinProfile()
{
    // Diameters (in) at heights above the base (in), from the regulation drawing; the neck between
    // 8.6 and 12.6 in lies inside the hull and is left out.
    constexpr float measured[][2] = {{0.0f, 2.031f},  {0.75f, 2.828f},  {2.25f, 3.906f}, {3.375f, 4.510f},
                                     {4.5f, 4.766f},  {5.875f, 4.563f}, {7.25f, 3.703f}, {8.625f, 2.472f},
                                     {13.5f, 2.547f}, {14.4f, 2.0f},    {14.85f, 1.1f}};
    std::vector<glm::vec2> profile;
    for (const auto& m : measured)
        profile.emplace_back(m[1] * 0.5f * Inch, m[0] * Inch);
    profile.emplace_back(0.0f, PinHeight);
    return profile;
}

std::vector<glm::vec3> PinHullPoints(int segments)
{
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : PinProfile())
    {
        if (p.x <= 0.0f)
        {
            points.emplace_back(0.0f, p.y, 0.0f);
            continue;
        }
        for (int i = 0; i < segments; ++i)
        {
            const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
            points.emplace_back(p.x * std::cos(a), p.y, p.x * std::sin(a));
        }
    }
    return points;
}
} // namespace zorvo::LaneRegulation
