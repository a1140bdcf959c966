/*
 * Builds the framebuffers a frame is drawn in and passes the image on with blits. With
 * multisampling, colour goes from the drawing framebuffer through Resolve to the resolve
 * framebuffer, and Present takes it from there to the window, so Resolve has to run before
 * Present. Without multisampling one framebuffer serves for both. Present leaves the default
 * framebuffer bound, so BindForDrawing is needed again before the next frame is drawn.
 */
#include "engine/render/GlFrameTarget.h"

#include <stdexcept>
#include <string>

namespace zorvo::render
{
namespace
{
// Tests whatever is bound to GL_FRAMEBUFFER, so the caller binds first. When this throws out of
// the constructor, the GL objects made so far are still freed, since they are already members.
void CheckComplete(const char* what)
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string("incomplete ") + what + " framebuffer: status " +
                                 std::to_string(status));
}
} // namespace

GlFrameTarget::GlFrameTarget(glm::ivec2 size, int samples)
    : m_size(size), m_multisampled(samples > 1), m_resolveFramebuffer(GlFramebuffer::Create()),
      m_resolveColor(GlRenderbuffer::Create())
{
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor.Name());

    m_depth = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth.Name());
    if (m_multisampled)
    {
        // Depth and colour must have the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        m_drawColor = GlRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, m_drawColor.Name());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        m_drawFramebuffer = GlFramebuffer::Create();
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer.Name());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_drawColor.Name());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth.Name());
        CheckComplete("multisampled");
    }
    else
    {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        // The resolve framebuffer is still bound from above, so the depth buffer goes to it.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth.Name());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer.Name());
    CheckComplete("resolve");
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameTarget::BindForDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER,
                      m_multisampled ? m_drawFramebuffer.Name() : m_resolveFramebuffer.Name());
}

void GlFrameTarget::Resolve() const
{
    if (!m_multisampled)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer.Name());
    // A blit that resolves samples needs source and destination rectangles of the same size.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameTarget::Present(glm::ivec2 windowSize) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window may differ in size from the target, so this blit can scale, hence the linear
    // filter.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
} // namespace zorvo::render
