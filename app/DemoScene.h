#pragma once
// The demo scene the screenshot mode, the window test and the frame-rate benchmark draw: a lit
// lane with boards, gutters and neighbouring lanes, a ball rolling towards ten pins in their
// triangle, seen from behind the bowler, and a UI panel (title, button, power bar) over it.
// Owns its meshes, materials and images; fills a RenderFrame each frame. CPU only (no GL).
// The window test reads the same placement (camera, pins, ball, panel) to know where to look.

#include "engine/render/RenderFrame.h"

#include <array>
#include <memory>
#include <vector>

namespace zorvo::render
{
class TextCache;
}

namespace zorvo::app
{
class DemoScene
{
public:
    DemoScene();

    // Fills frame (cleared first) for time seconds into the demo on a drawable of size pixels.
    void Fill(render::RenderFrame& frame, render::TextCache& text, glm::vec2 size, float time) const;

    // Placement the window test checks.
    static render::CameraView Camera();
    static glm::vec3 BallCentre(float time);
    static render::RectF PanelRect(glm::vec2 size);
    static render::Color PanelColor();
    static render::RectF ButtonRect(glm::vec2 size);
    static render::Color ButtonColor();
    static render::RectF BarRect(glm::vec2 size);
    static float BarFill() { return 0.72f; }
    static render::Color BarFillColor();

private:
    void AddLane(render::RenderFrame& frame, float offsetX, bool withPins) const;
    void AddOverlay(render::RenderFrame& frame, render::TextCache& text, glm::vec2 size) const;

    using MeshPtr = std::shared_ptr<const render::MeshData>;
    using MaterialPtr = std::shared_ptr<const render::Material>;
    MeshPtr m_approach, m_lane, m_leftGutter, m_rightGutter, m_divider, m_pin, m_ball, m_shadow, m_box;
    MaterialPtr m_approachWood, m_laneWood, m_gutter, m_dividerCap, m_pinPaint, m_ballShell, m_shadowBlob;
    MaterialPtr m_masking, m_maskingAlt, m_maskingTrim, m_pit, m_kickback, m_carpet, m_trail, m_sparkle;
    std::shared_ptr<const render::Image> m_panel;
};
} // namespace zorvo::app
