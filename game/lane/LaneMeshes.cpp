#include "game/lane/LaneMeshes.h"

#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvo::LaneMeshes
{
namespace R = LaneRegulation;

std::vector<glm::vec2> PinOutline()
{
    // Regulation diameters (in) at heights above the base (in).
    const float measured[][2] = {{0.0f, 2.031f},    {0.75f, 2.828f},  {2.25f, 3.906f},   {3.375f, 4.510f},
                                 {4.5f, 4.766f},    {5.875f, 4.563f}, {7.25f, 3.703f},   {8.625f, 2.472f},
                                 {9.375f, 1.965f},  {10.0f, 1.797f},  {10.875f, 1.870f}, {11.75f, 2.094f},
                                 {12.625f, 2.406f}, {13.5f, 2.547f}};
    std::vector<glm::vec2> points;
    for (const auto& m : measured)
        points.emplace_back(m[1] * 0.5f * R::Inch, m[0] * R::Inch);
    std::vector<glm::vec2> profile = render::meshes::SmoothPolyline(points, 3);
    // Domed head from the widest point of the head up to the top.
    const float headRadius = 2.547f * 0.5f * R::Inch;
    const float headBase = 13.5f * R::Inch;
    const float domeHeight = R::PinHeight - headBase;
    constexpr int domeSteps = 8;
    for (int i = 1; i <= domeSteps; ++i)
    {
        const float a = float(i) / float(domeSteps) * std::numbers::pi_v<float> * 0.5f;
        profile.emplace_back(headRadius * std::cos(a), headBase + domeHeight * std::sin(a));
    }
    profile.back().x = 0.0f;
    return profile;
}

std::array<Band, 2> PinStripeBands()
{
    return {Band{9.3f * R::Inch, 9.75f * R::Inch}, Band{10.3f * R::Inch, 10.75f * R::Inch}};
}

std::vector<glm::vec2> GutterProfile(float innerX, float outerX)
{
    // Semicircle-like trough from the inner lip down and up to the outer lip, squashed to the
    // trough's depth (where a ball in it lies); drawn from -x to +x so the normals point up and into the
    // trough.
    const float left = std::min(innerX, outerX);
    const float right = std::max(innerX, outerX);
    const float centre = (left + right) * 0.5f;
    const float halfWidth = (right - left) * 0.5f;
    constexpr int steps = 12;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= steps; ++i)
    {
        const float a = std::numbers::pi_v<float> * float(i) / float(steps);
        profile.emplace_back(centre - halfWidth * std::cos(a), -R::GutterTroughDepth * std::sin(a));
    }
    return profile;
}

render::MeshData PinMesh(int segments)
{
    return render::meshes::Revolution(PinOutline(), segments);
}

render::MeshData LaneSurfaceMesh(float zStart, float zEnd)
{
    render::MeshData mesh = render::meshes::Plane(R::LaneWidth, zEnd - zStart, 1, 8);
    for (render::MeshVertex& v : mesh.vertices)
        v.position.z += (zStart + zEnd) * 0.5f;
    return mesh;
}

render::MeshData GutterMesh(float innerX, float outerX, float zStart, float zEnd)
{
    return render::meshes::ExtrudeAlongZ(GutterProfile(innerX, outerX), zStart, zEnd);
}
} // namespace zorvo::LaneMeshes
