// The server-run games, from the preparation to the release: PVP (and the death match), STRIKE and
// SPARE. The game server decides turns, frames and the end; these routines wait on the flags its
// messages set (flagPVP) and tell it when the client is ready. Each routine serves the three modes
// and branches where their rules differ.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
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
using lane_steps::TimeScale;
} // namespace

std::mt19937& ZorvoLaneMaster::SpareRandom()
{
    static std::mt19937 random{std::random_device{}()};
    return random;
}

Routine ZorvoLaneMaster::RoutineWaitChangeFlag(PVP_FLAG inFlag, float inNotiTime)
{
    float t = 0.0f;
    while (GetPVPFlag(inFlag) && !GetPVPFlag(Flag::NEED_GAME_END))
    {
        if (t > inNotiTime && !IsSpareMode())
            Raise("EVENT_ACTIVE_WAIT_RIVAL", {true});
        t += Runtime::Current().GetClock().UnscaledDeltaTime();
        co_await NextTick{};
    }
    Raise("EVENT_ACTIVE_WAIT_RIVAL", {false});
}

// The check the networked routines make at their named points: a game ended by the server leads to
// END_ROLL, and the routine leaves out the rest of its steps.
#define ZORVO_NET_GAME_END_CHECK()                                                                           \
    if (GetPVPFlag(Flag::NEED_GAME_END))                                                                     \
    {                                                                                                        \
        SetNextState(State::END_ROLL);                                                                       \
        NextState();                                                                                         \
        co_return;                                                                                           \
    }

Routine ZorvoLaneMaster::NetPrefareGame()
{
    ForgetLastGameResults();
    flagPVP.reset();
    // What the last networked game's rolls left must not reach this one's banners.
    pvpRecentDeadPins = 0;
    pvpRecentResult = ZorvoFrameResult::NONE;
    if (IsSpareMode())
        m_bUserDecidedWatchVideoOrNot = false;
    while (m_State == State::PREFARE_GAME)
    {
        ZORVO_NET_GAME_END_CHECK()
        co_await NextTick{};
    }
    BindLane();
    timeScaleOldPVP = TimeScale();
    playerTotal = static_cast<int>(dicPlayer.size());
    TakeLanePoints();
    if (IsSpareMode())
    {
        m_iSpareCount = 0;
        isTimeout = false;
    }
    Raise("EVENT_UI_PLAY_INIT", {modeGame});
    NextState();
}

Routine ZorvoLaneMaster::NetWaitGameStart()
{
    Raise("EVENT_NET_SEND_GAME_READY");
    while (m_State == State::WAIT_GAME_START)
    {
        ZORVO_NET_GAME_END_CHECK()
        co_await NextTick{};
    }
    NextState();
}

Routine ZorvoLaneMaster::NetPrefareFrame()
{
    ZorvoPinManager* pins = NetPinManager();
    if (pins)
        pins->SetupPinIfNeed();
    co_await RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, constTimeWaitTurnPacketNoti);
    ZORVO_NET_GAME_END_CHECK()
    Enter();
    if (GetPVPFlag(Flag::NEED_FRAME_NEXT))
    {
        if (IsStrikeMode())
            Raise("EVENT_FRAME_DISPLAY_STRIKE_MODE", {pvpCurrentFrame});
        else
            Raise("EVENT_FRAME_DISPLAY_PVP", {pvpCurrentFrame, IsDeathMatch()});
        SetPVPFlag(Flag::NEED_FRAME_NEXT, false);
        co_await RoutineWaitScaled(2.0f);
    }
    if (pins)
        pins->SetupPinIfNeed();
    co_await RoutineWaitScaled(0.1f);
    SetNextState(State::PREFARE_TURN);
    NextState();
}

Routine ZorvoLaneMaster::NetPrefareFrameSpare()
{
    co_await RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, constTimeWaitTurnPacketNoti);
    ZORVO_NET_GAME_END_CHECK()
    // The server sends the attempt's rack; when it is late the lane stands a pair of its own.
    float waited = 0.0f;
    while (m_listPinNo.empty())
    {
        waited += Runtime::Current().GetClock().DeltaTime();
        if (waited > kSpareRackWait)
        {
            std::uniform_int_distribution<int> offset(-2, 1);
            m_listPinNo.push_back(3 + offset(SpareRandom()));
            m_listPinNo.push_back(8 + offset(SpareRandom()));
        }
        co_await NextTick{};
    }
    if (ZorvoPinManager* pins = NetPinManager())
        pins->SetupPinSpareMode(m_listPinNo);
    Enter();
    if (pvpCurrentFrame == 1)
    {
        Raise("EVENT_FRAME_DISPLAY_SPARE_MODE", {pvpCurrentFrame});
        SetPVPFlag(Flag::NEED_FRAME_NEXT, false);
        co_await RoutineWaitScaled(2.0f);
    }
    co_await RoutineWaitScaled(0.1f);
    SetNextState(State::PREFARE_TURN);
    NextState();
}

Routine ZorvoLaneMaster::NetPrefareTurn()
{
    co_await RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, constTimeWaitTurnPacketNoti);
    ZORVO_NET_GAME_END_CHECK()
    if (IsSpareMode())
        DecideTurnActiveSPARE();
    else if (IsStrikeMode())
        DecideTurnActiveSTRIKE();
    else
        DecideTurnActivePVP();
    SetStatePlayerActive(PS::TURN_READY);
    isBallDead = false;
    if (!IsSpareMode()) // the spare rack was stood with the frame
        if (ZorvoPinManager* pins = NetPinManager())
            pins->SetupPinIfNeed();
    AimCamerasAtHeadPin();
    if (ZorvoPlayer* p = ActivePlayer())
        p->SetPlayerTurn(turnCurrent);
    Exit();
    if (isActive)
        Raise("EVENT_FRONT_DISPLAY_RESET");
    if (IsStrikeMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE", {true});
    else if (IsSpareMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE", {true});
    // A spare attempt is one ball, thrown with the second ball.
    m_eCurSequence = IsSpareMode() ? eBALL_SEQUENCE::SECOND : eBALL_SEQUENCE::FIRST;
    // The turn's box drops once the server's placement for it has come too.
    if (IsPVP())
        if (ItemBoxMgr* boxes = m_scriptItemBoxMgr.Get())
            boxes->SpawnItemBoxPVP();
    SetNextState(State::PREFARE_ROLL);
    NextState();
}

Routine ZorvoLaneMaster::NetPrefareRoll()
{
    BGMSoundMgr::Instance().RecoverVolumn();
    const auto localRolls = [this]
    {
        const ZorvoPlayer* p = ActivePlayer();
        return p != nullptr && p->PlayerType() == ZorvoPlayer::Type::LOCAL;
    };
    if (isActive)
        Raise("EVENT_TURN_ACTIVE_PVP", {localRolls()});
    co_await RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, constTimeWaitTurnPacketNoti);
    // The next turn-packet wait waits for a new turn message.
    SetPVPFlag(Flag::WAIT_TURN_PACKET, true);
    if (IsPVP() && !IsLocalTurn())
    {
        if (MyGlobals::TutorialStep <= 1)
            Raise("EVENT_INGAME_TOOLTIP_CHECK_CONDITION");
        Raise("EVENT_ONOFF_OILZONE_BUTTON", {false});
    }
    else
    {
        Raise("EVENT_ONOFF_OILZONE_BUTTON", {true});
        Raise("EVENT_INGAME_TOOLTIP_CHECK_CONDITION");
    }
    if (IsPVP() && isActive)
    {
        const ZorvoPlayer* p = ActivePlayer();
        Raise("EVENT_TURN_DISPLAY", {p ? p->PlayerType() : ZorvoPlayer::Type::NET});
    }
    ZORVO_NET_GAME_END_CHECK()
    co_await RoutineWaitScaled(IsSpareMode() ? 0.1f : 0.5f);
    isBallDead = false;
    isGutter = false;
    ZorvoPinManager* pins = NetPinManager();
    if (IsSpareMode())
    {
        m_bRollStarted = false;
        m_bTimeout = false;
    }
    else if (pins)
        pins->SetupPinIfNeed();
    if (isActive)
    {
        const bool fullLastRack = pins && pins->CountDeadAll() == 0 && pvpCurrentFrame == frameTotal;
        Raise(fullLastRack ? "EVENT_FRONT_DISPLAY_RESET" : "EVENT_FRONT_DISPLAY_NEXT_ROLL");
    }
    SetStatePlayerActive(PS::IDLE);
    InstantiateBowl();
    CameraShot(kShotPrefare);
    Enter();
    co_await RoutineWaitScaled(0.1f);
    SetNextState(State::CONTROL_READY);
    Exit();
    Raise("EVENT_NET_SEND_GAME_ACTION_READY");
    // The player who bowls second is told what wins the game.
    if (IsPVP() && pvpLocalTurn == 1 && IsLocalTurn())
    {
        if (pvpCurrentFrame == frameTotal)
        {
            if (m_eCurSequence != eBALL_SEQUENCE::FIRST)
                Raise("EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL", {pins ? pins->CountRemained() : 0});
            else
                Raise("EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL");
        }
        else if (IsDeathMatch())
            Raise("EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL");
    }
    NextState();
}

Routine ZorvoLaneMaster::NetControlReady()
{
    SetStatePlayerActive(PS::CONTROL_READY);
    CameraShot(kShotReady);
    Enter();
    Raise("EVENT_UI_ITEM_BUTTON_APPEAR", {true});
    if (IsSpareMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE", {true});
    else if (IsStrikeMode())
        Raise("EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE", {true});
    const glm::vec3 control = AnnounceControlPosition();
    if (IsPVP() && (IsLastFrame() || IsDeathMatchMode))
        Raise("EVENT_LAST_FRAME_TREMORS", {false});
    while (m_State == State::CONTROL_READY)
    {
        StepControlReady();
        co_await NextTick{};
    }
    if (!GetPVPFlag(Flag::NEED_GAME_END))
        if (ZorvoBall* ball = scriptBall.Get())
        {
            ball->MoveToByTween(control, 0.1f);
            co_await RoutineWaitScaled(0.11f);
        }
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::NetControlMove()
{
    return PlayControlMove(true, false);
}

Routine ZorvoLaneMaster::NetControlSpin()
{
    return PlayControlSpin(
        {.enter =
             [this]
         {
             EnterControlSpin(true);
             InitSpinState();
             Raise("EVENT_UI_NOTI_HIDE");
         },
         .held =
             [this]
         {
             if (IsPVP() && (IsLastFrame() || IsDeathMatchMode))
                 Raise("EVENT_LAST_FRAME_TREMORS", {true});
         },
         // The rival-disconnected popup stops time: the aim starts over.
         .followed =
             [this]
         {
             if (IsPVP() && TimeScale() == 0.0f)
                 ForceGoBackToReadyState();
         },
         .timer = IsSpareMode() ? "RoutineTimeCheckSPARE" : "RoutineTimeCheckPVP",
         // A spare time-out latched before the release drops the throw, and leads to TIME_OVER.
         .dropThrow = [this] { return IsSpareMode() && m_bTimeout; },
         .left =
             [this]
         {
             if (IsSpareMode() && m_bTimeout)
                 SetNextState(State::TIME_OVER);
         }});
}
} // namespace zorvo
