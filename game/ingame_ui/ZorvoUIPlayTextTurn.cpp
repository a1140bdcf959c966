/*
 * Puts the turn banner up for one side or the other and takes it down again. Activate settles the
 * auto-hide first, then switches the root on, picks one of the two turn objects and writes the
 * names, while Deactivate hides the root and stops the countdown. An empty root handle ends
 * Activate at once.
 */
#include "game/ingame_ui/ZorvoUIPlayTextTurn.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/WyDeactivateObject.h"
#include "game/data/ZorvoNetData.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPlayTextTurn, )

void ZorvoUIPlayTextTurn::Activate(bool isActive, bool isTurnYour)
{
    SceneObject* r = root.Get();
    if (r == nullptr)
        return;
    if (!isActive)
    {
        r->SetActive(false);
        return;
    }
    // The auto-hide counts down from its enable; the rival's banner stays (a disabled component's
    // countdown would still run, so it is cancelled).
    if (WyDeactivateObject* hide = m_scriptDeactivate.Get())
    {
        if (!isTurnYour)
            hide->CancelDeactivate();
        hide->SetEnabled(isTurnYour);
    }
    r->SetActive(true);
    if (SceneObject* o = rootTurnYour.Get())
        o->SetActive(isTurnYour);
    if (SceneObject* o = rootTurnRival.Get())
        o->SetActive(!isTurnYour);
    // Without the net data the banner still shows, with the names its texts already held.
    if (ZorvoNetData::Static == nullptr)
        return;
    if (ui::Text* t = textNameYour.Get())
        t->SetText(ZorvoNetData::PROFILE().name);
    if (ui::Text* t = textNameRival.Get())
        t->SetText(ZorvoNetData::PROFILE_RIVAL().name);
}

void ZorvoUIPlayTextTurn::Deactivate()
{
    if (SceneObject* r = root.Get())
        r->SetActive(false);
    if (WyDeactivateObject* hide = m_scriptDeactivate.Get())
    {
        hide->CancelDeactivate();
        hide->SetEnabled(false);
    }
}
} // namespace zorvo
