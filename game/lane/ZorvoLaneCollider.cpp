/*
 * Keeps the lane floor's dynamic friction and turns ball contacts into one camera-turn broadcast
 * per pass. Awake takes the dry value from the collider's material and later changes rewrite that
 * material, so the Collider must already be on the object when this component wakes; otherwise the
 * dry value stays 0 until SetDryFriction. A list of handles shared by all floors lets Current find
 * the newest live one.
 */
#include "game/lane/ZorvoLaneCollider.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"

#include <vector>

namespace zorvo
{
namespace
{
std::vector<Handle<ZorvoLaneCollider>> g_floors; // creation order; the last live one is current
} // namespace

ZORVO_CLASS_INFO(ZorvoLaneCollider,
                 ZORVO_HANDLER(EVENT_USE_OILZONE_FRICTION) ZORVO_HANDLER(EVENT_USE_DRYZONE_FRICTION))

ZorvoLaneCollider* ZorvoLaneCollider::Current()
{
    // Dead handles are dropped only from the back; one further down stays until it becomes the
    // last.
    while (!g_floors.empty() && !g_floors.back())
        g_floors.pop_back();
    return g_floors.empty() ? nullptr : g_floors.back().Get();
}

void ZorvoLaneCollider::Awake()
{
    if (const Collider* floor = GetSceneObject().GetComponent<Collider>())
        m_fDryFriction = floor->Material().dynamicFriction;
    g_floors.emplace_back(this);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoLaneCollider::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    std::erase(g_floors, Handle<ZorvoLaneCollider>(this));
}

void ZorvoLaneCollider::SetFloorFriction(float friction)
{
    Collider* floor = GetSceneObject().GetComponent<Collider>();
    if (!floor)
        return;
    // Changes a copy and sets it back whole, so the material's other values, its combine mode
    // among them, are kept.
    PhysicsMaterial m = floor->Material();
    m.dynamicFriction = friction;
    floor->SetMaterial(m);
}

void ZorvoLaneCollider::SetDryFriction(float fFriction)
{
    m_fDryFriction = fFriction;
    SetFloorFriction(fFriction);
}

void ZorvoLaneCollider::EVENT_USE_OILZONE_FRICTION(float fFriction)
{
    Collider* floor = GetSceneObject().GetComponent<Collider>();
    if (!floor)
        return;
    PhysicsMaterial m = floor->Material();
    m.frictionCombine = CombineMode::Maximum;
    m.dynamicFriction = fFriction;
    floor->SetMaterial(m);
}

void ZorvoLaneCollider::EVENT_USE_DRYZONE_FRICTION()
{
    // Goes through the oil path, so the combine mode is maximum after this call too.
    EVENT_USE_OILZONE_FRICTION(m_fDryFriction);
}

void ZorvoLaneCollider::OnCollisionEnter(Collider& other, const Collision&)
{
    CheckCameraTurn(other);
}

void ZorvoLaneCollider::OnCollisionStay(Collider& other, const Collision&)
{
    CheckCameraTurn(other);
}

void ZorvoLaneCollider::CheckCameraTurn(Collider& other)
{
    if (other.GetSceneObject().GetLayer() != MyGlobals::LayerBall ||
        !other.GetSceneObject().GetComponentInParent<Rigidbody>())
        return;
    // With the limit at 15, contacts at z 14.9, 15.1 and 15.4 clear the flag, broadcast, then stay
    // silent. The next contact at or before 15 arms it again.
    if (other.Body().Position().z > constCameraRotateDistance)
    {
        if (!cameraRotateStarted)
        {
            cameraRotateStarted = true;
            WyEventListener::Broadcast("EVENT_START_CAMERA_ROTATE_FROM_SPIN");
        }
    }
    else
        cameraRotateStarted = false;
}
} // namespace zorvo
