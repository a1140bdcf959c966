/*
 * Runs the waiting room from opening to entry: enabling it opens the room, asks for the rank and
 * prices the entry, a click on entry sets up and requests the match, and the load-done event
 * closes the room. The stage is read from MyGlobals::StrikeModeStageID at each use, so the fee
 * shown and the stage entered follow the same value.
 */
#include "game/ingame_ui/StrikeModeWaitingRoomMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
ZORVO_CLASS_INFO(StrikeModeWaitingRoomMgr, ZORVO_HANDLER(EVENT_STRIKE_MODE_LOAD_DONE))

void StrikeModeWaitingRoomMgr::OnEnable()
{
    Open();
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_RANK", {eventmode::kRankTypeStrike});
    if (m_bFirstRun)
    {
        m_bFirstRun = false;
        ShowOilzones(MyGlobals::StrikeModeStageID);
    }
    RefreshFee();
}

void StrikeModeWaitingRoomMgr::RefreshFee()
{
    // Remains 0 when there is no net data or the table's value is not an integer; ShowFee still
    // runs, so an earlier fee is replaced.
    int64_t fee = 0;
    if (ZorvoNetData::Static != nullptr)
        if (const Value v =
                ZorvoNetData::STAGE_INFO().GetStageInfo(MyGlobals::StrikeModeStageID, eALLEY_DATA::BET_MONEY);
            v.GetKind() == Value::Kind::Int)
            fee = v.AsInt();
    ShowFee(fee);
}

void StrikeModeWaitingRoomMgr::ShowTabHeads(eCAP_TYPE tab)
{
    // Each tab has two heads, one per list, and just one of them is on. With tab value 1,
    // deactivated head 1 goes off and selected head 1 goes on, the others the reverse. The lists
    // are looped apart, so their lengths may differ.
    const auto chosen = static_cast<size_t>(tab);
    for (size_t i = 0; i < m_arrObjCapsDeactivated.size(); ++i)
        if (SceneObject* o = m_arrObjCapsDeactivated[i].Get())
            o->SetActive(i != chosen);
    for (size_t i = 0; i < m_arrObjCapsSelected.size(); ++i)
        if (SceneObject* o = m_arrObjCapsSelected[i].Get())
            o->SetActive(i == chosen);
}

void StrikeModeWaitingRoomMgr::OnClick_Entry()
{
    // Leaves before anything is changed, so the button, the selected stage and the lane mode stay
    // as they were.
    if (m_bNotEnoughMoney)
    {
        WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
        return;
    }
    if (ui::Button* b = m_buttonEntry.Get())
        b->SetInteractable(false);
    // Stage and lane mode are written before the broadcasts, so that their handlers already find
    // the strike choice.
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(MyGlobals::StrikeModeStageID);
    if (ZorvoLaneMaster::Static != nullptr)
        ZorvoLaneMaster::Static->SetGameMode(ZorvoLaneMaster::Mode::STRIKE);
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiMatch});
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
}

void StrikeModeWaitingRoomMgr::EVENT_STRIKE_MODE_LOAD_DONE()
{
    CloseForGame();
}
} // namespace zorvo
