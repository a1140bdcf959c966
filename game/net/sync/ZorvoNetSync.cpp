/*
 * Turns the local bowler's play into network records and passes the rival's records on to the
 * remote bowler. Both sides run as state routines: a routine loops while m_State is its own state,
 * polls its bowler, changes m_State through SetNextState and calls NextState last to hand over.
 * Outgoing records pass through Broadcast, whose target has to be set from outside; incoming ones
 * enter through the Receive calls, whatever state the receiver is in. The local bowler's
 * frameRemote tags the ball, pin and item records with their place in the roll.
 */
#include "game/net/sync/ZorvoNetSync.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyUtil.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"

namespace zorvo
{
using ZorvoSocket::ZorvoPacket;
using PS = ZorvoPlayerState;

ZORVO_CLASS_INFO(ZorvoNetSync)
// clang-format off
ZORVO_CLASS_INFO(ZorvoNetSyncSend,
    ZORVO_HANDLER(EVENT_NET_GAME_SEND_ITEM_SYNC)
    ZORVO_ROUTINE(SD_IDLE_STATE)
    ZORVO_ROUTINE(SD_MOVE_STATE)
    ZORVO_ROUTINE(SD_SPIN_STATE)
    ZORVO_ROUTINE(SD_ROLL_STATE)
    ZORVO_ROUTINE(SD_ROLL_HIT_STATE))
ZORVO_CLASS_INFO(ZorvoNetSyncReceive,
    ZORVO_ROUTINE(RV_IDLE_STATE)
    ZORVO_ROUTINE(RV_READY_STATE)
    ZORVO_ROUTINE(RV_MOVE_STATE)
    ZORVO_ROUTINE(RV_SPIN_STATE))
// clang-format on

namespace
{
// Real time of the frame, so the pace of the aim samples doesn't change with the game's time
// scale.
float Unscaled()
{
    return Runtime::Current().GetClock().UnscaledDeltaTime();
}
float FixedStep()
{
    return Runtime::Current().GetClock().GetFixedDeltaTime();
}
// Null for a missing actor, a missing rigidbody or a body that isn't valid; callers then skip that
// sample.
RigidBody* BodyOf(ZorvoActor* actor)
{
    Rigidbody* rb = actor ? actor->GetRigidbody() : nullptr;
    return rb && rb->Body().IsValid() ? &rb->Body() : nullptr;
}
} // namespace

// ---- sender -------------------------------------------------------------------------------------

void ZorvoNetSyncSend::Awake()
{
    playerL = GetSceneObject().GetComponent<ZorvoPlayerLocalNet>();
    if (ZorvoPlayerLocalNet* player = playerL.Get())
    {
        // The callback stays with the player and OnDestroy doesn't take it back, so it holds a
        // handle and looks it up at each throw instead of capturing this.
        Handle<ZorvoNetSyncSend> self(this);
        player->sendThrow = [self](const glm::vec3& p, const glm::vec3& v, const glm::vec3& av)
        {
            if (ZorvoNetSyncSend* s = self.Get())
                s->SendThrowInfo(p, v, av);
        };
    }
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoNetSyncSend::Start()
{
    // The state has to be set first: NextState hands over to whatever m_State names.
    SetNextState(State::SD_IDLE);
    NextState();
}

void ZorvoNetSyncSend::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

// Without a target the record is dropped silently.
void ZorvoNetSyncSend::Broadcast(ZorvoPacket cmd, net::MsgValue sync)
{
    if (broadcast)
        broadcast(cmd, std::move(sync));
}

// Returns -1 for a missing bowler, so the state loops can compare without a null test of their
// own.
int ZorvoNetSyncSend::BowlerState() const
{
    const ZorvoPlayerLocalNet* player = playerL.Get();
    return player ? static_cast<int>(player->GetStateProperty()) : -1;
}

void ZorvoNetSyncSend::ReceiveThrowInfo(const ThrowInfo& info)
{
    if (ZorvoPlayerLocalNet* player = playerL.Get())
        player->ReceiveThrow(info);
}

void ZorvoNetSyncSend::SendThrowInfo(const glm::vec3& position, const glm::vec3& velocity,
                                     const glm::vec3& angularVelocity)
{
    // The current aim goes out ahead of the throw. The last periodic sample may be a whole period
    // old, and the other side should have the final values before the ball leaves.
    if (const ZorvoPlayerLocalNet* player = playerL.Get())
        SendSpinInfo(player->dragPowerRatio, player->dragXRatioCurrent, 0.0f);
    ThrowInfo info;
    // Order of the nine floats: position 0-2, velocity 3-5, angular velocity 6-8.
    // ZorvoNetSyncReceive::ReceiveThrowInfo unpacks by these indices, so change both together.
    info.v = {position.x, position.y,        position.z,        velocity.x,       velocity.y,
              velocity.z, angularVelocity.x, angularVelocity.y, angularVelocity.z};
    Broadcast(ZorvoPacket::NT_GAME_ACTION_SHOOT, info.EncodePacket());
}

void ZorvoNetSyncSend::SendSpinInfo(float power, float xRatio, float dt)
{
    Broadcast(ZorvoPacket::NT_GAME_ACTION_CONTROL, ControlInfo::CreateSpin(power, xRatio, dt).EncodePacket());
}

void ZorvoNetSyncSend::SendMoveInfo(float x, float dt)
{
    Broadcast(ZorvoPacket::NT_GAME_ACTION_CONTROL, ControlInfo::CreateMove(x, dt).EncodePacket());
}

// The tag is cut to 16 bits; it equals the step count only up to 65535.
void ZorvoNetSyncSend::SendRollSyncBall(int f, RigidBody& body)
{
    Broadcast(ZorvoPacket::NT_GAME_SYNC_ROLL,
              CreateRollSync(RollSync::kBallId, static_cast<uint16_t>(f), body).EncodePacket());
}

// Samples the active pins of the lane into one message. dicSyncPrev holds the last snapshot sent
// per pin number, not the last one taken, so slow drift adds up until it counts as a change.
void ZorvoNetSyncSend::SendRollSyncPinAll(int step)
{
    std::vector<RollSync> list;
    ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    ZorvoPinManager* pins = lane ? lane->NetPinManager() : nullptr;
    if (pins != nullptr)
        for (const Handle<ZorvoPin>& handle : pins->arrayPin)
        {
            ZorvoPin* pin = handle.Get();
            if (pin == nullptr || !pin->GetSceneObject().ActiveInHierarchy())
                continue; // a pin that left the lane is neither rounded nor sent
            RigidBody* body = BodyOf(pin);
            if (body == nullptr)
                continue;
            // Has to come before the snapshot, so that the record holds the numbers the local
            // physics goes on with. It also applies to pins that turn out unchanged and are not
            // sent.
            WyUtil::RoundFloatRigidbody(*body);
            const RollSync sync =
                CreateRollSync(static_cast<uint16_t>(pin->pinNo), static_cast<uint16_t>(step), *body);
            // A pin without an earlier snapshot is sent even when asleep; after that it must both
            // differ and be awake.
            const auto prev = dicSyncPrev.find(pin->pinNo);
            if (prev == dicSyncPrev.end() || (!prev->second.IsEqual(sync) && !body->IsSleeping()))
            {
                list.push_back(sync);
                dicSyncPrev[pin->pinNo] = sync;
            }
        }
    // Sent even when the list is empty, which is also the case without a lane or pin manager.
    Broadcast(ZorvoPacket::NT_GAME_SYNC_PINS, net::EncodeSyncList(list));
}

void ZorvoNetSyncSend::SendItemSync(int id, int f)
{
    Broadcast(ZorvoPacket::NT_GAME_SYNC_ITEMS, net::EncodeSyncList(std::vector<ItemSync>{ItemSync{
                                                   static_cast<uint16_t>(id), static_cast<uint16_t>(f)}}));
}

void ZorvoNetSyncSend::EVENT_NET_GAME_SEND_ITEM_SYNC(int id)
{
    if (const ZorvoPlayerLocalNet* player = playerL.Get())
        SendItemSync(id, player->frameRemote);
}

Routine ZorvoNetSyncSend::SD_IDLE_STATE()
{
    // Forgets the snapshots of the previous roll, so the first pin sample after the next hit
    // carries every active pin with a body again.
    dicSyncPrev.clear();
    while (m_State == State::SD_IDLE)
    {
        const int s = BowlerState();
        if (s == static_cast<int>(PS::CONTROL_MOVE))
            SetNextState(State::SD_MOVE);
        else if (s == static_cast<int>(PS::CONTROL_SPIN))
            SetNextState(State::SD_SPIN);
        else if (s == static_cast<int>(PS::WAIT))
            SetNextState(State::SD_ROLL);
        // Leaves before the wait, so the next state's routine doesn't start a frame late.
        if (m_State != State::SD_IDLE)
            break;
        co_await NextTick{};
    }
    NextState();
}

Routine ZorvoNetSyncSend::SD_MOVE_STATE()
{
    float timer = 0.0f;
    // Opening sample with dt 0: the other side learns the start position without waiting a period
    // for it.
    if (const ZorvoPlayerLocalNet* player = playerL.Get())
        SendMoveInfo(player->ballPosition.x, 0.0f);
    while (m_State == State::SD_MOVE)
    {
        const int s = BowlerState();
        if (s == static_cast<int>(PS::CONTROL_SPIN))
            SetNextState(State::SD_SPIN);
        else if (s == static_cast<int>(PS::WAIT))
            SetNextState(State::SD_ROLL);
        else if (s == static_cast<int>(PS::IDLE))
            SetNextState(State::SD_IDLE);
        const ZorvoPlayerLocalNet* player = playerL.Get();
        // The sample carries the time really elapsed, not the nominal period. With frames of 0.1 s
        // the timer reads 0, 0.1, 0.2, 0.3, so the fourth pass sends with dt 0.3. In a bowler
        // state that neither matches here nor changes the state, nothing is sent and the timer
        // runs on.
        if (player && s == static_cast<int>(PS::CONTROL_MOVE) && timer > constControlSyncPeriod)
        {
            SendMoveInfo(player->ballPosition.x, timer);
            timer = 0.0f;
        }
        timer += Unscaled();
        if (m_State != State::SD_MOVE)
            break;
        co_await NextTick{};
    }
    // Closing sample, sent whichever state comes next. It takes rollPosition instead of the
    // ballPosition used while moving.
    if (const ZorvoPlayerLocalNet* player = playerL.Get())
        SendMoveInfo(player->rollPosition.x, 0.0f);
    NextState();
}

Routine ZorvoNetSyncSend::SD_SPIN_STATE()
{
    float timer = 0.0f;
    while (m_State == State::SD_SPIN)
    {
        const int s = BowlerState();
        if (s == static_cast<int>(PS::CONTROL_MOVE))
            SetNextState(State::SD_MOVE);
        else if (s == static_cast<int>(PS::WAIT))
            SetNextState(State::SD_ROLL);
        else if (s == static_cast<int>(PS::IDLE) || s == static_cast<int>(PS::CONTROL_READY))
            SetNextState(State::SD_IDLE);
        // Unlike in SD_MOVE_STATE, a due sample still goes out in the pass that leaves the state.
        // There is no closing sample here; SendThrowInfo sends the last aim itself.
        if (timer > constControlSyncPeriod)
        {
            if (const ZorvoPlayerLocalNet* player = playerL.Get())
                SendSpinInfo(player->dragPowerRatio, player->dragXRatioCurrent, timer);
            timer = 0.0f;
        }
        timer += Unscaled();
        if (m_State != State::SD_SPIN)
            break;
        co_await NextTick{};
    }
    NextState();
}

Routine ZorvoNetSyncSend::SD_ROLL_STATE()
{
    // Starts at 1 so that the first snapshot falls on the 30th counted step and not on the first.
    int counter = 1;
    int lastSent = -1;
    while (m_State == State::SD_ROLL)
    {
        // Waits at the top of the loop, so the continue below still gives up the step; with the
        // wait at the end it would spin forever.
        co_await WaitFixedUpdate{};
        const ZorvoPlayerLocalNet* player = playerL.Get();
        // Steps before the roll's count has started are not counted, and the hit isn't looked for
        // either.
        if (player == nullptr || player->frameRemote <= 0)
            continue;
        RigidBody* ball = BodyOf(player->GetBallScript());
        // The tag must have risen since the last send, so no step is sent twice if frameRemote
        // stands still.
        if (counter % constBallSyncSkipInterval == 0 && player->frameRemote > lastSent && ball != nullptr)
        {
            SendRollSyncBall(player->frameRemote, *ball);
            lastSent = player->frameRemote;
        }
        if (BowlerState() == static_cast<int>(PS::HIT))
            SetNextState(State::SD_ROLL_HIT);
        ++counter;
    }
    NextState();
}

Routine ZorvoNetSyncSend::SD_ROLL_HIT_STATE()
{
    int lastSent = -1;
    float elapsed = 0.0f;
    while (m_State == State::SD_ROLL_HIT)
    {
        co_await WaitFixedUpdate{};
        // Only the state changes here; the rest of the pass still runs, so a sample due in this
        // step is not lost.
        if (BowlerState() != static_cast<int>(PS::HIT))
            SetNextState(State::SD_IDLE);
        const ZorvoPlayerLocalNet* player = playerL.Get();
        // Dense samples while the pins scatter, sparse ones afterwards. The test uses frameRemote
        // itself, so tags are multiples of the divisor: with a 0.02 s step and a first pass at
        // 123, samples go at 130, 140, 150 and then 200.
        const int divisor =
            elapsed < constHitSyncDuration ? constPinHitSyncSkipInterval : constPinSyncSkipInterval;
        if (player != nullptr && player->frameRemote % divisor == 0 && player->frameRemote > lastSent)
        {
            SendRollSyncPinAll(player->frameRemote);
            if (RigidBody* ball = BodyOf(player->GetBallScript()))
            {
                // Rounded before the snapshot, as the pins are. SD_ROLL_STATE sends the ball
                // without touching its body.
                WyUtil::RoundFloatRigidbody(*ball);
                SendRollSyncBall(player->frameRemote, *ball);
            }
            lastSent = player->frameRemote;
        }
        elapsed += FixedStep();
    }
    NextState();
}

// ---- receiver -----------------------------------------------------------------------------------

void ZorvoNetSyncReceive::Awake()
{
    netPlayer = GetSceneObject().GetComponent<ZorvoPlayerRemoteNet>();
}

void ZorvoNetSyncReceive::Start()
{
    SetNextState(State::RV_IDLE);
    NextState();
}

// Hands the sample over at once and ignores its dt; any pacing is up to the caller, as in
// ZorvoOffLineServer's playback.
void ZorvoNetSyncReceive::ReceiveControlPacket(const ControlInfo& info)
{
    ZorvoPlayerRemoteNet* player = netPlayer.Get();
    if (player == nullptr)
        return;
    if (info.IsSpin())
        player->ReceivedThrowSpin(info.GetV1(), info.GetV2());
    else
        player->ReceivedThrowPosition(info.GetV1());
}

void ZorvoNetSyncReceive::ReceiveThrowInfo(const ThrowInfo& info)
{
    if (ZorvoPlayerRemoteNet* player = netPlayer.Get())
        player->ReceivedThrow({info.v[0], info.v[1], info.v[2]}, {info.v[3], info.v[4], info.v[5]},
                              {info.v[6], info.v[7], info.v[8]});
}

void ZorvoNetSyncReceive::ReceiveRollSync(const RollSync& sync)
{
    if (ZorvoPlayerRemoteNet* player = netPlayer.Get())
        player->ReceivedRollSync(sync);
}

void ZorvoNetSyncReceive::ReceiveItemSync(const ItemSync& sync)
{
    if (ZorvoPlayerRemoteNet* player = netPlayer.Get())
        player->ReceivedItemSync(sync);
}

// The receiver's states only follow the remote bowler's; they have no effect of their own. Each looks
// once a frame, from the frame after it was entered: RV_MOVE and RV_READY hand over to each other while
// the bowler rests in CONTROL_READY, once a frame and never in a loop within one.
Routine ZorvoNetSyncReceive::Follow(State state)
{
    co_await NextTick{};
    while (m_State == state)
    {
        const ZorvoPlayerRemoteNet* player = netPlayer.Get();
        // Without a remote bowler NONE matches no branch below, so the state stays as it is.
        const PS s = player ? player->GetStateProperty() : PS::NONE;
        switch (state)
        {
        case State::RV_IDLE:
            if (s == PS::CONTROL_READY)
                SetNextState(State::RV_MOVE);
            break;
        case State::RV_MOVE:
        case State::RV_READY:
            if (s == PS::CONTROL_READY)
                SetNextState(state == State::RV_MOVE ? State::RV_READY : State::RV_MOVE);
            else if (s == PS::CONTROL_SPIN)
                SetNextState(State::RV_SPIN);
            break;
        case State::RV_SPIN:
            // A bowler in WAIT has finished aiming; RV_IDLE then holds until the next
            // CONTROL_READY.
            if (s == PS::CONTROL_READY || s == PS::WAIT)
                SetNextState(State::RV_IDLE);
            else if (s == PS::CONTROL_MOVE)
                SetNextState(State::RV_MOVE);
            break;
        default:
            break;
        }
        if (m_State != state)
            break;
        co_await NextTick{};
    }
    NextState();
}

// The four state routines differ only in the state they pass. Each returns Follow's routine
// directly, so no second routine is wrapped around it.
Routine ZorvoNetSyncReceive::RV_IDLE_STATE()
{
    return Follow(State::RV_IDLE);
}
Routine ZorvoNetSyncReceive::RV_READY_STATE()
{
    return Follow(State::RV_READY);
}
Routine ZorvoNetSyncReceive::RV_MOVE_STATE()
{
    return Follow(State::RV_MOVE);
}
Routine ZorvoNetSyncReceive::RV_SPIN_STATE()
{
    return Follow(State::RV_SPIN);
}
} // namespace zorvo
