#include "app/DemoScene.h"

#include "engine/render/LaneGeometry.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/TextCache.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace zorvo::app
{
namespace
{
using namespace zorvo::render;

// Centre-to-centre distance of neighbouring lanes: lane, two gutters and the capping between.
constexpr float LanePitch = lane::LaneWidth + 2.0f * lane::GutterWidth + 0.18f;
constexpr float MaskingBottom = 0.78f;

std::shared_ptr<const Material> MakeMaterial(Material m)
{
    return std::make_shared<const Material>(std::move(m));
}

std::shared_ptr<const Image> Share(Image image)
{
    return std::make_shared<const Image>(std::move(image));
}

glm::mat4 BoxAt(glm::vec3 min, glm::vec3 max)
{
    return glm::scale(glm::translate(glm::mat4(1.0f), (min + max) * 0.5f), max - min);
}

float UiScale(glm::vec2 size)
{
    return size.y / 720.0f;
}

// A deterministic 0..1 value per index, for the sparkles.
float Jitter(int i, int salt)
{
    const uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
    return float((h >> 8) & 0xFFFF) / 65535.0f;
}
} // namespace

DemoScene::DemoScene()
{
    using namespace lane;
    m_approach = std::make_shared<const MeshData>(LaneSurfaceMesh(-ApproachLength, 0.0f));
    m_lane = std::make_shared<const MeshData>(LaneSurfaceMesh(0.0f, LaneLength));
    const float gutterInner = LaneWidth * 0.5f;
    const float gutterOuter = gutterInner + GutterWidth;
    m_leftGutter = std::make_shared<const MeshData>(GutterMesh(-gutterInner, -gutterOuter, 0.0f, LaneLength));
    m_rightGutter = std::make_shared<const MeshData>(GutterMesh(gutterInner, gutterOuter, 0.0f, LaneLength));
    m_box = std::make_shared<const MeshData>(meshes::Box(glm::vec3(1.0f)));
    m_pin = std::make_shared<const MeshData>(PinMesh());
    m_ball = std::make_shared<const MeshData>(meshes::Sphere(BallRadius, 40, 20));
    m_shadow = std::make_shared<const MeshData>(meshes::Plane(1.0f, 1.0f));

    m_approachWood = MakeMaterial({.texture = Share(images::LaneBoards(-ApproachLength, 0.0f, 512, 2048)),
                                   .specular = 0.35f, .shininess = 48.0f});
    m_laneWood = MakeMaterial({.texture = Share(images::LaneBoards(0.0f, LaneLength, 512, 8192)),
                               .specular = 0.55f, .shininess = 64.0f});
    m_gutter = MakeMaterial({.color = Rgba8(0x3A3F4AFF), .specular = 0.6f, .shininess = 40.0f, .doubleSided = true});
    m_dividerCap = MakeMaterial({.color = Rgba8(0x242A3AFF), .specular = 0.3f});
    m_pinPaint = MakeMaterial({.texture = Share(images::PinStripes()), .specular = 0.6f, .shininess = 48.0f});
    m_ballShell = MakeMaterial({.texture = Share(images::BallShell(Rgba8(0x1B2A8CFF), Rgba8(0xB53CC8FF))),
                                .specular = 0.9f, .shininess = 90.0f});
    m_shadowBlob = MakeMaterial({.color = Color(0.0f, 0.0f, 0.0f, 0.55f), .texture = Share(images::SoftDot(64)),
                                 .blend = BlendMode::Alpha, .lit = false});
    m_masking = MakeMaterial({.color = Rgba8(0x1A2550FF), .specular = 0.1f});
    m_maskingAlt = MakeMaterial({.color = Rgba8(0x22356AFF), .specular = 0.1f});
    m_maskingTrim = MakeMaterial({.color = Rgba8(0xF29A2EFF), .lit = false});
    m_pit = MakeMaterial({.color = Rgba8(0x07080BFF), .specular = 0.0f});
    m_kickback = MakeMaterial({.color = Rgba8(0x1C1E28FF), .specular = 0.4f});
    m_carpet = MakeMaterial({.color = Rgba8(0x1E2233FF), .specular = 0.0f});
    m_trail = MakeMaterial({.color = Color(1.0f), .blend = BlendMode::Additive, .lit = false});
    m_sparkle = MakeMaterial({.color = Rgba8(0xBFE8FFFF), .texture = Share(images::SoftDot(32)),
                              .blend = BlendMode::Additive, .lit = false});
    m_panel = Share(images::RoundedRect(48, 14));
}

CameraView DemoScene::Camera()
{
    CameraView camera;
    camera.position = glm::vec3(0.0f, 1.25f, -1.8f);
    camera.rotation = CameraView::LookRotation(glm::vec3(0.0f, 0.05f, 17.5f) - camera.position);
    camera.verticalFovDegrees = 26.0f;
    camera.nearPlane = 0.1f;
    camera.farPlane = 60.0f;
    camera.background = Rgba8(0x0C0E16FF);
    return camera;
}

glm::vec3 DemoScene::BallCentre(float time)
{
    // Rolling away at 6 m/s, drifting left as it starts to hook.
    const float z = 7.5f + 6.0f * time;
    const float x = 0.2f - 0.004f * (z - 2.0f) * (z - 2.0f) * 0.25f;
    return glm::vec3(x, lane::BallRadius, z);
}

RectF DemoScene::PanelRect(glm::vec2 size)
{
    const float s = UiScale(size);
    return RectF{24.0f * s, 24.0f * s, 400.0f * s, 184.0f * s};
}

Color DemoScene::PanelColor()
{
    return Rgba8(0x17203BFF);
}

RectF DemoScene::ButtonRect(glm::vec2 size)
{
    const float s = UiScale(size);
    return RectF{44.0f * s, 142.0f * s, 160.0f * s, 46.0f * s};
}

Color DemoScene::ButtonColor()
{
    return Rgba8(0xF26B21FF);
}

RectF DemoScene::BarRect(glm::vec2 size)
{
    const float s = UiScale(size);
    return RectF{44.0f * s, 108.0f * s, 360.0f * s, 18.0f * s};
}

Color DemoScene::BarFillColor()
{
    return Rgba8(0xF7C531FF);
}

void DemoScene::AddLane(RenderFrame& frame, float offsetX, bool withPins) const
{
    using namespace lane;
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(offsetX, 0.0f, 0.0f));
    frame.meshes.push_back({m_approach, m_approachWood, at});
    frame.meshes.push_back({m_lane, m_laneWood, at});
    frame.meshes.push_back({m_leftGutter, m_gutter, at});
    frame.meshes.push_back({m_rightGutter, m_gutter, at});
    // Capping to the right of this lane's right gutter, up to the next lane's left gutter.
    const float capLeft = offsetX + LaneWidth * 0.5f + GutterWidth;
    const float capRight = offsetX + LanePitch - LaneWidth * 0.5f - GutterWidth;
    frame.meshes.push_back({m_box, m_dividerCap, BoxAt({capLeft, -0.05f, -ApproachLength}, {capRight, 0.012f, 17.0f})});
    // Kickbacks: the side walls beside the pin deck.
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = offsetX + side * (LaneWidth * 0.5f + GutterWidth + 0.02f);
        frame.meshes.push_back({m_box, m_kickback, BoxAt({x - 0.02f, 0.0f, 17.0f}, {x + 0.02f, MaskingBottom, 19.7f})});
    }
    if (!withPins)
        return;
    for (const glm::vec3& spot : PinSpots())
    {
        const glm::vec3 p = spot + glm::vec3(offsetX, 0.0f, 0.0f);
        frame.meshes.push_back({m_pin, m_pinPaint, glm::translate(glm::mat4(1.0f), p)});
        const glm::mat4 shadow = glm::scale(glm::translate(glm::mat4(1.0f), p + glm::vec3(0.0f, 0.002f, 0.035f)),
                                            glm::vec3(0.2f, 1.0f, 0.26f));
        frame.meshes.push_back({m_shadow, m_shadowBlob, shadow});
    }
}

void DemoScene::AddOverlay(RenderFrame& frame, TextCache& text, glm::vec2 size) const
{
    const float s = UiScale(size);
    DrawList2D& ui = frame.overlay;
    const NineSlice corners{15.0f, 15.0f, 15.0f, 15.0f};
    const RectF panel = PanelRect(size);
    // A soft drop shadow, then the panel.
    ui.DrawNineSlice(RectF{panel.x + 4.0f * s, panel.y + 6.0f * s, panel.w, panel.h}, m_panel, corners,
                     Color(0.0f, 0.0f, 0.0f, 0.35f), s);
    ui.DrawNineSlice(panel, m_panel, corners, PanelColor(), s);

    const std::string bold = text.DefaultFont().substr(0, text.DefaultFont().rfind('.')) + "-Bold.ttf";
    TextStyle title{.font = bold, .pixelSize = int(std::lround(34.0f * s)), .color = Rgba8(0xFFFFFFFF)};
    ui.DrawText(text, "Zorvo Bowling", RectF{44.0f * s, 36.0f * s, 360.0f * s, 44.0f * s}, title);

    TextStyle label{.pixelSize = int(std::lround(15.0f * s)), .color = Rgba8(0xA9B8DDFF)};
    ui.DrawText(text, "POWER", RectF{44.0f * s, 84.0f * s, 200.0f * s, 20.0f * s}, label);
    label.align = TextAlign::Right;
    ui.DrawText(text, std::to_string(int(std::lround(BarFill() * 100.0f))) + "%",
                RectF{204.0f * s, 84.0f * s, 200.0f * s, 20.0f * s}, label);

    const RectF bar = BarRect(size);
    const NineSlice barCorners{9.0f, 9.0f, 9.0f, 9.0f};
    ui.DrawNineSlice(bar, m_panel, barCorners, Rgba8(0x0A0F1FFF), s * 0.6f);
    ui.PushClip(RectF{bar.x, bar.y, bar.w * BarFill(), bar.h});
    ui.DrawNineSlice(bar, m_panel, barCorners, BarFillColor(), s * 0.6f);
    ui.PopClip();

    const RectF button = ButtonRect(size);
    ui.DrawNineSlice(button, m_panel, corners, ButtonColor(), s * 0.8f);
    TextStyle caption{.font = bold,
                      .pixelSize = int(std::lround(20.0f * s)),
                      .color = Rgba8(0xFFFFFFFF),
                      .align = TextAlign::Center,
                      .verticalAlign = TextVerticalAlign::Middle};
    ui.DrawText(text, "ROLL", button, caption);
}

void DemoScene::Fill(RenderFrame& frame, TextCache& text, glm::vec2 size, float time) const
{
    using namespace lane;
    frame.Clear();
    frame.cameras.push_back(Camera());
    frame.light.direction = glm::vec3(0.1f, -0.7f, 0.7f);
    frame.light.color = Rgba8(0xFFF6EAFF);
    frame.light.intensity = 0.75f;
    frame.light.ambient = Color(0.40f, 0.41f, 0.45f, 1.0f);

    for (int k = -2; k <= 2; ++k)
        AddLane(frame, float(k) * LanePitch, true);

    // The house around the lanes: carpet, masking unit with its lit trim, pit, back curtain, ceiling.
    const float farLeft = -3.5f * LanePitch;
    const float farRight = 3.5f * LanePitch;
    frame.meshes.push_back({m_box, m_carpet, BoxAt({farLeft, -0.08f, -12.0f}, {farRight, -0.06f, 20.0f})});
    frame.meshes.push_back({m_box, m_pit, BoxAt({farLeft, MaskingBottom, 17.7f}, {farRight, 3.4f, 17.8f})});
    for (int k = -3; k <= 3; ++k)
    {
        // One panel per lane, alternating shades, with a gap between them.
        const float centre = float(k) * LanePitch;
        const float half = LanePitch * 0.5f - 0.04f;
        frame.meshes.push_back({m_box, (k & 1) ? m_maskingAlt : m_masking,
                                BoxAt({centre - half, MaskingBottom, 17.6f}, {centre + half, 3.4f, 17.7f})});
    }
    frame.meshes.push_back({m_box, m_maskingTrim,
                            BoxAt({farLeft, MaskingBottom, 17.58f}, {farRight, MaskingBottom + 0.05f, 17.6f})});
    frame.meshes.push_back({m_box, m_pit, BoxAt({farLeft, -0.4f, LaneLength}, {farRight, -0.3f, 19.7f})});
    frame.meshes.push_back({m_box, m_pit, BoxAt({farLeft, -0.4f, 19.7f}, {farRight, MaskingBottom, 19.8f})});
    frame.meshes.push_back({m_box, m_carpet, BoxAt({farLeft, 3.4f, -12.0f}, {farRight, 3.5f, 20.0f})});

    // The ball, rolling forward about x, with its contact shadow.
    const glm::vec3 ball = BallCentre(time);
    const float rolled = (ball.z - 2.0f) / BallRadius;
    frame.meshes.push_back({m_ball, m_ballShell,
                            glm::rotate(glm::translate(glm::mat4(1.0f), ball), rolled, glm::vec3(1.0f, 0.0f, 0.0f))});
    frame.meshes.push_back(
        {m_shadow, m_shadowBlob,
         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(ball.x, 0.002f, ball.z + 0.05f)), glm::vec3(0.32f, 1.0f, 0.4f))});

    // Its trail: a ribbon along the path behind it, fading out.
    LineStrip trail;
    trail.material = m_trail;
    constexpr int trailPoints = 24;
    for (int i = 0; i < trailPoints; ++i)
    {
        const float f = float(i) / float(trailPoints - 1); // 0 at the tail
        glm::vec3 p = BallCentre(time - 0.6f * (1.0f - f));
        p.y = BallRadius * 0.55f;
        trail.points.push_back(LinePoint{p, 0.04f + 0.12f * f, Color(0.25f, 0.7f, 1.0f, 0.7f * f * f)});
    }
    frame.lines.push_back(std::move(trail));

    // Sparkles drifting off the ball.
    BillboardBatch sparkles;
    sparkles.material = m_sparkle;
    for (int i = 0; i < 14; ++i)
    {
        const float age = std::fmod(time * 1.7f + Jitter(i, 1), 1.0f);
        const glm::vec3 origin = BallCentre(time - age * 0.35f);
        const glm::vec3 drift((Jitter(i, 2) - 0.5f) * 0.25f, 0.05f + Jitter(i, 3) * 0.2f, -0.1f * Jitter(i, 4));
        const float grow = 0.03f + 0.05f * Jitter(i, 5);
        sparkles.items.push_back(
            Billboard{origin + drift * age, glm::vec2(grow), 0.0f, Color(1.0f, 1.0f, 1.0f, 1.0f - age)});
    }
    frame.billboards.push_back(std::move(sparkles));

    AddOverlay(frame, text, size);
}
} // namespace zorvo::app
