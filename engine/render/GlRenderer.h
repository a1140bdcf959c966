#pragma once
// The OpenGL 3.3 core renderer. Every frame is drawn into an off-screen framebuffer of the
// window's drawable size (multisampled when asked, then resolved); a shown window gets it blitted
// and swapped, a hidden one does not, and Capture() reads the resolved image back either way. A
// hidden window waits for the GPU once per frame (for the frame before), so an off-screen run of
// many frames never queues more than one frame's work or memory.
// That single path is what screenshots, window tests and benchmarks look at.
//
// Frame: the 3D part per camera in depth order (opaque meshes, then blended meshes far to near,
// then lines and billboards, then its colour grade when on) with the frame's screen layers between
// the cameras by depth, then the 2D overlay over the whole drawable.
//
// Lifetime: holds a reference to the Window, which must outlive the renderer (its GL objects die
// with the context). Main thread only. Construction throws std::runtime_error when a shader or
// the framebuffer cannot be made.

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace zorvo::render
{
class Window;
class GlResourceCache;
class GlMeshPass;
class GlSpritePass;
class GlOverlayPass;
class GlFrameTarget;
class GlPostPass;

struct GlRendererOptions
{
    // Samples per pixel; 0 or 1: no multisampling. Automatic (-1) takes 4 on a GPU and none on a
    // software rasteriser, where 4x costs about 5 ms a frame at 1280x720 and drops below 60 fps.
    int msaaSamples = -1;
};

class GlRenderer final : public Renderer
{
public:
    explicit GlRenderer(Window& window, const GlRendererOptions& options = {});
    ~GlRenderer() override;

    void Render(const RenderFrame& frame) override;
    std::optional<Image> Capture() override;
    glm::ivec2 DrawableSize() const override;
    RenderStats Stats() const override { return m_stats; }
    // Blocks until the GPU has finished the submitted frames (benchmarks of hidden windows).
    void Finish();
    // The driver's name for the device drawing the frames (GL_RENDERER), e.g. "llvmpipe (LLVM ...)"
    // for the software rasteriser; empty when the driver gives none.
    std::string DeviceName() const;

private:
    Window& m_window;
    GlRendererOptions m_options;
    std::unique_ptr<GlResourceCache> m_cache;
    std::unique_ptr<GlMeshPass> m_meshPass;
    std::unique_ptr<GlSpritePass> m_spritePass;
    std::unique_ptr<GlOverlayPass> m_overlayPass;
    std::unique_ptr<GlFrameTarget> m_target;
    std::unique_ptr<GlPostPass> m_postPass; // made when a camera first wants its colour grade
    std::vector<size_t> m_cameraOrder;
    RenderStats m_stats;
    void* m_frameFence = nullptr; // GLsync of the last hidden frame, waited on at the next
};
} // namespace zorvo::render
