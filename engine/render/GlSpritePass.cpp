/*
 * Builds camera-facing triangles for line strips and billboards on the CPU and draws them with one
 * shader. Draw first gathers the vertices, indices and one Run per visible strip or batch, then
 * uploads everything at once and issues a draw call per Run. The scratch vectors are cleared on
 * entry, so nothing carries over from one camera to the next. A Run holds only an index into the
 * frame, through which its material is looked up at drawing time.
 */
#include "engine/render/GlSpritePass.h"

#include "engine/render/GlBlend.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/RenderFrame.h"

#include <cmath>
#include <cstddef>

namespace zorvo::render
{
namespace
{
// Positions arrive in world space, so there is no model matrix.
constexpr const char* SpriteVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* SpriteFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUv) * vColor * uColor;
}
)";
} // namespace

GlSpritePass::GlSpritePass()
    : m_program("sprite", SpriteVertexSource, SpriteFragmentSource), m_vertexArray(GlVertexArray::Create()),
      m_vertices(GlBuffer::Create()), m_indices(GlBuffer::Create())
{
    m_viewProjection = m_program.Location("uViewProjection");
    m_color = m_program.Location("uColor");
    // Uniforms are set on the program in use, so Use comes first. The sampler keeps unit 0 from
    // here on, the unit Draw activates.
    m_program.Use();
    ShaderProgram::Set(m_program.Location("uTexture"), 0);
    glBindVertexArray(m_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.Name());
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

uint32_t GlSpritePass::Draw(const RenderFrame& frame, const CameraView& camera,
                            const glm::mat4& viewProjection, GlResourceCache& cache)
{
    m_vertexScratch.clear();
    m_indexScratch.clear();
    m_runs.clear();
    const glm::vec3 cameraRight = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 cameraUp = camera.rotation * glm::vec3(0, 1, 0);

    for (size_t s = 0; s < frame.lines.size(); ++s)
    {
        const LineStrip& strip = frame.lines[s];
        const size_t n = strip.points.size();
        // A single point gives no direction, and n - 1 is a divisor below.
        if (n < 2 || !camera.DrawsLayer(strip.layer))
            continue;
        const uint32_t base = uint32_t(m_vertexScratch.size());
        const uint32_t first = uint32_t(m_indexScratch.size());
        for (size_t i = 0; i < n; ++i)
        {
            const LinePoint& p = strip.points[i];
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the bends; the first and last points use themselves for the missing neighbour.
            const glm::vec3 tangent =
                strip.points[i + 1 < n ? i + 1 : i].position - strip.points[i > 0 ? i - 1 : 0].position;
            // Perpendicular to both the line and the view towards the camera, so the ribbon shows
            // its full width. The product vanishes when the line points straight at the camera or
            // the neighbours coincide; cameraRight then avoids a division by zero.
            glm::vec3 side = glm::cross(tangent, camera.position - p.position);
            const float length = glm::length(side);
            side = length > 1e-9f ? side / length : cameraRight;
            const glm::vec3 half = side * (p.width * 0.5f);
            // Goes by point number, not distance: five points get 0, 0.25, 0.5, 0.75 and 1.
            const float v = float(i) / float(n - 1);
            m_vertexScratch.push_back(Vertex{p.position - half, glm::vec2(0.0f, v), p.color});
            m_vertexScratch.push_back(Vertex{p.position + half, glm::vec2(1.0f, v), p.color});
        }
        // Point i owns vertices 2i and 2i + 1, shared by the segments on both sides, so joints
        // have no gaps. With base 0, segment 1 yields 2, 3, 4 and 3, 5, 4.
        for (uint32_t i = 0; i + 1 < uint32_t(n); ++i)
            for (const uint32_t k : {0u, 1u, 2u, 1u, 3u, 2u})
                m_indexScratch.push_back(base + 2 * i + k);
        m_runs.push_back(Run{s, true, first, uint32_t(m_indexScratch.size()) - first});
    }

    for (size_t b = 0; b < frame.billboards.size(); ++b)
    {
        const BillboardBatch& batch = frame.billboards[b];
        if (batch.items.empty() || !camera.DrawsLayer(batch.layer))
            continue;
        const uint32_t first = uint32_t(m_indexScratch.size());
        for (const Billboard& item : batch.items)
        {
            const float c = std::cos(item.rotation);
            const float s = std::sin(item.rotation);
            // Half extents, turned in the camera plane by radians. A quarter turn makes right
            // point along cameraUp and up along -cameraRight.
            const glm::vec3 right = (c * cameraRight + s * cameraUp) * (item.size.x * 0.5f);
            const glm::vec3 up = (-s * cameraRight + c * cameraUp) * (item.size.y * 0.5f);
            const uint32_t base = uint32_t(m_vertexScratch.size());
            // Corners run top left, top right, bottom right, bottom left; v = 0 is at the top
            // because images store their top row first.
            m_vertexScratch.push_back(Vertex{item.position - right + up, glm::vec2(0, 0), item.color});
            m_vertexScratch.push_back(Vertex{item.position + right + up, glm::vec2(1, 0), item.color});
            m_vertexScratch.push_back(Vertex{item.position + right - up, glm::vec2(1, 1), item.color});
            m_vertexScratch.push_back(Vertex{item.position - right - up, glm::vec2(0, 1), item.color});
            for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                m_indexScratch.push_back(base + k);
        }
        m_runs.push_back(Run{b, false, first, uint32_t(m_indexScratch.size()) - first});
    }
    if (m_runs.empty())
        return 0;

    m_program.Use();
    ShaderProgram::Set(m_viewProjection, viewProjection);
    glBindVertexArray(m_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertexScratch.size() * sizeof(Vertex)), m_vertexScratch.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indexScratch.size() * sizeof(uint32_t)),
                 m_indexScratch.data(), GL_STREAM_DRAW);
    // For positive sizes ribbons wind counterclockwise on screen and billboards clockwise, so
    // culling either face would lose one kind.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    const Material fallback{};
    for (const Run& run : m_runs)
    {
        const std::shared_ptr<const Material>& material =
            run.isLine ? frame.lines[run.frameIndex].material : frame.billboards[run.frameIndex].material;
        // Without a material the defaults apply, and a null texture becomes the cache's white one.
        const Material& m = material ? *material : fallback;
        ApplyBlend(m.blend);
        ShaderProgram::Set(m_color, m.color);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(m.texture));
        // With a buffer bound the pointer argument is a byte offset: firstIndex 12 gives 48.
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(run.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    ApplyBlend(BlendMode::Opaque);
    return uint32_t(m_runs.size());
}
} // namespace zorvo::render
