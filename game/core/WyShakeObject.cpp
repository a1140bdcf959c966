/*
 * Offsets the object from a recorded rest position by a sine of game time, and puts it back there
 * when the shake ends.
 */
#include "game/core/WyShakeObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace zorvo
{
ZORVO_CLASS_INFO(WyShakeObject)

void WyShakeObject::Awake()
{
    startingPos = GetTransform().GetLocalPosition();
}

void WyShakeObject::SetParam(float inAmount, float inSpeed)
{
    amount = inAmount;
    speed = inSpeed;
}

void WyShakeObject::EnableShake(bool inEnable)
{
    shakeEnable = inEnable;
    if (!inEnable)
        GetTransform().SetLocalPosition(startingPos);
}

void WyShakeObject::Update()
{
    if (!shakeEnable)
        return;
    const float offset = std::sin(Time::GetTime() * speed) * amount;
    // x and y are rebuilt from the recorded position, so offsets never add up; z is read back so
    // movement along it survives.
    GetTransform().SetLocalPosition(
        glm::vec3(startingPos.x + offset, startingPos.y + offset, GetTransform().GetLocalPosition().z));
}

void WyShakeObject::OnDisable()
{
    GetTransform().SetLocalPosition(startingPos);
}
} // namespace zorvo
