#pragma once
// The strike challenge's waiting room. Each time it is shown: the opening tween, the entry made
// clickable, the player's strike rank asked for (EVENT_NET_SEND_RQ_LOBBY_RANK STRIKE) and the fee
// checked again: the strike stage's (10201) entry fee, red when the coins are below it. The fee is
// re-read on every showing, so a retry after the coins changed is judged on the coins of now. The
// first time it also shows the stage's oil zones. The strike challenge has no reward tiers: its rewards
// page only says that its runs are ranked.
//
// Entry with too few coins raises EVENT_NOT_ENOUGH_COIN and the room stays open; otherwise the entry
// is made unclickable, the strike stage and lane mode are chosen and the match is asked for
// (EVENT_UI_STATE MATCH, then EVENT_NET_GO_MATCH). The client takes no coins itself: the server
// charges the fee. The ranking button does nothing. Main thread only.

#include "game/ingame_ui/EventWaitingRoom.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class StrikeModeWaitingRoomMgr : public EventWaitingRoom
{
    ZORVO_CLASS(StrikeModeWaitingRoomMgr, EventWaitingRoom)

public:
    std::vector<Handle<SceneObject>> m_arrObjCapsDeactivated, m_arrObjCapsSelected; // by eCAP_TYPE
    Handle<ui::Text> m_textRemainTime;                                              // the scene's own

    void OnClick_Entry();
    void OnClick_Ranking() {}
    void EVENT_STRIKE_MODE_LOAD_DONE();

    void RefreshFee();

protected:
    void OnEnable() override;
    void ShowTabHeads(eCAP_TYPE tab) override;

private:
    bool m_bFirstRun = true;
};
} // namespace zorvo
