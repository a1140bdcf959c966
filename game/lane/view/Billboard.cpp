/*
 * Turns objects to face the view in two ways. One copies the main camera's axes, so the object's
 * own position plays no part; the other aims from that position at a target.
 */
#include "game/lane/view/Billboard.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/lane/view/CameraMath.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Billboard, )
ZORVO_CLASS_INFO(BillboardSimple, )

void Billboard::Update()
{
    render::Camera* main = render::Camera::GetMain();
    if (main != m_Camera.Get())
        m_Camera = main;
    const render::Camera* camera = m_Camera.Get();
    if (camera == nullptr)
        return;
    const Transform& view = camera->GetSceneObject().GetTransform();
    GetSceneObject().GetTransform().SetRotation(cameramath::LookRotation(view.Forward(), view.Up()));
}

void BillboardSimple::Awake()
{
    m_transform = &GetSceneObject();
    // A target set before this runs is kept; otherwise the main camera of this moment is stored.
    if (m_transLookTarget.IsEmpty())
        if (render::Camera* main = render::Camera::GetMain())
            m_transLookTarget = &main->GetSceneObject();
}

void BillboardSimple::LateUpdate()
{
    const SceneObject* target = m_transLookTarget.Get();
    if (target == nullptr)
        return;
    Transform& t = GetSceneObject().GetTransform();
    const glm::vec3 to = target->GetTransform().GetPosition() - t.GetPosition();
    // At zero distance the last rotation stays, where LookRotation would give the identity.
    if (glm::dot(to, to) > 0.0f)
        t.SetRotation(cameramath::LookRotation(to));
}
} // namespace zorvo
