#pragma once
// A stand-in for the game server's relay between the two clients of a 1-vs-1 game, on the lane's
// object: during a local turn it records the aim samples, the throw and the snapshots of the local
// roll (per roll of the frame), and during the following "rival" turn it plays them back into the
// sync receiver, so that the remote bowler replays the player's own roll as if a rival had bowled it.
//
// It talks only through the bus, and nothing in the game raises its events: it stays idle unless a
// test or a developer tool drives it. States IDLE, TURN_LOCAL, TURN_NET (END is never entered).
// Playback: aim samples at their own pace (their dt, else one frame), the throw, then the snapshots
// 0.1 s apart. A roll without a recorded throw plays no throw (the receiver would read garbage).
// Main thread only.

#include "game/codec/SyncRecords.h"
#include "game/core/WyState.h"

#include <optional>
#include <vector>

namespace zorvo
{
ZORVO_ENUM(ZorvoOffLineServerState, IDLE, TURN_LOCAL, TURN_NET, END)

class ZorvoOffLineServer : public WyState<ZorvoOffLineServerState>
{
    ZORVO_CLASS(ZorvoOffLineServer, WyState<ZorvoOffLineServerState>)

public:
    using State = ZorvoOffLineServerState;

    std::vector<net::SyncControlInfo> listControlDataReceive, listControlDataReceive2;
    std::optional<net::SyncThrowInfo> rollInfoReceive, rollInfoReceive2;
    std::vector<net::SyncRollSync> listSyncDataReceive, listSyncDataReceive2;

    void EVENT_OFFLINE_SERVER_TURN_LOCAL() { SetNextState(State::TURN_LOCAL); }
    void EVENT_OFFLINE_SERVER_TURN_NET() { SetNextState(State::TURN_NET); }
    void EVENT_OFFLINE_SERVER_SEND_CONTROL(const net::SyncControlInfo& info, int rollCount);
    void EVENT_OFFLINE_SERVER_SEND_SYNC(const net::SyncRollSync& info, int rollCount);
    void EVENT_OFFLINE_SERVER_SEND_ROLL(const net::SyncThrowInfo& info, int rollCount);

    Routine IDLE_STATE();
    Routine TURN_LOCAL_STATE();
    Routine TURN_NET_STATE();

protected:
    void Start() override;
    void OnDestroy() override;
};
} // namespace zorvo
