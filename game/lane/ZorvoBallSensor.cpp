/*
 * Reports to the lane root, with this sensor's kind, when a collider on the ball layer enters;
 * without a lane root nothing is sent.
 */
#include "game/lane/ZorvoBallSensor.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoBallSensor)

void ZorvoBallSensor::OnTriggerEnter(Collider& other)
{
    if (other.GetSceneObject().GetLayer() == MyGlobals::LayerBall)
        if (SceneObject* root = LaneRootObject())
            WyEventListener::BroadcastToTarget("EVENT_BALL_SENSOR_TRIGGER_ENTER", root, {kind});
}
} // namespace zorvo
