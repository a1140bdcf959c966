#include "game/lane/ZorvoPinSensor.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPin.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoPinSensor)

void ZorvoPinSensor::OnTriggerExit(Collider& other)
{
    if (other.GetSceneObject().GetLayer() != LaneLayer::Pin)
        return;
    // The pin of the collider's rigid body (its own object, or the one that carries it).
    ZorvoPin* pin = other.GetSceneObject().GetComponentInParent<ZorvoPin>();
    if (SceneObject* root = LaneRootObject(); pin && root)
        WyEventListener::BroadcastToTarget("EVENT_PIN_SENSOR_TRIGGER_EXIT", root, {kind, pin});
}
} // namespace zorvo
