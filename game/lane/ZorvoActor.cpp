/*
 * Awake looks up the actor's parts once, and most other methods drive those cached parts. The
 * transform is a raw pointer, so Awake must run before any pose call. Body, collider and renderers
 * are handles tested at each use, so a call on a missing one does nothing. SetAsTrigger and
 * SetLayer go through the object tree anew on each call and so also reach children added after
 * Awake.
 */
#include "game/lane/ZorvoActor.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/lane/LanePhysics.h"

#include <algorithm>

namespace zorvo
{
namespace
{
// Depth first, parents before children. An object on the ball effect layer loses only its own
// renderers: the walk still enters its children, and one on another layer is collected.
void CollectRenderers(const SceneObject& object, std::vector<Handle<render::Renderable>>& out)
{
    if (object.GetLayer() != LaneLayer::BallEffect)
        for (render::Renderable* r : object.GetComponents<render::Renderable>())
            out.emplace_back(r);
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        CollectRenderers(*object.GetChild(i), out);
}

template <class F> void ForEachColliderBelow(const SceneObject& object, F call)
{
    std::vector<Collider*> colliders;
    object.GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        call(*c);
}
} // namespace

ZORVO_CLASS_INFO(ZorvoActor)

void ZorvoActor::Awake()
{
    SceneObject& object = GetSceneObject();
    transformCache = &object.GetTransform();
    rigidbodyCache = object.GetComponent<Rigidbody>();
    if (Rigidbody* body = rigidbodyCache.Get())
    {
        body->SetSleepThreshold(kSleepThreshold);
        body->SetMaxAngularVelocity(kMaxAngularVelocity);
    }
    colliderCache = object.GetComponentInChildren<Collider>(true);
    // Emptied first so that a repeated run would not list a renderer twice.
    renderCache.clear();
    CollectRenderers(object, renderCache);
}

void ZorvoActor::ResetRigidbody()
{
    if (Rigidbody* body = GetRigidbody())
    {
        body->Body().SetLinearVelocity(glm::vec3(0.0f));
        body->Body().SetAngularVelocity(glm::vec3(0.0f));
    }
}

glm::vec3 ZorvoActor::GetPosition() const
{
    return transformCache->GetPosition();
}

void ZorvoActor::SetPosition(const glm::vec3& inPos)
{
    transformCache->SetPosition(inPos);
}

glm::quat ZorvoActor::GetRotation() const
{
    return transformCache->GetRotation();
}

void ZorvoActor::SetRotation(const glm::quat& inRotate)
{
    transformCache->SetRotation(inRotate);
}

void ZorvoActor::EnableCollide(bool isEnable)
{
    // Switches the one cached collider; any others below the object keep their state, whereas
    // SetAsTrigger changes them too.
    if (Collider* collider = GetCollider())
        collider->SetEnabled(isEnable);
}

void ZorvoActor::SetAsTrigger(bool isTrigger)
{
    ForEachColliderBelow(GetSceneObject(), [&](Collider& c) { c.SetTrigger(isTrigger); });
}

void ZorvoActor::SetKinematic(bool isKinematic)
{
    if (Rigidbody* body = GetRigidbody())
        body->SetKinematic(isKinematic);
}

void ZorvoActor::EnableRenderer(bool isEnable)
{
    for (const Handle<render::Renderable>& r : renderCache)
        if (render::Renderable* renderer = r.Get())
            renderer->SetEnabled(isEnable);
}

void ZorvoActor::SetColor(const glm::vec4& inColor)
{
    // The cast yields null both for an emptied handle and for a renderer that is not a mesh
    // renderer, so one test skips both.
    for (const Handle<render::Renderable>& r : renderCache)
        if (auto* mesh = dynamic_cast<render::MeshRenderer*>(r.Get()))
            mesh->GetMaterial().color = inColor;
}

void ZorvoActor::SetLayer(int inLayer)
{
    // The bodies follow their objects' layers at the next step.
    GetSceneObject().SetLayerRecursively(inLayer);
}

void ZorvoActor::SetRigidBodyDrag(float fDrag)
{
    // A request of 2.5 is set as 1, and -0.3 as 0.
    if (Rigidbody* body = GetRigidbody())
        body->SetLinearDrag(std::clamp(fDrag, 0.0f, 1.0f));
}
} // namespace zorvo
