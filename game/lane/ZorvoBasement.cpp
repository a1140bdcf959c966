/*
 * Turns falls into the pit into events for the lane root, choosing the event by the layer of the
 * collider's own object. The ball is passed as its scene object and a pin as its ZorvoPin; an
 * object on the pin layer without that component is ignored.
 */
#include "game/lane/ZorvoBasement.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPin.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoBasement)

void ZorvoBasement::OnTriggerEnter(Collider& other)
{
    // Only colliders carried by a rigid body (their own or an ancestor's) count.
    if (!other.GetSceneObject().GetComponentInParent<Rigidbody>())
        return;
    SceneObject* root = LaneRootObject();
    if (!root)
        return;
    SceneObject& object = other.GetSceneObject();
    if (object.GetLayer() == MyGlobals::LayerBall)
        WyEventListener::BroadcastToTarget("EVENT_HIT_BASEMENT_BALL", root, {&object});
    else if (object.GetLayer() == LaneLayer::Pin)
        if (ZorvoPin* pin = object.GetComponent<ZorvoPin>())
            WyEventListener::BroadcastToTarget("EVENT_HIT_BASEMENT_PIN", root, {pin});
}
} // namespace zorvo
