#pragma once
// The demo scene the screenshot mode, the window test and the frame-rate benchmark draw: a lit
// lane with boards, gutters and neighbouring lanes, a ball rolling towards ten pins in their
// triangle with its trail and sparkles, seen from behind the bowler, and a UI panel (title,
// button, power bar) over it. Built from scene objects with the engine's render components, so it
// exercises the same path as the game. Owns the shared meshes, materials and images (CPU only).
// The window test reads the same placement (camera, pins, ball, panel) to know where to look.

#include "engine/render/RenderFrame.h"

#include <memory>

namespace zorvo
{
class SceneObject;
}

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

    // Creates the demo's objects as a new root "Demo" in the current runtime's active scene.
    SceneObject* Build() const;

    // Placement the window test checks.
    static render::CameraView Camera();
    // Where the ball's centre is after time seconds of game time.
    static glm::vec3 BallCentre(float time);
    static render::RectF PanelRect(glm::vec2 size);
    static render::Color PanelColor();
    static render::RectF ButtonRect(glm::vec2 size);
    static render::Color ButtonColor();
    static render::RectF BarRect(glm::vec2 size);
    static float BarFill() { return 0.72f; }
    static render::Color BarFillColor();

private:
    // near: the bowler's own lane, with full-detail pins; the neighbours' are seen from afar.
    void BuildLane(SceneObject& parent, float offsetX, bool near) const;
    void BuildHouse(SceneObject& parent) const;
    void BuildBall(SceneObject& parent) const;

    using MeshPtr = std::shared_ptr<const render::MeshData>;
    using MaterialPtr = std::shared_ptr<const render::Material>;
    MeshPtr m_approach, m_lane, m_leftGutter, m_rightGutter, m_pin, m_farPin, m_ball, m_shadow, m_box;
    MaterialPtr m_approachWood, m_laneWood, m_gutter, m_dividerCap, m_pinPaint, m_ballShell, m_shadowBlob;
    MaterialPtr m_masking, m_maskingAlt, m_maskingTrim, m_pit, m_kickback, m_carpet, m_trail, m_sparkle;
};
} // namespace zorvo::app
