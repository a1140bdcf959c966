/*
 * Turns the mode's data into the room's widgets and runs its closing. A subclass calls Open,
 * ShowTiers, ShowOilzones and ShowFee; the last three store their result in public fields before
 * drawing it. SelectTab keeps the tab heads, the pages and the oil cycling in step. Both ways of
 * closing run the same routine through the one handle m_closing, so at most one is pending, and
 * its flag decides whether the lobby is told.
 */
#include "game/ingame_ui/EventWaitingRoom.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(EventWaitingRoom, ZORVO_HANDLER(EVENT_MODE_CLOSE_WAITING_ROOM))

namespace
{
const render::Color kFeeWhite{1.0f, 1.0f, 1.0f, 1.0f};
const render::Color kFeeRed{0.94f, 0.27f, 0.27f, 1.0f};
} // namespace

void EventWaitingRoom::Awake()
{
    WyEventListener::AddListener(GetClass(), this, "EVENT_");
}

void EventWaitingRoom::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

float EventWaitingRoom::CloseSeconds() const
{
    const tween::TweenScale* t = m_tweenScale.Get();
    return t ? t->duration : 0.0f;
}

void EventWaitingRoom::Open()
{
    // A close still waiting on its tween would otherwise hide the room just after it reopened.
    StopRoutine(m_closing);
    if (tween::TweenScale* t = m_tweenScale.Get())
    {
        t->ResetToBeginning();
        t->PlayForward();
    }
    if (ui::Button* b = m_buttonEntry.Get())
        b->SetInteractable(true);
}

void EventWaitingRoom::ShowTiers(std::vector<ZorvoSocket::MetaEventReward> tiers)
{
    m_listReward = std::move(tiers);
    // Reads the member, because tiers has been moved from by now.
    SpareModeRewardSlotCtrl::AddRows(m_transParent.Get(), rowTemplate, m_listReward);
    if (SceneObject* none = m_objNoReward.Get())
        none->SetActive(m_listReward.empty());
}

void EventWaitingRoom::ShowOilzones(int stageId)
{
    // Cleared first, so a stage without a usable list ends with no zones; the refresh below still
    // runs and replaces what the previous stage drew.
    m_arrOilzoneType.clear();
    if (ZorvoNetData::Static != nullptr)
    {
        const Value zones = ZorvoNetData::STAGE_INFO().GetStageInfo(stageId, eALLEY_DATA::OIL_ZONE);
        // The pointer form of any_cast gives null on another type instead of throwing.
        if (zones.GetKind() == Value::Kind::Object)
            if (const auto* list = std::any_cast<std::vector<int>>(&zones.AsObject()))
                m_arrOilzoneType = *list;
    }
    if (oilzoneDetail.refresh)
        oilzoneDetail.refresh(m_arrOilzoneType);
}

void EventWaitingRoom::ShowFee(int64_t fee)
{
    const int64_t coins = ZorvoNetData::Static ? ZorvoNetData::PROFILE().coin() : 0;
    // An exact match is enough: 500 coins pay a fee of 500, while 499 turn it red. Without profile
    // data the balance counts as 0, so only a fee above 0 fails.
    m_bNotEnoughMoney = coins < fee;
    if (ui::Text* t = m_textEntryFee.Get())
    {
        t->GetSceneObject().SetActive(true);
        t->SetText(std::to_string(fee));
        t->SetColor(m_bNotEnoughMoney ? kFeeRed : kFeeWhite);
    }
}

void EventWaitingRoom::SelectTab(eCAP_TYPE tab)
{
    if (oilzoneDetail.cycling)
        oilzoneDetail.cycling(tab == eCAP_TYPE::OIL);
    ShowTabHeads(tab);
    for (size_t i = 0; i < m_arrObjDetails.size(); ++i)
        if (SceneObject* o = m_arrObjDetails[i].Get())
            o->SetActive(static_cast<int>(i) == static_cast<int>(tab));
}

void EventWaitingRoom::OnClick_RuleExplanation()
{
    if (SceneObject* rule = m_objRule.Get())
        rule->SetActive(true);
}

void EventWaitingRoom::OnClick_BackButton()
{
    // Ignoring clicks during a close keeps the two lobby broadcasts from being raised twice.
    if (!GetSceneObject().ActiveInHierarchy() || IsClosing())
        return;
    m_closing = StartRoutine(Close(true));
}

void EventWaitingRoom::EVENT_MODE_CLOSE_WAITING_ROOM()
{
    OnClick_BackButton();
}

void EventWaitingRoom::CloseForGame()
{
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    // The game's start overrides a close begun by the player: stopping that routine also drops its
    // broadcasts, which would send the lobby back to the channel screen.
    StopRoutine(m_closing);
    m_closing = StartRoutine(Close(false));
}

Routine EventWaitingRoom::Close(bool byPlayer)
{
    if (tween::TweenScale* t = m_tweenScale.Get())
        t->PlayReverse();
    co_await WaitSeconds{CloseSeconds()};
    GetSceneObject().SetActive(false);
    if (!byPlayer)
        co_return;
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiChannel});
    WyEventListener::Broadcast("EVENT_UI_BUTTON_MATCHING_CANCEL");
}
} // namespace zorvo
