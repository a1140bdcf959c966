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

namespace
{
// Diameters (in) at heights above the base (in), from the regulation drawing; the last two round
// the top of the head.
constexpr float kMeasured[][2] = {{0.0f, 2.031f},    {0.75f, 2.828f},  {2.25f, 3.906f},   {3.375f, 4.510f},
                                  {4.5f, 4.766f},    {5.875f, 4.563f}, {7.25f, 3.703f},   {8.625f, 2.472f},
                                  {9.375f, 1.965f},  {10.0f, 1.797f},  {10.875f, 1.870f}, {11.75f, 2.094f},
                                  {12.625f, 2.406f}, {13.5f, 2.547f},  {14.375f, 2.094f}, {14.75f, 1.46f}};
} // namespace

std::vector<glm::vec2> PinProfile()
{
    std::vector<glm::vec2> profile;
    for (const auto& m : kMeasured)
        profile.emplace_back(m[1] * 0.5f * Inch, m[0] * Inch);
    profile.emplace_back(0.0f, PinHeight);
    return profile;
}

std::vector<std::vector<glm::vec3>> PinPieces(int segments)
{
    // A regular polygon through radius r is narrower across its flats than the circle and wider
    // across its corners; through r / cos(pi / 2n) it errs by half as much either way.
    const float pi = std::numbers::pi_v<float>;
    const float widen = 1.0f / std::cos(pi / (2.0f * float(segments)));
    auto ring = [&](const glm::vec2& p, std::vector<glm::vec3>& out)
    {
        if (p.x <= 0.0f)
        {
            out.emplace_back(0.0f, p.y, 0.0f);
            return;
        }
        for (int i = 0; i < segments; ++i)
        {
            const float a = 2.0f * pi * float(i) / float(segments);
            out.emplace_back(p.x * widen * std::cos(a), p.y, p.x * widen * std::sin(a));
        }
    };
    std::vector<std::vector<glm::vec3>> pieces(2);
    for (const glm::vec2& p : PinProfile())
    {
        if (p.y <= PinNeckHeight + 1e-5f)
            ring(p, pieces[0]);
        if (p.y >= PinNeckHeight - 1e-5f)
            ring(p, pieces[1]);
    }
    return pieces;
}
} // namespace zorvo::LaneRegulation
