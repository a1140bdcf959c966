/*
 * Records one turn's aim samples, throw and snapshots and plays them into the ZorvoNetSyncReceive
 * on the same object. The order is a local-turn event, the SEND events, then a net-turn event;
 * playback returns to IDLE by itself. Two sets of slots keep the rolls apart: roll count 0 uses
 * the first, any other value the second.
 */
#include "game/net/sync/ZorvoOffLineServer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/net/sync/ZorvoNetSync.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoOffLineServer,
    ZORVO_HANDLER(EVENT_OFFLINE_SERVER_TURN_LOCAL)
    ZORVO_HANDLER(EVENT_OFFLINE_SERVER_TURN_NET)
    ZORVO_HANDLER(EVENT_OFFLINE_SERVER_SEND_CONTROL)
    ZORVO_HANDLER(EVENT_OFFLINE_SERVER_SEND_SYNC)
    ZORVO_HANDLER(EVENT_OFFLINE_SERVER_SEND_ROLL)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(TURN_LOCAL_STATE)
    ZORVO_ROUTINE(TURN_NET_STATE))
// clang-format on

void ZorvoOffLineServer::Start()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    SetNextState(State::IDLE);
    NextState();
}

void ZorvoOffLineServer::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

// Appends in arrival order, which is the playback order; the current state isn't checked.
void ZorvoOffLineServer::EVENT_OFFLINE_SERVER_SEND_CONTROL(const net::SyncControlInfo& info, int rollCount)
{
    (rollCount == 0 ? listControlDataReceive : listControlDataReceive2).push_back(info);
}

void ZorvoOffLineServer::EVENT_OFFLINE_SERVER_SEND_SYNC(const net::SyncRollSync& info, int rollCount)
{
    (rollCount == 0 ? listSyncDataReceive : listSyncDataReceive2).push_back(info);
}

// Keeps one throw per slot: a later one replaces the earlier, while samples and snapshots pile up.
void ZorvoOffLineServer::EVENT_OFFLINE_SERVER_SEND_ROLL(const net::SyncThrowInfo& info, int rollCount)
{
    (rollCount == 0 ? rollInfoReceive : rollInfoReceive2) = info;
}

Routine ZorvoOffLineServer::IDLE_STATE()
{
    while (m_State == State::IDLE)
        co_await NextTick{};
    NextState();
}

Routine ZorvoOffLineServer::TURN_LOCAL_STATE()
{
    // The slots are emptied when this routine starts, not when the event arrives, so the recording
    // counts from here.
    listControlDataReceive.clear();
    listControlDataReceive2.clear();
    listSyncDataReceive.clear();
    listSyncDataReceive2.clear();
    rollInfoReceive.reset();
    rollInfoReceive2.reset();
    while (m_State == State::TURN_LOCAL)
        co_await NextTick{};
    NextState();
}

Routine ZorvoOffLineServer::TURN_NET_STATE()
{
    ZorvoNetSyncReceive* receiver = GetSceneObject().GetComponent<ZorvoNetSyncReceive>();
    const ZorvoPlayerRemoteNet* remote = GetSceneObject().GetComponent<ZorvoPlayerRemoteNet>();
    // Without a remote bowler the first roll is played.
    const bool first = remote == nullptr || remote->GetCurrentRollCount() <= 0;
    // References, not copies: the loops below suspend while iterating, so nothing may be recorded
    // into this set until playback ends.
    const auto& controls = first ? listControlDataReceive : listControlDataReceive2;
    const auto& roll = first ? rollInfoReceive : rollInfoReceive2;
    const auto& syncs = first ? listSyncDataReceive : listSyncDataReceive2;
    for (const net::SyncControlInfo& info : controls)
    {
        if (receiver != nullptr)
            receiver->ReceiveControlPacket(info);
        if (info.GetDT() > 0.0f)
            co_await WaitSeconds{info.GetDT()};
        else
            co_await NextTick{};
    }
    if (roll && receiver != nullptr)
        receiver->ReceiveThrowInfo(*roll);
    else if (!roll)
        LogMgr::Instance().LogWarning("offline relay: no throw was recorded for this roll");
    // Gives the throw a frame of its own before the first snapshot arrives.
    co_await NextTick{};
    for (const net::SyncRollSync& sync : syncs)
    {
        if (receiver != nullptr)
            receiver->ReceiveRollSync(sync);
        co_await WaitSeconds{0.1f};
    }
    SetNextState(State::IDLE);
    NextState();
}
} // namespace zorvo
