/*
 * Builds a frame from the scene and hands it to the renderer, driven by a hook at the runtime's
 * render point. Gather() resets the frame, adds the cameras, the active light and the renderables'
 * output, and last runs the registered drawers in order. RenderNow() refills the same m_frame on
 * every call.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

#include <algorithm>

namespace zorvo::render
{
SceneRenderer::SceneRenderer(Runtime& runtime, Renderer& renderer, TextCache* text)
    : m_runtime(runtime), m_renderer(renderer), m_text(text)
{
    m_hook = m_runtime.AddHook(FramePoint::Render,
                               [this]
                               {
                                   if (m_drawing)
                                       RenderNow();
                                   else if (m_text)
                                       m_text->EndFrame(); // measured texts still age out
                               });
}

SceneRenderer::~SceneRenderer()
{
    // The hook captures this, so it must be removed before the object is gone; the runtime
    // therefore has to outlive this object.
    m_runtime.RemoveHook(m_hook);
}

int SceneRenderer::AddOverlay(OverlayDrawer drawer, int order)
{
    // Wrapped as a frame drawer, so both kinds share one order and one set of ids, and
    // RemoveOverlay() serves both.
    return AddFrameDrawer([drawer = std::move(drawer)](RenderFrame& frame, glm::vec2 size)
                          { drawer(frame.overlay, size); },
                          order);
}

int SceneRenderer::AddFrameDrawer(FrameDrawer drawer, int order)
{
    const int id = m_nextOverlay++;
    m_overlays.push_back(Overlay{id, order, std::move(drawer)});
    // Stable, so drawers of equal order run in the order they were added.
    std::stable_sort(m_overlays.begin(), m_overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void SceneRenderer::RemoveOverlay(int id)
{
    std::erase_if(m_overlays, [id](const Overlay& o) { return o.id == id; });
}

RectF SceneRenderer::FrameRect(glm::vec2 drawableSize) const
{
    return m_frameRect.IsEmpty() ? RectF{0.0f, 0.0f, drawableSize.x, drawableSize.y} : m_frameRect;
}

void SceneRenderer::Gather(RenderFrame& frame)
{
    frame.Clear();
    frame.clearColor = clearColor;
    const glm::vec2 size(m_renderer.DrawableSize());
    const RectF frameRect = FrameRect(size);
    Camera::SetScreenSize(glm::vec2(frameRect.w, frameRect.h));
    for (const Camera* camera : RenderRegistry<Camera>::All())
        if (camera->IsActiveAndEnabled())
        {
            // The camera's viewport is a fraction of the frame (origin bottom left); the renderer
            // wants a fraction of the drawable with the origin top left.
            CameraView view = camera->GetView();
            const RectF v = camera->viewport;
            const float left = frameRect.x + v.x * frameRect.w;
            // Flips y: in a 1000 x 500 drawable with no frame rectangle set, a viewport at y 0
            // with height 0.5 gives top 500 - 250 = 250, stored as 0.5.
            const float top = size.y - (frameRect.y + (v.y + v.h) * frameRect.h);
            view.viewport =
                RectF{left / size.x, top / size.y, v.w * frameRect.w / size.x, v.h * frameRect.h / size.y};
            frame.cameras.push_back(view);
        }
    // With no active light, the default that Clear() restored stays.
    if (const Light* light = Light::GetActive())
        frame.light = light->GetLight();
    for (const Renderable* renderable : RenderRegistry<Renderable>::All())
        if (renderable->IsActiveAndEnabled())
            renderable->Collect(frame);
    // Drawers may add or remove overlays; walk a copy.
    const std::vector<Overlay> overlays = m_overlays;
    // A drawer removed during this walk still runs this time; one added waits for the next frame.
    // The size passed is the whole drawable, even when a frame rectangle is set.
    for (const Overlay& overlay : overlays)
        overlay.draw(frame, size);
}

void SceneRenderer::RenderNow()
{
    Gather(m_frame);
    m_renderer.Render(m_frame);
    if (m_text)
        m_text->EndFrame();
}
} // namespace zorvo::render
