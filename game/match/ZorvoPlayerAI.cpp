/*
 * Plays a computer bowler's throws from recorded rolls, with random pauses and pull times so that
 * they look played by hand. TURN_READY fetches a frame, CONTROL_READY picks the roll due from it,
 * and CONTROL_MOVE and CONTROL_SPIN act out that currentRoll, so they must run in this order. The
 * states write ballPosition and the drag ratios, which the base class's CalculateRollFactor turns
 * into throw values. The spawn, control and furthest pull points must already have been filled in
 * by the base class's IDLE state.
 */
#include "game/match/ZorvoPlayerAI.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoPlayerAI,
    ZORVO_ROUTINE(TURN_READY_STATE)
    ZORVO_ROUTINE(CONTROL_READY_STATE)
    ZORVO_ROUTINE(CONTROL_MOVE_STATE)
    ZORVO_ROUTINE(CONTROL_SPIN_STATE))
// clang-format on

namespace
{
float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}
float Lerp(float a, float b, float t)
{
    // The clamp makes a time past the end give exactly b, which the spin state relies on when one
    // of its two drags finishes first.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void ZorvoPlayerAI::Awake()
{
    type = Type::AI;
    ZorvoPlayer::Awake();
}

std::mt19937& ZorvoPlayerAI::Random()
{
    // One generator for all computer bowlers, seeded at first use.
    static std::mt19937 random{std::random_device{}()};
    return random;
}

float ZorvoPlayerAI::Uniform(float from, float to)
{
    return std::uniform_real_distribution<float>(from, to)(Random());
}

// Maps the rolls already made to an entry of the record, holding at the last usable one: counts 0,
// 1, 2 give 0, 1, 2 in a frame of three rolls and 0, 1, 1 in one of two. An empty frame also gives
// 0, so the caller must rule that out before indexing.
size_t ZorvoPlayerAI::RollIndex(int rollCount, size_t rollsInFrame)
{
    if (rollCount <= 0 || rollsInFrame <= 1)
        return 0;
    if (rollCount == 1)
        return 1;
    return rollsInFrame > 2 ? 2 : 1;
}

// Recorded x positions are relative to the lane, and this offset moves them to where the lane
// stands. Without a lane root it is 0.
float ZorvoPlayerAI::LaneX() const
{
    const ZorvoLaneMaster* lane = Lane();
    const SceneObject* root = lane ? lane->laneRoot.Get() : nullptr;
    return root ? root->GetTransform().GetPosition().x : 0.0f;
}

Routine ZorvoPlayerAI::TURN_READY_STATE()
{
    const ZorvoLaneMaster* lane = Lane();
    const ZorvoFrameManager* frames = lane ? lane->GetFrameManager() : nullptr;
    isLastFrame = frames != nullptr && frames->IsLastFrame();
    // The last frame can need three balls, so a three-roll record is asked for there; if there is
    // none, a default frame of the same size stands in.
    frameToRoll = ZorvoRollRecord::GetFrameRecord(isLastFrame ? 3 : 2)
                      .value_or(ZorvoRollRecord::DefaultFrame(isLastFrame ? 3 : 2));
    co_await WaitWhileState(State::TURN_READY);
    NextState();
}

Routine ZorvoPlayerAI::CONTROL_READY_STATE()
{
    const ZorvoLaneMaster* lane = Lane();
    const ZorvoFrameManager* frames = lane ? lane->GetFrameManager() : nullptr;
    currentRollCount = frames ? frames->GetCurrentRollCount(playerTurn) : 0;
    // The indexing below needs at least one roll.
    if (frameToRoll.LIST_ROLL.empty())
        frameToRoll = ZorvoRollRecord::DefaultFrame(isLastFrame ? 3 : 2);
    currentRoll = frameToRoll.LIST_ROLL[RollIndex(currentRollCount, frameToRoll.LIST_ROLL.size())];
    ballPosition = spawnPosition;
    co_await RoutineWaitScaled(1.0f);
    // The state may have been changed from outside during the wait; that change is handed on, not
    // overwritten with CONTROL_MOVE.
    if (m_State != State::CONTROL_READY)
    {
        NextState();
        co_return;
    }
    SetNextState(State::CONTROL_MOVE);
    NextState();
}

// Moves at an even pace, as the start point is fixed before the loop. A duration of 0 skips the
// loop, and so the division, and jumps to the target.
Routine ZorvoPlayerAI::RoutineMove(float targetX, float duration)
{
    const float from = ballPosition.x;
    for (float t = 0.0f; t < duration; t += FrameTime())
    {
        ballPosition.x = Lerp(from, targetX, t / duration);
        co_await NextTick{};
    }
    // The loop stops before t / duration is seen to reach 1, so the target is set exactly here.
    ballPosition.x = targetX;
}

Routine ZorvoPlayerAI::CONTROL_MOVE_STATE()
{
    const ZorvoBall* ball = GetBallScript();
    // Starts from the ball's real x, so the sideways move begins without a jump.
    ballPosition =
        glm::vec3(ball ? ball->GetPosition().x : ballPosition.x, controlPosition.y, controlPosition.z);
    const float laneX = LaneX();
    co_await RoutineMove(currentRoll.ROLL_POSITION_X + laneX, 1.0f);
    // Only x is shifted by the lane's position; y and z are used as recorded.
    rollPosition = glm::vec3(currentRoll.ROLL_POSITION_X + laneX, currentRoll.ROLL_POSITION_Y,
                             currentRoll.ROLL_POSITION_Z);
    co_await RoutineWaitScaled(Uniform(0.5f, 2.0f));
    if (m_State != State::CONTROL_MOVE)
    {
        NextState();
        co_return;
    }
    SetNextState(State::CONTROL_SPIN);
    NextState();
}

Routine ZorvoPlayerAI::CONTROL_SPIN_STATE()
{
    const float power = currentRoll.DRAG_Z, ratio = currentRoll.DRAG_X;
    // Power and side take separate random times, and the loop runs until the longer one is over.
    const float dz = Uniform(1.5f, 3.0f), dx = Uniform(1.5f, 3.0f);
    const float releaseX = currentRoll.ROLL_POSITION_X + LaneX();
    for (float t = 0.0f; t <= dz || t <= dx; t += FrameTime())
    {
        // Blends from the current value, not from a fixed start, so the pull is faster than
        // linear: from 0 to 1 with dz 2 s and ticks of 0.5 s it reaches 0.25, 0.625, then about
        // 0.91.
        dragPowerRatio = Lerp(dragPowerRatio, power, t / dz);
        dragXRatioCurrent = Lerp(dragXRatioCurrent, ratio, t / dx);
        dragXMaxFromPower = ZorvoGlobal::CalculateDragXMax(dragPowerRatio);
        CalculateRollFactor();
        ballPosition.x = ZorvoGlobal::CalculateBallPositionX(dragPowerRatio, dragXRatioCurrent, releaseX);
        ballPosition.z =
            ZorvoGlobal::CalculateBallPositionZ(controlPosition.z, maxDragPoint.z, dragPowerRatio);
        glm::vec3 hit(0.0f);
        // The ball follows the height of the surface under it; where the ray finds none it is put
        // at 0.
        ballPosition.y = WyUtil::Raycast(glm::vec3(ballPosition.x, 10.0f, ballPosition.z), "ball_spin", hit)
                             ? hit.y
                             : 0.0f;
        co_await NextTick{};
    }
    // The last pass can stop just short of the recorded values, so they are set exactly and the
    // throw values computed once more.
    dragPowerRatio = power;
    dragXRatioCurrent = ratio;
    dragXMaxFromPower = ZorvoGlobal::CalculateDragXMax(dragPowerRatio);
    CalculateRollFactor();
    co_await RoutineWaitScaled(Uniform(0.5f, 1.0f));
    ZorvoLaneMaster* lane = Lane();
    ZorvoShootArrow* arrow = lane ? lane->GetArrow() : nullptr;
    glm::vec3 direction(currentRoll.ROLL_VELOCITY_X, currentRoll.ROLL_VELOCITY_Y,
                        currentRoll.ROLL_VELOCITY_Z);
    // A recorded velocity of zero has no direction, so the throw goes straight.
    direction = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, 0.0f, 1.0f);
    if (arrow)
        arrow->ControlRemoteArrowDirection(direction);
    while (m_State == State::CONTROL_SPIN)
    {
        if (const ZorvoBall* b = GetBallScript())
            ballPosition = b->GetPosition();
        // The arrow turns over several ticks, and WAIT must not come before it is done. With no
        // arrow there is nothing to wait for and WAIT follows on the first pass.
        if (arrow == nullptr || arrow->DoneControlArrowRemote())
            SetNextState(State::WAIT);
        // Leaves without another tick, so the handover happens in the same one.
        if (m_State != State::CONTROL_SPIN)
            break;
        co_await NextTick{};
    }
    NextState();
}
} // namespace zorvo
