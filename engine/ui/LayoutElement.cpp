/*
 * Asks for the object's RectTransform as soon as the element wakes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(LayoutElement, )

void LayoutElement::Awake()
{
    RectOf(GetSceneObject());
}
} // namespace zorvo::ui
