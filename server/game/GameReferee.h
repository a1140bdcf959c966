#pragma once
// The referee of one 1-vs-1 game: it runs the game's road for both clients and keeps the score.
//
// Per roll, in order: NT_GAME_UPDATE_FRAME to both, then CM_GAME_START_TURN to the bowler and
// CM_GAME_WAIT_TURN to the other; NT_GAME_ACTION_READY from both starts the turn clock (10600 to both);
// the bowler's aim (11000) is relayed, its throw (10800) echoed to both, its snapshots (11010, 11040,
// 11050) relayed; the bowler's pins (10900) are checked against the standing rack and scored with the
// client's own scoring code, then 10900, 11200 and 11300 go to both; NT_GAME_END_TURN from both
// (11100 to both) moves on to the next roll. Slot 0 bowls a frame, then slot 1 the same frame.
// Chat (NT_GAME_MESSAGE) goes to both with the sender's slot: an emoticon or phrase id, at most one
// a second per player.
//
// The referee never trusts a client's score: pins come only from the bowler, only while its ball is
// rolling, only for the current frame, and only when the standing pins it reports are a subset of the
// rack and the count matches; anything else is refused (logged) and the turn clock runs on. A bowler
// who runs out of time gets NT_GAME_ACTION_TIMEOUT and a roll of 0. Sync records are decoded,
// sanitised and re-encoded before they are relayed.
//
// A player whose link drops is waited for (NT_GAME_WAIT_LEAVE_OPPONENT to the other; the clock stops);
// a rejoin within rejoinSeconds goes on (NT_GAME_REJOIN_OPPONENT with the time left); staying away
// longer, leaving the room, or RQ_GAME_GIVEUP loses by give-up. At the end the settlement hook pays
// out (one store transaction); NT_GAME_END and NT_GAME_RESULT follow. A played draw with both players
// here goes on to a death match: the settings' nextGame hook makes its room, the stakes stay taken
// and the result names the room (nextGame true, roomId, password, alleyId, oil_zone); the death match
// is decided frame by frame on pins, and another draw goes on again, so the series ends with a
// winner paid the pot once. A draw with no next game (a game never started, a player gone, no room
// made) returns both stakes (nextGame false). A played game also pays each player's pin-set bonus (the
// win bonus to the winner; the consolation to the loser, unless it gave up, and to both in a draw):
// paid in the same transaction, it travels in winbonuscoin / losebonuscoin, and acoin and addcoin
// stand for the stake's outcome alone, which the result screen counts first and then adds the bonus.
//
// Around the road (GameRefereeItems.cpp), with the players' belongings in a GameLocker:
// - consumables: each roll starts with the bowler's counts to both (NT_GAME_UPDATE_ITEM); the bowler
//   may buy one before its throw (RQ_GAME_BUY_CONSUME_ITEM: the price checked and taken with the item
//   added in one store transaction, AK_GAME_BUY_CONSUME_ITEM to the buyer, the new counts to both);
//   a throw uses one of each consumable the bowler holds, taken on the store, the counts to both;
// - item boxes: each turn (the first roll of a bowler's frame) gets one box, its bonus and placement
//   (NT_GAME_SPAWN_ITEMS_SCORE, then _INDEX) to both; the bowler's item sync of the box while its ball
//   rolls collects it once, and the roll's mark carries the bonus, added to the bowler's total;
// - bowl change (NT_GAME_EQUIP_BOWL): the bowler, before its throw, for the ball of the coming roll,
//   only a ball it owns; echoed to both, a refusal (res 30) to the asker alone;
// - the double-or-stop bet is never continued: a stop is granted, a go is answered with a stop; the
//   ad bonus belongs to the spare challenge and is refused here; these are answered after the end too;
// - the developer commands (win, lose, draw) are obeyed only in developer mode, refused otherwise.
//
// Pure logic on a caller's clock: no sockets, no threads. The game room feeds it and sends what
// TakeOutgoing() gives.

#include "game/codec/MsgValue.h"
#include "game/codec/SyncRecords.h"
#include "game/rules/ZorvoScoreCalculate.h"
#include "server/Store.h"
#include "server/game/StageRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::server
{
struct GameSeat
{
    int64_t accountIdx = 0;
    std::string name;
};

// The room of the death-match game that follows a draw, as the players are told it.
struct NextGame
{
    std::string roomId;
    std::string password;
    uint32_t alleyId = 0;
    uint32_t oilZone = 0;
};

struct GameSettings
{
    StageRule stage;
    std::string roomId;
    double startSeconds = 60;             // both players joined and ready by then, or the game is decided
    double graceSeconds = 5;              // added to the stage's turn time (the clients time out first)
    double rollSeconds = 40;              // from the throw to the pins report
    double endTurnSeconds = 20;           // for both END_TURNs after a roll
    double rejoinSeconds = 25;            // a dropped player may come back this long
    bool developerMode = false;           // the developer commands are obeyed only then
    std::vector<ConsumeRule> consumables; // sold during the game
    std::vector<int32_t> boxBonuses;      // what an item box may hold; none: no boxes
    uint64_t seed = 0;                    // of the boxes' bonuses and placements
    std::array<PinBonus, 2> pins{};       // each seat's equipped pin set
    // A game of the death-match series: its stakes were taken for the game before it, the total is
    // the pins knocked down (no strike or spare bonus) and the first frame both have bowled with one
    // player ahead decides it.
    bool deathMatch = false;
    // Makes the room of the death-match game after a played draw, both players still here (the same
    // seats and stage); nothing when none can be made, and the stakes then go back.
    std::function<std::optional<NextGame>()> nextGame;
};

// The players' belongings as the store keeps them (the game room's is the real store).
class GameLocker
{
public:
    virtual ~GameLocker() = default;
    virtual std::vector<OwnedItem> Items(int slot) = 0;
    // One transaction for the player in `slot`: applied whole or not at all.
    virtual ChangeResult Apply(int slot, int64_t coinDelta, int64_t goldDelta,
                               std::vector<ItemDelta> items) = 0;
};

// What one slot's game pays out, filled by the settlement hook (wallet before and after).
struct SlotPayout
{
    int64_t coinBefore = 0;
    int64_t coinAfter = 0;
    int64_t starBefore = 0;
    int64_t starAfter = 0;
};

// What one player did in the game, for the missions, achievements and league.
struct SlotStats
{
    // Counted as the game's own score sheet counts them (ZorvoMarkTally).
    int32_t strikes = 0, spares = 0, doubles = 0, turkeys = 0;
    bool perfect = false;
};

struct Settlement
{
    std::string roomId;
    std::array<int64_t, 2> coinDelta{}; // the pin bonus included
    std::array<int64_t, 2> pinBonus{};  // what the pin sets add
    std::array<int64_t, 2> starDelta{};
    std::array<std::string, 2> results; // "win", "lose", "giveup" or "draw"
    std::array<SlotStats, 2> stats;
    bool nextGame = false; // a draw whose stakes carry over to the death match that follows
    double seconds = 0;    // from the start of the game
    bool started = false;
};

class GameReferee
{
public:
    static constexpr int kBoth = -1;
    static constexpr uint16_t kFullRack = 0x7FE; // bits 1..10
    // A snapshot list holds at most one record per body of the lane (the ball and ten pins), and a
    // snapshot's step count (physics steps of 0.02 s since the throw) must not lie past the roll's
    // time limit, nor more than kStepSlack steps behind the time since the throw. (A client may step
    // ahead of the clock: a headless one rolls faster than real time.)
    static constexpr size_t kLaneBodies = 11;
    static constexpr double kStepSeconds = 0.02;
    static constexpr double kStepSlack = 250;

    enum class Phase
    {
        WaitStart, // players join and send NT_GAME_READY
        Prepare,   // turn sent, waiting for NT_GAME_ACTION_READY from both
        Aim,       // turn clock running, waiting for the throw
        Roll,      // ball rolling, waiting for the bowler's pins
        EndTurn,   // roll scored, waiting for NT_GAME_END_TURN from both
        Ended,
    };

    struct Outgoing
    {
        int slot = kBoth; // 0, 1 or kBoth
        net::MsgValue message;
    };

    // Pays the game out: nothing when the store refused (the result then shows no change).
    using SettleHook = std::function<std::optional<std::array<SlotPayout, 2>>(const Settlement&)>;

    // `locker` (may be null: nothing can be bought, used or changed) must outlive the referee.
    GameReferee(GameSettings settings, std::array<GameSeat, 2> seats, SettleHook settle, double now,
                GameLocker* locker = nullptr);

    void Joined(int slot, double now);
    void Left(int slot, bool consented, double now);
    // A game message of the player in `slot`; `data` may be null.
    void Message(int slot, uint16_t cmd, const net::MsgValue* data, double now);
    void Tick(double now);

    std::vector<Outgoing> TakeOutgoing();

    Phase GetPhase() const { return m_phase; }
    bool Ended() const { return m_phase == Phase::Ended; }
    int Frame() const { return m_frame; }
    int Bowler() const { return m_bowler; }
    uint16_t Standing() const { return m_standing; }
    // The bowled score and the item-box bonuses collected.
    int Total(int slot) const;
    // "win", "lose", "giveup" or "draw" per slot once ended.
    const std::array<std::string, 2>& Results() const { return m_results; }

private:
    struct SlotState
    {
        GameSeat seat;
        bool connected = false;
        bool everJoined = false;
        bool ready = false;
        bool actionReady = false;
        bool endTurn = false;
        double awaySince = 0;
        ZorvoScoreCalculate score;
        ZorvoMarkTally marks;
        int boxBonus = 0; // collected from item boxes
        double lastChat = -1e9;
    };

    // The item box of the current turn.
    struct Box
    {
        bool placed = false;
        bool collected = false;
        bool hitThisRoll = false;
        int32_t bonus = 0;
        uint32_t index = 0;
    };

    void Emit(int slot, net::MsgValue message);
    void StartGame(double now);
    void BeginRoll(double now);
    // The frame, the turn messages, the bowler's consumables and, when `withBox`, the turn's box: to
    // one slot, or kBoth (the turn message then to each slot as it is).
    void EmitTurn(int to, bool withBox);
    void PlaceBox();
    void EmitBox(int to);
    void EmitItems(int to, int slot);
    void OnBuy(int slot, const net::MsgValue* data);
    void UseConsumables(int slot);
    void OnEquipBowl(int slot, const net::MsgValue* data);
    void OnItemSync(int slot, const std::vector<net::SyncItemSync>& records);
    bool OnAnyTime(int slot, uint16_t cmd);
    void OnCheat(int slot, uint16_t cmd);
    void OnActionReady(int slot, double now);
    void OnRelay(int slot, uint16_t cmd, const net::MsgValue* data, double now);
    void OnShoot(int slot, const net::MsgValue* data, double now);
    void OnPins(int slot, const net::MsgValue* data, double now);
    void OnEndTurn(int slot, double now);
    void ScoreRoll(int pins, uint16_t remained, double now);
    void Advance(double now);
    void EndGame(std::optional<int> gaveUp);
    // winner -1: a draw.
    void Finish(int winner, bool byGiveUp);
    int Bowled(int slot) const;
    double m_startedAt = 0;
    double m_now = 0;
    void CheckClock(double now);
    bool Present(int slot) const { return m_slots[static_cast<size_t>(slot)].connected; }
    SlotState& At(int slot) { return m_slots[static_cast<size_t>(slot)]; }
    int Predict(int slot) const;

    GameSettings m_settings;
    std::array<SlotState, 2> m_slots;
    SettleHook m_settle;
    GameLocker* m_locker = nullptr;
    std::vector<Outgoing> m_out;
    Box m_box;
    uint64_t m_random = 0;

    Phase m_phase = Phase::WaitStart;
    double m_deadline = 0;    // of the current phase
    double m_rollStart = 0;   // when the current throw was released
    double m_pausedLeft = -1; // the clock's time left while the bowler is away
    int m_frame = 1;
    int m_bowler = 0;
    int m_rollInFrame = 0;
    uint16_t m_standing = kFullRack;
    std::array<std::string, 2> m_results;
};
} // namespace zorvo::server
