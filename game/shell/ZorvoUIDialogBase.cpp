/*
 * Default dialog behaviour: activating does nothing, and both ways of closing switch the root off.
 */
#include "game/shell/ZorvoUIDialogBase.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIDialogBase)

void ZorvoUIDialogBase::Activate(bool /*isActive*/) {}

void ZorvoUIDialogBase::Deactivate()
{
    if (SceneObject* r = root.Get())
        r->SetActive(false);
}

void ZorvoUIDialogBase::Disappear()
{
    Deactivate();
}
} // namespace zorvo
