#include "game/lane/OilZoneCtrl.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"

namespace zorvo
{
ZORVO_CLASS_INFO(OilZoneCtrl)

ZorvoBall* OilZoneCtrl::BallOf(LaneBody& other)
{
    if (other.GetSceneObject().GetLayer() != LaneLayer::BallCore)
        return nullptr;
    return other.GetSceneObject().GetComponentInParent<ZorvoBall>();
}

void OilZoneCtrl::OnLaneTriggerEnter(LaneBody&, LaneBody& other)
{
    if (ZorvoBall* ball = BallOf(other))
    {
        ball->InOilZone(true);
        ball->SetFriction(m_fDynamicFriction);
        if (MyGlobals::UseLaneFriction)
            WyEventListener::Broadcast("EVENT_USE_OILZONE_FRICTION", {m_fDynamicFriction});
    }
}

void OilZoneCtrl::OnLaneTriggerStay(LaneBody&, LaneBody& other)
{
    if (ZorvoBall* ball = BallOf(other))
    {
        ball->InOilZone(true);
        ball->SetToOilZoneFriction();
        if (MyGlobals::UseLaneFriction)
            WyEventListener::Broadcast("EVENT_USE_OILZONE_FRICTION", {m_fDynamicFriction});
    }
}

void OilZoneCtrl::OnLaneTriggerExit(LaneBody&, LaneBody& other)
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
