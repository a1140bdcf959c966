#pragma once
// A trigger across the lane that tells the lane when the ball passes it (camera follow points,
// the record start, the back of the pin deck). Raised to the lane root only.

#include "engine/core/Enum.h"
#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"

namespace zorvo
{
ZORVO_ENUM(ZorvoBallSensorKind, NONE, CAMERA_FOLLOW_START, CAMERA_FOLLOW_END, CAMERA_FOLLOW_END_CLOSEUP,
           ETC_RECORD_START, ETC_PASSED_PIN)

class ZorvoBallSensor : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoBallSensor, ZorvoLaneSubObject)

public:
    using Kind = ZorvoBallSensorKind;
    explicit ZorvoBallSensor(Kind k = Kind::NONE) : kind(k) {}

    Kind kind;

    // EVENT_BALL_SENSOR_TRIGGER_ENTER(kind) to the lane when a collider on layer "ball" enters.
    void OnTriggerEnter(Collider& other) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<ZorvoBallSensor>(); }
};
} // namespace zorvo
