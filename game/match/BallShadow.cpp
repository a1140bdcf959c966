/*
 * Keeps a flat translucent disc under a target by placing it again in every LateUpdate. Make
 * builds two objects: the outer one carries the component and the child "View" carries the mesh,
 * so hiding the view leaves the component running to show it again.
 */
#include "game/match/BallShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace zorvo
{
ZORVO_CLASS_INFO(BallShadow, )

BallShadow* BallShadow::Make(SceneObject* parent)
{
    SceneObject* object = SceneObject::Create("BallShadow", parent);
    static const auto disc =
        std::make_shared<render::MeshData>(render::meshes::Cylinder(kRadius, 0.002f, 24, true));
    SceneObject* view = SceneObject::Create("View", object);
    auto* renderer = view->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(disc);
    render::Material& m = renderer->GetMaterial();
    m.color = render::Color(0.0f, 0.0f, 0.0f, 0.45f);
    m.blend = render::BlendMode::Alpha;
    m.lit = false;
    return object->AddComponent<BallShadow>();
}

void BallShadow::SetTarget(SceneObject* inTarget)
{
    target = inTarget;
}

void BallShadow::ResetPositionAndTarget(SceneObject* inTarget)
{
    SetTarget(inTarget);
    Follow();
}

void BallShadow::LateUpdate()
{
    Follow();
}

void BallShadow::Follow()
{
    const SceneObject* t = target.Get();
    SceneObject* view = GetSceneObject().FindChild("View");
    // A target 0.05 or more below the floor counts as off the lane: with floorY 0, a height of
    // -0.04 shows the disc and -0.06 hides it.
    const bool onLane =
        t != nullptr && !t->IsDestroyed() && t->GetTransform().GetPosition().y > floorY - 0.05f;
    if (view != nullptr)
        view->SetActive(onLane);
    if (!onLane)
        return;
    const glm::vec3 p = t->GetTransform().GetPosition();
    // The small lift keeps the disc from flickering against the lane surface.
    GetTransform().SetPosition({p.x, floorY + 0.003f, p.z});
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
} // namespace zorvo
