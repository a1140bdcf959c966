/*
 * Assembles a playable alley in the active scene: the host's lane with pins, ball, sound cues and
 * front board, then the light, the main camera and the two object sets the quality switch turns on
 * and off. Build drives the order and hands back the lane root, while BuildQualitySets can also be
 * called alone. The camera constants serve twice, placing the camera and working out where the
 * light bars reflect in the lane, so moving the camera moves the streaks too.
 */
#include "game/host/AlleyScene.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralImages.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/host/GameHost.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/props/LaneSoundCues.h"
#include "game/lane/props/ZorvoFrontDispaly.h"

namespace zorvo
{
namespace
{
using MeshPtr = std::shared_ptr<const render::MeshData>;
using MaterialPtr = std::shared_ptr<const render::Material>;

// Unlit and without specular, so the scene light does not change the colour; double-sided, so a
// flat piece shows from either face.
MaterialPtr Glow(render::Color color, render::BlendMode blend)
{
    auto m = std::make_shared<render::Material>();
    m->color = color;
    m->lit = false;
    m->blend = blend;
    m->specular = 0.0f;
    m->doubleSided = true;
    return m;
}

// The piece belongs to the parent, and the position is local to it. Mesh and material are shared
// pointers, so a row of pieces can use one copy of each.
SceneObject* Piece(SceneObject& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                   glm::vec3 at)
{
    SceneObject* o = SceneObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    auto* renderer = o->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return o;
}
} // namespace

GraphicQualityMgr* AlleyScene::BuildQualitySets()
{
    namespace R = LaneRegulation;
    SceneObject* root = SceneObject::Create("GraphicQuality");
    root->SetActive(false); // the sets are in place before the switch wakes

    // Warm light bars across the lane.
    SceneObject* lights = SceneObject::Create("HouseLights", root);
    const auto bar = std::make_shared<const render::MeshData>(render::meshes::Box({1.9f, 0.06f, 0.35f}));
    const MaterialPtr barLook = Glow(render::Rgba8(0xFFE7B8FF), render::BlendMode::Opaque);
    for (const float z : kHouseLightZ)
        Piece(*lights, "Bar", bar, barLook, {0.0f, kHouseLightHeight, z});

    // Each bar mirrored in the lane's polish: a soft streak where the camera sees its reflection.
    SceneObject* shine = SceneObject::Create("LaneShine", root);
    const auto streak =
        std::make_shared<const render::MeshData>(render::meshes::Plane(R::LaneWidth * 0.9f, 1.4f));
    // Glow returns a pointer to a const material, so its result is copied into a mutable one
    // before the texture goes in.
    auto streakLook = std::make_shared<render::Material>(
        *Glow(render::Color(1.0f, 0.93f, 0.8f, 0.28f), render::BlendMode::Additive));
    streakLook->texture = std::make_shared<const render::Image>(render::images::SoftDot(64));
    for (const float z : kHouseLightZ)
    {
        // The reflection point of a bar at height H seen from the camera at height h: 1/(1 + H/h) of the way.
        const float t = kCameraPosition.y / (kCameraPosition.y + kHouseLightHeight);
        // With h = 1.3 and H = 2.6, t is 1/3. The bar at z = 2.0 gives -1.7 + 3.7 / 3, about
        // -0.47, and the bar at 15.5 gives about 4.03.
        const float zr = kCameraPosition.z + (z - kCameraPosition.z) * t;
        // The 4 mm lift keeps the streak from lying in the same plane as the lane surface at y =
        // 0, where the two would flicker against each other.
        Piece(*shine, "Streak", streak, streakLook, {0.0f, 0.004f, zr});
    }

    auto* quality = root->AddComponent<GraphicQualityMgr>();
    quality->m_arrObject_OffWhenLow = {lights};
    quality->m_arrObject_OffWhenMiddle = {shine};
    root->SetActive(true);
    return quality;
}

SceneObject* AlleyScene::Build(GameHost& host)
{
    SceneObject* lane = host.BuildLane();
    // The lane root must already carry its pin manager and lane info here, since both are used
    // without a null check.
    lane->GetComponent<ZorvoPinManager>()->SetupPinIfNeed();
    ZorvoLaneBuilder::MakeBall(lane->GetComponent<ZorvoLaneInfo>()->transformBallSpawn.Get(), 15.0f);
    lane->AddComponent<LaneSoundCues>();
    ZorvoFrontDispaly::Make(lane, kFrontDisplayPosition);

    SceneObject* sun = SceneObject::Create("Light");
    sun->GetTransform().SetRotation(render::CameraView::LookRotation(glm::vec3(0.15f, -0.8f, 0.6f)));
    render::Light* light = sun->AddComponent<render::Light>();
    light->color = render::Rgba8(0xFFF6EAFF);
    light->intensity = 0.8f;
    light->ambient = render::Color(0.38f, 0.39f, 0.43f, 1.0f);

    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->SetTag("MainCamera"); // looked up by name: keep as written
    eye->GetTransform().SetPosition(kCameraPosition);
    // The view direction is (0, -1.3, 12.2), a downward tilt of about 6 degrees.
    eye->GetTransform().SetRotation(render::CameraView::LookRotation(kCameraTarget - kCameraPosition));
    render::Camera* camera = eye->AddComponent<render::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClip = 0.1f;
    // The front board is about 21 m down the lane from the camera, well inside this range.
    camera->farClip = 60.0f;
    camera->background = render::Rgba8(0x0C0E16FF);
    BuildQualitySets();
    return lane;
}
} // namespace zorvo
