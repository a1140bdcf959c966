// The routines of the guided first game: three throws at full racks, judged by the in-lane
// tutorial, which decides by its step what comes next. The tutorial's rolls are not scored.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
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

// The same screen number that the training game's END_GAME sends.
constexpr int kUiResult = 5;

// The analytics callback is optional; while none is set the events are dropped.
void SendTutorialAnalytics(std::string_view event, std::string_view attribution)
{
    if (ZorvoLaneMaster::tutorial.analytics)
        ZorvoLaneMaster::tutorial.analytics(event, attribution);
}
} // namespace

Routine ZorvoLaneMaster::PREFARE_GAME_STATE_TUTORIAL()
{
    ForgetLastGameResults();
    timeScaleOld = TimeScale();
    // PREFARE_FRAME_STATE_TUTORIAL counts its banners with this, so it must be 0 for the first
    // banner to appear.
    FrameCurrent = 0;
    Raise("EVENT_UI_OPEN_POPUP", {ePOPUP::TUTORIAL_TYPE2});
    // Held here under the popup until something else moves the state on; the lane is bound only
    // after that.
    while (m_State == State::PREFARE_GAME)
        co_await NextTick{};
    BindLane();
    Raise("EVENT_ACTIVE_PLAYER", {true, true});
    playerTotal = static_cast<int>(dicPlayer.size());
    frameTotal = 3;
    TakeLanePoints();
    if (ZorvoFrameManager* frames = GetFrameManager())
        frames->Initialize(frameTotal, totalPin, {0});
    Raise("EVENT_UI_PLAY_INIT", {modeGame});
    NextState();
}

// FrameCurrent and the tutorial step together make each banner appear once. The first entry at
// kTutorialStart takes it from 0 to 1, an entry at kTutorialPullShoot takes it from 1 to 2, and
// later entries match neither branch, so the third throw gets no banner.
Routine ZorvoLaneMaster::PREFARE_FRAME_STATE_TUTORIAL()
{
    co_await NextTick{};
    Enter();
    turnCurrent = 0;
    Raise("EVENT_FRAME_DISPLAY_OFF");
    // Read once, so the banner and the pull demonstration below are decided on the same step.
    const int step = TutorialStepNow();
    if (FrameCurrent == 0 && step == kTutorialStart)
    {
        FrameCurrent = 1;
        Raise("EVENT_FRAME_DISPLAY", {1});
    }
    else if (FrameCurrent == 1 && step == kTutorialPullShoot)
    {
        FrameCurrent = 2;
        Raise("EVENT_FRAME_DISPLAY", {2});
        SendTutorialAnalytics("Ev_Tutorial_5", "Tutorial_05_adj");
    }
    if (ZorvoPinManager* pins = GetPinManager())
        pins->SetupPinIfNeed();
    if (step == kTutorialStart)
    {
        // The very first frame: the tutorial shows how to pull once the banner has gone.
        co_await RoutineWaitScaled(2.0f);
        Raise("EVENT_TUTORIAL_GO_TO_TARGET_SEQUENCE", {kTutorialPullShow});
        SendTutorialAnalytics("Ev_Tutorial_2", "Tutorial_01_adj");
    }
    SetNextState(State::PREFARE_TURN);
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_TURN_STATE_TUTORIAL()
{
    BeginTurnReady();
    Raise("EVENT_FRONT_DISPLAY_RESET");
    co_await NextTick{};
    // Each tutorial turn is a single throw, as END_ROLL goes straight to END_TURN, so FIRST is the
    // only sequence these states set.
    m_eCurSequence = eBALL_SEQUENCE::FIRST;
    SetNextState(State::PREFARE_ROLL);
    NextState();
}

Routine ZorvoLaneMaster::PREFARE_ROLL_STATE_TUTORIAL()
{
    BGMSoundMgr::Instance().RecoverVolumn();
    BeginRollReady(true, true);
    co_await RoutineWaitScaled(0.25f);
    SetNextState(State::CONTROL_READY);
    Exit();
    NextState();
}

// Prepares the spin aim, at once in normal play, but in the pull and hook practices only after
// IsCollectPos turns true. The flag is raised after InitSpinState, so whoever polls it finds the
// aim ready.
Routine ZorvoLaneMaster::RoutineInitSpinState()
{
    if (!IsPullPractice() && !IsHookPractice())
    {
        InitSpinState();
        IsSpinStateInitialized = true;
        co_return;
    }
    // Has no time limit; CONTROL_SPIN stops the routine by name before it starts a new one.
    while (!IsCollectPos)
        co_await NextTick{};
    InitSpinState();
    IsSpinStateInitialized = true;
}

Routine ZorvoLaneMaster::CONTROL_SPIN_STATE_TUTORIAL()
{
    // Captured by value below: this function is no coroutine and returns before the routine has
    // finished, so references to its locals would dangle. It also holds the choice fixed for the
    // whole aim, even if the tutorial step changes.
    const bool pullPractice = IsPullPractice();
    // The tutorial runs no turn clock.
    return PlayControlSpin(
        {.enter =
             [this, pullPractice]
         {
             // Both flags are left over from the previous throw and must be cleared before the
             // waiting routine starts, or it would initialise at once.
             IsSpinStateInitialized = false;
             IsCollectPos = false;
             EnterControlSpin(true);
             if (!pullPractice)
             {
                 // IsSpinStateInitialized stays false on this path; showAim passes on its first
                 // test, !pullPractice.
                 InitSpinState();
                 return;
             }
             // The arrow, scope and shake wait until the pulled ball is on the tutorial's target.
             if (const ZorvoPlayer* p = ActivePlayer())
                 rollPosition = p->GetRollPosition();
             // A routine still waiting from an earlier aim would initialise the spin a second
             // time.
             StopRoutine(std::string_view("RoutineInitSpinState"));
             StartRoutine(std::string_view("RoutineInitSpinState"));
         },
         .showAim = [this, pullPractice] { return !pullPractice || IsSpinStateInitialized; }});
}

// Reports the throw without scoring it: the result is worked out from the pins here, not by the
// frame manager.
Routine ZorvoLaneMaster::REPLAY_STATE_TUTORIAL()
{
    Enter();
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
        pins->CompleteDeadPin();
    if (isActive && pins && MyGlobals::IsQemTutorial())
    {
        const int felled = pins->CountDeadFromRoll();
        std::vector<int> dead = pins->GetDeadPinNumberList();
        // Ten felled is a strike, an empty list of dead pins a gutter, and the rest NONE: seven
        // felled sends NONE with 0 as the second value, ten sends STRIKE with 1. It has to be
        // worked out before the list is moved into the event.
        const ZorvoFrameResult result = felled == 10   ? ZorvoFrameResult::STRIKE
                                        : dead.empty() ? ZorvoFrameResult::GUTTER
                                                       : ZorvoFrameResult::NONE;
        Raise("EVENT_THROW_RESULT", {result, result == ZorvoFrameResult::STRIKE ? 1 : 0,
                                     Value(std::any(std::move(dead))), felled, true});
    }
    // Sent after every throw, whatever was felled, and so not a sign of a strike.
    Raise("EVENT_TUTORIAL_STRIKE");
    SetTimeScale(timeScaleOld);
    co_await NextTick{};
    Exit();
    SetNextState(State::ROLL_FINISH);
    NextState();
}

// Unlike the training game it asks no frame manager and has no second ball: the rack is cleared
// and the turn ends, whatever the throw did.
Routine ZorvoLaneMaster::END_ROLL_STATE_TUTORIAL()
{
    EnterEndRollOffline(true);
    co_await NextTick{};
    ZorvoPinManager* pins = GetPinManager();
    if (pins)
        pins->RestorePhysicsDrag();
    CameraShot(kShotPrefare);
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", LaneObject(), {false, 0});
    co_await WaitFixedUpdate{};
    if (pins)
    {
        pins->DeactiveDeadPin();
        pins->ClearPin(); // every tutorial throw gets a full rack
    }
    RemoveRolledBall(false);
    Exit();
    SetNextState(State::END_TURN);
    NextState();
}

// Goes to END_FRAME directly instead of through FinishTurn, and sets up the rack for the next
// throw before the frame ends.
Routine ZorvoLaneMaster::END_TURN_STATE_TUTORIAL()
{
    Enter();
    co_await NextTick{};
    if (ZorvoPinManager* pins = GetPinManager())
    {
        pins->ClearPin();
        pins->SetupPinIfNeed();
    }
    Exit();
    SetNextState(State::END_FRAME);
    NextState();
}

// In the guided game the step decides. Above 10 the game ends, at kTutorialPullShoot the frame
// advances after a pause, and at any other step PREFARE_FRAME follows without NextFrame, so the
// same frame is thrown again. Outside it every throw advances the frame, and this state does not
// end the game.
Routine ZorvoLaneMaster::END_FRAME_STATE_TUTORIAL()
{
    Enter();
    co_await NextTick{};
    ZorvoFrameManager* frames = GetFrameManager();
    State next = State::PREFARE_FRAME;
    if (MyGlobals::IsQemTutorial())
    {
        const int step = TutorialStepNow();
        if (step > 10) // the hook practice has been thrown: the tutorial's result
        {
            Raise("EVENT_TUTORIAL_GO_TO_TARGET_SEQUENCE", {kTutorialResult});
            next = State::END_GAME;
        }
        else if (step == kTutorialPullShoot)
        {
            if (frames)
                frames->NextFrame();
            co_await RoutineWaitScaled(2.0f);
        }
    }
    else if (frames)
        frames->NextFrame();
    CameraShot(kShotPrefare);
    Exit();
    SetNextState(next);
    NextState();
}

Routine ZorvoLaneMaster::END_GAME_STATE_TUTORIAL()
{
    Enter();
    DestroyPlayers();
    co_await NextTick{};
    ResetLaneAfterGame();
    StopRoutine(std::string_view("RoutineTimeCheck"));
    Exit();
    // The lane is already reset when the result is shown; only the handover to IDLE waits for the
    // tutorial.
    if (MyGlobals::IsQemTutorial())
    {
        co_await RoutineWaitScaled(3.0f);
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_WIN, false);
        Raise("EVENT_UI_STATE", {kUiResult});
        // The step is moved to kTutorialEnd elsewhere; until then the lane stays in this state.
        while (TutorialStepNow() != kTutorialEnd)
            co_await NextTick{};
        co_await RoutineWaitScaled(0.5f);
    }
    // Sets IDLE itself, where the training game waits for the state to be changed for it.
    SetNextState(State::IDLE);
    NextState();
}
} // namespace zorvo
