/*
 * Switches the banner's root, and on each showing hides the three rating parts so that none left
 * on earlier is seen again.
 */
#include "game/ingame_ui/ZorvoUIPlayTextArrowControl.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPlayTextArrowControl, )

void ZorvoUIPlayTextArrowControl::Activate(bool isActive)
{
    if (SceneObject* r = root.Get())
        r->SetActive(isActive);
    if (!isActive)
        return;
    for (const Handle<SceneObject>* part : {&rootNice, &rootGood, &rootGreat})
        if (SceneObject* o = part->Get())
            o->SetActive(false);
}
} // namespace zorvo
