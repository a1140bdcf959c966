#include "game/host/AlleyScene.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Light.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/props/LaneSoundCues.h"
#include "game/lane/props/ZorvoFrontDispaly.h"

namespace zorvo
{
SceneObject* AlleyScene::Build(GameHost& host)
{
    SceneObject* lane = host.BuildLane();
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
    eye->GetTransform().SetRotation(render::CameraView::LookRotation(kCameraTarget - kCameraPosition));
    render::Camera* camera = eye->AddComponent<render::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClip = 0.1f;
    camera->farClip = 60.0f;
    camera->background = render::Rgba8(0x0C0E16FF);
    return lane;
}
} // namespace zorvo
