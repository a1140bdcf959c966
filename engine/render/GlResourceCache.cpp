/*
 * Turns the meshes and pictures a frame refers to into GL vertex arrays and textures and hands
 * those out for drawing. A lookup by source address returns the stored copy while its weak pointer
 * is alive and its revision matches; otherwise the same GL objects are filled again. One white
 * texel, made at construction, stands in for absent pictures. EndFrame belongs after a frame's
 * draws, because a reference returned by Mesh is good only until its entry is erased.
 */
#include "engine/render/GlResourceCache.h"

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

#include <cstddef>

namespace zorvo::render
{
namespace
{
// Replaces the pixels and sampling of texture and leaves it bound to the active unit. RGBA8 rows
// are a multiple of four bytes long, so an unpack alignment of 4 expects no padding.
void UploadImage(GLuint texture, const Image& image)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Data());
    const ImageSampling& s = image.sampling;
    const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.linear ? GL_LINEAR : GL_NEAREST);
    // A mipmap filter is chosen only once a chain has been uploaded or generated; GL treats a
    // texture with such a filter and missing levels as incomplete.
    GLint minFilter = s.linear ? GL_LINEAR : GL_NEAREST;
    if (s.mipmaps)
    {
        // A chain made ahead of time is uploaded as it is; a software rasteriser takes long to make one.
        const std::vector<Image>& levels = image.MipLevels();
        // levels[0] is the half-size picture, hence GL level 1.
        for (size_t i = 0; i < levels.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, levels[i].Width(), levels[i].Height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, levels[i].Data());
        if (levels.empty())
            glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = s.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}
} // namespace

GlResourceCache::GlResourceCache() : m_white(GlTexture::Create())
{
    Image white(1, 1, glm::vec4(1.0f));
    UploadImage(m_white.Name(), white);
}

const GlResourceCache::GpuMesh& GlResourceCache::Mesh(const std::shared_ptr<const MeshData>& mesh)
{
    GpuMesh& gpu = m_meshes[mesh.get()];
    // An expired source means another mesh now sits at a dead one's address, so equal revisions
    // prove nothing and the buffers are refilled.
    if (gpu.vertexArray && !gpu.source.expired() && gpu.revision == mesh->Revision())
        return gpu;
    if (!gpu.vertexArray)
    {
        gpu.vertexArray = GlVertexArray::Create();
        gpu.vertices = GlBuffer::Create();
        gpu.indices = GlBuffer::Create();
        // The vertex array records the index buffer and the attribute layout, so these are set
        // once. A refill must still bind the vertex buffer itself, as that binding is not
        // recorded.
        glBindVertexArray(gpu.vertexArray.Name());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Name());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Name());
        constexpr GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    }
    else
    {
        glBindVertexArray(gpu.vertexArray.Name());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Name());
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer bind cannot replace the one recorded here.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(mesh->indices.size());
    gpu.revision = mesh->Revision();
    gpu.source = mesh;
    return gpu;
}

GLuint GlResourceCache::Texture(const std::shared_ptr<const Image>& image)
{
    if (!image || image->IsEmpty())
        return m_white.Name();
    GpuTexture& gpu = m_textures[image.get()];
    if (gpu.texture && !gpu.source.expired() && gpu.revision == image->Revision())
        return gpu.texture.Name();
    if (!gpu.texture)
        gpu.texture = GlTexture::Create();
    UploadImage(gpu.texture.Name(), *image);
    gpu.revision = image->Revision();
    gpu.source = image;
    return gpu.texture.Name();
}

void GlResourceCache::EndFrame()
{
    std::erase_if(m_meshes, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.source.expired(); });
}
} // namespace zorvo::render
