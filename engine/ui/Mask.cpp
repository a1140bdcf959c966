/*
 * Gives a mask's object a RectTransform on waking if it lacks one.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Mask, )

void Mask::Awake()
{
    RectOf(GetSceneObject());
}
} // namespace zorvo::ui
