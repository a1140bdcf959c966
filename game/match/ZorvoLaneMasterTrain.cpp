// The routines of the training game: ten frames alone, scored on the client.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/LaneStepTools.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
namespace
{
using PS = ZorvoPlayer::State;

using lane_steps::Raise;
using lane_steps::SetTimeScale;
using lane_steps::TimeScale;
} // namespace

// Works in two halves: what the last game left is cleared at once, then the routine waits until
// something else moves the state on, and only then is the new game set up.
Routine ZorvoLaneMaster::PREFARE_GAME_STATE_TRAIN()
{
    ForgetLastGameResults();
    // The clocks of all the modes are stopped, since any one still running would go on sending
    // time events into this game.
    for (const char* timer : {"RoutineTimeCheck", "RoutineTimeCheckPVP", "RoutineTimeCheckSPARE"})
        StopRoutine(std::string_view(timer));
    // REPLAY_STATE_TRAIN puts this time scale back after every roll.
    timeScaleOld = TimeScale();
    while (m_State == State::PREFARE_GAME)
        co_await NextTick{};
    BindLane();
    Raise("EVENT_ACTIVE_PLAYER", {true, false});
    isTimeout = false;
    // Counted after the wait, so players added while the lane stood in PREFARE_GAME are included.
    playerTotal = static_cast<int>(dicPlayer.size());
    frameTotal = 10;
    TakeLanePoints();
    InitializeFramesForEveryPlayer();
    Raise("EVENT_UI_PLAY_INIT", {modeGame});
    // Without net data the scoreboard gets an empty name.
    const std::string name = ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string();
    Raise("EVENT_UI_SCOREBOARD_INIT", {name, std::string("Bot"), 0});
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_FRAME_STATE_TRAIN()
{
    co_await NextTick{};
    Enter();
    // There is a single bowler, so the turn is 0 in every frame.
    turnCurrent = 0;
    Raise("EVENT_FRAME_DISPLAY_OFF");
    ShowFrameAndRack();
    co_await RoutineWaitScaled(2.0f);
    SetNextState(State::PREFARE_TURN);
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_TURN_STATE_TRAIN()
{
    BeginTurnReady();
    if (isActive)
        Raise("EVENT_TURN_ACTIVE", {turnCurrent});
    Raise("EVENT_FRONT_DISPLAY_RESET");
    Raise("EVENT_ACTIVE_SCORE_BOARD", {true, turnCurrent});
    co_await NextTick{};
    // Runs once per turn. END_ROLL_STATE_TRAIN switches to SECOND and returns to PREFARE_ROLL,
    // past this state, so the later balls of a turn keep SECOND.
    m_eCurSequence = eBALL_SEQUENCE::FIRST;
    SetNextState(State::PREFARE_ROLL);
    NextState();
}

// Entered once for each ball, not once per turn: END_ROLL_STATE_TRAIN comes back here while the
// turn is still open.
Routine ZorvoLaneMaster::PREFARE_ROLL_STATE_TRAIN()
{
    BGMSoundMgr::Instance().RecoverVolumn();
    Raise("EVENT_ONOFF_OILZONE_BUTTON", {true});
    BeginRollReady(true);
    Raise("EVENT_INGAME_TOOLTIP_CHECK_CONDITION");
    co_await RoutineWaitScaled(0.25f);
    SetNextState(State::CONTROL_READY);
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::CONTROL_READY_STATE_TRAIN()
{
    SetStatePlayerActive(PS::CONTROL_READY);
    Enter();
    CameraShot(kShotReady);
    Raise("EVENT_UI_ITEM_BUTTON_APPEAR", {true});
    Raise("EVENT_ACTIVE_SCORE_BOARD", {true, turnCurrent});
    // Taken before the loop and kept, so that the ball can be brought to this same point once the
    // waiting is over.
    const glm::vec3 control = AnnounceControlPosition();
    // Nothing in this loop names the next state; it ends when the bowler or the clock has changed
    // m_State.
    while (m_State == State::CONTROL_READY)
    {
        StepControlReady();
        co_await NextTick{};
    }
    // After a timeout, or with no ball left, there is nothing to place and the handover follows at
    // once.
    if (!isTimeout && scriptBall.Get() != nullptr)
    {
        scriptBall->MoveToByTween(control, 0.1f);
        // Slightly longer than the 0.1 s tween, so the ball has arrived before the next state
        // takes it over.
        co_await RoutineWaitScaled(0.11f);
    }
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::CONTROL_MOVE_STATE_TRAIN()
{
    return PlayControlMove(true, true);
}

Routine ZorvoLaneMaster::CONTROL_SPIN_STATE_TRAIN()
{
    // Training shows the spin rate on every lane, and a released ball keeps the aim's rotation.
    return PlayControlSpin({.enter =
                                [this]
                            {
                                EnterControlSpin(true);
                                InitSpinState();
                            },
                            .timer = "RoutineTimeCheck",
                            .rpmAlways = true,
                            .keepRotationOnRelease = true});
}

// No replay is played here: the result is shown, the time scale saved in PREFARE_GAME returns, and
// the lane moves on after one tick.
Routine ZorvoLaneMaster::REPLAY_STATE_TRAIN()
{
    Enter();
    ShowRollResultOffline();
    SetTimeScale(timeScaleOld);
    co_await NextTick{};
    Exit();
    SetNextState(State::ROLL_FINISH);
    NextState();
}

// Tidies the lane after a roll and decides between another ball and the end of the turn. The frame
// manager is asked about both the rack and the turn; without one the pins are not cleared and the
// lane goes on to PREFARE_ROLL.
Routine ZorvoLaneMaster::END_ROLL_STATE_TRAIN()
{
    EnterEndRollOffline(true);
    Raise("EVENT_ACTIVE_SCORE_BOARD", {true, turnCurrent});
    co_await NextTick{};
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
        pins->RestorePhysicsDrag();
    CameraShot(kShotPrefare);
    // Lets a fixed update pass between restoring the pins' drag and taking the dead ones out.
    co_await WaitFixedUpdate{};
    if (pins)
        pins->DeactiveDeadPin();
    ZorvoFrameManager* frames = GetFrameManager();
    if (pins && frames && frames->NeedClearPinClassic(turnCurrent))
        pins->ClearPin();
    RemoveRolledBall(false);
    const State next =
        frames && frames->IsTurnEndedClassic(turnCurrent) ? State::END_TURN : State::PREFARE_ROLL;
    // Set after every roll, so a third ball in a turn is SECOND as well. If the turn has ended
    // this does no harm: PREFARE_TURN sets FIRST again.
    m_eCurSequence = eBALL_SEQUENCE::SECOND;
    SetStatePlayerActive(PS::IDLE);
    Exit();
    SetNextState(next);
    NextState();
}

Routine ZorvoLaneMaster::END_TURN_STATE_TRAIN()
{
    Enter();
    co_await NextTick{};
    // The next state is chosen in FinishTurn, which is why none is set here.
    FinishTurn();
}

Routine ZorvoLaneMaster::END_GAME_STATE_TRAIN()
{
    Enter();
    DestroyPlayers();
    co_await RoutineWaitScaled(4.0f);
    Raise("EVENT_UI_STATE", {5}); // the lobby's RESULT screen
    // The lane stays as the game left it behind the result screen until something else changes the
    // state; only then is it reset.
    while (m_State == State::END_GAME)
        co_await NextTick{};
    ResetLaneAfterGame();
    StopRoutine(std::string_view("RoutineTimeCheck"));
    Exit();
    NextState();
}
} // namespace zorvo
