#include "game/lane/ZorvoActor.h"

#include "engine/core/SceneObject.h"
#include "game/lane/LaneBody.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneVisual.h"

#include <algorithm>

namespace zorvo
{
namespace
{
void CollectVisuals(const SceneObject& object, std::vector<Handle<LaneVisual>>& out)
{
    if (object.GetLayer() != LaneLayer::BallEffect)
        for (LaneVisual* v : object.GetComponents<LaneVisual>())
            out.emplace_back(v);
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        CollectVisuals(*object.GetChild(i), out);
}

template <class F> void ForEachBodyBelow(const SceneObject& object, F call)
{
    std::vector<LaneBody*> bodies;
    object.GetComponentsInChildren<LaneBody>(bodies, true);
    for (LaneBody* b : bodies)
        call(*b);
}
} // namespace

ZORVO_CLASS_INFO(ZorvoActor)

void ZorvoActor::Awake()
{
    SceneObject& object = GetSceneObject();
    transformCache = &object.GetTransform();
    rigidbodyCache = object.GetComponent<LaneBody>();
    if (LaneBody* body = rigidbodyCache.Get())
    {
        body->Body().SetSleepThreshold(kSleepThreshold);
        body->Body().SetMaxAngularVelocity(kMaxAngularVelocity);
    }
    colliderCache = object.GetComponentInChildren<LaneBody>(true);
    renderCache.clear();
    CollectVisuals(object, renderCache);
}

void ZorvoActor::ResetRigidbody()
{
    if (LaneBody* body = GetRigidbody())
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
    if (LaneBody* collider = GetCollider())
        collider->Body().SetCollisionEnabled(isEnable);
}

void ZorvoActor::SetAsTrigger(bool isTrigger)
{
    ForEachBodyBelow(GetSceneObject(), [&](LaneBody& b) { b.Body().SetTrigger(isTrigger); });
}

void ZorvoActor::SetKinematic(bool isKinematic)
{
    if (LaneBody* body = GetRigidbody())
        body->Body().SetKinematic(isKinematic);
}

void ZorvoActor::EnableRenderer(bool isEnable)
{
    for (const Handle<LaneVisual>& v : renderCache)
        if (LaneVisual* visual = v.Get())
            visual->visible = isEnable;
}

void ZorvoActor::SetColor(const glm::vec4& inColor)
{
    for (const Handle<LaneVisual>& v : renderCache)
        if (LaneVisual* visual = v.Get())
            visual->color = inColor;
}

void ZorvoActor::SetLayer(int inLayer)
{
    GetSceneObject().SetLayerRecursively(inLayer);
    ForEachBodyBelow(GetSceneObject(), [&](LaneBody& b) { b.Body().SetLayer(inLayer); });
}

void ZorvoActor::SetRigidBodyDrag(float fDrag)
{
    if (LaneBody* body = GetRigidbody())
        body->Body().SetLinearDrag(std::clamp(fDrag, 0.0f, 1.0f));
}
} // namespace zorvo
