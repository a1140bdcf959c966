// The server-run games from the release to the end of the game: PVP (and the death match), STRIKE
// and SPARE. Each client reports its own rolls' pins; the server's mark, turn and end messages set
// the flags these routines wait on and choose by.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/match/LaneStepTools.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/items/ItemBoxMgr.h"

namespace zorvo
{
namespace
{
using PS = ZorvoPlayer::State;
using Flag = ZorvoPvpFlag;
using lane_steps::Raise;
using lane_steps::SetTimeScale;
using lane_steps::TimeScale;

// The lobby's result screens.
constexpr int kUiResult = 5, kUiStrikeResult = 7, kUiSpareResult = 9;
constexpr int kEventStageStrike = 2;

// With no current LanePhysics the call does nothing, so callers need no check of their own.
void AutoSimulation(bool on)
{
    if (LanePhysics* physics = LanePhysics::Current())
        physics->SetAutoSimulation(on);
}
} // namespace

// Stays in ROLL until something outside changes m_State. That is why no SetNextState stands before
// NextState: the state that ended the loop is the one to enter.
Routine ZorvoLaneMaster::NetRoll()
{
    SetStatePlayerActive(PS::WAIT);
    Enter();
    // In the last frame of a PVP game, or in a death match, the tremor event is raised and the
    // music volume stays as it is. STRIKE and SPARE games go to the else branch even in their last
    // frame.
    if (IsPVP() && (IsLastFrame() || IsDeathMatchMode))
        Raise("EVENT_LAST_FRAME_TREMORS", {false});
    else
        BGMSoundMgr::Instance().ReduceVolumn_ThrowBowl();
    CameraShot(kShotShootReady);
    Raise("EVENT_CLOSE_CHAT_BOX");
    if (IsPVP())
        Raise("EVENT_TURN_DISPLAY_DEACTIVATE");
    // Paced by the fixed update, where the practice roll is paced by the tick. The RPM is computed
    // on each pass; isActive decides only whether it is shown.
    while (m_State == State::ROLL)
    {
        const int rpm = CalculateRPM();
        if (isActive)
            Raise("EVENT_RPM_CURRENT", {rpm});
        co_await WaitFixedUpdate{};
    }
    Exit();
    NextState();
}

// Ends after 2 seconds if the ball is dead and the pins sleep, otherwise after 3. The last
// argument makes PlayHit take its pins from NetPinManager.
Routine ZorvoLaneMaster::NetHit()
{
    return PlayHit(true, constTimeScaleHitPVP, 2.0f, 3.0f, true);
}

// Puts back the time scale that PlayHit may have lowered, then passes on to REPLAY after one tick.
Routine ZorvoLaneMaster::NetResult()
{
    SetTimeScale(timeScaleOldPVP);
    SetStatePlayerActive(PS::ROLL_END);
    Enter();
    co_await NextTick{};
    SetNextState(State::REPLAY);
    NextState();
}

// Plays no replay of its own: it reports the pins, waits for the server's mark and shows the
// result of the roll. The report has to go out before the wait.
Routine ZorvoLaneMaster::NetReplay()
{
    SetStatePlayerActive(PS::ROLL_END);
    Enter();
    // The dead pins are completed before anything is counted, since the report and the dead pin
    // list below are both read from this manager.
    ZorvoPinManager* pins = NetPinManager();
    if (pins)
        pins->CompleteDeadPin();
    // Each client reports its own rolls; a spare attempt is always the player's own.
    if (pins && (IsSpareMode() || IsLocalTurn()))
        Raise("EVENT_NET_SEND_GAME_ACTION_PINS",
              {pvpCurrentFrame, pins->CountDeadFromRoll(), Value(std::any(pins->GetRemained()))});
    // A ball was bowled, so an earlier time-out no longer counts; NetEndRoll may again stand the
    // rack the server reported.
    isTimeout = false;
    co_await RoutineWaitChangeFlag(Flag::WAIT_ROLL_RESULT, constTimeWaitTurnPacketNoti);
    // Set back to true after the wait, ready for the wait of the next roll. NetTimeOver, which
    // waits on the same flag, does the same.
    SetPVPFlag(Flag::WAIT_ROLL_RESULT, true);
    const int count = IsSpareMode() ? m_iSpareCount : dicPVPStrikeCount[turnCurrent];
    // The gutter mark replaces the server's result only when no pin fell: 0 pins with isGutter set
    // gives GUTTER, while 3 pins with isGutter set keep the result received.
    if (pvpRecentDeadPins <= 0 && isGutter)
        pvpRecentResult = ZorvoFrameResult::GUTTER;
    std::vector<int> dead = pins ? pins->GetDeadPinNumberList() : std::vector<int>{};
    Raise("EVENT_THROW_RESULT",
          {pvpRecentResult, count, Value(std::any(std::move(dead))), pvpRecentDeadPins, IsLocalTurn()});
    SetTimeScale(timeScaleOldPVP);
    co_await NextTick{};
    Exit();
    // A spare attempt whose time ran out goes through TIME_OVER, which sets isTimeout before
    // END_ROLL; otherwise the roll finishes normally.
    SetNextState(IsSpareMode() && m_bTimeout ? State::TIME_OVER : State::ROLL_FINISH);
    NextState();
}

// Automatic physics is turned on, and the games other than SPARE get 1.5 seconds of pause before
// the roll is closed.
Routine ZorvoLaneMaster::NetRollFinish()
{
    SetStatePlayerActive(PS::IDLE);
    Enter();
    co_await NextTick{};
    AutoSimulation(true);
    if (!IsSpareMode())
        co_await RoutineWaitScaled(1.5f);
    Exit();
    // Tested again although NetReplay did so already, because m_bTimeout may have changed during
    // the tick waited above.
    SetNextState(IsSpareMode() && m_bTimeout ? State::TIME_OVER : State::END_ROLL);
    NextState();
}

// Closes one roll: tells the server, waits for its turn message, removes the ball and the fallen
// pins, then chooses between another ball and the end of the turn.
Routine ZorvoLaneMaster::NetEndRoll()
{
    Enter();
    Raise("EVENT_TIME_CHECK_END", {false});
    Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF");
    if (IsPVP())
    {
        Raise("EVENT_TURN_DISPLAY_DEACTIVATE");
        if (ItemBoxMgr* boxes = m_scriptItemBoxMgr.Get())
            boxes->ResetTurnReadyState();
        if (isActive)
        {
            if (IsDeathMatch())
                Raise("EVENT_UI_UPDATE_TOTAL_POINT", {0});
            else
                Raise("EVENT_ACTIVE_SCORE_BOARD", {true, turnCurrent});
        }
    }
    else if (IsStrikeMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE", {true});
    else
        Raise("EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE", {true});
    // A spare attempt pauses 0.1 seconds, or 0.1 + 1.5 = 1.6 seconds after a time-out, where the
    // turn message is not waited for. The other games give up just one tick.
    if (IsSpareMode())
    {
        co_await RoutineWaitScaled(0.1f);
        if (m_bTimeout)
            co_await RoutineWaitScaled(1.5f);
    }
    else
        co_await NextTick{};
    // Must be sent before the wait below. The flags for clearing pins and for the next turn, next
    // frame and game end are tested only after that wait, so they reflect what has arrived by
    // then.
    Raise("EVENT_NET_SEND_GAME_END_TURN");
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", LaneObject(), {false, 0});
    if (!(IsSpareMode() && m_bTimeout))
        co_await RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, constTimeWaitTurnPacketNoti);
    CameraShot(kShotPrefare);
    ZorvoPinManager* pins = NetPinManager();
    // StepHit added drag while the pins were settling; it is taken off here before the next ball.
    // Once the game is to end, this step is skipped.
    if (pins && !GetPVPFlag(Flag::NEED_GAME_END))
    {
        pins->RestorePhysicsDrag();
        pins->DeactiveDeadPin();
    }
    // Each spare attempt gets a new rack; a strike or spare mark clears it in the other games.
    if (IsSpareMode() || GetPVPFlag(Flag::NEED_CLEAR_PIN))
    {
        // Lowered as it is acted on, so that one mark clears the rack once and not again after the
        // next roll.
        SetPVPFlag(Flag::NEED_CLEAR_PIN, false);
        if (pins)
            pins->ClearPin();
    }
    RemoveRolledBall(false);
    // The ball has just been destroyed, so the cameras must not keep it as their target.
    if (ZorvoCameraControl* cameras = CameraControl())
        cameras->SetCameraTarget(nullptr);
    State next = State::END_TURN;
    // The same player bowls again only if the game is not SPARE and none of the three flags is up.
    // A spare attempt is one ball, so it goes straight to END_TURN.
    if (!IsSpareMode() && !GetPVPFlag(Flag::NEED_TURN_NEXT) && !GetPVPFlag(Flag::NEED_FRAME_NEXT) &&
        !GetPVPFlag(Flag::NEED_GAME_END))
    {
        next = State::PREFARE_ROLL;
        if (IsPVP() && MyGlobals::UseFrameScoreBoard)
            Raise("EVENT_UI_SHOW_UI");
        // The next ball's rack is the one the server reported (not after a time-out: none came).
        if (!isTimeout && pins)
            pins->ResetupRemainedFromServer(pvpCurrentFrame);
    }
    m_eCurSequence = eBALL_SEQUENCE::SECOND;
    SetStatePlayerActive(PS::IDLE);
    Exit();
    SetNextState(next);
    NextState();
}

// Passes the lane to the next turn or closes the frame. Each game reads the flags in its own way,
// so the choice is made per mode.
Routine ZorvoLaneMaster::NetEndTurn()
{
    Enter();
    co_await NextTick{};
    WyEventListener::BroadcastToTarget("EVENT_CLEAR_ALL_TO_RECORD", LaneObject());
    // A spare game keeps its turn number, as each attempt runs through a whole frame of its own.
    if (!IsSpareMode())
        ++turnCurrent;
    const bool frameOver = GetPVPFlag(Flag::NEED_FRAME_NEXT) || GetPVPFlag(Flag::NEED_GAME_END);
    // This default is what a spare game keeps. PVP moves on to PREFARE_TURN unless the frame or
    // the game is over; in a strike game NEED_TURN_NEXT alone is enough to end the frame.
    State next = State::END_FRAME;
    if (IsPVP())
    {
        if (MyGlobals::UseFrameScoreBoard)
            Raise(frameOver ? "EVENT_UI_SHOW_TOP_UI_ONLY" : "EVENT_UI_SHOW_UI");
        next = frameOver ? State::END_FRAME : State::PREFARE_TURN;
        if (ItemBoxMgr* boxes = m_scriptItemBoxMgr.Get())
            boxes->ReleaseBox();
    }
    else if (IsStrikeMode())
        next = frameOver || GetPVPFlag(Flag::NEED_TURN_NEXT) ? State::END_FRAME : State::PREFARE_TURN;
    CameraShot(kShotPrefare);
    // At the end of the game the pins are left for the end-game routine, which clears them once
    // its result screen is done.
    if (ZorvoPinManager* pins = NetPinManager(); pins && !GetPVPFlag(Flag::NEED_GAME_END))
    {
        pins->ClearPin();
        if (!IsSpareMode()) // the next spare rack is stood with the frame
            pins->SetupPinIfNeed();
    }
    Exit();
    SetNextState(next);
    NextState();
}

// With the frame score board in use, a PVP frame takes 3 + 3.5 = 6.5 seconds here, or 7 when a pin
// bonus adds its half second.
Routine ZorvoLaneMaster::NetEndFrame()
{
    Enter();
    co_await NextTick{};
    if (IsPVP() && MyGlobals::UseFrameScoreBoard)
    {
        co_await RoutineWaitScaled(3.0f);
        // The box's bonus flies to the card first.
        if (ItemBoxMgr::PinBonusExist)
        {
            // Lowered when used, so that the next frame does not pause for the same bonus.
            ItemBoxMgr::PinBonusExist = false;
            co_await RoutineWaitScaled(0.5f);
        }
        Raise("EVENT_UI_HIDE");
        Raise("EVENT_ACTIVE_FRAME_SCORE_BOARD", {true});
        co_await RoutineWaitScaled(3.5f);
    }
    // After a spare time-out the challenge offers an advert bonus: the frame waits for the answer.
    if (IsSpareMode())
        while (isTimeout && !m_bUserDecidedWatchVideoOrNot)
            co_await NextTick{};
    State next = State::END_GAME;
    // NEED_GAME_END alone decides between another frame and the end of the game; no frame is
    // counted here.
    if (!GetPVPFlag(Flag::NEED_GAME_END))
    {
        next = State::PREFARE_FRAME;
        CameraShot(kShotPrefare);
    }
    Exit();
    SetNextState(next);
    NextState();
}

// Stops the clock, removes the players, announces the result and then stays in END_GAME until
// m_State is changed from outside.
Routine ZorvoLaneMaster::NetEndGamePVP()
{
    Enter();
    Raise("EVENT_TIME_CHECK_END", {false});
    Raise("EVENT_NET_GAME_WAIT_RIVAL", {false});
    Raise("EVENT_TURN_DISPLAY_DEACTIVATE");
    co_await RoutineWaitScaled(0.5f);
    StopRoutine(std::string_view("RoutineTimeCheckPVP"));
    DestroyPlayers();
    // A win or a loss gets a sound, a draw gets the game-over display; other values pass silently.
    if (gameResult == GameResult::WIN)
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_WIN, false);
    else if (gameResult == GameResult::LOSE)
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_LOSE, false);
    else if (gameResult == GameResult::DRAW)
        Raise("EVENT_DISPLAY_GAMEOVER", {gameResult});
    // A death match raises no result screen from here. In the other games a draw holds the screen
    // back for 5 seconds, so that its display can be seen first.
    if (!IsDeathMatchMode)
    {
        if (gameResult == GameResult::DRAW)
            co_await RoutineWaitScaled(5.0f);
        Raise("EVENT_UI_STATE", {kUiResult});
    }
    while (m_State == State::END_GAME)
        co_await NextTick{};
    if (ZorvoPinManager* pins = NetPinManager())
        pins->ClearPin();
    Exit();
    // IDLE replaces whatever state ended the loop. NetEndGameSTRIKE sets nothing here and goes on
    // to the state it was given.
    SetNextState(State::IDLE);
    NextState();
}

// The result appears 0.5 + 2.5 = 3 seconds after entry, following the game-over event. The turn
// clock is the one the PVP game uses.
Routine ZorvoLaneMaster::NetEndGameSTRIKE()
{
    Enter();
    Raise("EVENT_TIME_CHECK_END", {true});
    co_await RoutineWaitScaled(0.5f);
    StopRoutine(std::string_view("RoutineTimeCheckPVP"));
    DestroyPlayers();
    Raise("EVENT_UI_EVENT_MODE_GAME_OVER", {kEventStageStrike});
    co_await RoutineWaitScaled(2.5f);
    Raise("EVENT_DISPLAY_STRIKE_MODE_RESULT", {true});
    Raise("EVENT_UI_STATE", {kUiStrikeResult});
    while (m_State == State::END_GAME)
        co_await NextTick{};
    if (ZorvoPinManager* pins = NetPinManager())
        pins->ClearPin();
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::NetEndGameSPARE()
{
    Enter();
    Raise("EVENT_TIME_CHECK_END", {false});
    // Cleared here so that a time-out of the last attempt is not carried into a later game.
    m_bTimeout = false;
    co_await RoutineWaitScaled(0.5f);
    // Spare attempts run on their own clock routine, so this name must match the one stopped in
    // NetTimeOver.
    StopRoutine(std::string_view("RoutineTimeCheckSPARE"));
    DestroyPlayers();
    co_await RoutineWaitScaled(0.5f);
    Raise("EVENT_UI_HIDE");
    Raise("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Raise("EVENT_UI_STATE", {kUiSpareResult});
    while (m_State == State::END_GAME)
        co_await NextTick{};
    if (ZorvoPinManager* pins = NetPinManager())
        pins->ClearPin();
    Exit();
    SetNextState(State::IDLE);
    NextState();
}

// Stands in for the roll when the clock runs out, and joins the normal path again at END_ROLL.
Routine ZorvoLaneMaster::NetTimeOver()
{
    SetStatePlayerActive(PS::IDLE);
    Enter();
    // The aiming states left automatic physics off; the bowler has stopped stepping by hand.
    AutoSimulation(true);
    if (IsSpareMode())
    {
        StopRoutine(std::string_view("RoutineTimeCheckSPARE"));
        co_await NextTick{};
    }
    else
    {
        StopRoutine(std::string_view("RoutineTimeCheckPVP"));
        // Outside SPARE the server's mark is awaited even though no ball was bowled here, and the
        // flag is set back for the next roll just as after a real one.
        co_await RoutineWaitChangeFlag(Flag::WAIT_ROLL_RESULT, constTimeWaitTurnPacketNoti);
        SetPVPFlag(Flag::WAIT_ROLL_RESULT, true);
        // The strike game's second follows the time scale; the PVP one is real time.
        if (IsStrikeMode())
            co_await RoutineWaitScaled(1.0f);
        else
            co_await RoutineWaitUnscaled(1.0f);
    }
    // Read by NetEndRoll, which then leaves the rack alone, and by NetEndFrame, where a spare game
    // waits for the player's answer. NetReplay lowers it after the next ball.
    isTimeout = true;
    Exit();
    SetNextState(State::END_ROLL);
    NextState();
}
} // namespace zorvo
