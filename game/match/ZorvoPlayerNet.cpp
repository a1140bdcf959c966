/*
 * Runs both bowlers of a networked game so that the two devices roll from the same numbers. The
 * local bowler sends its throw and then polls throwReceived until the echo arrives; the rival's
 * Received methods only store targets, flags and queued snapshots, which its state coroutines and
 * ReplayStep pick up later. The rival's aim eases towards those targets and snaps to them when a
 * phase ends, so the shot does not depend on the frame rate of the animation. During the roll
 * frameRemote is the shared clock: it counts physics steps, and each snapshot is matched against
 * it. It must therefore go up exactly once for each step.
 */
#include "game/match/ZorvoPlayerNet.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoPlayerLocalNet,
    ZORVO_ROUTINE(RoutineRoll))
ZORVO_CLASS_INFO(ZorvoPlayerRemoteNet,
    ZORVO_ROUTINE(TURN_READY_STATE)
    ZORVO_ROUTINE(CONTROL_READY_STATE)
    ZORVO_ROUTINE(CONTROL_MOVE_STATE)
    ZORVO_ROUTINE(CONTROL_SPIN_STATE)
    ZORVO_ROUTINE(RoutineRoll)
    ZORVO_ROUTINE(RoutineSimmulate))
// clang-format on

namespace
{
// The clamp makes a long frame land on b instead of passing it: with a factor of 4 a second, any
// frame of 0.25 s or more arrives at once.
float Lerp(float a, float b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// A throw holds nine values: position from 0, velocity from 3 and angular velocity from 6. The
// caller must leave room for from + 2.
glm::vec3 ThreeOf(const net::SyncThrowInfo& info, size_t from)
{
    return {info.v[from], info.v[from + 1], info.v[from + 2]};
}

} // namespace

net::SyncRollSync CreateRollSync(uint16_t id, uint16_t f, RigidBody& body)
{
    net::SyncRollSync s;
    s.Id = id;
    s.f = f;
    const glm::vec3 p = body.Position();
    const glm::quat q = body.Rotation();
    const glm::vec3 v = body.LinearVelocity();
    const glm::vec3 av = body.AngularVelocity();
    // The order is the wire layout and must match ApplyRollSync: position 0 to 2, rotation x, y,
    // z, w in 3 to 6, velocity 7 to 9, angular velocity 10 to 12.
    s.v = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, av.x, av.y, av.z};
    return s;
}

void ApplyRollSync(const net::SyncRollSync& sync, RigidBody& body)
{
    if (!body.IsValid())
        return;
    const auto& v = sync.v;
    // The glm quaternion constructor takes w first, hence index 6 before 3, 4 and 5.
    body.SetPose(glm::vec3(v[0], v[1], v[2]), glm::quat(v[6], v[3], v[4], v[5]));
    body.SetLinearVelocity(glm::vec3(v[7], v[8], v[9]));
    body.SetAngularVelocity(glm::vec3(v[10], v[11], v[12]));
}

// ---- the player on this device ------------------------------------------------------------------

void ZorvoPlayerLocalNet::Awake()
{
    ZorvoPlayerLocal::Awake();
    type = Type::LOCAL;
}

// Works out the throw, sends it, waits for the echo, then runs up and shoots. Game over or the
// lane's time-out during the wait ends the routine without a shot.
Routine ZorvoPlayerLocalNet::RoutineRoll()
{
    // Shared so that readers of kRollInfoKey see the same bits as this routine, and so that they
    // outlive the waits until ShootBall tests bits 0 and 2.
    const RollInfo info = std::make_shared<std::bitset<8>>();
    WyShareObject::Set(kRollInfoKey, info);
    DecideRollDirectionFinal(*info);
    SetupRollInfo(*info);
    // Rounded before sending, for example 1.23456 to 1.235; the unrounded values are not used for
    // the shot.
    const glm::vec3 p = WyUtil::RoundFloat(3, rollPosition);
    const glm::vec3 av = WyUtil::RoundFloat(3, angularVelocityRoll);
    // Normalizing a zero vector would give NaN, so a missing direction becomes straight down the
    // lane along +z.
    const glm::vec3 direction = glm::length(rollDirectionFinal) > 0.0f ? glm::normalize(rollDirectionFinal)
                                                                       : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 v = WyUtil::RoundFloat(3, direction * ballSpeedCalculated);
    if (sendThrow)
        sendThrow(p, v, av);
    // Drops the echo of an earlier throw, which would otherwise end the wait at once. Only an echo
    // that arrives after this line counts.
    throwReceived.reset();

    // Only the server's echo is shot, and no sooner than 0.1 s after sending.
    float elapsed = 0.0f;
    while (!throwReceived)
    {
        const ZorvoLaneMaster* lane = Lane();
        if (isGameOver || (lane != nullptr && lane->IsTimeOut()))
            co_return;
        elapsed += Runtime::Current().GetClock().DeltaTime();
        co_await NextTick{};
    }
    // The game can end in the same tick in which the echo arrives, and the loop has then already
    // stopped checking.
    if (isGameOver)
        co_return;
    // An echo after 0.04 s waits another 0.06 s; one after 0.3 s goes straight on.
    if (elapsed < kEchoMinimum)
        co_await RoutineWaitScaled(kEchoMinimum - elapsed);
    // The final values come from the echo alone, replacing what was computed here, so this device
    // shoots what the server passed on.
    rollPositionFinal = ThreeOf(*throwReceived, 0);
    velocityFinal = ThreeOf(*throwReceived, 3);
    angularVelocityFinal = ThreeOf(*throwReceived, 6);
    co_await RoutineRunUp();
    ShootBall(info->test(0) && info->test(2));
}

// ---- the rival ----------------------------------------------------------------------------------

void ZorvoPlayerRemoteNet::Awake()
{
    ZorvoPlayer::Awake();
    type = Type::NET;
}

float ZorvoPlayerRemoteNet::FrameTime() const
{
    return Runtime::Current().GetClock().DeltaTime();
}

// Until the throw arrives, a position report also moves the state, even back from CONTROL_SPIN
// when the rival undoes the pull. After the throw only the target changes, so a late report cannot
// reopen the aim.
void ZorvoPlayerRemoteNet::ReceivedThrowPosition(float inPositionX)
{
    if (!throwReceived)
        SetNextState(State::CONTROL_MOVE);
    ballPositionXTarget = inPositionX;
}

void ZorvoPlayerRemoteNet::ReceivedThrowSpin(float inDrag, float inDragXRatio)
{
    if (!throwReceived)
        SetNextState(State::CONTROL_SPIN);
    dragPowerRatioTarget = inDrag;
    dragXRatioCurrentTarget = inDragXRatio;
}

// Only stores the throw; the state coroutines notice the flag on their next tick and walk through
// the remaining phases themselves.
void ZorvoPlayerRemoteNet::ReceivedThrow(const glm::vec3& rollPos, const glm::vec3& velocity,
                                         const glm::vec3& angularVelocity)
{
    receivedThrowPosition = rollPos;
    receivedThrowVelocity = velocity;
    receivedThrowAngularVelocity = angularVelocity;
    throwReceived = true;
}

void ZorvoPlayerRemoteNet::ReceivedRollSync(const net::SyncRollSync& inSync)
{
    // At step 100 a snapshot stamped 2100 is kept and one stamped 2101 is dropped. When the queue
    // is full the new one goes and the older ones stay.
    if (inSync.f > frameRemote + kMaxStepsAhead || listRollSync.size() >= kMaxQueued)
        return;
    listRollSync.push_back(inSync);
}

void ZorvoPlayerRemoteNet::ReceivedItemSync(const net::SyncItemSync& inSync)
{
    if (inSync.f > frameRemote + kMaxStepsAhead || listItemSync.size() >= kMaxQueued)
        return;
    listItemSync.push_back(inSync);
}

// While the rival aims, touches on this device only raise an event with the click position; they
// never steer the ball.
void ZorvoPlayerRemoteNet::TouchCheck()
{
    input.UpdateInput();
    if (input.onClicked)
        WyEventListener::Broadcast("EVENT_TOUCH_ON_RIVAL_PLAY", {input.clickPosition});
}

Routine ZorvoPlayerRemoteNet::TURN_READY_STATE()
{
    // Clears the flag of the previous throw, which would otherwise skip this state straight away.
    throwReceived = false;
    while (m_State == State::TURN_READY)
    {
        TouchCheck();
        if (throwReceived)
            SetNextState(State::CONTROL_SPIN);
        if (m_State != State::TURN_READY)
            break;
        co_await NextTick{};
    }
    NextState();
}

Routine ZorvoPlayerRemoteNet::CONTROL_READY_STATE()
{
    ballPosition = controlPosition;
    // Leftover snapshots would be matched against the next roll's step numbers, and old targets
    // would pull the ball towards the last aim. All of this is reset before the first wait, so
    // reports that come during this state are kept.
    listRollSync.clear();
    dragXRatioCurrentTarget = ballPositionXTarget = dragPowerRatioTarget = 0.0f;
    throwReceived = false;
    while (m_State == State::CONTROL_READY)
    {
        TouchCheck();
        if (throwReceived)
            SetNextState(State::CONTROL_MOVE);
        if (m_State != State::CONTROL_READY)
            break;
        co_await NextTick{};
    }
    // Whatever came next, the rival's ball is first slid into place.
    SetNextState(State::CONTROL_MOVE);
    NextState();
}

Routine ZorvoPlayerRemoteNet::CONTROL_MOVE_STATE()
{
    while (m_State == State::CONTROL_MOVE)
    {
        TouchCheck();
        // At 60 frames a second x closes about 7% of its gap per tick, while height and depth
        // close about 17%.
        const float a = FrameTime() * 4.0f;
        ballPosition.x = Lerp(ballPosition.x, ballPositionXTarget, a);
        ballPosition.y = Lerp(ballPosition.y, controlPosition.y, a * 2.5f);
        ballPosition.z = Lerp(ballPosition.z, controlPosition.z, a * 2.5f);
        if (throwReceived)
            SetNextState(State::CONTROL_SPIN);
        if (m_State != State::CONTROL_MOVE)
            break;
        co_await NextTick{};
    }
    // The slide may be cut short by a spin report or a throw, so the ball is put exactly on the
    // reported x before the next phase builds on it.
    ballPosition = glm::vec3(ballPositionXTarget, controlPosition.y, controlPosition.z);
    const float rootX = GetSceneObject().GetTransform().GetPosition().x;
    // The reported x is relative to this bowler's object: with the object at 3 and a report of
    // 0.2, the roll starts at 3.2.
    rollPosition = glm::vec3(ballPositionXTarget + rootX, controlPosition.y, controlPosition.z);
    NextState();
}

Routine ZorvoPlayerRemoteNet::CONTROL_SPIN_STATE()
{
    // An arrow on the bowler's own object wins over the lane's. There may be none, and the throw
    // then still goes ahead without turning it.
    ZorvoShootArrow* arrow = GetSceneObject().GetComponent<ZorvoShootArrow>();
    if (arrow == nullptr && Lane() != nullptr)
        arrow = Lane()->GetArrow();
    dragPowerRatio = dragXRatioCurrent = 0.0f;
    const float rootX = GetSceneObject().GetTransform().GetPosition().x;
    while (m_State == State::CONTROL_SPIN)
    {
        TouchCheck();
        const float k = FrameTime() * 4.0f;
        dragPowerRatio = Lerp(dragPowerRatio, dragPowerRatioTarget, k);
        dragXRatioCurrent = Lerp(dragXRatioCurrent, dragXRatioCurrentTarget, k);
        // Needs the power just eased above, and the roll factor below needs all three values, so
        // the order must stay.
        dragXMaxFromPower = ZorvoGlobal::CalculateDragXMax(dragPowerRatio);
        CalculateRollFactor();
        ballPosition.x = ZorvoGlobal::CalculateBallPositionX(dragPowerRatio, dragXRatioCurrent,
                                                             ballPositionXTarget + rootX);
        ballPosition.z =
            ZorvoGlobal::CalculateBallPositionZ(controlPosition.z, maxDragPoint.z, dragPowerRatio);
        glm::vec3 hit(0.0f);
        // The ball rests on the spin surface at its new x and z, so this must follow both; where
        // the surface is missed its height is 0.
        ballPosition.y = WyUtil::Raycast(glm::vec3(ballPosition.x, 10.0f, ballPosition.z), "ball_spin", hit)
                             ? hit.y
                             : 0.0f;
        if (throwReceived)
        {
            // The arrow turns to the rival's throw; the roll follows no sooner than 1.5 s after it came.
            float elapsed = 0.0f;
            const glm::vec3 d = glm::length(receivedThrowVelocity) > 0.0f
                                    ? glm::normalize(receivedThrowVelocity)
                                    : glm::vec3(0.0f, 0.0f, 1.0f);
            if (arrow != nullptr)
            {
                // The outer loop stands still while the arrow turns, so touches are not polled and
                // the ratios stop easing until it is done.
                arrow->ControlRemoteArrowDirection(d);
                while (!arrow->DoneControlArrowRemote())
                {
                    elapsed += FrameTime();
                    co_await NextTick{};
                }
                // Sets the exact direction after the turn.
                arrow->SetArrowDirectionRemote(d);
            }
            // An arrow that turns for 0.6 s leaves 0.9 s to wait; without an arrow the full 1.5 s
            // is waited here.
            if (elapsed < kArrowMinimum)
                co_await RoutineWaitScaled(kArrowMinimum - elapsed);
            SetNextState(State::WAIT);
            break;
        }
        co_await NextTick{};
    }
    // The eased ratios may still lag behind, so the reported ones are taken over and the roll
    // factor is computed again from them before the roll.
    dragPowerRatio = dragPowerRatioTarget;
    dragXRatioCurrent = dragXRatioCurrentTarget;
    dragXMaxFromPower = ZorvoGlobal::CalculateDragXMax(dragPowerRatio);
    CalculateRollFactor();
    NextState();
}

// Prepares the roll bits from the rival's aim as the local bowler does, but the shot itself uses
// the received position, velocity and spin. They are assigned after the run-up, directly before
// ShootBall reads them.
Routine ZorvoPlayerRemoteNet::RoutineRoll()
{
    const RollInfo info = std::make_shared<std::bitset<8>>();
    WyShareObject::Set(kRollInfoKey, info);
    DecideRollDirectionFinal(*info);
    SetupRollInfo(*info);
    co_await NextTick{};
    co_await RoutineRunUp();
    rollPositionFinal = receivedThrowPosition;
    angularVelocityFinal = receivedThrowAngularVelocity;
    velocityFinal = receivedThrowVelocity;
    ShootBall(info->test(0) && info->test(2));
}

// Both branches below run step and raise frameRemote once, so the replay keeps moving with or
// without snapshots. An empty queue only lets this device's own physics carry the bodies on.
void ZorvoPlayerRemoteNet::ReplayStep(float fixedDt, const std::function<void()>& step)
{
    ZorvoLaneMaster* lane = Lane();
    ZorvoPinManager* pins = pinManager.Get();
    if (pins == nullptr && lane != nullptr)
        pins = lane->NetPinManager();
    const bool computer = rivalIsComputer && rivalIsComputer();
    // A snapshot stamped with step m is applied right after this replay's m-th step, so the next step
    // starts from the rival's state after the same steps.
    while (!listRollSync.empty() && !computer && listRollSync.front().f <= frameRemote)
    {
        LogMgr::Instance().LogWarning("late snapshot of body " + std::to_string(listRollSync.front().Id) +
                                      " at step " + std::to_string(listRollSync.front().f) + " dropped");
        listRollSync.pop_front();
    }
    if (!listRollSync.empty())
    {
        step();
        ++frameRemote;
        // The whole queue is scanned because several bodies share one step and their snapshots
        // need not be next to each other. Those for later steps stay where they are.
        for (auto it = listRollSync.begin(); it != listRollSync.end();)
        {
            if (it->f != frameRemote)
            {
                ++it;
                continue;
            }
            if (it->Id == net::SyncRollSync::kBallId)
            {
                if (ZorvoBall* ball = scriptBall.Get(); ball && ball->GetRigidbody())
                    ApplyRollSync(*it, ball->GetRigidbody()->Body());
            }
            else if (pins != nullptr && it->Id <= pins->arrayPin.size())
            {
                // Pin ids start at 1, so id 3 is arrayPin[2]. A pin that is gone or inactive is
                // left alone.
                ZorvoPin* pin = pins->arrayPin[it->Id - 1u].Get();
                if (pin != nullptr && pin->GetSceneObject().ActiveInHierarchy() && pin->GetRigidbody())
                    ApplyRollSync(*it, pin->GetRigidbody()->Body());
            }
            // Removed even when no body took it, since its step is over; erase returns the next
            // entry, so the loop must not advance as well.
            it = listRollSync.erase(it);
        }
        // A positive time means that earlier steps found the queue empty, so the waiting notice is
        // withdrawn once.
        if (waitingTime > 0.0f)
        {
            waitingTime = 0.0f;
            WyEventListener::Broadcast("EVENT_ACTIVE_WAIT_RIVAL", {false});
        }
    }
    else
    {
        // With steps of 0.02 s the notice comes after about 175 steps without snapshots, and is
        // repeated at each further one until a snapshot arrives.
        if (waitingTime > kWaitRivalNotice)
            WyEventListener::Broadcast("EVENT_ACTIVE_WAIT_RIVAL", {true});
        waitingTime += fixedDt;
        step();
        ++frameRemote;
    }
    // Compared after the count went up: a pick-up stamped 40 is announced right after the 40th
    // step, when the bodies are where the rival's were.
    if (!listItemSync.empty() && listItemSync.front().f == frameRemote)
    {
        WyEventListener::Broadcast("EVENT_NET_GAME_RECEIVE_ITEM_SYNC",
                                   {static_cast<int>(listItemSync.front().Id)});
        listItemSync.pop_front();
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
    }
}

// Has no end of its own, so whoever starts it must stop it. The queue is not cleared here, which
// keeps snapshots that came before the first step.
Routine ZorvoPlayerRemoteNet::RoutineSimmulate()
{
    frameRemote = 0;
    waitingTime = 0.0f;
    while (true)
    {
        const float dt = Runtime::Current().GetClock().GetFixedDeltaTime();
        ReplayStep(dt,
                   [dt]
                   {
                       // Looked up again at each step; without lane physics nothing moves, but the
                       // step is still counted.
                       if (LanePhysics* physics = LanePhysics::Current())
                           physics->Simulate(dt);
                   });
        co_await WaitFixedUpdate{};
    }
}
} // namespace zorvo
