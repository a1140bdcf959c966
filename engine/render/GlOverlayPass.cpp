/*
 * Uploads a 2D draw list whole and draws it batch by batch in list order, so later batches cover
 * earlier ones. The constructor records the vertex layout and the index buffer in a vertex array
 * once, and Draw then only refills the buffers. Draw sets the viewport, depth, culling and blend
 * state it needs itself, but the caller has to bind the framebuffer.
 */
#include "engine/render/GlOverlayPass.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/GlResourceCache.h"

#include <cmath>
#include <cstddef>

namespace zorvo::render
{
namespace
{
// Positions are pixels from the top-left corner with y downwards, while clip space has y upwards.
// On an 800 by 600 screen (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* OverlayVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* OverlayFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
} // namespace

GlOverlayPass::GlOverlayPass()
    : m_program("overlay", OverlayVertexSource, OverlayFragmentSource),
      m_vertexArray(GlVertexArray::Create()), m_vertices(GlBuffer::Create()), m_indices(GlBuffer::Create())
{
    m_screenSize = m_program.Location("uScreenSize");
    m_program.Use();
    ShaderProgram::Set(m_program.Location("uTexture"), 0);
    glBindVertexArray(m_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Name());
    // The vertex array must be bound already, since it remembers this index buffer. That is why
    // Draw binds only the vertex buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.Name());
    using Vertex = DrawList2D::Vertex;
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // Each attribute keeps the buffer bound to GL_ARRAY_BUFFER at this call, so m_vertices has to
    // be bound before.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

uint32_t GlOverlayPass::Draw(const DrawList2D& list, glm::ivec2 size, GlResourceCache& cache)
{
    // A size of zero would also make the vertex shader divide by zero.
    if (list.IsEmpty() || size.x <= 0 || size.y <= 0)
        return 0;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    m_program.Use();
    ShaderProgram::Set(m_screenSize, glm::vec2(size));
    glBindVertexArray(m_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(DrawList2D::Vertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)),
                 list.Indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);

    uint32_t draws = 0;
    for (const DrawList2D::Batch& batch : list.Batches())
    {
        if (batch.indexCount == 0)
            continue;
        if (batch.clipped)
        {
            if (batch.clip.IsEmpty())
                continue;
            // GL scissor rectangles start at the bottom-left.
            const int x = int(std::floor(batch.clip.x));
            const int y = int(std::floor(float(size.y) - batch.clip.Bottom()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, int(std::ceil(batch.clip.Right())) - x,
                      int(std::ceil(float(size.y) - batch.clip.y)) - y);
        }
        else
        {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, cache.Texture(batch.image));
        // With an index buffer bound, the last argument is an offset in bytes: a batch starting at
        // index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(batch.firstIndex) * sizeof(uint32_t)));
        ++draws;
    }
    // The last batch may have been clipped, and a scissor left on would also cut later clears and
    // blits.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return draws;
}
} // namespace zorvo::render
