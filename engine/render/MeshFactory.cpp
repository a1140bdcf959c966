/*
 * Builds meshes for basic solids and for profiles turned about the y axis or swept along z. The
 * builders lay vertices out with their normals already set, then join them into triangles through
 * shared helpers. The order matters, because each triangle's winding is chosen from the normals of
 * its corners. Curved shapes are lattices whose first and last columns coincide, while flat faces
 * and caps get vertices of their own.
 */
#include "engine/render/MeshFactory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvo::render::meshes
{
namespace
{
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Adds triangle a, b, c wound so that it faces along the vertices' normals; skips degenerate ones
// (collapsed rings at the poles of turned shapes).
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c)
{
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    // The length of this cross product is twice the triangle's area, and the test below compares
    // its square, so a triangle is dropped when that length is under 1e-9.
    const glm::vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(facing, facing) < 1e-18f)
        return;
    // The corner normals decide the winding, so callers need not care about order. In Plane with
    // positive sizes the first corners run along +x, then +z, whose cross product points down; the
    // normals point up, so b and c are swapped.
    const glm::vec3 wanted = va.normal + vb.normal + vc.normal;
    if (glm::dot(facing, wanted) >= 0.0f)
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    else
        mesh.indices.insert(mesh.indices.end(), {a, c, b});
}

// Quad of four vertex indices in order around its edge.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Split along the a-c diagonal; where one edge has collapsed to a point, the triangle holding
    // that edge is dropped and the other still fills the gap.
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Quads joining a lattice of rows + 1 rows of columns + 1 vertices each, laid out row by row from
// vertex 0 (the surface of a sphere, a plane, a turned or extruded profile).
void AddGridQuads(MeshData& mesh, uint32_t columns, uint32_t rows)
{
    // One more vertex than quads in each row. With columns = 2 a row holds 3 vertices, so the
    // first quad joins 0, 1, 4 and 3.
    const uint32_t row = columns + 1;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            AddQuad(mesh, r * row + c, r * row + c + 1, (r + 1) * row + c + 1, (r + 1) * row + c);
}

uint32_t AddVertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv)
{
    mesh.vertices.push_back(MeshVertex{position, normal, uv});
    return uint32_t(mesh.vertices.size() - 1);
}

// Flat disc at height y facing up (+1) or down (-1), for caps.
void AddDisc(MeshData& mesh, float radius, float y, float facing, int segments)
{
    const glm::vec3 normal(0.0f, facing, 0.0f);
    const uint32_t centre = AddVertex(mesh, glm::vec3(0.0f, y, 0.0f), normal, glm::vec2(0.5f));
    // The rim's last vertex repeats the first one's position, so the fan below closes without
    // wrapping its indices.
    for (int s = 0; s <= segments; ++s)
    {
        const float angle = TwoPi * float(s) / float(segments);
        const float c = std::cos(angle);
        const float n = std::sin(angle);
        AddVertex(mesh, glm::vec3(radius * c, y, radius * n), normal,
                  glm::vec2(0.5f + 0.5f * c, 0.5f + 0.5f * n));
    }
    // The rim directly follows the centre vertex, so triangle s uses the centre and rim vertices s
    // and s + 1. Both facings share this order because AddTriangle turns the winding to match the
    // normal.
    for (int s = 0; s < segments; ++s)
        AddTriangle(mesh, centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s));
}
} // namespace

// Centred on the origin. Each face has four vertices of its own, 24 in all, so normals stay flat
// and edges look sharp.
MeshData Box(const glm::vec3& size)
{
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    // For each face: its normal and two in-plane axes.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces)
    {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1];
        const glm::vec3 v = face[2];
        // The axes are unit vectors, so multiplying by the half size picks out one extent. For
        // size (2, 4, 6) the +x face has its centre at (1, 0, 0), du = (0, 0, 3) and dv = (0, 2,
        // 0).
        const glm::vec3 centre = n * h;
        const glm::vec3 du = u * h;
        const glm::vec3 dv = v * h;
        const uint32_t a = AddVertex(mesh, centre - du - dv, n, {0, 0});
        const uint32_t b = AddVertex(mesh, centre + du - dv, n, {1, 0});
        const uint32_t c = AddVertex(mesh, centre + du + dv, n, {1, 1});
        const uint32_t d = AddVertex(mesh, centre - du + dv, n, {0, 1});
        AddQuad(mesh, a, b, c, d);
    }
    return mesh;
}

MeshData Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    // A single ring step would leave just the two poles with no surface between them.
    rings = std::max(rings, 2);
    MeshData mesh;
    for (int r = 0; r <= rings; ++r)
    {
        const float polar = std::numbers::pi_v<float> * float(r) / float(rings); // 0 at the south pole
        const float y = -std::cos(polar);
        const float ringRadius = std::sin(polar);
        // The seam column is stored twice, at u = 0 and u = 1; sharing it would squeeze the whole
        // texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = TwoPi * float(s) / float(segments);
            const glm::vec3 n(ringRadius * std::cos(angle), y, ringRadius * std::sin(angle));
            AddVertex(mesh, n * radius, n, glm::vec2(float(s) / float(segments), float(r) / float(rings)));
        }
    }
    AddGridQuads(mesh, uint32_t(segments), uint32_t(rings));
    return mesh;
}

MeshData Plane(float width, float length, int cellsX, int cellsZ)
{
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x)
        {
            // Centred on the origin in x and z: width 2 with two cells gives x = -1, 0 and 1.
            // LaneSurfaceMesh relies on this when it shifts the plane to its place along the lane.
            const float u = float(x) / float(cellsX);
            const float v = float(z) / float(cellsZ);
            AddVertex(mesh, glm::vec3((u - 0.5f) * width, 0.0f, (v - 0.5f) * length), up, glm::vec2(u, v));
        }
    AddGridQuads(mesh, uint32_t(cellsX), uint32_t(cellsZ));
    return mesh;
}

// Stands on y = 0 and rises to height, unlike Box and Sphere, which are centred on the origin.
MeshData Cylinder(float radius, float height, int segments, bool caps)
{
    segments = std::max(segments, 3);
    MeshData mesh;
    for (int level = 0; level <= 1; ++level)
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = TwoPi * float(s) / float(segments);
            const glm::vec3 n(std::cos(angle), 0.0f, std::sin(angle));
            AddVertex(mesh, glm::vec3(n.x * radius, height * float(level), n.z * radius), n,
                      glm::vec2(float(s) / float(segments), float(level)));
        }
    AddGridQuads(mesh, uint32_t(segments), 1);
    if (caps)
    {
        // Caps bring their own rim vertices, since their normals point along y while the side's
        // point outwards.
        AddDisc(mesh, radius, 0.0f, -1.0f, segments);
        AddDisc(mesh, radius, height, 1.0f, segments);
    }
    return mesh;
}

// The profile is (radius, height) and must run from the base up, because its direction decides
// which side is outside. Fewer than two points give an empty mesh.
MeshData Revolution(const std::vector<glm::vec2>& profile, int segments)
{
    segments = std::max(segments, 3);
    MeshData mesh;
    if (profile.size() < 2)
        return mesh;
    // The last point's height scales v, so v reaches 1 at the top; the floor keeps a profile
    // ending at height 0 from dividing by zero.
    const float top = std::max(profile.back().y, 1e-6f);
    const size_t n = profile.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Outward normal of the profile in (radius, height): the tangent turned clockwise.
        const glm::vec2 tangent = profile[std::min(i + 1, n - 1)] - profile[i > 0 ? i - 1 : 0];
        // Going straight up, tangent (0, 1) becomes normal (1, 0), away from the axis. The tangent
        // spans both neighbours, or just one at the ends, so shading stays smooth across profile
        // corners.
        glm::vec2 normal2(tangent.y, -tangent.x);
        const float length = glm::length(normal2);
        normal2 = length > 1e-9f ? normal2 / length : glm::vec2(1.0f, 0.0f);
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = TwoPi * float(s) / float(segments);
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            AddVertex(mesh, glm::vec3(profile[i].x * c, profile[i].y, profile[i].x * sn),
                      glm::normalize(glm::vec3(normal2.x * c, normal2.y, normal2.x * sn)),
                      glm::vec2(float(s) / float(segments), profile[i].y / top));
        }
    }
    AddGridQuads(mesh, uint32_t(segments), uint32_t(n - 1));
    // An end that stops short of the axis leaves a hole, closed here by a flat disc. PinProfile
    // starts with a positive radius and ends at 0, so a pin gets a base disc but none on its head.
    if (profile.front().x > 1e-6f)
        AddDisc(mesh, profile.front().x, profile.front().y, -1.0f, segments);
    if (profile.back().x > 1e-6f)
        AddDisc(mesh, profile.back().x, profile.back().y, 1.0f, segments);
    return mesh;
}

MeshData ExtrudeAlongZ(const std::vector<glm::vec2>& profile, float zStart, float zEnd)
{
    MeshData mesh;
    const size_t n = profile.size();
    if (n < 2)
        return mesh;
    // Running length along the profile, so the texture is spread by distance rather than by point
    // count. Points (0, 0), (3, 0), (3, 4) give 0, 3, 7, hence u = 0, 3/7 and 1.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::distance(profile[i], profile[i - 1]);
    const float total = std::max(along.back(), 1e-9f);
    for (int end = 0; end <= 1; ++end)
        for (size_t i = 0; i < n; ++i)
        {
            const glm::vec2 tangent = profile[std::min(i + 1, n - 1)] - profile[i > 0 ? i - 1 : 0];
            // The surface faces left of the profile's direction: drawn from -x to +x, tangent (1,
            // 0) gives normal (0, 1), which is up. Reversing the profile flips the lighting and
            // the winding.
            const glm::vec2 left = glm::normalize(glm::vec2(-tangent.y, tangent.x));
            AddVertex(mesh, glm::vec3(profile[i], end ? zEnd : zStart), glm::vec3(left, 0.0f),
                      glm::vec2(along[i] / total, float(end)));
        }
    AddGridQuads(mesh, uint32_t(n - 1), 1);
    return mesh;
}

// Catmull-Rom spline through the given points. The result has (n - 1) * stepsPerSpan + 1 points,
// so PinProfile's 14 measurements at 3 steps become 40.
std::vector<glm::vec2> SmoothPolyline(const std::vector<glm::vec2>& points, int stepsPerSpan)
{
    if (points.size() < 3 || stepsPerSpan < 2)
        return points;
    std::vector<glm::vec2> result;
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // The first and last spans lack an outer neighbour, so the end point stands in for it.
        const glm::vec2 p0 = points[i > 0 ? i - 1 : 0];
        const glm::vec2 p1 = points[i];
        const glm::vec2 p2 = points[i + 1];
        const glm::vec2 p3 = points[std::min(i + 2, n - 1)];
        for (int s = 0; s < stepsPerSpan; ++s)
        {
            const float t = float(s) / float(stepsPerSpan);
            const float t2 = t * t;
            const float t3 = t2 * t;
            // At t = 0 this is exactly p1, so the curve keeps each input point. For values 0, 0,
            // 1, 1 it gives 0.5 at t = 0.5.
            result.push_back(0.5f *
                             ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                              (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // Each span stops before t = 1 to avoid doubling the next span's start, so the final point has
    // to be added here.
    result.push_back(points.back());
    return result;
}
} // namespace zorvo::render::meshes
