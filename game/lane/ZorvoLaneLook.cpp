/*
 * Makes the lane's meshes, pictures and materials on first use, keeps them in statics, and hangs
 * them on scene objects as renderers. LoadPictures fills the picture store and drops the cached
 * materials; GetMaterials then rebuilds them from whatever the store holds, so a lane shows
 * pictures only if they were loaded before it asked for its materials. Ball shells take a separate
 * path, through a cache by name in BallMaterial. ShowInWorld and ShowBox each make a child placed
 * in their own way and hand it to Show.
 */
#include "game/lane/ZorvoLaneLook.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/lane/BallLooks.h"
#include "game/lane/LaneMeshes.h"
#include "game/lane/LanePictures.h"
#include "game/lane/LaneRegulation.h"

#include <map>
#include <optional>
#include <string>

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

struct Pictures
{
    // Null until loaded; GetMaterials passes the null on, which leaves the material without a
    // texture.
    std::shared_ptr<const render::Image> boards, pin, ball;
};

// An empty optional means the pictures have not been loaded yet, which is also what HasPictures
// reports.
std::optional<Pictures>& LoadedPictures()
{
    static std::optional<Pictures> pictures;
    return pictures;
}

std::optional<ZorvoLaneLook::Materials>& MadeMaterials()
{
    static std::optional<ZorvoLaneLook::Materials> materials;
    return materials;
}

// The generated picture, or (when its file is missing or unreadable) the same picture made here.
std::shared_ptr<const render::Image> LoadPicture(const LanePictures::LookPicture& picture, bool& fromFile)
{
    std::optional<render::Image> image;
    // A file that is found but cannot be read leaves image empty as well, so both failures end in
    // the fallback below.
    if (const auto file = platform::Assets::Resolve(
            std::string(LanePictures::Folder) + std::string(picture.name), {".rgba"}))
        image = render::Image::LoadRaw(file->string());
    if (!image)
    {
        log::Warn("lane picture {} not found under the assets; making it now", picture.name);
        image = picture.make();
        // The flag is only ever cleared, never set, so one flag passed through several calls ends
        // false if even one picture was made in code.
        fromFile = false;
    }
    image->sampling = picture.sampling;
    return std::make_shared<const render::Image>(std::move(*image));
}
} // namespace

bool ZorvoLaneLook::LoadPictures()
{
    // Static, so later calls repeat the answer of the first one.
    static bool fromFiles = true;
    if (LoadedPictures())
        return fromFiles;
    const auto& list = LanePictures::LookPictures();
    // The first three list entries must be boards, pin and ball, in the order of the Pictures
    // members.
    LoadedPictures() = Pictures{LoadPicture(list[0], fromFiles), LoadPicture(list[1], fromFiles),
                                LoadPicture(list[2], fromFiles)};
    // This destroys the old set, so a reference from GetMaterials must not be held across this
    // call. Pointers already copied out of it keep the old materials alive.
    MadeMaterials().reset(); // the next lane's materials carry the pictures
    return fromFiles;
}

bool ZorvoLaneLook::HasPictures()
{
    return LoadedPictures().has_value();
}

const ZorvoLaneLook::Meshes& ZorvoLaneLook::GetMeshes()
{
    static const Meshes meshes = []
    {
        using namespace LaneMeshes;
        Meshes m;
        m.lane = std::make_shared<const render::MeshData>(LaneSurfaceMesh(-R::ApproachLength, R::PitEdge));
        // Mirrors the right gutter: the same span down the lane, with both x limits negated.
        m.leftGutter = std::make_shared<const render::MeshData>(
            GutterMesh(-R::LaneHalfWidth, -R::KickbackInnerX, 0.0f, R::PitEdge));
        m.rightGutter = std::make_shared<const render::MeshData>(
            GutterMesh(R::LaneHalfWidth, R::KickbackInnerX, 0.0f, R::PitEdge));
        // One metre a side, so ShowBox can use the wanted size in metres directly as the scale.
        m.box = std::make_shared<const render::MeshData>(render::meshes::Box(glm::vec3(1.0f)));
        m.pin = std::make_shared<const render::MeshData>(PinMesh());
        m.ball = std::make_shared<const render::MeshData>(render::meshes::Sphere(R::BallRadius, 40, 20));
        return m;
    }();
    return meshes;
}

const ZorvoLaneLook::Materials& ZorvoLaneLook::GetMaterials()
{
    std::optional<Materials>& made = MadeMaterials();
    if (!made)
    {
        const Pictures pictures = LoadedPictures().value_or(Pictures{});
        Materials m;
        m.wood = Make({.texture = pictures.boards, .specular = 0.55f, .shininess = 64.0f});
        m.gutter =
            Make({.color = Rgba8(0x3A3F4AFF), .specular = 0.6f, .shininess = 40.0f, .doubleSided = true});
        m.capping = Make({.color = Rgba8(0x242A3AFF), .specular = 0.3f});
        m.kickback = Make({.color = Rgba8(0x1C1E28FF), .specular = 0.4f});
        m.pit = Make({.color = Rgba8(0x07080BFF), .specular = 0.0f});
        m.pin = Make({.texture = pictures.pin, .specular = 0.6f, .shininess = 48.0f});
        m.ball = Make({.texture = pictures.ball, .specular = 0.9f, .shininess = 96.0f});
        made = std::move(m);
    }
    return *made;
}

ZorvoLaneLook::MaterialPtr ZorvoLaneLook::BallMaterial(const std::string& name)
{
    // Not stored in the map below, so the default ball follows the current material set, also
    // after LoadPictures has replaced it.
    if (name.empty())
        return GetMaterials().ball;
    static std::map<std::string, MaterialPtr> made;
    if (auto it = made.find(name); it != made.end())
        return it->second;
    std::optional<render::Image> shell;
    // The name comes from the server's table: only a plain name is looked up among the assets.
    const bool plain = name.find_first_of("/\\.") == std::string::npos;
    // A name such as a/b or a.b skips the lookup and gets the shell made in code.
    if (plain)
        if (const auto file = platform::Assets::Resolve(
                std::string(LanePictures::Folder) + BallLooks::ShellName(name), {".rgba"}))
            shell = render::Image::LoadRaw(file->string());
    if (!shell)
    {
        log::Warn("ball shell {} not found under the assets; making it now", name);
        shell = BallLooks::Shell(name);
    }
    shell->sampling = BallLooks::ShellSampling();
    auto texture = std::make_shared<const render::Image>(std::move(*shell));
    MaterialPtr material = Make({.texture = texture, .specular = 0.9f, .shininess = 96.0f});
    // Shells made in code are kept too, so a missing file is looked for and logged once per name.
    made.emplace(name, material);
    return material;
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
    // World position and identity rotation (w comes first) are set after parenting, which cancels
    // the object's own placement. Its scale is not cancelled.
    view->GetTransform().SetPosition(glm::vec3(0.0f));
    view->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    view->SetLayer(object.GetLayer());
    return Show(*view, mesh, material);
}

render::MeshRenderer* ZorvoLaneLook::ShowBox(SceneObject& object, const glm::vec3& size,
                                             const MaterialPtr& material)
{
    SceneObject* view = SceneObject::Create("View", &object);
    // The scale goes on the child, so the object's own transform is not stretched. Size (2, 0.5,
    // 1) shows a box of 2 by 0.5 by 1 m under an unscaled object.
    view->GetTransform().SetLocalScale(size);
    view->SetLayer(object.GetLayer());
    return Show(*view, GetMeshes().box, material);
}
} // namespace zorvo
