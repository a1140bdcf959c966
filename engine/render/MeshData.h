#pragma once
// Triangle mesh in main memory, in game world units (metres) and axes (x across, y up, z down the
// lane). Front faces wind so that cross(b - a, c - a) points out of the surface. The GL renderer
// uploads a mesh the first time it is drawn and again when its revision changes; share meshes
// between instances with std::shared_ptr<const MeshData>.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace zorvo::render
{
struct MeshVertex
{
    glm::vec3 position;
    glm::vec3 normal;                  // unit length
    glm::vec2 uv;                      // v runs along the surface's length or height
    glm::vec4 color = glm::vec4(1.0f); // multiplied with the material colour
};

class MeshData
{
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    // Call after editing vertices or indices so the renderer uploads them again.
    void MarkChanged() { ++m_revision; }
    uint64_t Revision() const { return m_revision; }

    // Smooth normals from the triangles (area weighted), in place; reuses the vertex storage.
    void RecalculateNormals();
    // Appends other (its indices shifted), for building one mesh out of parts.
    void Append(const MeshData& other);
    // Smallest box holding every vertex; zero box for an empty mesh.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

private:
    uint64_t m_revision = 1;
};
} // namespace zorvo::render
