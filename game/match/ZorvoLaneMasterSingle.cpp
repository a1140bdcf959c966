// The routines of the practice game against the computer rival: the player (turn 0) and the rival
// (turn 1) bowl frame by frame, scored on the client; each roll of the player runs against the
// turn clock, and strikes and spares get a replay wait.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/LaneStepTools.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerLocal.h"
#include "game/match/ZorvoRollRecord.h"

namespace zorvo
{
namespace
{
using PS = ZorvoPlayer::State;

using lane_steps::Raise;
using lane_steps::SetTimeScale;
using lane_steps::TimeScale;
void AutoSimulation(bool on)
{
    if (LanePhysics* physics = LanePhysics::Current())
        physics->SetAutoSimulation(on);
}
} // namespace

// Compares the totals of turn 0 and turn 1. A missing frame manager or score counts as 0, so two
// missing scores give a draw.
ZorvoGameResult ZorvoLaneMaster::JudgePractice() const
{
    const ZorvoFrameManager* frames = GetFrameManager();
    const auto total = [frames](int turn)
    {
        const ZorvoFrameManager::Score* score = frames ? frames->GetScoreFromTurn(turn) : nullptr;
        int best = 0;
        if (score != nullptr)
            for (const auto& [number, frame] : score->dicFrame)
                best = std::max(best, frame.scoreCurrent);
        return best;
    };
    const int mine = total(0), rival = total(1);
    return mine > rival ? GameResult::WIN : mine < rival ? GameResult::LOSE : GameResult::DRAW;
}

Routine ZorvoLaneMaster::PREFARE_GAME_STATE_SINGLE()
{
    ForgetLastGameResults();
    // Saved before any state slows the game down; RESULT and REPLAY return to this value.
    timeScaleOldSingle = TimeScale();
    Raise("EVENT_ACTIVE_PLAYER", {true, true});
    while (m_State == State::PREFARE_GAME)
        co_await NextTick{};
    BindLane();
    // The player count and the frame total must be set before InitializeFramesForEveryPlayer,
    // which builds its turn list from them.
    playerTotal = static_cast<int>(dicPlayer.size());
    frameTotal = 1000;
    TakeLanePoints();
    InitializeFramesForEveryPlayer();
    // END stands for a game not judged yet; END_GAME tests for it before it compares the totals.
    gameResult = GameResult::END;
    Raise("EVENT_UI_PLAY_INIT", {modeGame});
    SetNextState(State::PREFARE_FRAME);
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_FRAME_STATE_SINGLE()
{
    co_await NextTick{};
    Enter();
    // Each frame starts again with the player; FinishTurn counts up to the rival from here.
    turnCurrent = 0;
    ShowFrameAndRack();
    co_await RoutineWaitScaled(2.0f);
    SetNextState(State::PREFARE_TURN);
    NextState();
}

// BeginTurnReady has already called Exit, so this routine does not call it again. Without an
// active player the display falls back to the LOCAL type.
Routine ZorvoLaneMaster::PREFARE_TURN_STATE_SINGLE()
{
    ZorvoPlayer* p = BeginTurnReady();
    if (isActive)
    {
        Raise("EVENT_TURN_DISPLAY", {p ? p->PlayerType() : ZorvoPlayer::Type::LOCAL});
        Raise("EVENT_TURN_ACTIVE", {turnCurrent});
        Raise("EVENT_FRONT_DISPLAY_RESET");
    }
    co_await RoutineWaitScaled(2.0f);
    SetNextState(State::PREFARE_ROLL);
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_ROLL_STATE_SINGLE()
{
    BeginRollReady(isActive);
    co_await RoutineWaitScaled(0.25f);
    SetNextState(State::CONTROL_READY);
    Exit();
    // Stopped before it is started, so that each roll gets a fresh clock and two of them do not
    // run side by side. The roll's preparation, with its quarter second, is not counted.
    StopRoutine(std::string_view("RoutineTimeCheck"));
    StartRoutine(std::string_view("RoutineTimeCheck"));
    NextState();
}

// Only the entry step and the clock are given; PlayControlSpin skips the hooks left empty and,
// having no showAim, updates the aim on each pass. The named clock is stopped at the release.
Routine ZorvoLaneMaster::CONTROL_SPIN_STATE_SINGLE()
{
    return PlayControlSpin({.enter =
                                [this]
                            {
                                EnterControlSpin(false);
                                InitSpinState();
                            },
                            .timer = "RoutineTimeCheck"});
}

// Leaves the music volume alone, which is why HIT_STATE_SINGLE passes false for its recovery.
Routine ZorvoLaneMaster::ROLL_STATE_SINGLE()
{
    SetStatePlayerActive(PS::WAIT);
    Enter();
    CameraShot(kShotShootReady);
    while (m_State == State::ROLL)
    {
        const int rpm = CalculateRPM();
        if (isActive)
            Raise("EVENT_RPM_CURRENT", {rpm});
        co_await NextTick{};
    }
    Exit();
    NextState();
}

// The pins get longer here than in the network games: 3.5 seconds before a settled lane may end
// the hit, 7 before it ends regardless.
Routine ZorvoLaneMaster::HIT_STATE_SINGLE()
{
    return PlayHit(false, constTimeScaleHitSingle, 3.5f, 7.0f);
}

Routine ZorvoLaneMaster::RESULT_STATE_SINGLE()
{
    return PlayResult(&ZorvoLaneMaster::timeScaleOldSingle);
}

// Shows the result of the roll and then waits out a replay if the frame manager asks for one.
Routine ZorvoLaneMaster::REPLAY_STATE_SINGLE()
{
    Enter();
    // Comes before GetReplayCount because it reports the roll; the count is to be read with that
    // roll included.
    ZorvoFrameManager* frames = ShowRollResultOffline();
    const int count = frames ? frames->GetReplayCount(turnCurrent) : 0;
    // For a count of 2 this gives 2 * 1.75 * 1.1 = 3.85 seconds, and the loop below waits until
    // 3.85 * 1.2 = 4.62, so the state outlasts the time given to the replay.
    const float replayTimeTotal = static_cast<float>(count) * 1.75f * 1.1f;
    if (count <= 0)
    {
        co_await RoutineWaitScaled(1.0f);
        SetTimeScale(timeScaleOldSingle);
        co_await NextTick{};
    }
    else
    {
        AutoSimulation(true);
        float timeAccum = 0.0f;
        // Slowed only from the normal scale, so a scale that something else has set is left alone.
        if (TimeScale() == 1.0f)
            SetTimeScale(constTimeScaleReplaySingle);
        if (isActive)
            WyEventListener::BroadcastToTarget("EVENT_START_REPLAY", LaneObject(),
                                               {count, ReplayCameraCount(), replayTimeTotal});
        // Runs for an inactive lane too, although that one raises no replay event; the game keeps
        // the same pace either way.
        while (timeAccum <= replayTimeTotal * 1.2f)
        {
            timeAccum += Runtime::Current().GetClock().DeltaTime();
            co_await NextTick{};
        }
        // Physics and time scale go back before the state is left. ROLL_FINISH turns automatic
        // physics on again after its own pause.
        AutoSimulation(false);
        SetTimeScale(timeScaleOldSingle);
        co_await NextTick{};
    }
    Exit();
    SetNextState(State::ROLL_FINISH);
    NextState();
}

Routine ZorvoLaneMaster::ROLL_FINISH_STATE_SINGLE()
{
    SetStatePlayerActive(PS::IDLE);
    Enter();
    co_await RoutineWaitScaled(1.0f);
    AutoSimulation(true);
    Exit();
    SetNextState(State::END_ROLL);
    NextState();
}

// Stops the clock, clears away the ball and the fallen pins, and lets the frame manager decide
// whether the rack goes and whether the turn is over.
Routine ZorvoLaneMaster::END_ROLL_STATE_SINGLE()
{
    EnterEndRollOffline(false);
    if (isActive)
        Raise("EVENT_ACTIVE_SCORE_BOARD", {true, turnCurrent});
    co_await NextTick{};
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
    {
        pins->RestorePhysicsDrag();
        pins->DeactiveDeadPin();
    }
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", LaneObject(), {false, 0});
    CameraShot(kShotPrefare);
    ZorvoFrameManager* frames = GetFrameManager();
    if (pins && frames && frames->NeedClearPinClassic(turnCurrent))
        pins->ClearPin();
    // The shadow stays for the next ball of this game.
    RemoveRolledBall(true);
    const State next =
        frames && frames->IsTurnEndedClassic(turnCurrent) ? State::END_TURN : State::PREFARE_ROLL;
    Exit();
    SetNextState(next);
    NextState();
}

Routine ZorvoLaneMaster::END_TURN_STATE_SINGLE()
{
    Enter();
    co_await NextTick{};
    WyEventListener::BroadcastToTarget("EVENT_CLEAR_ALL_TO_RECORD", LaneObject());
    ZorvoFrameManager* frames = GetFrameManager();
    // Only a local player's frames are recorded, not the rival's. This must come before
    // FinishTurn, which moves turnCurrent on to the next bowler.
    if (dynamic_cast<ZorvoPlayerLocal*>(ActivePlayer()) != nullptr && frames)
        ZorvoRollRecord::MakeFrame(frames->IsLastFrame() ? 3 : 2, frames->TotalPinAsFrameResult(turnCurrent));
    FinishTurn();
}

Routine ZorvoLaneMaster::END_GAME_STATE_SINGLE()
{
    Enter();
    dicPlayer.clear();
    co_await RoutineWaitScaled(2.5f);
    // Nothing else judges a practice game: the two totals decide it.
    if (gameResult == GameResult::END)
        gameResult = JudgePractice();
    Raise("EVENT_DISPLAY_GAMEOVER", {gameResult});
    co_await RoutineWaitScaled(2.5f);
    Raise("EVENT_UI_STATE", {5}); // the lobby's RESULT screen
    // Waits for m_State to be changed from outside; that new state is the one NextState enters.
    while (m_State == State::END_GAME)
        co_await NextTick{};
    ResetLaneAfterGame();
    Exit();
    NextState();
}
} // namespace zorvo
