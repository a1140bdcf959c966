#include "game/ingame_ui/OnOffButtons.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/HudSupport.h"

namespace zorvo
{
// Raiser: the lane master at the roll preparation.
ZORVO_CLASS_INFO(OnOffOilzoneButton, ZORVO_HANDLER(EVENT_ONOFF_OILZONE_BUTTON))
ZORVO_CLASS_INFO(OnOffStraightBallButton, )

void OnOffOilzoneButton::OnEnable()
{
    WyEventListener::RemoveListener(this);                            // once, however often it is enabled
    WyEventListener::AddListener("EVENT_ONOFF_OILZONE_BUTTON", this); // looked up by name: keep as written
}

void OnOffOilzoneButton::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void OnOffOilzoneButton::EVENT_ONOFF_OILZONE_BUTTON(bool bActivate)
{
    if (SceneObject* b = m_objButton_Oilzone.Get())
        b->SetActive(bActivate);
}

void OnOffStraightBallButton::OnEnable()
{
    if (SceneObject* b = m_objButton.Get(); b && !hud::IsPVPOrDeathMatch())
        b->SetActive(true);
}
} // namespace zorvo
