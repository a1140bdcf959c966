/*
 * Runs the spare waiting room from display to match request. Enabling opens the room, asks for the
 * rank, builds the tier rows once, and then refreshes the time and the fee. RefreshFee leaves the
 * amount in SpareModeMgr::BetMoney, and OnClick_Entry later charges exactly that, so the fee must
 * be settled before an entry. IsRetry arrives from the result panel by the same shared statics.
 */
#include "game/ingame_ui/SpareModeWaitingRoomMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeWaitingRoomMgr, ZORVO_HANDLER(EVENT_SPARE_MODE_LOAD_DONE))

void SpareModeWaitingRoomMgr::OnEnable()
{
    Open();
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_RANK", {eventmode::kRankTypeSpare});
    if (m_bFirstRun)
    {
        m_bFirstRun = false;
        ShowTiers(eventmode::SpareTiers());
        ShowOilzones(MyGlobals::SpareModeStageID);
    }
    // Called directly so that the time label is filled at once, without waiting for the next
    // frame.
    Update();
    RefreshFee();
}

void SpareModeWaitingRoomMgr::Update()
{
    if (ui::Text* t = m_textRemainTime.Get())
    {
        const std::vector<Value>& p = MyGlobals::ArrTimeParams_Spare;
        ValueList args;
        // Always passes three arguments, with 0 for a part that is absent or null: a list holding
        // only 2 reads "2d 0h 0m" in the built-in format.
        for (size_t i = 0; i < 3; ++i)
            args.push_back(i < p.size() && !p[i].IsNull() ? p[i] : Value(0));
        t->SetText(eventmode::FormatText(kRemainTimeText, "{0}d {1}h {2}m", args));
    }
}

void SpareModeWaitingRoomMgr::RefreshFee()
{
    const bool participated =
        ZorvoNetData::Static && ZorvoNetData::PROFILE().IsParticipated(MyGlobals::SpareModeStageID);
    bool free = !participated;
    if (SpareModeMgr::IsRetry)
    {
        // Cleared on use, so that one retry forces one charged display and later ones go by the
        // play record again.
        SpareModeMgr::IsRetry = false;
        free = false;
    }
    if (free)
    {
        if (ui::Text* t = m_textEntryFee.Get())
            t->GetSceneObject().SetActive(false);
        if (ui::Text* t = m_textFree.Get())
            t->GetSceneObject().SetActive(true);
        // OnClick_Entry subtracts this amount whether or not the entry is free, so a fee left from
        // an earlier run has to be cleared.
        SpareModeMgr::BetMoney = 0;
        m_bNotEnoughMoney = false;
        return;
    }
    // Stays 0 without net data or when the stage's bet value is not an integer.
    int64_t fee = 0;
    if (ZorvoNetData::Static != nullptr)
        if (const Value v =
                ZorvoNetData::STAGE_INFO().GetStageInfo(MyGlobals::SpareModeStageID, eALLEY_DATA::BET_MONEY);
            v.GetKind() == Value::Kind::Int)
            fee = v.AsInt();
    if (ui::Text* t = m_textFree.Get())
        t->GetSceneObject().SetActive(false);
    SpareModeMgr::BetMoney = fee;
    ShowFee(fee);
}

void SpareModeWaitingRoomMgr::ShowTabHeads(eCAP_TYPE tab)
{
    for (size_t i = 0; i < m_arrObjCaps.size(); ++i)
        if (SceneObject* o = m_arrObjCaps[i].Get())
            o->SetActive(static_cast<int>(i) == static_cast<int>(tab));
}

void SpareModeWaitingRoomMgr::OnClick_Entry()
{
    if (m_bNotEnoughMoney)
    {
        WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
        return;
    }
    // Blocks a second click, which would take the fee again.
    if (ui::Button* b = m_buttonEntry.Get())
        b->SetInteractable(false);
    if (ZorvoNetData::Static != nullptr)
    {
        netdata::Profile& profile = ZorvoNetData::PROFILE();
        // With 500 coins and a fee of 100, the local balance becomes 400; a free entry leaves it
        // unchanged.
        profile.coin(profile.coin() - SpareModeMgr::BetMoney);
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(MyGlobals::SpareModeStageID);
    }
    // Raised after the subtraction so that listeners reading the profile find the new balance.
    WyEventListener::Broadcast("EVENT_REFRESH_PROFILE");
    if (ZorvoLaneMaster::Static != nullptr)
        ZorvoLaneMaster::Static->SetGameMode(ZorvoLaneMaster::Mode::SPARE);
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiMatch});
    eventmode::LobbyHooks::ForceActivateLoadDialogue(true);
    // Comes last: the stage, the lane mode and the match screen state are set before the match is
    // asked for.
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
}

void SpareModeWaitingRoomMgr::EVENT_SPARE_MODE_LOAD_DONE()
{
    CloseForGame();
}
} // namespace zorvo
