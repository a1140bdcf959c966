/*
 * Turns trigger events from ball core colliders into friction changes on the ball that owns them.
 * BallOf filters each event first, so other colliders change nothing. Entry, stay and exit set the
 * ball's oil flag along with its friction, and while MyGlobals::UseLaneFriction is on they also
 * broadcast the change.
 */
#include "game/lane/OilZoneCtrl.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"

namespace zorvo
{
ZORVO_CLASS_INFO(OilZoneCtrl)

ZorvoBall* OilZoneCtrl::BallOf(Collider& other)
{
    if (other.GetSceneObject().GetLayer() != LaneLayer::BallCore)
        return nullptr;
    // The core collider may sit on a child of the ball, so the search goes up through the parents;
    // null makes the handlers do nothing.
    return other.GetSceneObject().GetComponentInParent<ZorvoBall>();
}

void OilZoneCtrl::OnTriggerEnter(Collider& other)
{
    if (ZorvoBall* ball = BallOf(other))
    {
        ball->InOilZone(true);
        ball->SetFriction(m_fDynamicFriction);
        if (MyGlobals::UseLaneFriction)
            WyEventListener::Broadcast("EVENT_USE_OILZONE_FRICTION", {m_fDynamicFriction});
    }
}

void OilZoneCtrl::OnTriggerStay(Collider& other)
{
    if (ZorvoBall* ball = BallOf(other))
    {
        ball->InOilZone(true);
        // Takes no value: this patch's own coefficient is handed to the ball on entry only.
        ball->SetToOilZoneFriction();
        if (MyGlobals::UseLaneFriction)
            WyEventListener::Broadcast("EVENT_USE_OILZONE_FRICTION", {m_fDynamicFriction});
    }
}

void OilZoneCtrl::OnTriggerExit(Collider& other)
{
    if (ZorvoBall* ball = BallOf(other))
    {
        ball->InOilZone(false);
        ball->SetToDryZoneFriction();
        if (MyGlobals::UseLaneFriction)
            WyEventListener::Broadcast("EVENT_USE_DRYZONE_FRICTION");
    }
}
} // namespace zorvo
