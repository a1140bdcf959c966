// The lane master's side of a server-run game: the handlers of the events the session raises from the
// server's game messages. They only set fields and flags and pick the next state; the state routines
// (ZorvoLaneMasterPvp*.cpp) wait on the flags and consume them.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/LaneStepTools.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/match/items/ItemBoxMgr.h"
#include "game/services/AnalyticsMgr.h"

namespace zorvo
{
using Flag = ZorvoPvpFlag;
using lane_steps::Raise;

// Without net data the stage is 10001, so the turn handlers still have an ID to pass to analytics.
int ZorvoLaneMaster::SelectedStage()
{
    return ZorvoNetData::Static != nullptr ? ZorvoNetData::STAGE_INFO().GetSelectedStageID() : 10001;
}

// Sets up one networked game. A localSlot of 1 makes the local player bowl second; all other
// values make them bowl first. The order matters: old bowlers are destroyed before new components
// are added, and pvpLocalTurn is set before the players, names and strike counts that are laid out
// by it.
void ZorvoLaneMaster::EVENT_NET_GAME_START(int localSlot)
{
    const bool single = IsMultiPlaySingle();
    Raise("EVENT_ACTIVE_PLAYER", {true, !single});
    m_scriptPinManager = GetPinManager();
    ItemBoxMgr::PinBoxGet = false;
    ItemBoxMgr::PinBonusExist = false;
    WaitRivalRemainTime = 10.0f;
    isTimeout = false;
    turnCurrent = 0;
    // Starting from 0, the first update for frame 1 counts as a change and raises NEED_FRAME_NEXT,
    // which brings up the frame display.
    pvpCurrentFrame = 0;
    SetNextState(State::PREFARE_FRAME);
    pvpLocalTurn = localSlot == 1 ? 1 : 0;
    // Holds NetPrefareFrame until a start-turn or wait-turn message lowers the flag; without it
    // the routine would run on before the server has named who bowls.
    SetPVPFlag(Flag::WAIT_TURN_PACKET, true);
    SetPVPFlag(Flag::WAIT_ROLL_RESULT, true);

    // The previous game's bowlers went with its end; a second start without one replaces them.
    DestroyPlayers();
    auto* local = GetSceneObject().AddComponent<ZorvoPlayerLocalNet>();
    auto* remote = GetSceneObject().AddComponent<ZorvoPlayerRemoteNet>();
    if (addNetSync)
        netSyncComponents = addNetSync(*this);
    if (ZorvoNetData::Static != nullptr)
    {
        const auto& me = ZorvoNetData::PROFILE();
        local->SetBowlID(eBALL_SEQUENCE::FIRST, me.invenBowl.GetFirstBowlID());
        local->SetBowlID(eBALL_SEQUENCE::SECOND, me.invenBowl.GetSecondBowlID());
        local->pinId = me.invenPin.GetEquipedPinID();
        const auto& rival = ZorvoNetData::PROFILE_RIVAL();
        remote->SetBowlID(eBALL_SEQUENCE::FIRST, rival.invenBowl.GetFirstBowlID());
        remote->SetBowlID(eBALL_SEQUENCE::SECOND, rival.invenBowl.GetSecondBowlID());
        remote->pinId = rival.invenPin.GetEquipedPinID();
        // Net data is tested again at each call, because the lambda outlives this check.
        remote->rivalIsComputer = [] { return ZorvoNetData::Static && ZorvoNetData::PROFILE_RIVAL().IsAI(); };
    }
    // The two turns always add up to 1: with localSlot 1 the local player gets turn 1 and the
    // remote one turn 0, and dicPlayer is keyed the same way.
    local->SetPlayerTurn(pvpLocalTurn);
    remote->SetPlayerTurn(1 - pvpLocalTurn);
    dicPlayer[pvpLocalTurn] = local;
    dicPlayer[1 - pvpLocalTurn] = remote;
    dicPVPStrikeCount = {{0, 0}, {1, 0}};

    std::string mine = "Player", rivals = "Rival";
    if (ZorvoNetData::Static != nullptr)
    {
        mine = ZorvoNetData::PROFILE().name;
        rivals = ZorvoNetData::PROFILE_RIVAL().name;
    }
    // Names go in bowling order, not local first: with pvpLocalTurn 1 the rival's name leads.
    Raise("EVENT_UI_SCOREBOARD_INIT",
          {pvpLocalTurn == 0 ? mine : rivals, pvpLocalTurn == 0 ? rivals : mine, pvpLocalTurn});
    // The hook gives the sync sender first, then the receiver.
    if (netSyncComponents.size() >= 2)
    {
        if (Component* sender = netSyncComponents[0].Get())
            Raise("EVENT_NET_REGISTER_GAME_SYNC_SEND", {sender});
        if (Component* receiver = netSyncComponents[1].Get())
            Raise("EVENT_NET_REGISTER_GAME_SYNC_RECEIVE", {receiver});
    }
    if (IsPVPOrDeathMatch())
        MakeItemBoxes();
}

void ZorvoLaneMaster::EVENT_NET_GAME_UPDATE_FRAME(int frame)
{
    // Compared before pvpCurrentFrame is overwritten below. A repeated update for the same frame
    // raises only NEED_TURN_NEXT.
    if (frame != pvpCurrentFrame)
        SetPVPFlag(Flag::NEED_FRAME_NEXT, true);
    SetPVPFlag(Flag::NEED_TURN_NEXT, true);
    pvpCurrentFrame = frame;
}

void ZorvoLaneMaster::EVENT_NET_GAME_START_TURN(int frame)
{
    // Reads LOCAL_TURN before the next line sets it, so the turn counts as new only if it was not
    // already local. Two start messages in a row give true, then false, replacing what the frame
    // update set.
    SetPVPFlag(Flag::NEED_TURN_NEXT, !GetPVPFlag(Flag::LOCAL_TURN));
    SetPVPFlag(Flag::LOCAL_TURN, true);
    SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
    AnalyticsMgr::Instance().FrameEvent(SelectedStage(), frame, true);
}

void ZorvoLaneMaster::EVENT_NET_GAME_WAIT_TURN(int frame)
{
    // Mirror of the start-turn handler: a new turn only if the local player held the last one.
    SetPVPFlag(Flag::NEED_TURN_NEXT, GetPVPFlag(Flag::LOCAL_TURN));
    SetPVPFlag(Flag::LOCAL_TURN, false);
    SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
    AnalyticsMgr::Instance().FrameEvent(SelectedStage(), frame, false);
}

void ZorvoLaneMaster::EVENT_NET_GAME_ACTION_READY(int)
{
    if (IsSpareMode())
        RestartTimeCheckSPARE();
    else
        RestartTimeCheckPVP(0.0f);
}

void ZorvoLaneMaster::EVENT_REFRESH_REMAIN_TIME(float remainingSeconds)
{
    // A negative remainder, such as -0.4, becomes 0, the same value the action-ready handler
    // passes.
    RestartTimeCheckPVP(std::max(remainingSeconds, 0.0f));
}

void ZorvoLaneMaster::EVENT_NET_GAME_ACTION_PINS(int deadPins, const std::vector<int>& standing, int frame)
{
    // In other modes the message changes nothing, neither the state nor the pins.
    if (!IsPVPOrDeathMatch())
        return;
    pvpRecentDeadPins = deadPins;
    SetNextState(State::RESULT);
    Raise("EVENT_TIME_CHECK_END", {false});
    if (ZorvoPinManager* pins = NetPinManager())
        pins->SetRemainedFromServer(frame, standing);
}

void ZorvoLaneMaster::EVENT_NET_GAME_ACTION_TIMEOUT(int)
{
    isTimeout = true;
    const bool deathMatchElsewhere = IsDeathMatchMode && modeGame != Mode::SPARE;
    if (modeGame == Mode::SPARE)
    {
        m_bTimeout = true;
        const int state = static_cast<int>(m_State);
        // While the ball is rolling, from ROLL to ROLL_FINISH inclusive, a spare time-out is only
        // latched and the state stays. The test relies on the enum's order. NetControlSpin reads
        // m_bTimeout to drop a throw not yet released.
        if (state < static_cast<int>(State::ROLL) || state > static_cast<int>(State::ROLL_FINISH))
            SetNextState(State::TIME_OVER);
    }
    else if (modeGame == Mode::PVP || modeGame == Mode::STRIKE || modeGame == Mode::TOURNAMENT ||
             deathMatchElsewhere)
        SetNextState(State::TIME_OVER);
    else
        return;
    Raise("EVENT_TIME_CHECK_END", {true});
}

void ZorvoLaneMaster::EVENT_NET_GAME_END(int result)
{
    SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
    // Ends the wait in RoutineWaitChangeFlag and sends the routines to END_ROLL at their next
    // check.
    SetPVPFlag(Flag::NEED_GAME_END, true);
    // A result outside the enum's range, such as -1, is taken as a draw.
    gameResult = result >= 0 && result <= static_cast<int>(GameResult::END) ? static_cast<GameResult>(result)
                                                                            : GameResult::DRAW;
    // The rival-disconnected popup may have stopped time, and the end must not run at scale 0.
    Runtime::Current().GetClock().SetTimeScale(1.0f);
}

void ZorvoLaneMaster::EVENT_NET_GAME_UPDATE_MARK(int slot, int frame, int index, const std::string& mark,
                                                 int predicted)
{
    if (mark == "X")
        pvpRecentResult = ZorvoFrameResult::STRIKE;
    else if (mark == "/")
        pvpRecentResult = ZorvoFrameResult::SPARE;
    else if (mark == "!")
        pvpRecentResult = ZorvoFrameResult::GUTTER;
    else
        pvpRecentResult = ZorvoFrameResult::NONE;
    // Only slots 0 and 1 are counted, the two keys game start puts in.
    if (slot >= 0 && slot < static_cast<int>(dicPVPStrikeCount.size()))
    {
        int& count = dicPVPStrikeCount[slot];
        // Counts strikes in a row: X, X, / gives 1, 2, 0.
        count = pvpRecentResult == ZorvoFrameResult::STRIKE ? count + 1 : 0;
    }
    SetPVPFlag(Flag::WAIT_ROLL_RESULT, false);
    SetPVPFlag(Flag::NEED_CLEAR_PIN,
               pvpRecentResult == ZorvoFrameResult::STRIKE || pvpRecentResult == ZorvoFrameResult::SPARE);
    Raise("EVENT_GAME_UPDATE_SCORE_MARK", {slot, frame, index, mark, predicted});
}

void ZorvoLaneMaster::EVENT_NET_GAME_UPDATE_SCORE(int slot, int frame, int score)
{
    Raise("EVENT_GAME_UPDATE_SCORE", {slot, frame, score});
}

void ZorvoLaneMaster::EVENT_NET_GAME_WAIT_RIVAL(bool wait)
{
    if (wait)
    {
        WaitRivalRemainTime = 10.0f;
        Raise("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
    }
    else
        Raise("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
}

void ZorvoLaneMaster::EVENT_SET_PIN_SPARE_MODE(const std::vector<int>& pins)
{
    // Replaces the whole rack. NetPrefareFrameSpare waits for this list to fill, so an empty one
    // leaves it waiting until it stands its own pair.
    m_listPinNo = pins;
    iPinAmount = static_cast<int>(m_listPinNo.size());
}
} // namespace zorvo
