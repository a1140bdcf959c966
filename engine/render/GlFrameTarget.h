#pragma once
// The off-screen framebuffer GlRenderer draws into: colour and depth, optionally multisampled,
// plus a single-sample colour buffer it resolves to for reading back and presenting. Owns its GL
// objects (RAII, move-only through unique_ptr). Needs the renderer's context current.

#include "engine/render/GlObject.h"

#include <glm/vec2.hpp>

namespace zorvo::render
{
class GlFrameTarget
{
public:
    // size in pixels (both > 0); samples <= 1 draws straight into the resolve buffer.
    GlFrameTarget(glm::ivec2 size, int samples);

    glm::ivec2 Size() const { return m_size; }
    // Framebuffer to draw the frame into.
    void BindForDrawing() const;
    // Copies the multisampled image into the resolve buffer (no-op without multisampling).
    void Resolve() const;
    // Copies the resolved image to the default framebuffer of windowSize pixels.
    void Present(glm::ivec2 windowSize) const;
    // Framebuffer holding the resolved image, for glReadPixels.
    GLuint ResolvedFramebuffer() const { return m_resolveFramebuffer.Name(); }
    // The framebuffer drawing goes to (the multisampled one, or the resolve buffer without).
    GLuint DrawingFramebuffer() const
    {
        return m_multisampled ? m_drawFramebuffer.Name() : m_resolveFramebuffer.Name();
    }

private:
    glm::ivec2 m_size;
    bool m_multisampled = false;
    GlFramebuffer m_drawFramebuffer;
    GlRenderbuffer m_drawColor;
    GlRenderbuffer m_depth;
    GlFramebuffer m_resolveFramebuffer;
    GlRenderbuffer m_resolveColor;
};
} // namespace zorvo::render
