#pragma once
// The 1-vs-1 synchronisation pair on the lane's object: the sender streams the local bowler's aim,
// its throw and, while its ball rolls, snapshots of the ball and the pins tagged with the roll's step
// count; the receiver hands the rival's stream to the remote bowler, which replays it in lock-step
// (ZorvoPlayerRemoteNet). The records and their wire form are net::Sync* (SyncRecords.h).
//
// Sender states: SD_IDLE, SD_MOVE and SD_SPIN run once a frame, SD_ROLL and SD_ROLL_HIT once after
// every fixed physics step. Aim samples go about every 0.25 s of real time; the ball every 30th step
// while rolling; after the hit, pins (only those new or changed by more than 0.001 and awake) and the
// ball every 10th step for 0.5 s, then every 50th. Pins and ball are rounded to 3 decimals in place
// when sampled after the hit, so both clients go on from the very same numbers.
//
// Main thread only.

#include "game/codec/SyncRecords.h"
#include "game/codec/ZorvoPacket.h"
#include "game/core/WyState.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>

namespace zorvo
{
class RigidBody;
class ZorvoPlayerLocalNet;
class ZorvoPlayerRemoteNet;

ZORVO_ENUM(ZorvoNetSyncState, SD_IDLE, SD_MOVE, SD_SPIN, SD_ROLL, SD_ROLL_HIT, RV_IDLE, RV_READY, RV_MOVE,
           RV_SPIN, RV_ROLL)

class ZorvoNetSync : public WyState<ZorvoNetSyncState>
{
    ZORVO_CLASS(ZorvoNetSync, WyState<ZorvoNetSyncState>)

public:
    using State = ZorvoNetSyncState;
    using ControlInfo = net::SyncControlInfo;
    using ThrowInfo = net::SyncThrowInfo;
    using RollSync = net::SyncRollSync;
    using ItemSync = net::SyncItemSync;

    static constexpr float constControlSyncPeriod = 0.25f;
    static constexpr int constBallSyncSkipInterval = 30;
    static constexpr int constPinHitSyncSkipInterval = 10;
    static constexpr int constPinSyncSkipInterval = 50;
    static constexpr float constHitSyncDuration = 0.5f;
};

class ZorvoNetSyncSend : public ZorvoNetSync
{
    ZORVO_CLASS(ZorvoNetSyncSend, ZorvoNetSync)

public:
    // Where the messages go (the game room, through the session): the command and its `sync` value.
    std::function<void(ZorvoSocket::ZorvoPacket, net::MsgValue)> broadcast;
    Handle<ZorvoPlayerLocalNet> playerL;
    std::map<int, RollSync> dicSyncPrev;

    void ReceiveThrowInfo(const ThrowInfo& info);
    void SendThrowInfo(const glm::vec3& position, const glm::vec3& velocity,
                       const glm::vec3& angularVelocity);
    void SendSpinInfo(float power, float xRatio, float dt);
    void SendMoveInfo(float x, float dt);
    void SendRollSyncBall(int f, RigidBody& body);
    void SendRollSyncPinAll(int step);
    void SendItemSync(int id, int f);
    void EVENT_NET_GAME_SEND_ITEM_SYNC(int id);

    Routine SD_IDLE_STATE();
    Routine SD_MOVE_STATE();
    Routine SD_SPIN_STATE();
    Routine SD_ROLL_STATE();
    Routine SD_ROLL_HIT_STATE();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Broadcast(ZorvoSocket::ZorvoPacket cmd, net::MsgValue sync);
    int BowlerState() const;
};

class ZorvoNetSyncReceive : public ZorvoNetSync
{
    ZORVO_CLASS(ZorvoNetSyncReceive, ZorvoNetSync)

public:
    Handle<ZorvoPlayerRemoteNet> netPlayer;

    void ReceiveControlPacket(const ControlInfo& info);
    void ReceiveThrowInfo(const ThrowInfo& info);
    void ReceiveRollSync(const RollSync& sync);
    void ReceiveItemSync(const ItemSync& sync);

    Routine RV_IDLE_STATE();
    Routine RV_READY_STATE();
    Routine RV_MOVE_STATE();
    Routine RV_SPIN_STATE();

protected:
    void Awake() override;
    void Start() override;

private:
    Routine Follow(State state);
};
} // namespace zorvo
