/*
 * Grades the colours of one viewport in place. A shader must not read the image it is writing, so
 * Apply first copies the viewport to a texture, then draws a triangle that reads the copy and
 * writes the result back to the drawing framebuffer. With a multisampled target this has to come
 * before Resolve, or the resolved image lacks the effect.
 */
#include "engine/render/GlPostPass.h"

#include "engine/render/GlFrameTarget.h"
#include "engine/render/PostEffect.h"

namespace zorvo::render
{
namespace
{
// One triangle over the whole viewport, from the vertex number alone.
constexpr const char* PostVertexSource = R"(#version 330 core
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Contrast pivots on mid-grey: at 2.0 a value of 0.75 becomes 1.0 and 0.5 stays. Saturation 0
// leaves only luma, 1 keeps the colour. The vignette distance is scaled to be 1 in the corners of
// the viewport, and darkening starts at 0.45. Alpha passes through unchanged.
constexpr const char* PostFragmentSource = R"(#version 330 core
uniform sampler2D uImage;
uniform vec2 uFrameSize;
uniform vec4 uViewport;
uniform float uContrast;
uniform float uSaturation;
uniform vec4 uTint;
uniform float uVignette;
out vec4 fragColor;
void main()
{
    vec4 c = texture(uImage, gl_FragCoord.xy / uFrameSize);
    vec3 g = (c.rgb - 0.5) * uContrast + 0.5;
    float luma = dot(g, vec3(0.2126, 0.7152, 0.0722));
    g = mix(vec3(luma), g, uSaturation) * uTint.rgb;
    vec2 q = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw - 0.5;
    float d = length(q) * 1.41421356;
    g *= 1.0 - uVignette * smoothstep(0.45, 1.0, d);
    fragColor = vec4(clamp(g, 0.0, 1.0), c.a);
}
)";
} // namespace

GlPostPass::GlPostPass()
    : m_program("post", PostVertexSource, PostFragmentSource), m_vertexArray(GlVertexArray::Create()),
      m_copy(GlTexture::Create()), m_copyFramebuffer(GlFramebuffer::Create())
{
    m_frameSize = m_program.Location("uFrameSize");
    m_viewport = m_program.Location("uViewport");
    m_contrast = m_program.Location("uContrast");
    m_saturation = m_program.Location("uSaturation");
    m_tint = m_program.Location("uTint");
    m_vignette = m_program.Location("uVignette");
    m_program.Use();
    ShaderProgram::Set(m_program.Location("uImage"), 0);
}

// Gives the copy texture the size of the whole target, not of the viewport, so that a pixel has
// the same coordinates in both. Storage is only made again when the size changes.
void GlPostPass::EnsureCopy(glm::ivec2 size)
{
    if (size == m_copySize)
        return;
    glBindTexture(GL_TEXTURE_2D, m_copy.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete. Pixels match one to one, so nearest is exact.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_copyFramebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_copy.Name(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_copySize = size;
}

void GlPostPass::Apply(const GlFrameTarget& target, const glm::ivec4& viewport, const PostEffect& effect)
{
    const glm::ivec2 size = target.Size();
    EnsureCopy(size);
    const int x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.z, y1 = viewport.y + viewport.w;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.DrawingFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer.Name());
    // From a multisampled target this blit also resolves the samples, which needs equal rectangles
    // and matching colour formats, RGBA8 on both sides.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    target.BindForDrawing();
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_program.Use();
    ShaderProgram::Set(m_frameSize, glm::vec2(size));
    ShaderProgram::Set(m_viewport, glm::vec4(viewport));
    ShaderProgram::Set(m_contrast, effect.contrast);
    ShaderProgram::Set(m_saturation, effect.saturation);
    ShaderProgram::Set(m_tint, effect.tint);
    ShaderProgram::Set(m_vignette, effect.vignette);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_copy.Name());
    // The triangle has no vertex data, but a core profile still needs a vertex array bound to
    // draw.
    glBindVertexArray(m_vertexArray.Name());
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the viewport; the
    // rest is clipped away.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes go back on because a depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
}
} // namespace zorvo::render
