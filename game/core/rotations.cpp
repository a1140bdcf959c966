#include "game/core/rotations.h"

#include "engine/core/SceneObject.h"

#include <glm/common.hpp>

namespace zorvo
{
ZORVO_CLASS_INFO(rotations, ZORVO_HANDLER(clickOn) ZORVO_HANDLER(clickOff))

void rotations::Start()
{
    clickOn();
}

void rotations::OnDisable()
{
    clickOff();
}

void rotations::clickOn()
{
    clickOff();
    m_turning = StartRoutine(Turn(), "Turn");
}

void rotations::clickOff()
{
    if (m_turning.IsValid())
        StopRoutine(m_turning);
    m_turning = {};
}

bool rotations::IsTurning() const
{
    return m_turning.IsValid() && IsRoutineRunning(m_turning);
}

Routine rotations::Turn()
{
    // The angles are kept here rather than read back each turn: a quaternion read back as Euler
    // angles may come out as another triple for the same pose, and adding to that would wobble.
    glm::vec3 euler = GetTransform().GetLocalEulerAngles();
    while (true)
    {
        co_await WaitSeconds{kInterval};
        euler = glm::mod(euler + glm::vec3(xRotation, yRotation, zRotation), glm::vec3(360.0f));
        GetTransform().SetLocalEulerAngles(euler);
    }
}
} // namespace zorvo
