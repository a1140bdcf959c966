/*
 * Turns one finger into a throw through a chain of coroutines, one for each state. The aiming
 * routines poll the input once a tick, keep their results in ballPosition, rollPosition and the
 * drag fields, and loop until m_State is no longer their own state; NextState then hands over.
 * Within a tick a later SetNextState overrules an earlier one, so the order of the checks decides
 * which event wins. Rays against named layers tell whether the finger is on the ball, the move
 * surface or the spin surface.
 */
#include "game/match/ZorvoPlayerLocal.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/view/ZorvoCameraControl.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoPlayerLocal,
    ZORVO_ROUTINE(TURN_READY_STATE)
    ZORVO_ROUTINE(CONTROL_READY_STATE)
    ZORVO_ROUTINE(CONTROL_MOVE_STATE)
    ZORVO_ROUTINE(CONTROL_SPIN_STATE))
// clang-format on

void ZorvoPlayerLocal::Awake()
{
    type = Type::LOCAL;
    ZorvoPlayer::Awake();
}

float ZorvoPlayerLocal::FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}

// The lane's camera control casts the ray when it has a main camera; otherwise the engine's main
// camera and the lane physics do it here. On this second path hit is written only on success, so
// callers must test the result first.
bool ZorvoPlayerLocal::RaycastScreenToWorld(const glm::vec3& screenPoint, std::string_view layer,
                                            glm::vec3& hit)
{
    if (const ZorvoCameraControl* cameras = ZorvoCameraControl::Static; cameras && cameras->cameraMain.Get())
        return cameras->RaycastScreenToWorld(screenPoint, layer, hit);
    const render::Camera* camera = render::Camera::GetMain();
    LanePhysics* physics = LanePhysics::Current();
    if (camera == nullptr || physics == nullptr)
        return false;
    const int number = physics->LayerFromName(layer);
    // An unknown layer has a negative number, which cannot be turned into a layer bit.
    if (number < 0)
        return false;
    const render::Ray ray = camera->ScreenPointToRay(glm::vec2(screenPoint.x, screenPoint.y));
    const auto result = physics->World().Raycast(ray.origin, ray.direction, 200.0f, LayerBit(number));
    if (!result)
        return false;
    hit = result->point;
    return true;
}

Routine ZorvoPlayerLocal::TURN_READY_STATE()
{
    co_await WaitWhileState(State::TURN_READY);
    NextState();
}

Routine ZorvoPlayerLocal::CONTROL_READY_STATE()
{
    input.ClearInput();
    while (m_State == State::CONTROL_READY)
    {
        input.UpdateInput();
        glm::vec3 hit(0.0f);
        if (input.onClicked && RaycastScreenToWorld(input.clickPosition, "ball", hit))
            SetNextState(State::CONTROL_MOVE);
        // Tested after the touch, so a game that ends in the same tick goes to WAIT even if the
        // ball was just taken.
        if (isGameOver)
            SetNextState(State::WAIT);
        if (m_State != State::CONTROL_READY)
            break;
        co_await NextTick{};
    }
    NextState();
}

Routine ZorvoPlayerLocal::CONTROL_MOVE_STATE()
{
    while (m_State == State::CONTROL_MOVE)
    {
        input.UpdateInput();
        glm::vec3 spinHit(0.0f), moveHit(0.0f), ballHit(0.0f);
        const bool s = RaycastScreenToWorld(input.movePosition, "ball_spin", spinHit);
        const bool m = RaycastScreenToWorld(input.movePosition, "ball_move", moveHit);
        const ZorvoBall* ball = GetBallScript();
        glm::vec3 t = ball ? ball->GetPosition() : ballPosition;
        // A finger at x 0.8 holds the ball at 0.55; off the move surface the ball keeps its own x.
        if (m)
            t.x = std::clamp(moveHit.x, -kSideLimit, kSideLimit);
        // Screen y grows upwards, so a pull down is positive: a touch at 600 dragged to 450 gives
        // 150. The touch itself must also still hit the ball.
        if (RaycastScreenToWorld(input.clickPosition, "ball", ballHit) &&
            input.clickPosition.y - input.movePosition.y > m_fDeltaYToGoToControlSpinState)
        {
            IsInputOn = false;
            SetNextState(State::CONTROL_SPIN);
            rollPosition = glm::vec3(t.x, controlPosition.y, controlPosition.z);
        }
        // Comes after the pull test: a finger lifted in the tick that starts a pull still lets the
        // ball go, because LetGo sets CONTROL_READY over CONTROL_SPIN.
        if (input.onReleased || !s || !m)
        {
            co_await LetGo(t);
            NextState();
            co_return;
        }
        // The ball may rise and move back from the control position, but the target never lies
        // below it or beyond it in z.
        spinHit.y = std::max(spinHit.y, controlPosition.y);
        spinHit.z = std::min(spinHit.z, controlPosition.z);
        const glm::vec3 d = input.positionDelta;
        // A move of (2, 5) passes, while (4, 5) fails because 5 is less than 1.5 x 4; a mostly
        // sideways slide leaves height and depth alone.
        if (std::fabs(d.y) > 1.5f && std::fabs(d.y) > 1.5f * std::fabs(d.x))
        {
            const float k = std::clamp(FrameTime() * 10.0f, 0.0f, 1.0f);
            t.y += (spinHit.y - t.y) * k;
            t.z += (spinHit.z - t.z) * k;
        }
        ballPosition = t;
        if (isGameOver)
            SetNextState(State::WAIT);
        if (m_State != State::CONTROL_MOVE)
            break;
        co_await NextTick{};
    }
    NextState();
}

// Taken by value because the coroutine still needs t after its waits. The caller must return after
// this, as the next state is already set here.
Routine ZorvoPlayerLocal::LetGo(glm::vec3 t)
{
    IsInputOn = false;
    LanePhysics* physics = LanePhysics::Current();
    if (physics)
        physics->SetAutoSimulation(true);
    SetNextState(State::CONTROL_READY);
    if (ZorvoBall* ball = GetBallScript())
    {
        spawnPosition.x = ball->GetPosition().x;
        ball->MoveToByTween(glm::vec3(ball->GetPosition().x, spawnPosition.y, spawnPosition.z), 0.1f);
    }
    // Slightly longer than the 0.1 s tween, so the ball has arrived before automatic simulation is
    // switched off again.
    co_await RoutineWaitScaled(0.11f);
    if (physics)
        physics->SetAutoSimulation(false);
    ballPosition = t;
    co_await NextTick{};
}

Routine ZorvoPlayerLocal::CONTROL_SPIN_STATE()
{
    dragPowerRatio = 0.0f;
    dragXRatioCurrent = 0.0f;
    while (m_State == State::CONTROL_SPIN)
    {
        input.UpdateInput();
        glm::vec3 h(0.0f);
        // Off the surface the last power and side ratio stay, and a release then throws with them.
        if (RaycastScreenToWorld(input.movePosition, "ball_spin", h))
        {
            if (std::fabs(h.x) < 0.001f)
                h.x = 0.001f;
            // The order matters: power sets the side limit, the limit scales the side ratio, and
            // the roll factor comes after all three.
            dragPowerRatio = ZorvoGlobal::CalculateDragPowerRatio(controlPosition.z, h.z, maxDragPoint.z);
            dragXMaxFromPower = ZorvoGlobal::CalculateDragXMax(dragPowerRatio);
            dragXRatioCurrent = ZorvoGlobal::CalculateDragXRatio(dragXMaxFromPower, h.x, rollPosition.x);
            CalculateRollFactor();
            const glm::vec3 target = ZorvoGlobal::CalculateNextPositionOnDrag(
                dragXRatioCurrent, dragXMaxFromPower, h, controlPosition, rollPosition, maxDragPoint);
            const ZorvoBall* ball = GetBallScript();
            const glm::vec3 current = ball ? ball->GetPosition() : ballPosition;
            // Closes half the gap per tick at 60 frames a second; the clamp stops a slow frame
            // from overshooting the target.
            const float k = std::clamp(FrameTime() * 30.0f, 0.0f, 1.0f);
            ballPosition = current + (target - current) * k;
        }
        if (input.clickPosition.y - input.movePosition.y < 0.0f)
        {
            if (ZorvoBall* ball = GetBallScript())
            {
                // The drag target is not held to the side limits, so x is clamped before the ball
                // goes back to the move state.
                glm::vec3 p = ball->GetPosition();
                p.x = std::clamp(p.x, -kSideLimit, kSideLimit);
                ball->SetPosition(p);
            }
            SetNextState(State::CONTROL_MOVE);
        }
        // Tested after the undo, so lifting the finger above the starting point in the same tick
        // still throws.
        if (input.onReleased)
            SetNextState(State::WAIT);
        if (isGameOver)
            SetNextState(State::WAIT);
        if (m_State != State::CONTROL_SPIN)
            break;
        co_await NextTick{};
    }
    NextState();
}
} // namespace zorvo
