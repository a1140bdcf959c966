/*
 * Scrolls a belt's texture at the rate and heading given by Setup.
 */
#include "game/lane/props/ZorvoFloorMoving.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoFloorMoving)

void ZorvoFloorMoving::Setup(float inSpeed)
{
    // A speed of 0.4 or -0.4 gives -1 per second; the sign only chooses the yaw.
    uvAnimationRate = glm::vec2(0.0f, -std::fabs(inSpeed) / 0.2f * 0.5f);
    GetTransform().SetLocalEulerAngles({0.0f, inSpeed > 0.0f ? 90.0f : 270.0f, 0.0f});
}

void ZorvoFloorMoving::LateUpdate()
{
    // Accumulates even while the renderer is disabled.
    uvOffset += uvAnimationRate * Runtime::Current().GetClock().DeltaTime();
    if (render::MeshRenderer* belt = rendererBelt.Get(); belt && belt->IsEnabled())
        belt->GetMaterial().uvOffset = uvOffset;
}
} // namespace zorvo
