#pragma once
// GPU copies of the MeshData and Image objects the frames refer to, made on first use and
// remade when the source's revision changes. Entries whose source has been destroyed are
// dropped by EndFrame(). Keyed by the source's address and checked through a weak pointer, so
// a new object at a reused address is never mistaken for the old one. Part of GlRenderer;
// needs its context current.

#include "engine/render/GlObject.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zorvo::render
{
class Image;
class MeshData;

class GlResourceCache
{
public:
    struct GpuMesh
    {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
        uint64_t revision = 0;
        std::weak_ptr<const MeshData> source;
    };

    GlResourceCache();

    // Never null for a non-null mesh.
    const GpuMesh& Mesh(const std::shared_ptr<const MeshData>& mesh);
    // Texture name for the image; a 1x1 white texture for null or empty images.
    GLuint Texture(const std::shared_ptr<const Image>& image);
    GLuint WhiteTexture() const { return m_white.Name(); }

    void EndFrame();
    size_t MeshCount() const { return m_meshes.size(); }
    size_t TextureCount() const { return m_textures.size(); }

private:
    struct GpuTexture
    {
        GlTexture texture;
        uint64_t revision = 0;
        std::weak_ptr<const Image> source;
    };

    GlTexture m_white;
    std::unordered_map<const MeshData*, GpuMesh> m_meshes;
    std::unordered_map<const Image*, GpuTexture> m_textures;
};
} // namespace zorvo::render
