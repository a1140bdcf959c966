/*
 * Stops the game clock while a popup counts down in unscaled time, and gives the clock back when
 * the popup is disabled, destroyed or closed by event. Freeze and Unfreeze form a pair joined by
 * m_bFroze, which tells whether this popup holds the clock. m_fRemainTime outlives the countdown
 * routine, so a routine started again goes on from the seconds left.
 */
#include "game/shell/Popup_Rival_FocusOut.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoTableManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/shell/PopupCtrl.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_Rival_FocusOut, ZORVO_HANDLER(EVENT_POPUP_CLOSE))

std::string Popup_Rival_FocusOut::RemainText(int seconds)
{
    if (ZorvoTableManager::Static)
        if (std::string text = ZorvoTableManager::Static->GetString(kTextRemain, Value(seconds));
            !text.empty())
            return text;
    return "Your rival has left the game.\nWaiting " + std::to_string(seconds) + " s for them to return.";
}

void Popup_Rival_FocusOut::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void Popup_Rival_FocusOut::Start()
{
    m_fRemainTime = ZorvoLaneMaster::Static ? ZorvoLaneMaster::Static->WaitRivalRemainTime : 10.0f;
    m_bStarted = true;
    Freeze();
}

void Popup_Rival_FocusOut::OnEnable()
{
    // Before Start the wait has not been read from the lane yet, so an earlier enable must not
    // start counting.
    if (m_bStarted) // shown again while still waiting: Start has run before
        Freeze();
}

void Popup_Rival_FocusOut::OnDisable()
{
    Unfreeze();
}

void Popup_Rival_FocusOut::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
    Unfreeze();
}

void Popup_Rival_FocusOut::Freeze()
{
    if (m_bClosed || !Runtime::HasCurrent())
        return;
    Runtime::Current().GetClock().SetTimeScale(0.0f);
    m_bFroze = true;
    // A countdown still running beside the new one would take each tick off m_fRemainTime twice.
    StopRoutine("Countdown");
    StartRoutine(Countdown(), "Countdown");
}

void Popup_Rival_FocusOut::Unfreeze()
{
    // The flag makes disable followed by destroy restore the scale once, leaving alone a scale set
    // in between.
    if (m_bFroze && Runtime::HasCurrent())
        Runtime::Current().GetClock().SetTimeScale(1.0f);
    m_bFroze = false;
}

Routine Popup_Rival_FocusOut::Countdown()
{
    // In the default rounding mode 2.5 shows as 2 and 3.5 as 4; max turns a final overshoot of
    // -0.7 into 0 instead of -1.
    m_iRemainTime = std::max(0, static_cast<int>(std::nearbyint(m_fRemainTime)));
    if (ui::Text* t = m_scriptTextFromTable.Get())
        t->SetText(RemainText(m_iRemainTime));
    while (m_fRemainTime > 0.0f)
    {
        co_await NextTick{};
        m_fRemainTime -= Runtime::Current().GetClock().UnscaledDeltaTime(); // the game is frozen
        m_iRemainTime = std::max(0, static_cast<int>(std::nearbyint(m_fRemainTime)));
        if (ui::Text* t = m_scriptTextFromTable.Get())
            t->SetText(RemainText(m_iRemainTime));
    }
    m_iRemainTime = 0;
    if (ui::Text* t = m_scriptTextFromTable.Get())
        t->SetText(RemainText(0));
}

void Popup_Rival_FocusOut::EVENT_POPUP_CLOSE(ePOPUP eType)
{
    if (eType != ePOPUP::NETWORK_DISCONNECTION_RIVAL)
        return;
    m_bClosed = true;
    Runtime::Current().GetClock().SetTimeScale(1.0f);
    m_bFroze = false;
    if (PopupCtrl* ctrl = GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}
} // namespace zorvo
