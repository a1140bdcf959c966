/*
 * Adds frame time to a clock and poses the object from its eased fraction, so rewinding and
 * ticking share one placement path.
 */
#include "game/lane/view/ReplayCameraFlight.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/lane/view/CameraMath.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(ReplayCameraFlight, )

void ReplayCameraFlight::Rewind()
{
    m_elapsed = 0.0f;
    Place();
}

void ReplayCameraFlight::LateUpdate()
{
    m_elapsed += Time::DeltaTime();
    Place();
}

void ReplayCameraFlight::Place()
{
    // A duration of zero or less gives the end pose at once and avoids the division.
    const float u = duration > 0.0f ? std::clamp(m_elapsed / duration, 0.0f, 1.0f) : 1.0f;
    const float eased = u * u * (3.0f - 2.0f * u);
    Transform& t = GetSceneObject().GetTransform();
    t.SetPosition(cameramath::Lerp(from, to, eased));
    t.SetRotation(cameramath::LookRotation(lookAt - t.GetPosition()));
}
} // namespace zorvo
