#pragma once
// A trigger on the pin deck that tells the lane when a pin leaves it: EVENT_PIN_SENSOR_TRIGGER_EXIT
// (kind, ZorvoPin*) to the lane root only, for colliders on the "pin" layer.

#include "engine/physics/Collider.h"
#include "game/lane/ZorvoLaneSubObject.h"
#include "game/lane/ZorvoPinManager.h"

namespace zorvo
{
class ZorvoPinSensor : public ZorvoLaneSubObject, public PhysicsReceiver
{
    ZORVO_CLASS(ZorvoPinSensor, ZorvoLaneSubObject)

public:
    using Kind = ZorvoPinSensorKind;
    explicit ZorvoPinSensor(Kind k = Kind::NONE) : kind(k) {}

    Kind kind;

    void OnTriggerExit(Collider& other) override;
    std::uint8_t HeardEvents() const override { return DeclaredEvents<ZorvoPinSensor>(); }
};
} // namespace zorvo
