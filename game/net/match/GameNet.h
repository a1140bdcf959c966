#pragma once
// The game room's messages of a networked game: readiness, start, frames and turns, the aim and throw
// stream routed to the sync pair, each roll's pins, mark and score, the spare challenge's clock, the
// end and the result, giving up; and items, item boxes, the bowl change, the double-or-stop bet, the
// ad bonus, chat and the rival leaving and coming back. Installed into the game table of the network
// session manager (ZorvoNetFamilies.cpp); it also makes the lane's sync pair when a game starts
// (ZorvoLaneMaster::addNetSync).
//
// Game-room messages are fire-and-forget and never open the common failure popup. Peer values are
// checked: a slot outside {0, 1} drops the message, sync records are sanitised (non-finite numbers
// refused, quaternions normalised, ratios clamped) and ids outside 0..10 refused. Main thread only.
//
// The result records come one per slot, slot 0 first. Our slot is learnt from NT_GAME_START; a game
// that ends before it (a give-up or an empty seat while loading) finds our record by the outcome
// NT_GAME_END gave us (and, in a draw, by the coins the stake left us), never by an old game's slot.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/data/ZorvoSocketMessages.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
class ZorvoNetManager;
class ZorvoNetSyncSend;
class ZorvoNetSyncReceive;

class GameNet : public Component
{
    ZORVO_CLASS(GameNet, Component)

public:
    using Handler = void (GameNet::*)(const net::MsgValue&);
    struct Entry
    {
        ZorvoSocket::ZorvoPacket cmd;
        Handler handler;
    };
    static const std::vector<Entry>& GameTable();

    Handle<ZorvoNetSyncSend> syncSend;
    Handle<ZorvoNetSyncReceive> syncReceive;

    // The item-box manager's two flags (a box was hit by this roll; its bonus is shown), set by the
    // in-match items when they exist.
    struct ItemBoxFlags
    {
        std::function<bool()> pinBoxGet;
        std::function<void(bool)> setPinBoxGet;
        std::function<void(bool)> setPinBonusExist;
    };
    static inline ItemBoxFlags itemBoxes;

    // --- senders
    void Send_NT_GAME_PONG();
    void Send_NT_GAME_READY();
    void Send_NT_GAME_ACTIONR_READY();
    void Send_NT_GAME_ACTION_PINS(int deadPin, int frame, const std::vector<int>& standing);
    void Send_NT_GAME_END_TURN();
    void Send_RQ_GAME_GIVEUP();
    void Send_NT_GAME_MESSAGE(int imoji);
    void Send_RQ_GAME_BUY_CONSUME_ITEM(int iItemID);
    void BroadcastUseItem(int itemId);
    void BroadcastChangeItem(int itemId);
    void Send_RQ_DOUBLE_MODE_GO();
    void Send_RQ_DOUBLE_MODE_STOP();
    // The sync sender's stream (NT_GAME_ACTION_CONTROL, _SHOOT, NT_GAME_SYNC_ROLL, _PINS, _ITEMS).
    void BroadcastSync(ZorvoSocket::ZorvoPacket cmd, net::MsgValue sync);

    // --- bus requests
    void EVENT_NET_SEND_GAME_READY() { Send_NT_GAME_READY(); }
    void EVENT_NET_SEND_GAME_ACTION_READY() { Send_NT_GAME_ACTIONR_READY(); }
    void EVENT_NET_SEND_GAME_END_TURN() { Send_NT_GAME_END_TURN(); }
    void EVENT_NET_SEND_GAME_ACTION_PINS(int frame, int deadPins, const std::vector<int>& standing)
    {
        Send_NT_GAME_ACTION_PINS(deadPins, frame, standing);
    }
    void EVENT_NET_SEND_GIVEUP() { Send_RQ_GAME_GIVEUP(); }
    void EVENT_NET_SEND_CHAT(int msgID) { Send_NT_GAME_MESSAGE(msgID); }
    void EVENT_NET_SEND_CONSUME_ITEM(int iItemID) { Send_RQ_GAME_BUY_CONSUME_ITEM(iItemID); }
    void EVENT_NET_CHANGE_BOWL(int bowlId) { BroadcastChangeItem(bowlId); }
    void EVENT_NET_SEND_DOUBLE_MODE_GO() { Send_RQ_DOUBLE_MODE_GO(); }
    void EVENT_NET_SEND_DOUBLE_MODE_STOP() { Send_RQ_DOUBLE_MODE_STOP(); }
    void EVENT_NET_SEND_GAME_EQUIP_BOWL(int iBowlID, int iEquip);
    void EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS(bool bWatched);
    void EVENT_NET_SEND_NT_GAME_CHEAT_WIN();
    void EVENT_NET_SEND_NT_GAME_CHEAT_LOSE();
    void EVENT_NET_SEND_NT_GAME_CHEAT_DRAW();
    void EVENT_NET_SEND_NT_GAME_ACTION_CHEAT();
    void EVENT_NET_SEND_NT_GAME_CHEAT_TUT_RECORD();
    void EVENT_NET_REGISTER_GAME_SYNC_SEND(ZorvoNetSyncSend* sender);
    void EVENT_NET_REGISTER_GAME_SYNC_RECEIVE(ZorvoNetSyncReceive* receiver);
    // A game room is being entered: our slot in it is not known until its NT_GAME_START.
    void EVENT_NET_ENTER_GAME_STATE();

    // --- handlers: the flow of a game
    void Receive_AK_GAME_SERVER_PING(const net::MsgValue& data);
    void Receive_NT_GAME_START(const net::MsgValue& data);
    void Receive_NT_GAME_UPDATE_FRAME(const net::MsgValue& data);
    void Receive_CM_GAME_START_TURN(const net::MsgValue& data);
    void Receive_CM_GAME_WAIT_TURN(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_READY(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_TIMEOUT(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_SHOOT(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_PINS(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_CONTROL(const net::MsgValue& data);
    void Receive_NT_GAME_SYNC_ROLL(const net::MsgValue& data);
    void Receive_NT_GAME_SYNC_PINS(const net::MsgValue& data);
    void Receive_NT_GAME_SYNC_ITEMS(const net::MsgValue& data);
    void Receive_NT_GAME_END_TURN(const net::MsgValue& data);
    void Receive_NT_GAME_UPDATE_MARK(const net::MsgValue& data);
    void Receive_NT_GAME_UPDATE_SCORE(const net::MsgValue& data);
    void Receive_NT_GAME_UPDATE_TIME(const net::MsgValue& data);
    void Receive_NT_GAME_END(const net::MsgValue& data);
    void Receive_NT_GAME_RESULT(const net::MsgValue& data);
    void Receive_AK_GAME_GIVEUP(const net::MsgValue& data);
    // --- handlers: items, bets, chat, presence
    void Receive_NT_GAME_MESSAGE(const net::MsgValue& data);
    void Receive_AK_GAME_BUY_CONSUME_ITEM(const net::MsgValue& data);
    void Receive_NT_GAME_UPDATE_ITEM(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_USE_ITEM(const net::MsgValue& data);
    void Receive_NT_GAME_ACTION_CHANGE_ITEM(const net::MsgValue& data);
    void Receive_NT_GAME_SPAWN_ITEMS_INDEX(const net::MsgValue& data);
    void Receive_NT_GAME_SPAWN_ITEMS_SCORE(const net::MsgValue& data);
    void Receive_AK_GAME_BET_GO(const net::MsgValue& data);
    void Receive_AK_GAME_BET_STOP(const net::MsgValue& data);
    void Receive_NT_GAME_EQUIP_BOWL(const net::MsgValue& data);
    void Receive_NT_GAME_WAIT_AD_BONUS(const net::MsgValue& data);
    void Receive_AK_GAME_VIEW_AD_BONUS(const net::MsgValue& data);
    void Receive_NT_GAME_WAIT_LEAVE_OPPONENT(const net::MsgValue& data);
    void Receive_NT_GAME_REJOIN_OPPONENT(const net::MsgValue& data);

    // The standing-pin mask: bit n set when pin n (1..10) stands.
    static uint16_t EncodeRemained(const std::vector<int>& pins);
    static std::vector<int> DecodeRemained(uint16_t mask);

    // Which of the first two result records is ours when the game never started: the one whose
    // outcome ("win", "lose", "giveup", "draw") is the one NT_GAME_END gave us; when both or neither
    // match, the one whose coins before the payout are what the stake left us; else `fallback`.
    static int OwnRecord(const std::vector<ZorvoSocket::GamePlayResult>& records,
                         const std::string& ownResult, int64_t coinsAfterStake, int fallback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ZorvoNetManager* Net() const;
    void Send(net::MsgValue message);
    int MySlot() const;
    bool OnLocalTurn() const;
    // The slot of a message, or -1 (logged) when it is not 0 or 1.
    static int SlotOf(const net::MsgValue& data, const char* name);

    bool m_bSlotKnown = true;   // NT_GAME_START of this game room was heard
    std::string m_strOwnResult; // the outcome NT_GAME_END gave us ("" before it)
};
} // namespace zorvo
