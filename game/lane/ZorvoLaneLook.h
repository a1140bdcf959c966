#pragma once
// What the lane looks like: the meshes turned and swept from the regulation figures (boards,
// gutters, pins, ball) and the materials of its surfaces, made once per process and shared by
// every lane, and the helpers that put them on the lane builder's objects as mesh renderers.
// Headless runs carry the renderers too; nothing is drawn without a scene renderer.
//
// Pictures: the materials carry no textures until LoadPictures() has run, so headless lanes load
// and build none. Whoever draws (the game host with a GL renderer) calls it once before building
// lanes; it reads the pictures the build generated (LanePictures.h) through the asset roots, and
// makes one in code only when its file is missing (logged). Lanes built afterwards show them.

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace zorvo
{
class SceneObject;

namespace render
{
class MeshRenderer;
}

class ZorvoLaneLook
{
public:
    using MeshPtr = std::shared_ptr<const render::MeshData>;
    using MaterialPtr = std::shared_ptr<const render::Material>;

    struct Meshes
    {
        MeshPtr lane, leftGutter, rightGutter, box, pin, ball;
    };
    struct Materials
    {
        MaterialPtr wood, gutter, capping, kickback, pit, pin, ball;
    };

    static const Meshes& GetMeshes();
    static const Materials& GetMaterials();
    // The material of one ball of the table, by its picture name (BallLooks.h): its own shell,
    // loaded once from the build's pictures (made here when the file is missing). The lane's default
    // ball material for an empty name. Kept for the whole run.
    static MaterialPtr BallMaterial(const std::string& name);

    // Loads the lane's pictures (once; later calls do nothing). True when every one came from its
    // generated file.
    static bool LoadPictures();
    static bool HasPictures();

    // A renderer of the mesh on the object itself (its transform places the mesh).
    static render::MeshRenderer* Show(SceneObject& object, const MeshPtr& mesh, const MaterialPtr& material);
    // A child "View" at the world origin: for meshes made in world coordinates (boards, gutters).
    static render::MeshRenderer* ShowInWorld(SceneObject& object, const MeshPtr& mesh,
                                             const MaterialPtr& material);
    // A child "View" with the unit box stretched to size (m) about the object's origin.
    static render::MeshRenderer* ShowBox(SceneObject& object, const glm::vec3& size,
                                         const MaterialPtr& material);
};
} // namespace zorvo
