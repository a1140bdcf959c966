// Generated meshes: well-formed, wound to face outwards (the renderer culls back faces), and of the
// sizes asked for.

#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

namespace
{
using namespace zorvo::render;
constexpr float Pi = std::numbers::pi_v<float>;

// The mesh is held as a callable, so it is built inside the test body and a failing factory shows
// up under its own case rather than while the suite is being registered.
struct MeshCase
{
    std::string name;
    std::function<MeshData()> make;
    bool closed;  // encloses a volume
    float volume; // expected when closed (m^3), 0: not checked
};

// googletest finds this overload by argument-dependent lookup and prints the name for a failing
// parameter, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const MeshCase& c, std::ostream* out)
{
    *out << c.name;
}

// Signed volume by the divergence theorem; positive when faces wind outwards.
float SignedVolume(const MeshData& mesh)
{
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a
    // closed mesh the parts outside it cancel, so the origin may lie anywhere; on an open mesh the
    // sum depends on where the origin is.
    double volume = 0.0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty, unsigned-sized
    // list.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(volume);
}

class GeneratedMesh : public ::testing::TestWithParam<MeshCase>
{
};

TEST_P(GeneratedMesh, IsWellFormedAndFacesOutwards)
{
    const MeshData mesh = GetParam().make();
    // Without this check an empty mesh would pass, since the loops below would have nothing to
    // test.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Must come before the triangle loop, which subscripts the vertices with these indices
    // unchecked.
    for (const uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices)
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
    {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product is twice the triangle's area long, so the strict comparison below also
        // rejects triangles without area.
        const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f)
            << "triangle " << i / 3 << " winds inwards";
    }
    if (GetParam().closed)
    {
        const float volume = SignedVolume(mesh);
        EXPECT_GT(volume, 0.0f);
        if (GetParam().volume > 0.0f)
        {
            // Flat facets cut inside a curved surface: a 64-sided prism inscribed in a cylinder
            // holds about 0.16 % less, well within the 2 % allowed.
            EXPECT_NEAR(volume, GetParam().volume, GetParam().volume * 0.02f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, GeneratedMesh,
    ::testing::Values(
        MeshCase{"box",
                 [] {
                     return meshes::Box({1.0f, 2.0f, 3.0f});
                 },
                 true, 6.0f},
        MeshCase{"sphere", [] { return meshes::Sphere(0.5f, 48, 24); }, true, 4.0f / 3.0f * Pi * 0.125f},
        MeshCase{"cylinder", [] { return meshes::Cylinder(0.5f, 2.0f, 64); }, true, Pi * 0.25f * 2.0f},
        MeshCase{"plane", [] { return meshes::Plane(2.0f, 3.0f, 4, 5); }, false, 0.0f},
        MeshCase{"revolution",
                 [] {
                     // Volume 0 leaves only the sign of the volume checked for this shape.
                     return meshes::Revolution({{0.0f, 0.0f}, {0.3f, 0.2f}, {0.2f, 0.6f}, {0.0f, 0.8f}}, 32);
                 },
                 true, 0.0f},
        MeshCase{"extrusion",
                 [] {
                     return meshes::ExtrudeAlongZ({{0.0f, 0.0f}, {0.1f, -0.05f}, {0.2f, 0.0f}}, 0.0f, 2.0f);
                 },
                 false, 0.0f}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(RecalculateNormals, RestoresTheNormalsOfAFlatPlane)
{
    MeshData plane = meshes::Plane(1.0f, 1.0f, 3, 3);
    for (MeshVertex& v : plane.vertices)
        v.normal = glm::vec3(1.0f, 0.0f, 0.0f);
    // Read after the normals are overwritten, so a higher number can come only from the
    // recalculation.
    const uint64_t before = plane.Revision();
    plane.RecalculateNormals();
    EXPECT_GT(plane.Revision(), before) << "the renderer must see the change";
    for (const MeshVertex& v : plane.vertices)
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
}

} // namespace
