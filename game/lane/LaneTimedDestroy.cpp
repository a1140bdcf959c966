/*
 * Start launches a routine that waits out m_seconds, then destroys the whole object, this
 * component with it.
 */
#include "game/lane/LaneTimedDestroy.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LaneTimedDestroy)

void LaneTimedDestroy::Start()
{
    StartRoutine(RoutineDestroy(), "RoutineDestroy");
}

Routine LaneTimedDestroy::RoutineDestroy()
{
    co_await WaitSeconds{m_seconds};
    SceneObject::Destroy(&GetSceneObject());
}
} // namespace zorvo
