/*
 * Gives the runtime a building function for each template path, and gives GameNet access to the
 * item box flags. The guide's dot is built here, while the other objects come from their own
 * builders. Those builders return different things, so the lambdas reduce each result to the
 * SceneObject that serves as the template.
 */
#include "game/host/HostTemplates.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MyGlobals.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/match/items/ItemBoxCtrl.h"
#include "game/match/items/ItemBoxMgr.h"
#include "game/net/match/GameNet.h"

#include <memory>

namespace zorvo
{
namespace
{
// The guide's dot: a small unlit marker on the dot layer, no body.
SceneObject* MakeDot(SceneObject* parent)
{
    // Mesh and material are made with the first dot and shared by later ones. Both are const, so
    // one dot cannot alter the look of the rest.
    static const auto mesh = std::make_shared<const render::MeshData>(render::meshes::Sphere(0.012f, 12, 6));
    // The last byte is the alpha: CC is 204 of 255, or 80 percent, which shows the lane through
    // the dot because blending is on.
    static const auto material = std::make_shared<const render::Material>(render::Material{
        .color = render::Rgba8(0xFFFFFFCC), .blend = render::BlendMode::Alpha, .lit = false});
    SceneObject* dot = SceneObject::Create("dot", parent);
    dot->SetLayer(LaneLayer::Dot);
    render::MeshRenderer* renderer = dot->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return dot;
}
} // namespace

// GameNet::itemBoxes is filled by position: read PinBoxGet, write PinBoxGet, write PinBonusExist.
// Both writers take one bool, so keep their order.
void HostTemplates::Register(Runtime& runtime)
{
    // looked up by name: keep as written (ZorvoResourceManager's default template paths)
    runtime.RegisterTemplate("010.prefabs/030.bowl/ball_10001", [](SceneObject* parent)
                             { return &ZorvoLaneBuilder::MakeBall(parent)->GetSceneObject(); });
    runtime.RegisterTemplate("010.prefabs/040.pin/pin_30001", [](SceneObject* parent)
                             { return ZorvoLaneBuilder::MakePin(MyGlobals::DefaultPinID, parent); });
    runtime.RegisterTemplate("010.prefabs/050.guide/dot",
                             [](SceneObject* parent) { return MakeDot(parent); });
    runtime.RegisterTemplate(ItemBoxMgr::kTemplatePath,
                             [](SceneObject* parent) { return &ItemBoxMgr::Make(parent)->GetSceneObject(); });
    // Here the template is the object held in m_objParent, not the component's own object as for
    // the ball.
    runtime.RegisterTemplate(ItemBoxMgr::kBoxTemplatePath, [](SceneObject* parent)
                             { return ItemBoxCtrl::Make(parent)->m_objParent.Get(); });
    // The session reads and clears the boxes' flags when the server marks a roll.
    GameNet::itemBoxes = {[] { return ItemBoxMgr::PinBoxGet; }, [](bool on) { ItemBoxMgr::PinBoxGet = on; },
                          [](bool on) { ItemBoxMgr::PinBonusExist = on; }};
}
} // namespace zorvo
