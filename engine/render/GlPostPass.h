#pragma once
// The GL renderer's post-effect pass: copies a camera's viewport out of the frame target into a
// texture of its own and draws it back through the colour grade (PostEffect). Needs a current GL
// context; main thread only. Construction throws std::runtime_error when the shader cannot be made.

#include "engine/render/GlObject.h"
#include "engine/render/ShaderProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace zorvo::render
{
class GlFrameTarget;
struct PostEffect;

class GlPostPass
{
public:
    GlPostPass();

    // Grades the pixels of viewport (GL pixels: x, y from the bottom left, width, height) of what
    // target holds now; leaves target bound for drawing with depth writes on.
    void Apply(const GlFrameTarget& target, const glm::ivec4& viewport, const PostEffect& effect);

private:
    void EnsureCopy(glm::ivec2 size);

    ShaderProgram m_program;
    GlVertexArray m_vertexArray;
    GlTexture m_copy;
    GlFramebuffer m_copyFramebuffer;
    glm::ivec2 m_copySize{0};
    GLint m_frameSize = -1, m_viewport = -1, m_contrast = -1, m_saturation = -1, m_tint = -1, m_vignette = -1;
};
} // namespace zorvo::render
