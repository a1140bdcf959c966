#include "engine/render/LaneGeometry.h"

#include "engine/render/MeshFactory.h"

#include <cmath>
#include <numbers>

namespace zorvo::render::lane
{
namespace
{
constexpr float Inch = 0.0254f;
} // namespace

std::array<glm::vec3, 10> PinSpots()
{
    // Rows of 1, 2, 3, 4 pins; rows are PinSpacing * sin 60 deg apart.
    const float rowStep = PinSpacing * std::sqrt(3.0f) * 0.5f;
    std::array<glm::vec3, 10> spots{};
    int pin = 0;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k <= row; ++k)
        {
            // Pin numbers run left to right within a row from the bowler's view (-x is left).
            const float x = (float(k) - float(row) * 0.5f) * PinSpacing;
            spots[size_t(pin++)] = glm::vec3(x, 0.0f, HeadPinDistance + float(row) * rowStep);
        }
    return spots;
}

std::vector<glm::vec2> PinProfile()
{
    // Regulation diameters (in) at heights above the base (in).
    const float measured[][2] = {{0.0f, 2.031f},    {0.75f, 2.828f},  {2.25f, 3.906f},   {3.375f, 4.510f},
                                 {4.5f, 4.766f},    {5.875f, 4.563f}, {7.25f, 3.703f},   {8.625f, 2.472f},
                                 {9.375f, 1.965f},  {10.0f, 1.797f},  {10.875f, 1.870f}, {11.75f, 2.094f},
                                 {12.625f, 2.406f}, {13.5f, 2.547f}};
    std::vector<glm::vec2> points;
    for (const auto& m : measured)
        points.emplace_back(m[1] * 0.5f * Inch, m[0] * Inch);
    std::vector<glm::vec2> profile = meshes::SmoothPolyline(points, 3);
    // Domed head from the widest point of the head up to the top.
    const float headRadius = 2.547f * 0.5f * Inch;
    const float headBase = 13.5f * Inch;
    const float domeHeight = PinHeight - headBase;
    constexpr int domeSteps = 8;
    for (int i = 1; i <= domeSteps; ++i)
    {
        const float a = float(i) / float(domeSteps) * std::numbers::pi_v<float> * 0.5f;
        profile.emplace_back(headRadius * std::cos(a), headBase + domeHeight * std::sin(a));
    }
    profile.back().x = 0.0f;
    return profile;
}

std::array<Band, 2> PinStripes()
{
    return {Band{9.3f * Inch, 9.75f * Inch}, Band{10.3f * Inch, 10.75f * Inch}};
}

std::vector<glm::vec2> GutterProfile(float innerX, float outerX)
{
    // Semicircle-like trough from the inner lip down and up to the outer lip, squashed to the
    // gutter's depth; drawn from -x to +x so the normals point up and into the trough.
    const float left = std::min(innerX, outerX);
    const float right = std::max(innerX, outerX);
    const float centre = (left + right) * 0.5f;
    const float halfWidth = (right - left) * 0.5f;
    constexpr int steps = 12;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= steps; ++i)
    {
        const float a = std::numbers::pi_v<float> * float(i) / float(steps);
        profile.emplace_back(centre - halfWidth * std::cos(a), -GutterDepth * std::sin(a));
    }
    return profile;
}

MeshData PinMesh(int segments)
{
    return meshes::Revolution(PinProfile(), segments);
}

MeshData LaneSurfaceMesh(float zStart, float zEnd)
{
    MeshData mesh = meshes::Plane(LaneWidth, zEnd - zStart, 1, 8);
    for (MeshVertex& v : mesh.vertices)
        v.position.z += (zStart + zEnd) * 0.5f;
    return mesh;
}

MeshData GutterMesh(float innerX, float outerX, float zStart, float zEnd)
{
    return meshes::ExtrudeAlongZ(GutterProfile(innerX, outerX), zStart, zEnd);
}
} // namespace zorvo::render::lane
