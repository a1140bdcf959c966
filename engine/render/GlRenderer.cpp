#include "engine/render/GlRenderer.h"

#include "engine/render/GlFrameTarget.h"
#include "engine/render/GlMeshPass.h"
#include "engine/render/GlOverlayPass.h"
#include "engine/render/GlPostPass.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/GlSpritePass.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>

namespace zorvo::render
{
namespace
{
// Longest wait for a frame before drawing on regardless (a stuck driver must not hang the game).
constexpr GLuint64 kFenceTimeoutNs = 2'000'000'000;
} // namespace

GlRenderer::GlRenderer(Window& window, const GlRendererOptions& options)
    : m_window(window), m_options(options), m_cache(std::make_unique<GlResourceCache>()),
      m_meshPass(std::make_unique<GlMeshPass>()), m_spritePass(std::make_unique<GlSpritePass>()),
      m_overlayPass(std::make_unique<GlOverlayPass>())
{
}

namespace
{
bool IsSoftwareRasteriser()
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast"})
        if (renderer.find(soft) != std::string::npos)
            return true;
    return false;
}
} // namespace

GlRenderer::~GlRenderer()
{
    m_window.MakeCurrent();
    if (m_frameFence)
        glDeleteSync(static_cast<GLsync>(m_frameFence));
}

glm::ivec2 GlRenderer::DrawableSize() const
{
    return m_window.DrawableSize();
}

void GlRenderer::Render(const RenderFrame& frame)
{
    const glm::ivec2 size = glm::max(m_window.DrawableSize(), glm::ivec2(1));
    if (!m_target || m_target->Size() != size)
    {
        m_target.reset();
        if (m_options.msaaSamples < 0)
            m_options.msaaSamples = IsSoftwareRasteriser() ? 0 : 4;
        m_target = std::make_unique<GlFrameTarget>(size, m_options.msaaSamples);
    }
    m_stats.drawCalls = 0;
    m_stats.triangles = 0;

    m_cameraOrder.resize(frame.cameras.size());
    std::iota(m_cameraOrder.begin(), m_cameraOrder.end(), size_t(0));
    std::stable_sort(m_cameraOrder.begin(), m_cameraOrder.end(),
                     [&](size_t a, size_t b) { return frame.cameras[a].depth < frame.cameras[b].depth; });

    // One clear of the whole target, in the first camera's background when it covers everything:
    // a partial (scissored) clear of a multisampled buffer costs a software rasteriser dearly.
    const CameraView* first = m_cameraOrder.empty() ? nullptr : &frame.cameras[m_cameraOrder.front()];
    // (Not when a screen layer lies behind the first camera: that camera's own clear decides.)
    const bool layerBehindFirst = first && !frame.layers.empty() && frame.layers.front().depth < first->depth;
    const bool firstCoversAll =
        first && first->clearColor && first->viewport == RectF{0.0f, 0.0f, 1.0f, 1.0f} && !layerBehindFirst;
    const Color clear = firstCoversAll ? first->background : frame.clearColor;
    m_target->BindForDrawing();
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    size_t nextLayer = 0;
    // Screen layers of a depth below limit, drawn over what the cameras so far left.
    const auto drawLayersBelow = [&](float limit, bool inclusive)
    {
        for (; nextLayer < frame.layers.size(); ++nextLayer)
        {
            const ScreenLayer& layer = frame.layers[nextLayer];
            if (inclusive ? layer.depth > limit : layer.depth >= limit)
                break;
            glViewport(0, 0, size.x, size.y);
            glDisable(GL_DEPTH_TEST);
            m_stats.drawCalls += m_overlayPass->Draw(layer.list, size, *m_cache);
        }
    };
    for (const size_t c : m_cameraOrder)
    {
        const CameraView& camera = frame.cameras[c];
        drawLayersBelow(camera.depth, false);
        const RectF pixels = camera.PixelViewport(glm::vec2(size));
        const int x = int(std::lround(pixels.x));
        const int width = int(std::lround(pixels.Right())) - x;
        // GL viewports start at the bottom-left.
        const int y = size.y - int(std::lround(pixels.Bottom()));
        const int height = size.y - int(std::lround(pixels.y)) - y;
        if (width <= 0 || height <= 0)
            continue;
        glViewport(x, y, width, height);
        if (&camera != first || !firstCoversAll)
        {
            glScissor(x, y, width, height);
            glEnable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            if (camera.clearColor)
            {
                glClearColor(camera.background.r, camera.background.g, camera.background.b,
                             camera.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            else
            {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        const glm::mat4 viewProjection =
            camera.ProjectionMatrix(float(width) / float(height)) * camera.ViewMatrix();
        const GlMeshPass::Counts counts = m_meshPass->Draw(frame, camera, viewProjection, *m_cache);
        m_stats.drawCalls += counts.drawCalls;
        m_stats.triangles += counts.triangles;
        m_stats.drawCalls += m_spritePass->Draw(frame, camera, viewProjection, *m_cache);
        if (camera.postEffect.enabled)
        {
            if (!m_postPass)
                m_postPass = std::make_unique<GlPostPass>();
            m_postPass->Apply(*m_target, glm::ivec4(x, y, width, height), camera.postEffect);
            ++m_stats.drawCalls;
        }
    }
    drawLayersBelow(std::numeric_limits<float>::infinity(), true);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    m_stats.drawCalls += m_overlayPass->Draw(frame.overlay, size, *m_cache);

    m_target->Resolve();
    if (!m_window.IsHidden())
    {
        m_target->Present(size);
        m_window.Swap();
    }
    else
    {
        // Nothing paces a hidden window (no swap, no vsync): without a wait a software rasteriser
        // queues frame after frame and its memory grows with every one. Wait for the previous
        // frame here, so at most one frame is in flight while this one is drawn.
        if (m_frameFence)
        {
            glClientWaitSync(static_cast<GLsync>(m_frameFence), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
            glDeleteSync(static_cast<GLsync>(m_frameFence));
        }
        m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
    m_cache->EndFrame();
    ++m_stats.frames;
}

std::optional<Image> GlRenderer::Capture()
{
    if (!m_target)
        return std::nullopt;
    const glm::ivec2 size = m_target->Size();
    Image image(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target->ResolvedFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.MutableData());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top. The picture is opaque whatever the
    // overlay left in the alpha channel.
    const size_t rowBytes = size_t(size.x) * 4;
    std::vector<uint8_t> row(rowBytes);
    uint8_t* data = image.MutableData();
    for (int y = 0; y < size.y / 2; ++y)
    {
        uint8_t* top = data + size_t(y) * rowBytes;
        uint8_t* bottom = data + size_t(size.y - 1 - y) * rowBytes;
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    for (size_t i = 3; i < rowBytes * size_t(size.y); i += 4)
        data[i] = 255;
    image.MarkChanged();
    return image;
}

std::string GlRenderer::DeviceName() const
{
    m_window.MakeCurrent();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlRenderer::Finish()
{
    glFinish();
    if (m_frameFence)
    {
        glDeleteSync(static_cast<GLsync>(m_frameFence));
        m_frameFence = nullptr;
    }
}
} // namespace zorvo::render
