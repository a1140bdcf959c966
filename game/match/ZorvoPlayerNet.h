#pragma once
// The two bowlers of a game played through the server: the player on this device and the rival on
// the other. The lane master adds both (and the sync sender and receiver of the session layer) when
// the server starts the game.
//
// ZorvoPlayerLocalNet aims exactly as the offline touch bowler (it is one), but its release sends the
// throw (rounded to 3 decimals) and shoots only the server's echo of it, no sooner than 0.1 s after
// sending; without an echo it never shoots and the lane's time-over takes over.
//
// ZorvoPlayerRemoteNet animates the rival's aim from its reports (eased 4x a second), turns the arrow
// to the rival's throw, shoots the same echoed numbers at least 1.5 s after the throw arrived, and
// replays the roll in lock-step: one physics step per fixed update, counting steps as the rival's
// client does, applying each snapshot at the step it was stamped with. A snapshot whose step has
// already passed when it reaches the head of the queue is dropped (logged) and the replay goes on in
// the same update: it can never stop the replay.
//
// Peer values are outside input: snapshots and throws are checked (SyncRecords' Sanitize) before
// they touch a body. Main thread only.

#include "game/codec/SyncRecords.h"
#include "game/match/ZorvoPlayerLocal.h"

#include <deque>
#include <functional>
#include <optional>

namespace zorvo
{
class RigidBody;
class ZorvoPinManager;

// A snapshot of a body (the sender's side) and its application (the receiver's).
net::SyncRollSync CreateRollSync(uint16_t id, uint16_t f, RigidBody& body);
void ApplyRollSync(const net::SyncRollSync& sync, RigidBody& body);

class ZorvoPlayerLocalNet : public ZorvoPlayerLocal
{
    ZORVO_CLASS(ZorvoPlayerLocalNet, ZorvoPlayerLocal)

public:
    static constexpr float kEchoMinimum = 0.1f; // s from sending the throw to the run-up

    // The server's echo of a throw; emptied when this bowler sends its own.
    std::optional<net::SyncThrowInfo> throwReceived;
    // The sync sender's SendThrowInfo (position, velocity, angular velocity); set by the sender.
    std::function<void(const glm::vec3&, const glm::vec3&, const glm::vec3&)> sendThrow;

    void ReceiveThrow(const net::SyncThrowInfo& inThrow) { throwReceived = inThrow; }
    Routine RoutineRoll() override;

protected:
    void Awake() override;
};

class ZorvoPlayerRemoteNet : public ZorvoPlayer
{
    ZORVO_CLASS(ZorvoPlayerRemoteNet, ZorvoPlayer)

public:
    static constexpr float kArrowMinimum = 1.5f;    // s from the throw's arrival to the roll
    static constexpr float kWaitRivalNotice = 3.5f; // s of replay without snapshots

    bool throwReceived = false;
    float ballPositionXTarget = 0.0f;
    float dragPowerRatioTarget = 0.0f;
    float dragXRatioCurrentTarget = 0.0f;
    glm::vec3 receivedThrowPosition{0.0f};
    glm::vec3 receivedThrowVelocity{0.0f};
    glm::vec3 receivedThrowAngularVelocity{0.0f};
    std::deque<net::SyncRollSync> listRollSync;
    std::deque<net::SyncItemSync> listItemSync;
    // Whether the rival is played by the server (its replay never waits for snapshots).
    std::function<bool()> rivalIsComputer;
    // The rack the snapshots apply to; unset: the lane master's networked pin manager.
    Handle<ZorvoPinManager> pinManager;

    float DragXRatioCurrentTarget() const { return dragXRatioCurrentTarget; }
    void ReceivedThrowPosition(float inPositionX);
    void ReceivedThrowSpin(float inDrag, float inDragXRatio);
    void ReceivedThrow(const glm::vec3& rollPos, const glm::vec3& velocity, const glm::vec3& angularVelocity);
    // Snapshots and pick-ups wait here for their step. One stamped more than kMaxStepsAhead steps past
    // the replay (beyond any roll's length), or arriving while kMaxQueued wait, is dropped: a rival
    // cannot make the replay keep and scan an endless list every step.
    static constexpr int kMaxStepsAhead = 2000;
    static constexpr size_t kMaxQueued = 1024;
    void ReceivedRollSync(const net::SyncRollSync& inSync);
    void ReceivedItemSync(const net::SyncItemSync& inSync);

    Routine TURN_READY_STATE();
    Routine CONTROL_READY_STATE();
    Routine CONTROL_MOVE_STATE();
    Routine CONTROL_SPIN_STATE();
    Routine RoutineRoll() override;
    Routine RoutineSimmulate() override;

    // One fixed update of the lock-step replay (the body of RoutineSimmulate, for tests). fixedDt
    // is the step length; step advances the physics world by one step.
    void ReplayStep(float fixedDt, const std::function<void()>& step);
    float waitingTime = 0.0f;

protected:
    void Awake() override;

private:
    void TouchCheck();
    float FrameTime() const;
};
} // namespace zorvo
