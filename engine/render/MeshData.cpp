/*
 * Edits and measures triangle meshes held in memory. The edits end by raising the revision, which
 * is how the renderer learns that it must upload the mesh again.
 */
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo::render
{
void MeshData::RecalculateNormals()
{
    // The loop below adds into the normals, so old values have to be cleared first.
    for (MeshVertex& v : vertices)
        v.normal = glm::vec3(0.0f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        MeshVertex& a = vertices[indices[i]];
        MeshVertex& b = vertices[indices[i + 1]];
        MeshVertex& c = vertices[indices[i + 2]];
        // Unnormalised cross product: larger triangles weigh more.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : vertices)
    {
        // A vertex in no triangle, or one whose triangles cancel out, has no direction to
        // normalise and gets straight up instead of a division by zero.
        const float length = glm::length(v.normal);
        v.normal = length > 1e-12f ? v.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

void MeshData::Append(const MeshData& other)
{
    // Taken before the insert: with 10 vertices already here, the other mesh's index 0 becomes 10.
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (const uint32_t i : other.indices)
        indices.push_back(base + i);
    MarkChanged();
}

glm::vec3 MeshData::BoundsMin() const
{
    if (vertices.empty())
        return glm::vec3(0.0f);
    glm::vec3 result = vertices.front().position;
    for (const MeshVertex& v : vertices)
        result = glm::min(result, v.position);
    return result;
}

glm::vec3 MeshData::BoundsMax() const
{
    if (vertices.empty())
        return glm::vec3(0.0f);
    glm::vec3 result = vertices.front().position;
    for (const MeshVertex& v : vertices)
        result = glm::max(result, v.position);
    return result;
}
} // namespace zorvo::render
