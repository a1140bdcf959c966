#include "game/ingame_ui/OilZoneOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/VisualizeCtrl.h"
#include "game/lane/OilZoneMgr.h"
#include "game/lane/ZorvoLaneBuilder.h"

#include <algorithm>
#include <memory>

namespace zorvo
{
// Raiser: the lane master when a game starts.
ZORVO_CLASS_INFO(OilZoneOverlay, ZORVO_HANDLER(EVENT_UI_PLAY_INIT))

void OilZoneOverlay::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void OilZoneOverlay::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

VisualizeCtrl* OilZoneOverlay::Attach(OilZoneMgr& oil)
{
    SceneObject& holder = oil.GetSceneObject();
    if (SceneObject* old = holder.FindChild(kName))
        SceneObject::Destroy(old);
    const std::vector<OilPatch> patches = ZorvoLaneBuilder::OilPattern(oil.ActiveOilzone());
    if (patches.empty())
        return nullptr;
    OilPatch box = patches.front();
    for (const OilPatch& p : patches)
    {
        box.xMin = std::min(box.xMin, p.xMin);
        box.xMax = std::max(box.xMax, p.xMax);
        box.zMin = std::min(box.zMin, p.zMin);
        box.zMax = std::max(box.zMax, p.zMax);
    }
    SceneObject* sheet = SceneObject::Create(kName, &holder);
    sheet->GetTransform().SetLocalPosition(
        {(box.xMin + box.xMax) * 0.5f, kLift, (box.zMin + box.zMax) * 0.5f});
    auto* renderer = sheet->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(std::make_shared<const render::MeshData>(
        render::meshes::Plane(box.xMax - box.xMin, box.zMax - box.zMin)));
    auto material = std::make_shared<render::Material>();
    material->blend = render::BlendMode::Alpha;
    material->lit = false;
    material->specular = 0.0f;
    material->color = render::Color(1.0f, 1.0f, 1.0f, 0.0f);
    renderer->SetSharedMaterial(material);
    return sheet->AddComponent<VisualizeCtrl>();
}

void OilZoneOverlay::EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode)
{
    ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    SceneObject* root = lane ? lane->laneRoot.Get() : nullptr;
    if (root == nullptr)
        return;
    if (OilZoneMgr* oil = root->GetComponentInChildren<OilZoneMgr>(true))
        Attach(*oil);
}
} // namespace zorvo
