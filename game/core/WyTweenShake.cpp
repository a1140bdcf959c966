/*
 * Starts a rotation shake through the tween table on each enable, with amount and time chained
 * into one argument.
 */
#include "game/core/WyTweenShake.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyUtilTween.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyTweenShake)

void WyTweenShake::OnEnable()
{
    tween::TweenTable::ShakeRotation(
        GetSceneObject(), WyUtilTween::AddHash_time(WyUtilTween::AddHash_amount(glm::vec3(2.5f)), 20.0f));
}
} // namespace zorvo
