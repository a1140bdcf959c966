#pragma once
// The spare challenge's waiting room. Each time it is shown: the opening tween, the entry made
// clickable, the player's spare rank asked for (EVENT_NET_SEND_RQ_LOBBY_RANK SPARE), the time left
// until the event closes (every frame, from MyGlobals::ArrTimeParams_Spare: days, hours, minutes) and
// the fee. The first time it also adds one reward tier row per tier and shows the oil zones of the
// spare stage (10302).
//
// Fee: the first entry ever (no play record of the stage) is free, unless the result panel's retry
// asked for this display (SpareModeMgr::IsRetry, consumed here): a retry is charged even before the
// server has recorded the play. A charged entry shows the stage's fee, red when the coins are below
// it. Entry with too few coins raises EVENT_NOT_ENOUGH_COIN and the room stays open; otherwise the
// fee is taken from the local coins at once (the server's next user information replaces the
// balance), the spare stage and lane mode are chosen and the match is asked for behind the lobby's
// loading screen. Main thread only.

#include "game/ingame_ui/EventWaitingRoom.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class SpareModeWaitingRoomMgr : public EventWaitingRoom
{
    ZORVO_CLASS(SpareModeWaitingRoomMgr, EventWaitingRoom)

public:
    static constexpr int kRemainTimeText = 10098; // "{0}d {1}h {2}m"; looked up by the string table

    std::vector<Handle<SceneObject>> m_arrObjCaps; // tab heads by eCAP_TYPE
    Handle<ui::Text> m_textRemainTime, m_textFree;

    void OnClick_Entry();
    void EVENT_SPARE_MODE_LOAD_DONE();

    // The fee display (also run each time the room is shown).
    void RefreshFee();

protected:
    void OnEnable() override;
    void Update() override;
    void ShowTabHeads(eCAP_TYPE tab) override;

private:
    bool m_bFirstRun = true;
};
} // namespace zorvo
