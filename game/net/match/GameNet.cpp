/*
 * Connects the game room's network messages with the rest of the client in both directions.
 * Outgoing, bus events and the lane's sync sender end in small senders that build a message and
 * pass it through Send to the session manager. Incoming, GameTable maps a command to a Receive_
 * handler, which reads the fields, rejects unusable ones and raises a bus event or feeds the sync
 * receiver. Handlers share the slot and turn flag kept on ZorvoNetManager, so start and turn
 * messages have to be handled before the messages that depend on them. EVENT_NET_ENTER_GAME_STATE
 * resets the per-room knowledge that the result handler later relies on.
 */
#include "game/net/match/GameNet.h"
#include "game/net/match/MessageReading.h"

#include "engine/core/SceneObject.h"
#include "game/codec/GameMessage.h"
#include "game/codec/SyncRecords.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/sync/ZorvoNetSync.h"
#include "game/services/AnalyticsMgr.h"

#include <limits>

namespace zorvo
{
using net::MsgValue;
using netmatch::Raise;
using netmatch::Read;
using ZorvoSocket::ZorvoPacket;
using ZorvoSocket::ZorvoPacketDecode;

// clang-format off
ZORVO_CLASS_INFO(GameNet,
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_ACTION_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_END_TURN)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_ACTION_PINS)
    ZORVO_HANDLER(EVENT_NET_SEND_GIVEUP)
    ZORVO_HANDLER(EVENT_NET_SEND_CHAT)
    ZORVO_HANDLER(EVENT_NET_SEND_CONSUME_ITEM)
    ZORVO_HANDLER(EVENT_NET_CHANGE_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_DOUBLE_MODE_GO)
    ZORVO_HANDLER(EVENT_NET_SEND_DOUBLE_MODE_STOP)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_EQUIP_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS)
    ZORVO_HANDLER(EVENT_NET_SEND_NT_GAME_CHEAT_WIN)
    ZORVO_HANDLER(EVENT_NET_SEND_NT_GAME_CHEAT_LOSE)
    ZORVO_HANDLER(EVENT_NET_SEND_NT_GAME_CHEAT_DRAW)
    ZORVO_HANDLER(EVENT_NET_SEND_NT_GAME_ACTION_CHEAT)
    ZORVO_HANDLER(EVENT_NET_SEND_NT_GAME_CHEAT_TUT_RECORD)
    ZORVO_HANDLER(EVENT_NET_REGISTER_GAME_SYNC_SEND)
    ZORVO_HANDLER(EVENT_NET_REGISTER_GAME_SYNC_RECEIVE)
    ZORVO_HANDLER(EVENT_NET_ENTER_GAME_STATE))
// clang-format on

const std::vector<GameNet::Entry>& GameNet::GameTable()
{
    using G = GameNet;
    // Built once, on the first call, and shared afterwards. The entries are member function
    // pointers, so whoever dispatches a command must supply the GameNet instance to call. A
    // command without a row here has no handler in this class, so a new incoming message needs
    // both a Receive_ method and a row.
    static const std::vector<Entry> table{
        {ZorvoPacket::NT_PING, &G::Receive_AK_GAME_SERVER_PING},
        {ZorvoPacket::NT_GAME_MESSAGE, &G::Receive_NT_GAME_MESSAGE},
        {ZorvoPacket::NT_GAME_START, &G::Receive_NT_GAME_START},
        {ZorvoPacket::NT_GAME_UPDATE_FRAME, &G::Receive_NT_GAME_UPDATE_FRAME},
        {ZorvoPacket::CM_GAME_START_TURN, &G::Receive_CM_GAME_START_TURN},
        {ZorvoPacket::CM_GAME_WAIT_TURN, &G::Receive_CM_GAME_WAIT_TURN},
        {ZorvoPacket::NT_GAME_ACTION_TIMEOUT, &G::Receive_NT_GAME_ACTION_TIMEOUT},
        {ZorvoPacket::NT_GAME_ACTION_READY, &G::Receive_NT_GAME_ACTION_READY},
        {ZorvoPacket::NT_GAME_ACTION_CONTROL, &G::Receive_NT_GAME_ACTION_CONTROL},
        {ZorvoPacket::NT_GAME_ACTION_SHOOT, &G::Receive_NT_GAME_ACTION_SHOOT},
        {ZorvoPacket::NT_GAME_ACTION_CHANGE_ITEM, &G::Receive_NT_GAME_ACTION_CHANGE_ITEM},
        {ZorvoPacket::NT_GAME_ACTION_USE_ITEM, &G::Receive_NT_GAME_ACTION_USE_ITEM},
        {ZorvoPacket::NT_GAME_SYNC_ROLL, &G::Receive_NT_GAME_SYNC_ROLL},
        {ZorvoPacket::NT_GAME_SYNC_PINS, &G::Receive_NT_GAME_SYNC_PINS},
        {ZorvoPacket::NT_GAME_SYNC_ITEMS, &G::Receive_NT_GAME_SYNC_ITEMS},
        {ZorvoPacket::NT_GAME_ACTION_PINS, &G::Receive_NT_GAME_ACTION_PINS},
        {ZorvoPacket::NT_GAME_UPDATE_MARK, &G::Receive_NT_GAME_UPDATE_MARK},
        {ZorvoPacket::NT_GAME_UPDATE_SCORE, &G::Receive_NT_GAME_UPDATE_SCORE},
        {ZorvoPacket::NT_GAME_UPDATE_TIME, &G::Receive_NT_GAME_UPDATE_TIME},
        {ZorvoPacket::NT_GAME_END_TURN, &G::Receive_NT_GAME_END_TURN},
        {ZorvoPacket::NT_GAME_END, &G::Receive_NT_GAME_END},
        {ZorvoPacket::NT_GAME_RESULT, &G::Receive_NT_GAME_RESULT},
        {ZorvoPacket::AK_GAME_GIVEUP, &G::Receive_AK_GAME_GIVEUP},
        {ZorvoPacket::NT_GAME_UPDATE_ITEM, &G::Receive_NT_GAME_UPDATE_ITEM},
        {ZorvoPacket::AK_GAME_BUY_CONSUME_ITEM, &G::Receive_AK_GAME_BUY_CONSUME_ITEM},
        {ZorvoPacket::AK_GAME_BET_GO, &G::Receive_AK_GAME_BET_GO},
        {ZorvoPacket::AK_GAME_BET_STOP, &G::Receive_AK_GAME_BET_STOP},
        {ZorvoPacket::NT_GAME_EQUIP_BOWL, &G::Receive_NT_GAME_EQUIP_BOWL},
        {ZorvoPacket::NT_GAME_WAIT_AD_BONUS, &G::Receive_NT_GAME_WAIT_AD_BONUS},
        {ZorvoPacket::AK_GAME_VIEW_AD_BONUS, &G::Receive_AK_GAME_VIEW_AD_BONUS},
        {ZorvoPacket::NT_GAME_SPAWN_ITEMS_INDEX, &G::Receive_NT_GAME_SPAWN_ITEMS_INDEX},
        {ZorvoPacket::NT_GAME_SPAWN_ITEMS_SCORE, &G::Receive_NT_GAME_SPAWN_ITEMS_SCORE},
        {ZorvoPacket::NT_GAME_WAIT_LEAVE_OPPONENT, &G::Receive_NT_GAME_WAIT_LEAVE_OPPONENT},
        {ZorvoPacket::NT_GAME_REJOIN_OPPONENT, &G::Receive_NT_GAME_REJOIN_OPPONENT},
    };
    return table;
}

namespace
{
// May be null when no lane exists, so the handlers test it before use.
ZorvoLaneMaster* Lane()
{
    return ZorvoLaneMaster::Static;
}

// Asked of the class rather than an instance, so it can be used without testing Lane() first.
int Stage()
{
    return ZorvoLaneMaster::SelectedStage();
}
} // namespace

// The listener registration and the lane hook made here are both undone in OnDestroy.
void GameNet::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // The lane makes its sync pair through us when the server starts a game.
    Handle<GameNet> self(this);
    // The hook is static and the broadcast callback lives on another object, so both hold a Handle
    // instead of a raw pointer. The two components go on the lane's own scene object. syncSend and
    // syncReceive are not filled here: the EVENT_NET_REGISTER_GAME_SYNC_ events do that.
    ZorvoLaneMaster::addNetSync = [self](ZorvoLaneMaster& lane) -> std::vector<Handle<Component>>
    {
        auto* sender = lane.GetSceneObject().AddComponent<ZorvoNetSyncSend>();
        auto* receiver = lane.GetSceneObject().AddComponent<ZorvoNetSyncReceive>();
        sender->broadcast = [self](ZorvoPacket cmd, MsgValue sync)
        {
            // The sender can still broadcast after this component is gone; the handle then gives
            // null and the record is dropped.
            if (GameNet* g = self.Get())
                g->BroadcastSync(cmd, std::move(sync));
        };
        return {Handle<Component>(sender), Handle<Component>(receiver)};
    };
}

void GameNet::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // Without this the lane could keep calling a hook that belongs to a destroyed component.
    ZorvoLaneMaster::addNetSync = nullptr;
}

// Prefers the manager on the same scene object and falls back to the global one. Either may be
// absent, so callers must accept null.
ZorvoNetManager* GameNet::Net() const
{
    if (auto* net = GetSceneObject().GetComponent<ZorvoNetManager>())
        return net;
    return ZorvoNetManager::Get();
}

// The one exit for the messages built in this file. With no manager the message is dropped
// silently, and the caller gets no sign of it.
void GameNet::Send(MsgValue message)
{
    if (ZorvoNetManager* net = Net())
        net->SendGame(message);
}

// Gives 0 when there is no manager, so 0 alone does not prove that we hold slot 0. Whether the
// number was learnt for the current room is tracked separately by m_bSlotKnown.
int GameNet::MySlot() const
{
    const ZorvoNetManager* net = Net();
    return net ? net->mySlot : 0;
}

// With no manager this is false, which the stream handlers treat as the rival's turn.
bool GameNet::OnLocalTurn() const
{
    const ZorvoNetManager* net = Net();
    return net && net->onLocalTurn;
}

int GameNet::SlotOf(const MsgValue& data, const char* name)
{
    uint32_t slot = 0;
    Read(name, data, [&](const net::MsgFieldReader& in) { in.Read("slot", slot); });
    // The value is unsigned, so this one comparison covers the whole check. Callers use the result
    // to pick between two players, and -1 tells them to stop.
    if (slot > 1)
    {
        LogMgr::Instance().LogWarning(std::string(name) + ": slot " + std::to_string(slot) + " ignored");
        return -1;
    }
    return static_cast<int>(slot);
}

// Pin n goes to bit n, so bit 0 stays unused and ten pins need bits 1 to 10, which fit in 16 bits.
// Pins 7 and 10 give 128 + 1024 = 1152. Numbers outside 1..10 are skipped, which also keeps the
// shift in range, and a duplicate sets the same bit again without effect.
uint16_t GameNet::EncodeRemained(const std::vector<int>& pins)
{
    uint16_t mask = 0;
    for (const int p : pins)
        if (p >= 1 && p <= 10)
            mask = static_cast<uint16_t>(mask | (1u << p));
    return mask;
}

// Reverses EncodeRemained: 1152 gives {7, 10}. The list comes out in ascending order whatever
// order was encoded, bits outside 1..10 are ignored, and a zero mask gives an empty list.
std::vector<int> GameNet::DecodeRemained(uint16_t mask)
{
    std::vector<int> pins;
    for (int p = 1; p <= 10; ++p)
        if (mask & (1u << p))
            pins.push_back(p);
    return pins;
}

// ---- senders ------------------------------------------------------------------------------------

void GameNet::Send_NT_GAME_PONG()
{
    Send(net::MakeMessage(ZorvoPacket::NT_PONG));
}
void GameNet::Send_NT_GAME_READY()
{
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_READY));
}
void GameNet::Send_NT_GAME_ACTIONR_READY()
{
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_READY));
}
void GameNet::Send_NT_GAME_END_TURN()
{
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_END_TURN));
}
void GameNet::Send_RQ_GAME_GIVEUP()
{
    Send(net::MakeMessage(ZorvoPacket::RQ_GAME_GIVEUP));
}

// The order here is fallen pins, then frame, while EVENT_NET_SEND_GAME_ACTION_PINS takes the frame
// first and swaps them. Both are plain ints, so the compiler will not notice a mix-up. The
// standing pins travel as the EncodeRemained mask, not as a list.
void GameNet::Send_NT_GAME_ACTION_PINS(int deadPin, int frame, const std::vector<int>& standing)
{
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_PINS,
                          MsgValue::Map{{"pins", net::IntValue(deadPin)},
                                        {"frame", net::IntValue(frame)},
                                        {"remained", net::UShortValue(EncodeRemained(standing))}}));
}

void GameNet::Send_NT_GAME_MESSAGE(int imoji)
{
    // The field is sent unsigned, where -1 would turn into 4294967295, so a negative number sends
    // nothing at all.
    if (imoji < 0)
        return;
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_MESSAGE,
                          MsgValue::Map{{"imoji", net::UIntValue(static_cast<uint32_t>(imoji))}}));
}

void GameNet::Send_RQ_GAME_BUY_CONSUME_ITEM(int iItemID)
{
    Send(net::MakeMessage(ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM,
                          MsgValue::Map{{"itemId", net::IntValue(iItemID)}}));
}

// A negative id is sent as 0 rather than dropped, so the message still goes out. Without the clamp
// the unsigned cast would turn -1 into 4294967295.
void GameNet::BroadcastUseItem(int itemId)
{
    Send(net::MakeMessage(
        ZorvoPacket::NT_GAME_ACTION_USE_ITEM,
        MsgValue::Map{{"itemId", net::UIntValue(static_cast<uint32_t>(std::max(itemId, 0)))}}));
}

// Uses the same clamp to 0 as BroadcastUseItem. The bus request EVENT_NET_CHANGE_BOWL also ends
// here, with the bowl's id as the item id.
void GameNet::BroadcastChangeItem(int itemId)
{
    Send(net::MakeMessage(
        ZorvoPacket::NT_GAME_ACTION_CHANGE_ITEM,
        MsgValue::Map{{"itemId", net::UIntValue(static_cast<uint32_t>(std::max(itemId, 0)))}}));
}

void GameNet::Send_RQ_DOUBLE_MODE_GO()
{
    Send(net::MakeMessage(ZorvoPacket::RQ_GAME_BET_GO, MsgValue::EmptyMap()));
}

void GameNet::Send_RQ_DOUBLE_MODE_STOP()
{
    Send(net::MakeMessage(ZorvoPacket::RQ_GAME_BET_STOP, MsgValue::EmptyMap()));
}

void GameNet::EVENT_NET_SEND_GAME_EQUIP_BOWL(int iBowlID, int iEquip)
{
    Send(net::MakeMessage(ZorvoPacket::NT_GAME_EQUIP_BOWL,
                          MsgValue::Map{{"bowl", net::IntValue(iBowlID)}, {"equip", net::IntValue(iEquip)}}));
}

void GameNet::EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS(bool bWatched)
{
    Send(net::MakeMessage(ZorvoPacket::RQ_GAME_VIEW_AD_BONUS, MsgValue::Map{{"view", MsgValue(bWatched)}}));
}

// The developer buttons' requests: only a developer build sends them (the server refuses them
// unless it runs in developer mode).
#ifdef ZORVO_DEVELOPER
#define ZORVO_CHEAT(cmd) Send(net::MakeMessage(ZorvoPacket::cmd, MsgValue::EmptyMap()))
#else
// The command name is turned into text for the log, so the bus events stay callable in this build
// and leave a trace instead of a message. The macro is undefined after the last use to keep it
// local to these handlers.
#define ZORVO_CHEAT(cmd) LogMgr::Instance().LogWarning("developer command " #cmd " is not sent by this build")
#endif
void GameNet::EVENT_NET_SEND_NT_GAME_CHEAT_WIN()
{
    ZORVO_CHEAT(NT_GAME_CHEAT_WIN);
}
void GameNet::EVENT_NET_SEND_NT_GAME_CHEAT_LOSE()
{
    ZORVO_CHEAT(NT_GAME_CHEAT_LOSE);
}
void GameNet::EVENT_NET_SEND_NT_GAME_CHEAT_DRAW()
{
    ZORVO_CHEAT(NT_GAME_CHEAT_DRAW);
}
void GameNet::EVENT_NET_SEND_NT_GAME_ACTION_CHEAT()
{
    ZORVO_CHEAT(NT_GAME_ACTION_CHEAT);
}
void GameNet::EVENT_NET_SEND_NT_GAME_CHEAT_TUT_RECORD()
{
    ZORVO_CHEAT(NT_GAME_CHEAT_TUT_RECORD);
}
#undef ZORVO_CHEAT

// Wraps the record under the "sync" key, the same key the stream handlers below look up. The
// command chooses the kind of record, so the caller must pass a matching pair.
void GameNet::BroadcastSync(ZorvoPacket cmd, MsgValue sync)
{
    Send(net::MakeMessage(cmd, MsgValue::Map{{"sync", std::move(sync)}}));
}

// Kept as a handle, so a sender destroyed with its lane reads as null in
// Receive_NT_GAME_ACTION_SHOOT. A later registration replaces the earlier one.
void GameNet::EVENT_NET_REGISTER_GAME_SYNC_SEND(ZorvoNetSyncSend* sender)
{
    syncSend = sender;
}

void GameNet::EVENT_NET_REGISTER_GAME_SYNC_RECEIVE(ZorvoNetSyncReceive* receiver)
{
    syncReceive = receiver;
}

// Must come before the room's NT_GAME_START. It clears both facts that Receive_NT_GAME_RESULT uses
// to find our record, so neither the previous room's slot nor its outcome is taken for this one's.
// mySlot itself keeps its old number, which is why the flag is needed.
void GameNet::EVENT_NET_ENTER_GAME_STATE()
{
    m_bSlotKnown = false;
    m_strOwnResult.clear();
}

int GameNet::OwnRecord(const std::vector<ZorvoSocket::GamePlayResult>& records, const std::string& ownResult,
                       int64_t coinsAfterStake, int fallback)
{
    // Two records are indexed below, so a shorter list has to leave here.
    if (records.size() < 2)
        return fallback;
    // The outcome decides only when exactly one record matches. If ours is "lose" and the records
    // say "win" and "lose", first is false and second is true, giving 1. In a draw both match and
    // the coins have to decide.
    const bool first = records[0].result == ownResult, second = records[1].result == ownResult;
    if (first != second)
        return first ? 0 : 1;
    // The same exactly-one rule applied to coins. With 900 left after the stake and records
    // starting from 900 and 1000, only the first matches, giving 0. If both players hold the same
    // amount, nothing tells them apart and the fallback is used.
    const bool coins0 = records[0].coin_before == coinsAfterStake;
    const bool coins1 = records[1].coin_before == coinsAfterStake;
    if (coins0 != coins1)
        return coins0 ? 0 : 1;
    return fallback;
}

// ---- the flow of a game -------------------------------------------------------------------------

void GameNet::Receive_AK_GAME_SERVER_PING(const MsgValue&)
{
    Send_NT_GAME_PONG();
}

// An impossible slot stops everything here: no event is raised, and m_bSlotKnown stays as it was,
// so the result handler can still search for our record.
void GameNet::Receive_NT_GAME_START(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_START");
    if (slot < 0)
        return;
    // The slot travels in the event because mySlot is written only afterwards. A listener should
    // use the argument, not the manager's value.
    Raise("EVENT_NET_GAME_START", {slot});
    if (ZorvoNetManager* net = Net())
        net->mySlot = slot;
    m_bSlotKnown = true;
    AnalyticsMgr::Instance().GameStartEndEvent(Stage(), true);
}

void GameNet::Receive_NT_GAME_UPDATE_FRAME(const MsgValue& data)
{
    uint32_t frame = 0;
    uint16_t remained = 0;
    Read("NT_GAME_UPDATE_FRAME", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("frame", frame);
             in.Read("remained", remained);
         });
    Raise("EVENT_NET_GAME_UPDATE_FRAME", {static_cast<int>(frame)});
    // The standing pins matter only to the spare challenge; in other modes the mask is read and
    // left unused. The list is wrapped in std::any to travel as a bus value, so the listener must
    // take out exactly a std::vector<int>.
    if (Lane() != nullptr && Lane()->IsSpareMode())
        Raise("EVENT_SET_PIN_SPARE_MODE", {Value(std::any(DecodeRemained(remained)))});
}

// Opens our turn. The flag set at the end makes the control, roll, pin and item stream handlers
// ignore incoming records until CM_GAME_WAIT_TURN clears it. It is written after the event is
// raised, so listeners should rely on the event rather than the flag.
void GameNet::Receive_CM_GAME_START_TURN(const MsgValue& data)
{
    uint32_t frame = 0;
    Read("CM_GAME_START_TURN", data, [&](const net::MsgFieldReader& in) { in.Read("frame", frame); });
    Raise("EVENT_NET_GAME_START_TURN", {static_cast<int>(frame)});
    if (ZorvoNetManager* net = Net())
        net->onLocalTurn = true;
}

// The counterpart of Receive_CM_GAME_START_TURN: clearing the flag lets the rival's stream through
// to the sync receiver again.
void GameNet::Receive_CM_GAME_WAIT_TURN(const MsgValue& data)
{
    uint32_t frame = 0;
    Read("CM_GAME_WAIT_TURN", data, [&](const net::MsgFieldReader& in) { in.Read("frame", frame); });
    Raise("EVENT_NET_GAME_WAIT_TURN", {static_cast<int>(frame)});
    if (ZorvoNetManager* net = Net())
        net->onLocalTurn = false;
}

void GameNet::Receive_NT_GAME_ACTION_READY(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_ACTION_READY");
    if (slot >= 0)
        Raise("EVENT_NET_GAME_ACTION_READY", {slot});
}

void GameNet::Receive_NT_GAME_ACTION_TIMEOUT(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_ACTION_TIMEOUT");
    if (slot < 0)
        return;
    Raise("EVENT_NET_GAME_ACTION_TIMEOUT", {slot});
    // Used for the analytics event only. It stays 0 when the game data is not loaded or the stage
    // has no integer in that column.
    int tour = 0;
    if (ZorvoNetData::Static != nullptr)
    {
        const Value v = ZorvoNetData::STAGE_INFO().GetStageInfo(Stage(), eALLEY_DATA::TOUR);
        tour = v.GetKind() == Value::Kind::Int ? static_cast<int>(v.AsInt()) : 0;
    }
    AnalyticsMgr::Instance().TimeOverEvent(Stage(), tour, Lane() != nullptr && Lane()->IsLocalTurn());
}

void GameNet::Receive_NT_GAME_ACTION_SHOOT(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_ACTION_SHOOT");
    net::SyncThrowInfo info;
    const MsgValue* sync = data.IsMap() ? data.Find("sync") : nullptr;
    // The order of the tests matters: sync must be known to exist before it is decoded, and
    // Sanitize works on what DecodePacket filled in. A throw failing any of them reaches neither
    // bowler.
    if (slot < 0 || sync == nullptr || !info.DecodePacket(*sync) || !info.Sanitize())
        return LogMgr::Instance().LogWarning("NT_GAME_ACTION_SHOOT: an unusable throw dropped");
    // The echo goes to whoever threw: our own throw to the sender's bowler, the rival's to the receiver.
    if (slot == MySlot())
    {
        if (ZorvoNetSyncSend* s = syncSend.Get())
            s->ReceiveThrowInfo(info);
    }
    else if (ZorvoNetSyncReceive* r = syncReceive.Get())
        r->ReceiveThrowInfo(info);
}

// Reads the slot itself rather than through SlotOf, since all four fields come from one read. The
// slot is checked but not passed on: the event carries the fallen pins, the standing pins and the
// frame.
void GameNet::Receive_NT_GAME_ACTION_PINS(const MsgValue& data)
{
    uint32_t slot = 0, pins = 0, frame = 0;
    uint16_t remained = 0;
    Read("NT_GAME_ACTION_PINS", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("slot", slot);
             in.Read("pins", pins);
             in.Read("frame", frame);
             in.Read("remained", remained);
         });
    if (slot > 1 || pins > 10)
        return LogMgr::Instance().LogWarning("NT_GAME_ACTION_PINS: impossible values ignored");
    Raise("EVENT_NET_GAME_ACTION_PINS",
          {static_cast<int>(pins), Value(std::any(DecodeRemained(remained))), static_cast<int>(frame)});
}

// Aim records drive the rival's bowler, so they are ignored during our own turn or before a
// receiver has registered. Unlike a bad throw, a bad record is dropped without a log line.
void GameNet::Receive_NT_GAME_ACTION_CONTROL(const MsgValue& data)
{
    ZorvoNetSyncReceive* r = syncReceive.Get();
    if (OnLocalTurn() || r == nullptr)
        return;
    net::SyncControlInfo info;
    const MsgValue* sync = data.IsMap() ? data.Find("sync") : nullptr;
    if (sync != nullptr && info.DecodePacket(*sync) && info.Sanitize())
        r->ReceiveControlPacket(info);
}

// Follows the same gate as the control handler, for a single roll record. Without the turn check,
// rolls arriving in our own turn would be fed to the rival's receiver.
void GameNet::Receive_NT_GAME_SYNC_ROLL(const MsgValue& data)
{
    ZorvoNetSyncReceive* r = syncReceive.Get();
    if (OnLocalTurn() || r == nullptr)
        return;
    net::SyncRollSync record;
    const MsgValue* sync = data.IsMap() ? data.Find("sync") : nullptr;
    if (sync != nullptr && record.DecodePacket(*sync) && record.Sanitize())
        r->ReceiveRollSync(record);
}

void GameNet::Receive_NT_GAME_SYNC_PINS(const MsgValue& data)
{
    ZorvoNetSyncReceive* r = syncReceive.Get();
    if (OnLocalTurn() || r == nullptr)
        return;
    std::vector<net::SyncRollSync> records;
    const MsgValue* sync = data.IsMap() ? data.Find("sync") : nullptr;
    if (sync != nullptr)
        net::DecodeSyncList(*sync, records); // the records read before a bad one are kept
    // Each record is judged by itself, so one that Sanitize refuses is skipped and the others are
    // still delivered, in list order.
    for (net::SyncRollSync& record : records)
        if (record.Sanitize())
            r->ReceiveRollSync(record);
}

void GameNet::Receive_NT_GAME_SYNC_ITEMS(const MsgValue& data)
{
    ZorvoNetSyncReceive* r = syncReceive.Get();
    if (OnLocalTurn() || r == nullptr)
        return;
    std::vector<net::SyncItemSync> records;
    const MsgValue* sync = data.IsMap() ? data.Find("sync") : nullptr;
    if (sync != nullptr)
        net::DecodeSyncList(*sync, records);
    for (const net::SyncItemSync& record : records)
        r->ReceiveItemSync(record);
}

void GameNet::Receive_NT_GAME_END_TURN(const MsgValue&)
{
    Raise("EVENT_NET_GAME_END_TURN");
}

void GameNet::Receive_NT_GAME_UPDATE_MARK(const MsgValue& data)
{
    uint32_t slot = 0, frame = 0, index = 0, itemscore = 0, predict = 0;
    std::string mark;
    Read("NT_GAME_UPDATE_MARK", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("slot", slot);
             in.Read("frame", frame);
             in.Read("index", index);
             in.Read("mark", mark);
             in.Read("itemscore", itemscore);
             in.Read("predict", predict);
         });
    // "/" is the mark for a spare, and the spare challenge counts them here, before the mark event
    // goes out.
    if (Lane() != nullptr && Lane()->IsSpareMode() && mark == "/")
        Lane()->IncreaseSpareCount();
    // An empty std::function throws when called, so each hook is tested first. With no item-box
    // manager installed this counts as no hit.
    const bool boxHit = itemBoxes.pinBoxGet && itemBoxes.pinBoxGet();
    if (ZorvoNetData::Static != nullptr)
    {
        if (boxHit)
        {
            if (itemBoxes.setPinBonusExist)
                itemBoxes.setPinBonusExist(true);
            (OnLocalTurn() ? ZorvoNetData::Static->BonusScoreMine : ZorvoNetData::Static->BonusScoreRival) =
                itemscore;
            // Clearing the flag uses up the hit; otherwise the next mark would be credited with a
            // box as well.
            if (itemBoxes.setPinBoxGet)
                itemBoxes.setPinBoxGet(false);
        }
        else
            ZorvoNetData::Static->BonusScoreMine = ZorvoNetData::Static->BonusScoreRival = 0;
    }
    Raise("EVENT_NET_GAME_UPDATE_MARK", {static_cast<int>(slot), static_cast<int>(frame),
                                         static_cast<int>(index), mark, static_cast<int>(predict)});
}

void GameNet::Receive_NT_GAME_UPDATE_SCORE(const MsgValue& data)
{
    uint32_t slot = 0, frame = 0, score = 0;
    Read("NT_GAME_UPDATE_SCORE", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("slot", slot);
             in.Read("frame", frame);
             in.Read("score", score);
         });
    if (slot > 1)
        return LogMgr::Instance().LogWarning("NT_GAME_UPDATE_SCORE: slot ignored");
    // The condition picks which field is assigned: with our slot 0, a message for slot 1 writes
    // scoreRival. This depends on mySlot, so NT_GAME_START has to come first. The event is raised
    // even when there is no ZorvoNetData.
    if (ZorvoNetData::Static != nullptr)
        (static_cast<int>(slot) == MySlot() ? ZorvoNetData::Static->scoreMine
                                            : ZorvoNetData::Static->scoreRival) = static_cast<int>(score);
    Raise("EVENT_NET_GAME_UPDATE_SCORE",
          {static_cast<int>(slot), static_cast<int>(frame), static_cast<int>(score)});
}

void GameNet::Receive_NT_GAME_UPDATE_TIME(const MsgValue& data)
{
    float time = 0, bonus = 0;
    bool active = false, paused = false;
    Read("NT_GAME_UPDATE_TIME", data,
         [&](const net::MsgFieldReader& in)
         {
             uint32_t slot = 0;
             in.Read("slot", slot);
             in.Read("time", time);
             in.Read("bonus", bonus);
             in.Read("active", active);
             in.Read("paused", paused);
         });
    // The scaling by 0.001 turns milliseconds into seconds for the listener: 12500 becomes 12.5.
    Raise("EVENT_SPARE_MODE_REFRESH_REMAINED_TIME", {time * 0.001f, bonus * 0.001f, active, paused});
}

void GameNet::Receive_NT_GAME_END(const MsgValue& data)
{
    std::string result;
    Read("NT_GAME_END", data, [&](const net::MsgFieldReader& in) { in.Read("result", result); });
    // Kept as text because OwnRecord compares it with the text in the result records. The
    // converted value is stored before the event is raised, so a listener can already read it from
    // ZorvoNetData.
    m_strOwnResult = result;
    const eGAME_RESULT value = ZorvoNetData::GameResultFromText(result);
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::Static->gameResult = value;
    Raise("EVENT_NET_GAME_END", {static_cast<int>(value)});
    AnalyticsMgr::Instance().GameStartEndEvent(Stage(), false);
}

void GameNet::Receive_NT_GAME_RESULT(const MsgValue& data)
{
    bool nextGame = false;
    std::string roomId, password;
    uint32_t alleyId = 0, oilZone = 0;
    std::vector<ZorvoSocket::GamePlayResult> records;
    Read("NT_GAME_RESULT", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("nextGame", nextGame);
             // The room fields are read only when another game follows; otherwise they keep their
             // empty and zero defaults, and nothing below uses them.
             if (nextGame)
             {
                 in.Read("roomId", roomId);
                 in.Read("alleyId", alleyId);
                 in.Read("password", password);
                 in.Read("oil_zone", oilZone);
             }
             for (const MsgValue& element : net::ToList(in.Required("result")))
             {
                 ZorvoSocket::GamePlayResult r;
                 const net::MsgFieldReader m(element);
                 m.Read("slot", r.slot);
                 m.Read("bcoin", r.coin_before);
                 m.Read("acoin", r.coin_after);
                 m.Read("bstar", r.star_before);
                 m.Read("astar", r.star_after);
                 m.Read("addcoin", r.coin_add);
                 m.Read("addstar", r.star_add);
                 m.Read("winbonus", r.bonus_win);
                 m.Read("winbonuscoin", r.bonus_win_coin);
                 m.Read("losebonus", r.bonus_lose);
                 m.Read("losebonuscoin", r.bonus_lose_coin);
                 m.Read("chest_rare", r.chest_rare);
                 m.Read("totalscore", r.totalscore);
                 m.Read("str", r.result);
                 records.push_back(r);
             }
         });
    if (ZorvoNetData::Static == nullptr)
        return;
    ZorvoNetData& nd = *ZorvoNetData::Static;
    // Cleared first, so a result with fewer records cannot leave the previous game's entries
    // behind. With one record the rival stays empty, and with none both do.
    nd.gameResultMine.reset();
    nd.gameResultRival.reset();
    if (records.size() >= 2)
    {
        // Any slot other than 0 becomes 1, which keeps both indexes below inside the first two
        // records. The choice goes by position in the list, not by the slot field of a record.
        int mine = MySlot() == 0 ? 0 : 1;
        if (!m_bSlotKnown)
        {
            // The coins left by the stake come from the match deal. Without a deal the lowest
            // int64 stands in, a number no real balance should equal, so the coin test then
            // decides nothing and the slot-based guess remains the fallback.
            mine = OwnRecord(
                records, m_strOwnResult,
                nd.matchDealInfo ? nd.matchDealInfo->coin_after : std::numeric_limits<int64_t>::min(), mine);
            if (ZorvoNetManager* net = Net())
                net->mySlot = mine;
        }
        // The two positions always add up to 1: with mine at 1, ours is records[1] and the rival's
        // is records[0].
        nd.gameResultMine = records[static_cast<size_t>(mine)];
        nd.gameResultRival = records[static_cast<size_t>(1 - mine)];
        if (nd.gameResultRival->result == "giveup")
            Raise("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::RIVAL_GIVE_UP, eNOTI_POSITION::CENTER});
    }
    else if (records.size() == 1)
        nd.gameResultMine = records[0];
    ZorvoLaneMaster* lane = Lane();
    // The profile takes the server's final balance instead of adding the winnings up locally. In
    // other modes, or without a record of ours, it is left untouched.
    if (nd.gameResultMine && lane != nullptr && lane->IsPVPOrDeathMatch())
    {
        ZorvoNetData::PROFILE().coin(nd.gameResultMine->coin_after);
        ZorvoNetData::PROFILE().DoubleMode_BetMoney = nd.gameResultMine->bonus_win_coin;
        ZorvoNetData::PROFILE().iChest_Rare = nd.gameResultMine->chest_rare;
    }
    // Written after the profile update, so the mode question above is answered for the game that
    // just ended. A result without a next game switches the mode off again.
    if (lane != nullptr)
        lane->IsDeathMatchMode = nextGame;
    if (nextGame)
    {
        // The next alley and oil zone are stored before the event is raised, so a listener that
        // goes on to the next room already finds them set.
        ZorvoNetData::STAGE_INFO().SetDeathMatchSceneID(static_cast<int>(alleyId));
        ZorvoNetData::STAGE_INFO().SetOilzoneType(static_cast<int>(oilZone));
        Raise("EVENT_NET_SET_MATCH_ROOM_INFO", {roomId, password, alleyId});
    }
}

// Only logs the answer. The outcome of giving up is applied by the handlers of NT_GAME_END and
// NT_GAME_RESULT.
void GameNet::Receive_AK_GAME_GIVEUP(const MsgValue& data)
{
    LogMgr::Instance().Log("give-up answered " +
                           ZorvoSocket::ResultText(ZorvoPacketDecode::ReadResult(data, "AK_GAME_GIVEUP")));
}
} // namespace zorvo
