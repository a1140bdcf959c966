/*
 * Fills the result panel in two steps: name and strike count come from local data on enable, while
 * the rank is only requested there and written when its event arrives. The two buttons leave the
 * panel through a fixed series of broadcasts, which differ in the idle event and in the last step.
 */
#include "game/ingame_ui/StrikeModeResultMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/UILocalPointMgr.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(StrikeModeResultMgr, ZORVO_HANDLER(EVENT_UI_STRIKEMODE_RANK))

void StrikeModeResultMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void StrikeModeResultMgr::OnDestroy()
{
    // Undoes the registration made in Awake, so the bus keeps no pointer to a destroyed panel.
    WyEventListener::RemoveListener(this);
}

void StrikeModeResultMgr::OnEnable()
{
    if (ui::Text* t = m_textName.Get())
        t->SetText(
            PlayerPictures::ShownName(ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string()));
    if (ui::Text* t = m_textPoint.Get())
        t->SetText(std::to_string(UILocalPointMgr::m_iCount));
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_GAME_RANK", {eventmode::kRankTypeStrike});
}

void StrikeModeResultMgr::EVENT_UI_STRIKEMODE_RANK()
{
    // The event carries no value, so MyGlobals::EventModeRank must be written before it is raised.
    if (ui::Text* t = m_textRank.Get())
        t->SetText(std::to_string(MyGlobals::EventModeRank));
}

// Never releases the canvas: the last broadcast asks for the strike UI state, which needs it
// again.
void StrikeModeResultMgr::OnClick_Retry()
{
    WyEventListener::Broadcast("EVENT_DISPLAY_STRIKE_MODE_RESULT", {false});
    WyEventListener::Broadcast("EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiStrike});
}

void StrikeModeResultMgr::OnClick_Exit()
{
    WyEventListener::Broadcast("EVENT_DISPLAY_STRIKE_MODE_RESULT", {false});
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    // The release comes last because this panel sits under the canvas being released.
    WyEventListener::Broadcast("EVENT_UI_RELEASE_STRIKE_MODE");
}
} // namespace zorvo
