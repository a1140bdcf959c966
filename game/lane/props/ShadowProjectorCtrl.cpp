/*
 * Builds the ball's shadow disc and keeps it at a fixed offset from its target. Make places the
 * object, Awake stores that place as the offset, and LateUpdate applies it once a target has been
 * set.
 */
#include "game/lane/props/ShadowProjectorCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace zorvo
{
ZORVO_CLASS_INFO(ShadowProjectorCtrl)

ShadowProjectorCtrl* ShadowProjectorCtrl::Make(SceneObject* parent, const glm::vec3& offset)
{
    SceneObject* object = SceneObject::Create("ShadowProjector", nullptr);
    object->GetTransform().SetPosition(offset);
    // Built on the first call and shared by every disc made afterwards.
    static const auto disc =
        std::make_shared<render::MeshData>(render::meshes::Cylinder(kRadius, 0.002f, 24, true));
    SceneObject* view = SceneObject::Create("View", object);
    auto* renderer = view->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(disc);
    render::Material& m = renderer->GetMaterial();
    m.color = render::Color(0.0f, 0.0f, 0.0f, 0.45f);
    m.blend = render::BlendMode::Alpha;
    m.lit = false;
    // Added only after SetPosition, because Awake takes the object's world position as the follow
    // offset.
    auto* ctrl = object->AddComponent<ShadowProjectorCtrl>();
    if (parent != nullptr)
        object->SetParent(parent, true);
    return ctrl;
}

void ShadowProjectorCtrl::Awake()
{
    m_vlocalPosFromTarget = GetTransform().GetPosition();
}

void ShadowProjectorCtrl::SetTarget(SceneObject* target)
{
    m_transFollowTarget = target;
}

void ShadowProjectorCtrl::ResetPositionAndTarget(SceneObject* target)
{
    GetTransform().SetPosition(m_vlocalPosFromTarget);
    SetTarget(target);
}

void ShadowProjectorCtrl::LateUpdate()
{
    // Both positions are local, so the disc keeps its offset only while it and the target share a
    // parent space. Without a live target it stays where it is.
    if (const SceneObject* target = m_transFollowTarget.Get(); target && !target->IsDestroyed())
        GetTransform().SetLocalPosition(target->GetTransform().GetLocalPosition() + m_vlocalPosFromTarget);
}
} // namespace zorvo
