#pragma once
// Draws the running game: at the runtime's Render point of every frame it gathers the enabled
// cameras (in depth order), the active light and every enabled Renderable into a RenderFrame,
// lets the registered overlay drawers (the UI canvases) record the 2D layer on top, and hands
// the frame to the renderer (GL or null). Owned by the app next to the Runtime and the Renderer,
// both of which must outlive it. Main thread only.

#include "engine/render/RenderFrame.h"

#include <functional>
#include <vector>

namespace zorvo
{
class Runtime;
}

namespace zorvo::render
{
class Renderer;
class TextCache;

class SceneRenderer
{
public:
    // Installs the render hook in runtime; text (may be null) gets EndFrame() after each frame.
    SceneRenderer(Runtime& runtime, Renderer& renderer, TextCache* text = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The portrait frame inside the drawable: x, y its bottom-left corner in drawable pixels (origin
    // bottom left), w, h its size. Camera viewports are fractions of it. Empty (the default): the
    // whole drawable.
    void SetFrameRect(const RectF& frame) { m_frameRect = frame; }
    // The frame in drawable pixels for a drawable of that size (the whole drawable when unset).
    RectF FrameRect(glm::vec2 drawableSize) const;

    // Records into the overlay each frame, after the 3D part is gathered; lower order draws first
    // (further back). Returns an id for RemoveOverlay.
    using OverlayDrawer = std::function<void(DrawList2D& overlay, glm::vec2 drawableSize)>;
    int AddOverlay(OverlayDrawer drawer, int order = 0);
    // The same for drawers that also fill the frame's screen layers (UiSystem::Draw(RenderFrame&)).
    using FrameDrawer = std::function<void(RenderFrame& frame, glm::vec2 drawableSize)>;
    int AddFrameDrawer(FrameDrawer drawer, int order = 0);
    void RemoveOverlay(int id);

    // Whether the render point gathers and draws the frame (on by default). Off, the render point
    // only ends the text cache's frame: no camera, renderable or overlay drawer is walked, the
    // renderer gets nothing and LastFrame() keeps what it held. For hosts whose frames nobody sees;
    // Gather and RenderNow still work when called.
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    bool IsDrawing() const { return m_drawing; }

    // Gathers the scene into the frame without drawing (what the render hook does first).
    void Gather(RenderFrame& frame);
    // Gathers and draws one frame now.
    void RenderNow();
    // The frame drawn last, for tests and tools.
    const RenderFrame& LastFrame() const { return m_frame; }
    Renderer& GetRenderer() { return m_renderer; }

    Color clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f); // shown where no camera draws

private:
    struct Overlay
    {
        int id;
        int order;
        FrameDrawer draw;
    };

    Runtime& m_runtime;
    Renderer& m_renderer;
    TextCache* m_text;
    uint64_t m_hook = 0;
    std::vector<Overlay> m_overlays;
    int m_nextOverlay = 1;
    RenderFrame m_frame;
    RectF m_frameRect;
    bool m_drawing = true;
};
} // namespace zorvo::render
