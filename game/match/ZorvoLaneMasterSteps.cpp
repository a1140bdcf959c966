// The steps the offline games' routines share (training, practice, tutorial): each does one piece
// of a state's work, so the games keep the same order of events where their rules agree; and the
// routines that are the same in two of them, written once.

#include "engine/core/SceneObject.h"
#include "game/core/BGMSoundMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/match/LaneStepTools.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoReplayData.h"
#include "game/match/ZorvoShootArrow.h"

#include <algorithm>

namespace zorvo
{
namespace
{
using PS = ZorvoPlayer::State;
using lane_steps::Raise;
using lane_steps::SetTimeScale;
using lane_steps::TimeScale;
} // namespace

// Without a ZorvoNetData instance there is nothing to forget.
void ZorvoLaneMaster::ForgetLastGameResults()
{
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::Static->ForgetGameResults();
}

// Takes the ball's spawn and control points and the pin points from the lane. With no lane info
// the earlier ones stay. AimCamerasAtHeadPin and AnnounceControlPosition depend on them.
void ZorvoLaneMaster::TakeLanePoints()
{
    if (const ZorvoLaneInfo* info = GetLaneInfo())
    {
        transfromBallSpawn = info->transformBallSpawn;
        transfromBallControl = info->transformBallControl;
        arrayTransformPin = info->arrayPin;
    }
}

// Turns are numbered from 0, so playerTotal 2 gives the list 0, 1. The caller must have set
// playerTotal and frameTotal beforehand.
void ZorvoLaneMaster::InitializeFramesForEveryPlayer()
{
    std::vector<int> turns;
    for (int t = 0; t < playerTotal; ++t)
        turns.push_back(t);
    if (ZorvoFrameManager* frames = GetFrameManager())
        frames->Initialize(frameTotal, totalPin, turns);
}

// Shows frame 1 when there is no frame manager.
void ZorvoLaneMaster::ShowFrameAndRack()
{
    const ZorvoFrameManager* frames = GetFrameManager();
    Raise("EVENT_FRAME_DISPLAY", {frames ? frames->GetCurrentFrame() : 1});
    if (ZorvoPinManager* pins = GetPinManager())
        pins->SetupPinIfNeed();
}

ZorvoCameraControl* ZorvoLaneMaster::CameraControl() const
{
    return GetSceneObject().GetComponent<ZorvoCameraControl>();
}

// The constant is an upper limit: a lane with fewer replay cameras reports its own number, and a
// lane without camera control reports the constant.
int ZorvoLaneMaster::ReplayCameraCount() const
{
    const ZorvoCameraControl* cameras = CameraControl();
    if (cameras == nullptr)
        return kReplayCameraCount;
    return std::min(kReplayCameraCount, static_cast<int>(cameras->arrayReplay.size()));
}

// The first pin point counts as the head pin, so the order of arrayTransformPin matters. An empty
// array leaves the cameras as they are.
void ZorvoLaneMaster::AimCamerasAtHeadPin()
{
    ZorvoCameraControl* cameras = CameraControl();
    const SceneObject* head = arrayTransformPin.empty() ? nullptr : arrayTransformPin.front().Get();
    if (cameras != nullptr && head != nullptr)
        cameras->SetHeadPinPosition(head->GetTransform().GetPosition());
}

// Prepares the rack, the cameras and the player for a new turn. It calls Exit itself, so the
// caller must not, and the player it returns may be null.
ZorvoPlayer* ZorvoLaneMaster::BeginTurnReady()
{
    SetStatePlayerActive(PS::TURN_READY);
    isBallDead = false;
    if (ZorvoPinManager* pins = GetPinManager())
        pins->SetupPinIfNeed();
    AimCamerasAtHeadPin();
    ZorvoPlayer* p = ActivePlayer();
    if (p)
        p->SetPlayerTurn(turnCurrent);
    Exit();
    return p;
}

// Prepares one ball. It calls Enter but leaves Exit to the caller, the reverse of BeginTurnReady.
void ZorvoLaneMaster::BeginRollReady(bool announceRack, bool tutorialBall)
{
    // Both flags belong to the previous ball. An isBallDead left standing would let StepHit end
    // the next hit as soon as the settle time is over and the pins sleep.
    isBallDead = false;
    isGutter = false;
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
        pins->SetupPinIfNeed();
    const ZorvoFrameManager* frames = GetFrameManager();
    if (announceRack)
    {
        // Checked after the rack has been set up. In the last frame with no pin down, as on its
        // first ball, the front display is reset; with pins down, or in an earlier frame, it
        // announces the next roll.
        const bool fullLastRack = pins && pins->CountDeadAll() == 0 && frames && frames->IsLastFrame();
        Raise(fullLastRack ? "EVENT_FRONT_DISPLAY_RESET" : "EVENT_FRONT_DISPLAY_NEXT_ROLL");
    }
    SetStatePlayerActive(PS::IDLE);
    if (tutorialBall)
        InstantiateBowl_Tutorial();
    else
        InstantiateBowl();
    CameraShot(kShotPrefare);
    Enter();
}

// Combines two sources: the control point gives height and distance, the ball gives the sideways
// place. A control point at (0, 1, 5) and a ball at x 0.3 give (0.3, 1, 5).
glm::vec3 ZorvoLaneMaster::AnnounceControlPosition()
{
    glm::vec3 control(0.0f);
    if (const SceneObject* c = transfromBallControl.Get())
        control = c->GetTransform().GetPosition();
    if (const ZorvoBall* ball = scriptBall.Get())
        control.x = ball->GetPosition().x;
    WyEventListener::BroadcastToTarget("EVENT_SET_CONTROL_POSITION", LaneObject(), {control});
    return control;
}

// Lets the end of a network game or an offline time-out break off the aiming. The step routines
// call it last, so its state overrides the one the player's own move has just set.
void ZorvoLaneMaster::StopCheckAiming()
{
    switch (modeGame)
    {
    case Mode::PVP:
    case Mode::STRIKE:
    case Mode::SPARE:
        if (GetPVPFlag(PVP_FLAG::NEED_GAME_END))
            SetNextState(State::END_ROLL);
        break;
    case Mode::SINGLE:
    case Mode::TRAIN:
        if (isTimeout)
            SetNextState(State::TIME_OVER);
        break;
    default:
        break;
    }
}

// Any player state other than CONTROL_READY counts as the start of the move.
void ZorvoLaneMaster::StepControlReady()
{
    if (GetStatePlayerActive() != PS::CONTROL_READY)
        SetNextState(State::CONTROL_MOVE);
    StopCheckAiming();
}

// Ties the ball and the lane's state to the player while aiming. The player may go back to
// CONTROL_READY or on to CONTROL_SPIN; without a player only the stop check has an effect.
void ZorvoLaneMaster::StepControlMove(bool followOnlyWhileMoving)
{
    ZorvoPlayer* p = ActivePlayer();
    const PS ps = p ? p->GetState() : PS::NONE;
    if (p && (!followOnlyWhileMoving || ps == PS::CONTROL_MOVE))
        if (ZorvoBall* ball = scriptBall.Get())
            ball->SetPosition(p->GetBallPosition());
    if (ps == PS::CONTROL_READY)
        SetNextState(State::CONTROL_READY);
    if (p && ps == PS::CONTROL_SPIN)
    {
        SetNextState(State::CONTROL_SPIN);
        // Placed again because followOnlyWhileMoving skips the step above once the player is in
        // CONTROL_SPIN.
        if (ZorvoBall* ball = scriptBall.Get())
            ball->SetPosition(p->GetBallPosition());
        // Fixed at this moment; EnterControlSpin sends it as the shoot position and HoldSpinStart
        // puts the arrow there.
        rollPosition = p->GetRollPosition();
    }
    StopCheckAiming();
}

// With settle 2 and forced 3, the hit ends just after 2 seconds if the ball is dead and all pins
// sleep, or just after 3 whatever they do. Without a pin manager only the forced limit can end it.
void ZorvoLaneMaster::StepHit(float& timeAccum, float settle, float forced, ZorvoPinManager* pins)
{
    timeAccum += Runtime::Current().GetClock().DeltaTime();
    if (timeAccum > settle && isBallDead && pins && pins->CountSleepingPin() >= pins->CountTotal())
        SetNextState(State::RESULT);
    if (timeAccum > forced)
        SetNextState(State::RESULT);
    // Once the settle time is over, drag builds up until the pins stop. It uses unscaled time, so
    // slow motion does not weaken it: a real frame of 0.02 seconds passes 0.2.
    if (timeAccum > settle && pins)
        pins->AddPhysicsDrag(Runtime::Current().GetClock().UnscaledDeltaTime() * 10.0f);
}

void ZorvoLaneMaster::EnterControlSpin(bool hideItemButton)
{
    Enter();
    CameraShot(kShotControlSpin);
    WyEventListener::BroadcastToTarget("EVENT_SET_SHOOT_POSITION", LaneObject(), {rollPosition});
    if (hideItemButton)
        Raise("EVENT_UI_ITEM_BUTTON_APPEAR", {false});
}

// Returns the ball's rotation from before the spin, for LeaveControlSpin to put back; without a
// ball it is the identity rotation.
glm::quat ZorvoLaneMaster::HoldSpinStart()
{
    if (ZorvoShootArrow* arrow = GetArrow())
        arrow->SetPosition(rollPosition);
    const ZorvoBall* ball = scriptBall.Get();
    return ball ? ball->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void ZorvoLaneMaster::FollowSpin(ZorvoPlayer& p, bool showAim)
{
    if (ZorvoBall* ball = scriptBall.Get())
        ball->SetPosition(p.GetBallPosition());
    if (showAim)
    {
        UpdateArrowOnSpin();
        UpdateShakeOnSpin();
    }
    // The player can return from the spin to moving the ball, and the lane then follows.
    if (p.GetState() == PS::CONTROL_MOVE)
        SetNextState(State::CONTROL_MOVE);
}

// An empty timer name means the game has no clock to stop, and the end of the time check is then
// not announced either.
void ZorvoLaneMaster::ReleaseSpin(std::string_view timer)
{
    if (!timer.empty())
    {
        StopRoutine(timer);
        Raise("EVENT_TIME_CHECK_END", {false});
    }
    SetNextState(State::ROLL);
    StopPreview();
}

// Closes what the spin's start opened. The rotation is put back first, while the spin state is
// still in place.
void ZorvoLaneMaster::LeaveControlSpin(const glm::quat& rotation, bool restoreRotation)
{
    if (restoreRotation)
        if (ZorvoBall* ball = scriptBall.Get())
            ball->SetRotation(rotation);
    ExitSpinState();
    Exit();
}

// Order matters: the dead pins are completed, then the roll is reported, and only then are the
// result and the strike count read from the frame manager. Returns that manager, or null if there
// is none.
ZorvoFrameManager* ZorvoLaneMaster::ShowRollResultOffline()
{
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
        pins->CompleteDeadPin();
    ReportRollResultClassic();
    ZorvoFrameManager* frames = GetFrameManager();
    if (isActive && frames && pins)
    {
        std::vector<int> dead = pins->GetDeadPinNumberList();
        Raise("EVENT_THROW_RESULT", {frames->GetResult(turnCurrent), frames->GetStrikeAccumulate(turnCurrent),
                                     Value(std::any(dead)), pins->CountDeadFromRoll(), true});
        frames->SendFrameScoreOffline(turnCurrent);
    }
    return frames;
}

// The replay record is a component of the ball, so its removal must be announced before the ball
// goes.
void ZorvoLaneMaster::RemoveRolledBall(bool keepShadow)
{
    if (ZorvoBall* ball = scriptBall.Get())
        if (auto* record = ball->GetSceneObject().GetComponent<ZorvoReplayData>())
            WyEventListener::BroadcastToTarget("EVENT_REMOVE_REPLAY", LaneObject(), {record});
    if (keepShadow)
        RemoveBallKeepShadow();
    else
        DestroyBall();
}

// Prefers the manager held by this object and falls back to the common lookup when that one is
// gone.
ZorvoPinManager* ZorvoLaneMaster::NetPinManager() const
{
    if (ZorvoPinManager* pins = m_scriptPinManager.Get())
        return pins;
    return GetPinManager();
}

// The clock is stopped first, so that it cannot run out while the roll is being closed.
void ZorvoLaneMaster::EnterEndRollOffline(bool itemUi)
{
    StopRoutine(std::string_view("RoutineTimeCheck"));
    Enter();
    Raise("EVENT_TIME_CHECK_END", {false});
    if (itemUi)
    {
        Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF");
        Raise("EVENT_ITEM_UI_Disable");
    }
}

// Leaves the lane ready for another game, with a full set-up of pins requested and the scores
// cleared.
void ZorvoLaneMaster::ResetLaneAfterGame()
{
    if (ZorvoPinManager* pins = GetPinManager())
        pins->SetupPinIfNeed();
    if (ZorvoFrameManager* frames = GetFrameManager())
        frames->Clear();
}

void ZorvoLaneMaster::FinishTurn()
{
    // Counted up before the test, so IsLastTurn is asked about the new number, not about the turn
    // just played.
    ++turnCurrent;
    State next = State::PREFARE_TURN;
    if (IsLastTurn())
        next = State::END_FRAME;
    else
        CameraShot(kShotPrefare);
    if (ZorvoPinManager* pins = GetPinManager())
    {
        // The rack is replaced even in mid-frame, since the next bowler must not meet the pins
        // left by this one.
        pins->ClearPin();
        pins->SetupPinIfNeed();
    }
    Exit();
    SetNextState(next);
    NextState();
}

// NextFrame is called only while frames remain. In the last frame, or without a frame manager, the
// game ends.
void ZorvoLaneMaster::FinishFrame()
{
    ZorvoFrameManager* frames = GetFrameManager();
    State next = State::END_GAME;
    if (frames && !frames->IsLastFrame())
    {
        frames->NextFrame();
        next = State::PREFARE_FRAME;
        CameraShot(kShotPrefare);
    }
    Exit();
    SetNextState(next);
    NextState();
}

// ---- whole routines two offline games share (registered under each game's state name) ---------

Routine ZorvoLaneMaster::OfflineControlReady()
{
    // Waits until the player starts to move the ball or time runs out, then brings the ball to the
    // control position.
    SetStatePlayerActive(PS::CONTROL_READY);
    CameraShot(kShotReady);
    Enter();
    const glm::vec3 control = AnnounceControlPosition();
    while (m_State == State::CONTROL_READY)
    {
        StepControlReady();
        co_await NextTick{};
    }
    // The wait of 0.11 seconds outlasts the tween of 0.1, so that the next state does not place
    // the ball while the tween is still moving it. After a time-out the ball is left where it is.
    if (!isTimeout)
        if (ZorvoBall* ball = scriptBall.Get())
        {
            ball->MoveToByTween(control, 0.1f);
            co_await RoutineWaitScaled(0.11f);
        }
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::OfflineControlMove()
{
    return PlayControlMove(false, false);
}

// Folds away the score board of the mode being played and then follows the player until m_State
// changes. An inactive lane in the other modes raises no score board event.
Routine ZorvoLaneMaster::PlayControlMove(bool hideTooltip, bool followOnlyWhileMoving)
{
    Enter();
    CameraShot(kShotControlMove);
    if (hideTooltip)
        Raise("EVENT_INGAME_TOOLTIP_DISAPPEAR");
    if (IsSpareMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE", {false});
    else if (IsStrikeMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE", {false});
    else if (isActive)
    {
        Raise("EVENT_ACTIVE_SCORE_BOARD", {false, turnCurrent});
        Raise("EVENT_ACTIVE_FRAME_SCORE_BOARD", {false});
    }
    while (m_State == State::CONTROL_MOVE)
    {
        StepControlMove(followOnlyWhileMoving);
        co_await NextTick{};
    }
    Exit();
    NextState();
}

// The spin shared by the games; their differences come in as the hooks of SpinSteps, each of which
// may be empty. Every pass follows the player and then looks for the release.
Routine ZorvoLaneMaster::PlayControlSpin(SpinSteps steps)
{
    if (steps.enter)
        steps.enter();
    const glm::quat rotation = HoldSpinStart();
    if (steps.held)
        steps.held();
    bool released = false;
    while (m_State == State::CONTROL_SPIN)
    {
        ZorvoPlayer* p = ActivePlayer();
        if (p == nullptr)
            break;
        FollowSpin(*p, !steps.showAim || steps.showAim());
        if (steps.followed)
            steps.followed();
        // WAIT is the player's sign that the ball has been let go.
        if (p->GetState() == PS::WAIT)
        {
            ReleaseSpin(steps.timer);
            // dropThrow is asked only after the release; if it returns true, the player's throw
            // routine is not run, but the state still goes on to ROLL.
            if (!steps.dropThrow || !steps.dropThrow())
            {
                const RoutineHandle roll = p->StartRoutine(std::string_view("RoutineRoll"));
                // The throw is awaited to its end before ball collisions are switched back on.
                co_await roll;
            }
            IgnoreBallCollision(false);
            released = true;
            break;
        }
        // Not reached in the pass that releases the ball, so a time-out cannot replace the ROLL
        // state once the throw is made.
        StopCheckAiming();
        if (isActive || steps.rpmAlways)
            Raise("EVENT_RPM_CURRENT", {CalculateRPM()});
        co_await NextTick{};
    }
    // Going back to CONTROL_MOVE restores the rotation the ball had before the spin. Only a
    // release with keepRotationOnRelease set keeps the new one.
    LeaveControlSpin(rotation, !(released && steps.keepRotationOnRelease));
    if (steps.left)
        steps.left();
    NextState();
}

Routine ZorvoLaneMaster::OfflineRoll()
{
    // Lowers the music for the roll, which OfflineHit brings back through PlayHit, and shows no
    // RPM.
    SetStatePlayerActive(PS::WAIT);
    Enter();
    BGMSoundMgr::Instance().ReduceVolumn_ThrowBowl();
    CameraShot(kShotShootReady);
    while (m_State == State::ROLL)
        co_await NextTick{};
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::OfflineHit()
{
    return PlayHit(true, constTimeScaleHit, 2.0f, 3.0f);
}

// Runs the hit until StepHit chooses RESULT. The games differ in slow motion, time limits, music
// and the source of the pin manager.
Routine ZorvoLaneMaster::PlayHit(bool recoverBgm, float hitTimeScale, float settle, float forced,
                                 bool netPins)
{
    if (recoverBgm)
        BGMSoundMgr::Instance().RecoverVolumn();
    Enter();
    CameraShot(kShotHit);
    // A scale other than 1 is kept, so slow motion is not applied on top of another setting. The
    // RESULT state puts the game's saved scale back.
    if (TimeScale() == 1.0f)
        SetTimeScale(hitTimeScale);
    float timeAccum = 0.0f;
    SetStatePlayerActive(PS::HIT);
    ZorvoPinManager* pins = netPins ? NetPinManager() : GetPinManager();
    while (m_State == State::HIT)
    {
        StepHit(timeAccum, settle, forced, pins);
        co_await NextTick{};
    }
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::OfflineResult()
{
    return PlayResult(&ZorvoLaneMaster::timeScaleOld);
}

// Takes a pointer to the member rather than a value, so each game names its own saved scale and it
// is read when the routine runs.
Routine ZorvoLaneMaster::PlayResult(float ZorvoLaneMaster::*restoreTimeScale)
{
    SetTimeScale(this->*restoreTimeScale);
    SetStatePlayerActive(PS::ROLL_END);
    Enter();
    co_await NextTick{};
    SetNextState(State::REPLAY);
    NextState();
}

// Gives the fallen pins a second before automatic physics comes on and the roll is closed.
Routine ZorvoLaneMaster::OfflineRollFinish()
{
    SetStatePlayerActive(PS::IDLE);
    Enter();
    co_await RoutineWaitScaled(1.0f);
    if (LanePhysics* physics = LanePhysics::Current())
        physics->SetAutoSimulation(true);
    Exit();
    SetNextState(State::END_ROLL);
    NextState();
}

Routine ZorvoLaneMaster::OfflineEndFrame()
{
    Enter();
    co_await NextTick{};
    FinishFrame();
}
} // namespace zorvo
