#include "game/lane/ZorvoLaneLook.h"

#include "engine/core/SceneObject.h"
#include "engine/render/LaneGeometry.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralImages.h"
#include "game/lane/LaneRegulation.h"

namespace zorvo
{
namespace
{
namespace R = LaneRegulation;
using render::Material;
using render::Rgba8;

ZorvoLaneLook::MaterialPtr Make(Material m)
{
    return std::make_shared<const Material>(std::move(m));
}

std::shared_ptr<const render::Image> Share(render::Image image)
{
    return std::make_shared<const render::Image>(std::move(image));
}
} // namespace

const ZorvoLaneLook::Meshes& ZorvoLaneLook::GetMeshes()
{
    static const Meshes meshes = []
    {
        using namespace render::lane;
        Meshes m;
        m.lane = std::make_shared<const render::MeshData>(LaneSurfaceMesh(-R::ApproachLength, R::PitEdge));
        m.leftGutter = std::make_shared<const render::MeshData>(
            GutterMesh(-R::LaneHalfWidth, -R::KickbackInnerX, 0.0f, R::PitEdge));
        m.rightGutter = std::make_shared<const render::MeshData>(
            GutterMesh(R::LaneHalfWidth, R::KickbackInnerX, 0.0f, R::PitEdge));
        m.box = std::make_shared<const render::MeshData>(render::meshes::Box(glm::vec3(1.0f)));
        m.pin = std::make_shared<const render::MeshData>(PinMesh());
        m.ball = std::make_shared<const render::MeshData>(render::meshes::Sphere(R::BallRadius, 40, 20));
        return m;
    }();
    return meshes;
}

const ZorvoLaneLook::Materials& ZorvoLaneLook::GetMaterials()
{
    static const Materials materials = []
    {
        Materials m;
        m.wood =
            Make({.texture = Share(render::images::LaneBoards(-R::ApproachLength, R::PitEdge, 512, 4096)),
                  .specular = 0.55f,
                  .shininess = 64.0f});
        m.gutter =
            Make({.color = Rgba8(0x3A3F4AFF), .specular = 0.6f, .shininess = 40.0f, .doubleSided = true});
        m.capping = Make({.color = Rgba8(0x242A3AFF), .specular = 0.3f});
        m.kickback = Make({.color = Rgba8(0x1C1E28FF), .specular = 0.4f});
        m.pit = Make({.color = Rgba8(0x07080BFF), .specular = 0.0f});
        m.pin = Make({.texture = Share(render::images::PinStripes()), .specular = 0.6f, .shininess = 48.0f});
        m.ball = Make({.texture = Share(render::images::BallShell(Rgba8(0x1B2A8CFF), Rgba8(0xB53CC8FF))),
                       .specular = 0.9f,
                       .shininess = 96.0f});
        return m;
    }();
    return materials;
}

render::MeshRenderer* ZorvoLaneLook::Show(SceneObject& object, const MeshPtr& mesh,
                                          const MaterialPtr& material)
{
    render::MeshRenderer* renderer = object.AddComponent<render::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return renderer;
}

render::MeshRenderer* ZorvoLaneLook::ShowInWorld(SceneObject& object, const MeshPtr& mesh,
                                                 const MaterialPtr& material)
{
    SceneObject* view = SceneObject::Create("View", &object);
    view->GetTransform().SetPosition(glm::vec3(0.0f));
    view->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    view->SetLayer(object.GetLayer());
    return Show(*view, mesh, material);
}

render::MeshRenderer* ZorvoLaneLook::ShowBox(SceneObject& object, const glm::vec3& size,
                                             const MaterialPtr& material)
{
    SceneObject* view = SceneObject::Create("View", &object);
    view->GetTransform().SetLocalScale(size);
    view->SetLayer(object.GetLayer());
    return Show(*view, GetMeshes().box, material);
}
} // namespace zorvo
