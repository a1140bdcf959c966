/*
 * Gives a loaded alley scene its own colours. Dress looks up the look by scene name, builds a
 * house of four walls into the scene, then recolours the lights and cameras it finds there. The
 * scene's objects must exist before the call, since lights and cameras added later keep their own
 * colours. Each call builds another house, so a scene is dressed once.
 */
#include "game/match/AlleyLook.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/lane/LaneRegulation.h"

#include <map>
#include <memory>
#include <string>

namespace zorvo
{
namespace
{
namespace R = LaneRegulation;
using render::Rgba8;

// looked up by name: keep as written (the stage table's scene names)
const std::map<std::string, AlleyLookDesc, std::less<>>& Looks()
{
    // The four colours follow the field order of AlleyLookDesc: wall, light, ambient, background.
    // The transparent comparator std::less<> lets find take a string_view without building a
    // string.
    static const std::map<std::string, AlleyLookDesc, std::less<>> looks = {
        {"alley_tutorial", {Rgba8(0x2C5F7AFF), Rgba8(0xFFFFFFFF), Rgba8(0x6A7078FF), Rgba8(0x10202AFF)}},
        {"alley_01", {Rgba8(0x24365EFF), Rgba8(0xFFF6EAFF), Rgba8(0x61636DFF), Rgba8(0x0C0E16FF)}},
        {"alley_02", {Rgba8(0x5E2436FF), Rgba8(0xFFE9DCFF), Rgba8(0x665C60FF), Rgba8(0x160C10FF)}},
        {"alley_03", {Rgba8(0x245E3EFF), Rgba8(0xF2FFEAFF), Rgba8(0x5C665FFF), Rgba8(0x0C160FFF)}},
        {"alley_04", {Rgba8(0x5E4A24FF), Rgba8(0xFFF1D6FF), Rgba8(0x68625AFF), Rgba8(0x16120CFF)}},
        {"alley_05", {Rgba8(0x4A245EFF), Rgba8(0xF3E6FFFF), Rgba8(0x625C68FF), Rgba8(0x120C16FF)}},
        {"alley_06", {Rgba8(0x1F5A5CFF), Rgba8(0xE6FFFEFF), Rgba8(0x5A6666FF), Rgba8(0x0B1516FF)}},
        {"alley_07", {Rgba8(0x6B2A16FF), Rgba8(0xFFE2D2FF), Rgba8(0x6A5E58FF), Rgba8(0x180D09FF)}},
        {"alley_08", {Rgba8(0x1A1A1AFF), Rgba8(0xE8ECFFFF), Rgba8(0x55575FFF), Rgba8(0x050507FF)}},
        {"alley_strike", {Rgba8(0x7A1F1FFF), Rgba8(0xFFE0E0FF), Rgba8(0x6A5A5AFF), Rgba8(0x1A0808FF)}},
        {"alley_spare", {Rgba8(0x1F4A7AFF), Rgba8(0xE0ECFFFF), Rgba8(0x5A606AFF), Rgba8(0x08101AFF)}},
    };
    return looks;
}

void Wall(SceneObject& parent, const char* name, const glm::vec3& centre, const glm::vec3& size,
          const std::shared_ptr<const render::Material>& material)
{
    // One box mesh serves all walls; each gets its dimensions from its local scale.
    static const auto box = std::make_shared<render::MeshData>(render::meshes::Box(glm::vec3(1.0f)));
    SceneObject* wall = SceneObject::Create(name, &parent);
    wall->GetTransform().SetLocalPosition(centre);
    wall->GetTransform().SetLocalScale(size);
    auto* renderer = wall->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(box);
    renderer->SetSharedMaterial(material);
}
} // namespace

AlleyLookDesc AlleyLook::For(std::string_view sceneName)
{
    const auto& looks = Looks();
    const auto it = looks.find(sceneName);
    if (it != looks.end())
        return it->second;
    return {Rgba8(0x3A3A40FF), Rgba8(0xFFFFFFFF), Rgba8(0x606060FF), Rgba8(0x101010FF)};
}

void AlleyLook::Dress(std::string_view sceneName, Scene& scene)
{
    const AlleyLookDesc look = For(sceneName);
    Runtime& runtime = Runtime::Current();
    // A parentless object is created in the active scene, so the alley is made active for this one
    // creation. The previous scene is restored at once, so that later objects don't land in the
    // alley; the walls follow their parent.
    Scene& previous = runtime.GetActiveScene();
    runtime.SetActiveScene(scene);
    SceneObject* house = SceneObject::Create("AlleyHouse");
    runtime.SetActiveScene(previous);

    auto material = std::make_shared<render::Material>();
    material->color = look.wall;
    material->specular = 0.05f;
    // The back wall stands 0.6 behind the end of the pit, and the side walls 0.9 outside the
    // kickbacks' inner faces.
    const float back = R::PitEdge + R::PitLength + 0.6f;
    const float side = R::KickbackInnerX + 0.9f;
    // Centred at 1.9 and 1.6 high, the masking spans heights 1.1 to 2.7 and leaves the space below
    // it open to the pins.
    Wall(*house, "Masking", {0.0f, 1.9f, back - 1.4f}, {2.0f * side + 0.4f, 1.6f, 0.1f}, material);
    Wall(*house, "Back", {0.0f, 1.5f, back}, {2.0f * side + 0.4f, 3.0f, 0.1f}, material);
    // Centre back / 2 - 3 and length back + 6 make each side wall run from z = -6 to z = back,
    // where it meets the back wall.
    Wall(*house, "Left", {-side, 1.5f, back * 0.5f - 3.0f}, {0.1f, 3.0f, back + 6.0f}, material);
    Wall(*house, "Right", {side, 1.5f, back * 0.5f - 3.0f}, {0.1f, 3.0f, back + 6.0f}, material);

    // GetRoot returns null past the last root, which ends the loop.
    for (size_t i = 0; SceneObject* root = scene.GetRoot(i); ++i)
    {
        std::vector<render::Light*> lights;
        root->GetComponentsInChildren<render::Light>(lights, true);
        for (render::Light* light : lights)
        {
            light->color = look.light;
            light->ambient = look.ambient;
        }
        std::vector<render::Camera*> cameras;
        root->GetComponentsInChildren<render::Camera>(cameras, true);
        for (render::Camera* camera : cameras)
            camera->background = look.background;
    }
}
} // namespace zorvo
