/*
 * Carries a bowler through the release: drag ratios become throw values, the values are fixed and
 * rounded, and the ball is shot and its roll stepped by hand. CalculateRollFactor has to run on
 * the final drag before RoutineRoll, which reads the stored results. RoutineRoll goes through
 * RoutineRunUp to ShootBall, which starts RoutineSimmulate beside the state routines. That
 * stepping has no end of its own; entering IDLE or ROLL_END stops it. The state routines here only
 * do their work on entry and then wait for m_State to change.
 */
#include "game/match/ZorvoPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoPlayer,
    ZORVO_HANDLER(EVENT_ON_CLICK_STRAIGHT_ROLL)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(WAIT_STATE)
    ZORVO_ROUTINE(HIT_STATE)
    ZORVO_ROUTINE(ROLL_END_STATE)
    ZORVO_ROUTINE(RoutineRoll)
    ZORVO_ROUTINE(RoutineSimmulate))
// clang-format on

void ZorvoPlayer::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // 6.5 % of the screen height, so the pull feels alike on all screens: 65 pixels on one 1000
    // high. Read once, so a later change of size is not followed.
    m_fDeltaYToGoToControlSpinState = render::Camera::GetScreenSize().y * 0.065f;
}

void ZorvoPlayer::Start()
{
    SetNextState(State::IDLE);
    NextState();
}

void ZorvoPlayer::OnDestroy()
{
    StopAllRoutines();
    // A listener left registered would still be called after the bowler is gone.
    WyEventListener::RemoveListener(this);
}

ZorvoLaneMaster* ZorvoPlayer::Lane() const
{
    if (auto* lane = GetSceneObject().GetComponent<ZorvoLaneMaster>())
        return lane;
    return ZorvoLaneMaster::Static;
}

void ZorvoPlayer::SetBallScript(ZorvoBall* ball)
{
    scriptBall = ball;
}

// -1 means that there is no frame manager to ask, as opposed to 0 rolls.
int ZorvoPlayer::GetCurrentRollCount() const
{
    const ZorvoLaneMaster* lane = Lane();
    const ZorvoFrameManager* frames = lane ? lane->GetFrameManager() : nullptr;
    return frames ? frames->GetCurrentRollCount(playerTurn) : -1;
}

// The spin direction as a share of the ball's own maximum: 0.5 with a maximum of 2 gives 0.25. No
// ball, or a maximum of 0, gives 0 rather than a division by zero.
float ZorvoPlayer::SpinZRatio() const
{
    const ZorvoBall* ball = scriptBall.Get();
    if (ball == nullptr || ball->BallAngularDirectionRatioMax() == 0.0f)
        return 0.0f;
    return angleDirectionRatio / ball->BallAngularDirectionRatioMax();
}

void ZorvoPlayer::CalculateRollFactor()
{
    const ZorvoBall* ball = scriptBall.Get();
    if (ball == nullptr)
        return;
    const float p = dragPowerRatio;
    // The order matters: the spin ratio is computed from this side aim, and the angular velocity
    // from that ratio and the angular speed.
    arrowCoordinateDirection = ZorvoGlobal::CalculateArrowCoordinateDirection(dragXRatioCurrent);
    ballSpeedCalculated = ZorvoGlobal::CalculateRollSpeed(p, *ball);
    angleDirectionRatio = ZorvoGlobal::CalculateAngularDirectionRatio(p, arrowCoordinateDirection, *ball);
    angularSpeed = ZorvoGlobal::CalculateAngularSpeed(p, *ball);
    angularVelocityRoll = ZorvoGlobal::CalculateAngularVelocity(angleDirectionRatio, angularSpeed);
}

// Picks the throw's direction from two readings of the arrow and sets bit 0 on an exact shot. With
// no arrow the throw goes straight down the lane.
void ZorvoPlayer::DecideRollDirectionFinal(std::bitset<8>& rollInfo)
{
    ZorvoLaneMaster* lane = Lane();
    ZorvoShootArrow* arrow = lane ? lane->GetArrow() : nullptr;
    if (arrow == nullptr)
    {
        rollDirectionFinal = glm::vec3(0.0f, 0.0f, 1.0f);
        return;
    }
    // Read before the rotation is switched off; the exact direction is read after it.
    const glm::vec3 aimed = arrow->GetArrowDirection();
    rollDirectionFinal = aimed;
    arrow->EnableRotation(false);
    const glm::vec3 exact = arrow->GetArrowDirectionExactly();
    if (arrow->IsExactShot())
    {
        rollDirectionFinal = exact;
        // Otherwise the throw is drawn 65 % of the way towards the exact direction: aimed x 0.1
        // and exact x 0 give 0.035. The blend is not of unit length; RoutineRoll normalises it.
        rollInfo.set(0);
    }
    else
        rollDirectionFinal = aimed + (exact - aimed) * 0.65f;
}

void ZorvoPlayer::SetupRollInfo(std::bitset<8>& rollInfo)
{
    // The tests are one-sided: a side aim of 1.5 gives -0.5 and passes too. In the same way full
    // power sets both bit 2 and bit 3.
    if (1.0f - std::fabs(arrowCoordinateDirection) < 0.01f)
        rollInfo.set(1);
    if (0.5f - std::fabs(dragPowerRatio) < 0.01f)
        rollInfo.set(2);
    if (1.0f - dragPowerRatio < 0.01f)
        rollInfo.set(3);
    // Bit 0 comes from DecideRollDirectionFinal, which must therefore run first. RoutineRoll
    // passes this same pair of bits to ShootBall as the exact flag.
    if (rollInfo.test(0) && rollInfo.test(2))
        WyEventListener::Broadcast("EVENT_ARROW_DIRECTION_EXACT");
}

Routine ZorvoPlayer::RoutineRoll()
{
    const RollInfo info = std::make_shared<std::bitset<8>>();
    WyShareObject::Set(kRollInfoKey, info);
    DecideRollDirectionFinal(*info);
    SetupRollInfo(*info);

    // Fixed before the waits below, so drag values that change during the release delay or the
    // run-up no longer alter the throw.
    rollPositionFinal = WyUtil::RoundFloat(3, rollPosition);
    angularVelocityFinal = WyUtil::RoundFloat(3, angularVelocityRoll);
    // Normalising a zero vector would divide by zero, so a missing direction becomes straight
    // ahead.
    const glm::vec3 direction = glm::length(rollDirectionFinal) > 0.0f ? glm::normalize(rollDirectionFinal)
                                                                       : glm::vec3(0.0f, 0.0f, 1.0f);
    velocityFinal = WyUtil::RoundFloat(3, direction * ballSpeedCalculated);

    co_await RoutineWaitScaled(kReleaseDelay);
    co_await RoutineRunUp();
    // Tested after the run-up, so a click on the button counts until the shot. Only the directions
    // change, the lengths stay: a velocity of (3, 0, 4) becomes (0, 0, 5).
    if (m_bStraightRoll)
    {
        angularVelocityFinal = glm::vec3(-1.0f, 0.0f, 0.0f) * glm::length(angularVelocityFinal);
        velocityFinal = glm::vec3(0.0f, 0.0f, 1.0f) * glm::length(velocityFinal);
    }
    ShootBall(info->test(0) && info->test(2));
}

Routine ZorvoPlayer::RoutineRunUp()
{
    LanePhysics* physics = LanePhysics::Current();
    if (physics)
        physics->SetAutoSimulation(true);
    if (ZorvoBall* ball = scriptBall.Get())
    {
        ball->MovePathByTween(rollPosition, rollDirectionFinal, kRunUpTime);
        ball->ActiveTrail(true);
    }
    // Waits 0.3675 s for a tween of 0.35 s, so the ball has arrived before physics is halted.
    co_await RoutineWaitScaled(1.05f * kRunUpTime);
    // From here RoutineSimmulate steps the physics; left on, the automatic steps would come on top
    // of its own.
    if (physics)
        physics->SetAutoSimulation(false);
}

void ZorvoPlayer::ShootBall(bool exact)
{
    ZorvoBall* ball = scriptBall.Get();
    if (ball == nullptr)
        return;
    ball->ResetRigidbody();
    // A kinematic body does not respond to velocities, so this has to come before Shoot.
    ball->SetKinematic(false);
    if (ZorvoLaneMaster* lane = Lane())
        if (ZorvoPinManager* pins = lane->NetPinManager())
        {
            pins->EnablePinCollider(true);
            pins->EnablePinColliderSim(false);
        }
    ball->Shoot(rollPositionFinal, ZorvoBall::HandSpin(angularVelocityFinal, velocityFinal), velocityFinal,
                exact);
    StartRoutine(std::string_view("RoutineSimmulate"));
}

Routine ZorvoPlayer::RoutineSimmulate()
{
    frameRemote = 0;
    while (true)
    {
        // Steps by the fixed delta, not the frame time, so the step size does not depend on the
        // frame rate. The count goes on even while there is no physics to step.
        if (LanePhysics* physics = LanePhysics::Current())
            physics->Simulate(Runtime::Current().GetClock().GetFixedDeltaTime());
        ++frameRemote;
        co_await WaitFixedUpdate{};
    }
}

// Ends on the first tick at or past the time: 0.25 s in ticks of 0.1 s takes three ticks. Zero or
// less returns without waiting, and at a time scale of 0 it does not end.
Routine ZorvoPlayer::RoutineWaitScaled(float seconds)
{
    for (float t = 0.0f; t < seconds; t += Runtime::Current().GetClock().DeltaTime())
        co_await NextTick{};
}

// Runs on real time, so it also ends while the game's time scale is 0.
Routine ZorvoPlayer::RoutineWaitUnscaled(float seconds)
{
    for (float t = 0.0f; t < seconds; t += Runtime::Current().GetClock().UnscaledDeltaTime())
        co_await NextTick{};
}

Routine ZorvoPlayer::WaitWhileState(State state)
{
    while (m_State == state)
        co_await NextTick{};
}

Routine ZorvoPlayer::IDLE_STATE()
{
    // A roll may still be stepping when the bowler is sent back to IDLE.
    StopRoutine(std::string_view("RoutineSimmulate"));
    if (ZorvoLaneMaster* lane = Lane())
        if (const ZorvoLaneInfo* info = lane->GetLaneInfo())
        {
            if (const SceneObject* spawn = info->transformBallSpawn.Get())
                spawnPosition = spawn->GetTransform().GetPosition();
            if (const SceneObject* control = info->transformBallControl.Get())
                controlPosition = control->GetTransform().GetPosition();
            // The ray starts 1.7 m behind the control point and 10 m above it: control (0, 0.1, 2)
            // gives (0, 10.1, 0.3). The hit is how far back the ball can be pulled; on a miss
            // maxDragPoint keeps its old value.
            const glm::vec3 from =
                controlPosition - 1.7f * glm::vec3(0.0f, 0.0f, 1.0f) + 10.0f * glm::vec3(0.0f, 1.0f, 0.0f);
            glm::vec3 hit(0.0f);
            if (WyUtil::Raycast(from, "ball_spin", hit))
                maxDragPoint = hit;
        }
    co_await WaitWhileState(State::IDLE);
    NextState();
}

Routine ZorvoPlayer::WAIT_STATE()
{
    frameRemote = 0;
    co_await WaitWhileState(State::WAIT);
    NextState();
}

Routine ZorvoPlayer::HIT_STATE()
{
    if (ZorvoBall* ball = scriptBall.Get())
        ball->ActiveTrail(false);
    co_await WaitWhileState(State::HIT);
    NextState();
}

Routine ZorvoPlayer::ROLL_END_STATE()
{
    StopRoutine(std::string_view("RoutineSimmulate"));
    co_await WaitWhileState(State::ROLL_END);
    NextState();
}
} // namespace zorvo
