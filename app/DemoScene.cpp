/*
 * Assembles a small bowling house from shared meshes and materials: five lanes, the walls around
 * them, a light, a camera and a rolling ball. The constructor makes the meshes and materials once,
 * and Build() creates new objects that use them. The approach ends at z = 0, the pins stand
 * towards positive z, and the boards lie at height 0. The ball's place depends on game time alone
 * and the panel rects on window size alone, so other code can compute both without the scene.
 */
#include "app/DemoScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LaneGeometry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/TextCache.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace zorvo::app
{
namespace
{
using namespace zorvo::render;

// Centre-to-centre distance of neighbouring lanes: lane, two gutters and the capping between.
constexpr float LanePitch = lane::LaneWidth + 2.0f * lane::GutterWidth + 0.18f;
// Height at which the masking starts. The kickbacks and the back curtain rise to the same height,
// so a change here moves all of them together.
constexpr float MaskingBottom = 0.78f;

std::shared_ptr<const Material> MakeMaterial(Material m)
{
    return std::make_shared<const Material>(std::move(m));
}

std::shared_ptr<const Image> Share(Image image)
{
    return std::make_shared<const Image>(std::move(image));
}

// A child object showing mesh with material at a local position and scale.
SceneObject* AddShape(SceneObject& parent, const char* name, const std::shared_ptr<const MeshData>& mesh,
                      const std::shared_ptr<const Material>& material, glm::vec3 position,
                      glm::vec3 scale = glm::vec3(1.0f))
{
    SceneObject* object = SceneObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalScale(scale);
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return object;
}

// A unit box stretched between two corners.
SceneObject* AddBox(SceneObject& parent, const char* name, const std::shared_ptr<const MeshData>& box,
                    const std::shared_ptr<const Material>& material, glm::vec3 min, glm::vec3 max)
{
    // The middle of the corners becomes the position and their difference the scale, which needs a
    // box of side 1 centred on its origin. The masking trim from z = 17.58 to 17.6, for example,
    // is centred at 17.59 and 0.02 deep. Each coordinate of min has to be the lower one, or the
    // scale turns negative.
    return AddShape(parent, name, box, material, (min + max) * 0.5f, max - min);
}

// Moves the demo ball along its path by game time and turns its shell as it rolls.
class DemoRoll : public Component
{
protected:
    void Update() override
    {
        const float time = Runtime::Current().GetClock().GetTime();
        const glm::vec3 centre = DemoScene::BallCentre(time);
        GetTransform().SetPosition(centre);
        // Rolling without slipping: the angle in radians is the distance from z = 2 over the
        // radius. A positive turn about x carries the top of the ball towards the pins. The shell
        // turns by itself, so the shadow and the trail's anchor stay level.
        if (SceneObject* shell = GetSceneObject().FindChild("Shell"))
            shell->GetTransform().SetLocalRotation(
                glm::angleAxis((centre.z - 2.0f) / lane::BallRadius, glm::vec3(1.0f, 0.0f, 0.0f)));
    }
};

// Height alone sets the scale, as in the panel's canvas scaler: 1080 pixels give 1.5 at any width.
float UiScale(glm::vec2 size)
{
    return size.y / 720.0f;
}

} // namespace

DemoScene::DemoScene()
{
    using namespace lane;
    // Approach and lane meet at z = 0. The board textures below are made for the same z ranges as
    // these two meshes, so a changed range has to be changed in both places.
    m_approach = std::make_shared<const MeshData>(LaneSurfaceMesh(-ApproachLength, 0.0f));
    m_lane = std::make_shared<const MeshData>(LaneSurfaceMesh(0.0f, LaneLength));
    const float gutterInner = LaneWidth * 0.5f;
    const float gutterOuter = gutterInner + GutterWidth;
    m_leftGutter = std::make_shared<const MeshData>(GutterMesh(-gutterInner, -gutterOuter, 0.0f, LaneLength));
    m_rightGutter = std::make_shared<const MeshData>(GutterMesh(gutterInner, gutterOuter, 0.0f, LaneLength));
    m_box = std::make_shared<const MeshData>(meshes::Box(glm::vec3(1.0f)));
    m_pin = std::make_shared<const MeshData>(PinMesh());
    m_farPin = std::make_shared<const MeshData>(PinMesh(14));
    m_ball = std::make_shared<const MeshData>(meshes::Sphere(BallRadius, 40, 20));
    m_shadow = std::make_shared<const MeshData>(meshes::Plane(1.0f, 1.0f));

    m_approachWood = MakeMaterial({.texture = Share(images::LaneBoards(-ApproachLength, 0.0f, 512, 1024)),
                                   .specular = 0.35f,
                                   .shininess = 48.0f});
    m_laneWood = MakeMaterial({.texture = Share(images::LaneBoards(0.0f, LaneLength, 512, 4096)),
                               .specular = 0.55f,
                               .shininess = 64.0f});
    m_gutter =
        MakeMaterial({.color = Rgba8(0x3A3F4AFF), .specular = 0.6f, .shininess = 40.0f, .doubleSided = true});
    m_dividerCap = MakeMaterial({.color = Rgba8(0x242A3AFF), .specular = 0.3f});
    m_pinPaint = MakeMaterial({.texture = Share(images::PinStripes()), .specular = 0.6f, .shininess = 48.0f});
    m_ballShell = MakeMaterial({.texture = Share(images::BallShell(Rgba8(0x1B2A8CFF), Rgba8(0xB53CC8FF))),
                                .specular = 0.9f,
                                .shininess = 90.0f});
    m_shadowBlob = MakeMaterial({.color = Color(0.0f, 0.0f, 0.0f, 0.55f),
                                 .texture = Share(images::SoftDot(64)),
                                 .blend = BlendMode::Alpha,
                                 .lit = false});
    m_masking = MakeMaterial({.color = Rgba8(0x1A2550FF), .specular = 0.1f});
    m_maskingAlt = MakeMaterial({.color = Rgba8(0x22356AFF), .specular = 0.1f});
    m_maskingTrim = MakeMaterial({.color = Rgba8(0xF29A2EFF), .lit = false});
    m_pit = MakeMaterial({.color = Rgba8(0x07080BFF), .specular = 0.0f});
    m_kickback = MakeMaterial({.color = Rgba8(0x1C1E28FF), .specular = 0.4f});
    m_carpet = MakeMaterial({.color = Rgba8(0x1E2233FF), .specular = 0.0f});
    m_trail = MakeMaterial({.color = Color(1.0f), .blend = BlendMode::Additive, .lit = false});
    m_sparkle = MakeMaterial({.color = Rgba8(0xBFE8FFFF),
                              .texture = Share(images::SoftDot(32)),
                              .blend = BlendMode::Additive,
                              .lit = false});
}

CameraView DemoScene::Camera()
{
    CameraView camera;
    camera.position = glm::vec3(0.0f, 1.25f, -1.8f);
    // LookRotation is given a direction, hence target minus eye: 1.2 down over 19.3 ahead is a
    // tilt of about 3.6 degrees. The narrow field of view below makes the distant pins large in
    // the picture.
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
    // This comes to 0.2 less 0.001 times (z - 2) squared, so the drift grows with distance. At
    // time 0, z is 7.5 and x about 0.17; a second later z is 13.5 and x about 0.07; the ball
    // crosses the middle near z = 16.1.
    const float x = 0.2f - 0.004f * (z - 2.0f) * (z - 2.0f) * 0.25f;
    return glm::vec3(x, lane::BallRadius, z);
}

RectF DemoScene::PanelRect(glm::vec2 size)
{
    // Window pixels from the top-left corner. The button and bar rects use the same origin and are
    // not relative to the panel. A window 1440 pixels high gives 48, 48, 800, 368.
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

void DemoScene::BuildLane(SceneObject& parent, float offsetX, bool near) const
{
    using namespace lane;
    SceneObject* root = SceneObject::Create("Lane", &parent);
    root->GetTransform().SetLocalPosition(glm::vec3(offsetX, 0.0f, 0.0f));
    AddShape(*root, "Approach", m_approach, m_approachWood, glm::vec3(0.0f));
    AddShape(*root, "Boards", m_lane, m_laneWood, glm::vec3(0.0f));
    AddShape(*root, "GutterLeft", m_leftGutter, m_gutter, glm::vec3(0.0f));
    AddShape(*root, "GutterRight", m_rightGutter, m_gutter, glm::vec3(0.0f));
    // Capping to the right of this lane's right gutter, up to the next lane's left gutter.
    const float capLeft = LaneWidth * 0.5f + GutterWidth;
    // The strip is LanePitch less one lane and two gutters, so 0.18 wide. Its top stands 0.012
    // above the boards, and it ends at z = 17, where the kickbacks start.
    const float capRight = LanePitch - LaneWidth * 0.5f - GutterWidth;
    AddBox(*root, "Capping", m_box, m_dividerCap, {capLeft, -0.05f, -ApproachLength},
           {capRight, 0.012f, 17.0f});
    // Kickbacks: the side walls beside the pin deck.
    for (const float side : {-1.0f, 1.0f})
    {
        // The walls are 0.04 thick and centred 0.02 outside the gutter, so their inner faces are
        // flush with its outer edge.
        const float x = side * (LaneWidth * 0.5f + GutterWidth + 0.02f);
        AddBox(*root, "Kickback", m_box, m_kickback, {x - 0.02f, 0.0f, 17.0f},
               {x + 0.02f, MaskingBottom, 19.7f});
    }
    int number = 1;
    for (const glm::vec3& spot : PinSpots())
    {
        // The middle lane gets its own pin mesh; the lanes beside it share the one built with 14.
        SceneObject* pin = AddShape(*root, "Pin", near ? m_pin : m_farPin, m_pinPaint, spot);
        pin->SetName("Pin" + std::to_string(number++));
        // Contact shadow, nudged away from the light.
        AddShape(*pin, "Shadow", m_shadow, m_shadowBlob, glm::vec3(0.0f, 0.002f, 0.035f),
                 glm::vec3(0.2f, 1.0f, 0.26f));
    }
}

void DemoScene::BuildHouse(SceneObject& parent) const
{
    using namespace lane;
    // The house around the lanes: carpet, masking unit with its lit trim, pit, back curtain, ceiling.
    SceneObject* house = SceneObject::Create("House", &parent);
    // Seven lane pitches across while Build() makes five lanes, so the house reaches one pitch
    // further on each side.
    const float farLeft = -3.5f * LanePitch;
    const float farRight = 3.5f * LanePitch;
    AddBox(*house, "Floor", m_box, m_carpet, {farLeft, -0.08f, -12.0f}, {farRight, -0.06f, 20.0f});
    // Touches the backs of the masking panels and shows dark through the 0.08 gaps between them.
    AddBox(*house, "MaskingBack", m_box, m_pit, {farLeft, MaskingBottom, 17.7f}, {farRight, 3.4f, 17.8f});
    for (int k = -3; k <= 3; ++k)
    {
        // One masking panel per lane, alternating shades, with a gap between them.
        const float centre = float(k) * LanePitch;
        const float half = LanePitch * 0.5f - 0.04f;
        AddBox(*house, "Masking", m_box, (k & 1) ? m_maskingAlt : m_masking,
               {centre - half, MaskingBottom, 17.6f}, {centre + half, 3.4f, 17.7f});
    }
    // Stands 0.02 in front of the panels, because faces in the same plane would flicker.
    AddBox(*house, "MaskingTrim", m_box, m_maskingTrim, {farLeft, MaskingBottom, 17.58f},
           {farRight, MaskingBottom + 0.05f, 17.6f});
    AddBox(*house, "Pit", m_box, m_pit, {farLeft, -0.4f, LaneLength}, {farRight, -0.3f, 19.7f});
    AddBox(*house, "Curtain", m_box, m_pit, {farLeft, -0.4f, 19.7f}, {farRight, MaskingBottom, 19.8f});
    AddBox(*house, "Ceiling", m_box, m_carpet, {farLeft, 3.4f, -12.0f}, {farRight, 3.5f, 20.0f});

    SceneObject* sun = SceneObject::Create("Light", &parent);
    // Shines down and towards the pins. The pin and ball shadows are shifted to positive z to
    // match, so turn them together.
    sun->GetTransform().SetRotation(render::CameraView::LookRotation(glm::vec3(0.1f, -0.7f, 0.7f)));
    render::Light* light = sun->AddComponent<render::Light>();
    light->color = Rgba8(0xFFF6EAFF);
    light->intensity = 0.75f;
    light->ambient = Color(0.40f, 0.41f, 0.45f, 1.0f);

    // The scene's camera copies the view from Camera(), so code that uses that view directly gets
    // the same framing.
    const CameraView view = Camera();
    SceneObject* eye = SceneObject::Create("Camera", &parent);
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition(view.position);
    eye->GetTransform().SetRotation(view.rotation);
    // Inside this class plain Camera means the member function, so the component type needs its
    // namespace.
    render::Camera* camera = eye->AddComponent<render::Camera>();
    camera->fieldOfView = view.verticalFovDegrees;
    camera->nearClip = view.nearPlane;
    camera->farClip = view.farPlane;
    camera->background = view.background;
}

void DemoScene::BuildBall(SceneObject& parent) const
{
    using namespace lane;
    SceneObject* ball = SceneObject::Create("Ball", &parent);
    ball->GetTransform().SetPosition(BallCentre(0.0f));
    // Moves the ball on each update and finds the shell by the name given below, so the two names
    // have to agree.
    ball->AddComponent<DemoRoll>();
    AddShape(*ball, "Shell", m_ball, m_ballShell, glm::vec3(0.0f));
    // The ball's centre is one radius up, so this offset puts the shadow 0.002 above the boards,
    // clear of their surface.
    AddShape(*ball, "Shadow", m_shadow, m_shadowBlob, glm::vec3(0.0f, 0.002f - BallRadius, 0.05f),
             glm::vec3(0.32f, 1.0f, 0.4f));

    // The trail runs a little below the centre, the sparkles drift up off the ball.
    SceneObject* trailAnchor = SceneObject::Create("Trail", ball);
    trailAnchor->GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.45f * BallRadius, 0.0f));
    TrailRenderer* trail = trailAnchor->AddComponent<TrailRenderer>();
    // At the ball's 6 m/s along the lane this gives a trail about 2.7 m long.
    trail->time = 0.45f;
    trail->minVertexDistance = 0.05f;
    trail->startWidth = 0.16f;
    trail->endWidth = 0.03f;
    trail->startColor = Color(0.25f, 0.7f, 1.0f, 0.7f);
    trail->endColor = Color(0.25f, 0.7f, 1.0f, 0.0f);
    trail->material = m_trail;

    ParticleSystem* sparkles = ball->AddComponent<ParticleSystem>();
    // At 40 a second and 0.4 s of life, about 16 sparkles exist at a time. Gravity takes 0.16 m/s
    // off the start speed of 0.35 in that life, so one sent straight up is still rising when it
    // fades out.
    sparkles->settings = ParticleSettings{.emissionRate = 40.0f,
                                          .lifetime = 0.4f,
                                          .startSpeed = 0.35f,
                                          .startSize = 0.06f,
                                          .endSize = 0.02f,
                                          .startColor = Color(1.0f),
                                          .endColor = Color(1.0f, 1.0f, 1.0f, 0.0f),
                                          .gravity = glm::vec3(0.0f, -0.4f, 0.0f),
                                          .shapeRadius = BallRadius,
                                          .spreadDegrees = 70.0f,
                                          .seed = 7};
    sparkles->material = m_sparkle;
}

SceneObject* DemoScene::Build() const
{
    SceneObject* root = SceneObject::Create("Demo");
    // Lanes stand up to two pitches either side of x = 0, the lane the camera looks down.
    for (int k = -2; k <= 2; ++k)
        BuildLane(*root, float(k) * LanePitch, k == 0);
    BuildHouse(*root);
    BuildBall(*root);
    return root;
}

} // namespace zorvo::app
