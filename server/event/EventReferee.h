#pragma once
// The referee of one event challenge: a single player, slot 0, on the road of the game room.
//
// Strike challenge: one ball at a full rack per frame for the rule's frames; the score is the strikes.
// Spare challenge: one ball per attempt at a rack the server picks (two to four pins left standing, as
// a first ball leaves them), for as long as the run's clock lasts; the score is the spares. The clock
// runs while the player aims and stops while the ball rolls and the turn ends; every change is told
// with NT_GAME_UPDATE_TIME (milliseconds left, the bonus just granted, active, paused). When it runs
// out the attempt is over (NT_GAME_ACTION_TIMEOUT after a throw that was not made) and the bonus
// advert is offered (NT_GAME_WAIT_AD_BONUS): a watched advert adds the rule's bonus seconds once per
// run; a declined one, or none within adDecisionSeconds, ends the run.
//
// Per ball: NT_GAME_UPDATE_FRAME (frame or attempt number, standing pins), CM_GAME_START_TURN;
// NT_GAME_ACTION_READY from the player starts the turn clock (10600 back); the throw (10800) is
// echoed; the pins (10900) are checked against the standing rack (a subset, the count matching) and
// answered with 10900, 11200 (mark "X", "/", "-" or the count) and 11300 (the score so far);
// NT_GAME_END_TURN from the player (11100 back) moves on. Nothing the player reports is trusted
// beyond that check. A player who leaves, gives up or stays away past rejoinSeconds ends the run as it
// stands; a run that never started is not scored and its fee goes back.
//
// At the end the finish hook pays the run out (one store transaction); NT_GAME_END and NT_GAME_RESULT
// follow. Pure logic on a caller's clock: no sockets, no threads.

#include "game/codec/MsgValue.h"
#include "server/event/EventRules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zorvo::server
{
struct EventSettings
{
    EventRule rule;
    std::string roomId;
    int64_t account = 0;
    int64_t feePaid = 0;           // returned when the run never starts
    double startSeconds = 60;      // joined and ready by then, or the run is called off
    double graceSeconds = 5;       // added to the turn time (the client times out first)
    double rollSeconds = 40;       // from the throw to the pins report
    double endTurnSeconds = 20;    // for the END_TURN after a roll
    double rejoinSeconds = 25;     // a dropped player may come back this long
    double adDecisionSeconds = 60; // to answer the bonus advert offer
    uint32_t seed = 1;             // of the spare racks
};

// What a finished run earned, for the finish hook.
struct EventOutcome
{
    std::string roomId;
    int64_t account = 0;
    EventKind kind = EventKind::Spare;
    bool started = false;
    int32_t successes = 0; // spares or strikes
    int32_t strikes = 0, spares = 0;
    double seconds = 0;
    int64_t refund = 0; // the fee, when the run never started
};

// What the hook paid (the wallet before and after).
struct EventPayout
{
    int64_t coinBefore = 0, coinAfter = 0;
    int64_t gold = 0;
    int32_t chestRare = -1;
};

class EventReferee
{
public:
    static constexpr uint16_t kFullRack = 0x7FE; // bits 1..10

    enum class Phase
    {
        WaitStart,
        Prepare,
        Aim,
        Roll,
        EndTurn,
        AdOffer,
        Ended,
    };

    using FinishHook = std::function<std::optional<EventPayout>(const EventOutcome&)>;

    EventReferee(EventSettings settings, FinishHook finish, double now);

    void Joined(double now);
    void Left(bool consented, double now);
    void Message(uint16_t cmd, const net::MsgValue* data, double now);
    void Tick(double now);

    // The messages for the player, in order.
    std::vector<net::MsgValue> TakeOutgoing();

    Phase GetPhase() const { return m_phase; }
    bool Ended() const { return m_phase == Phase::Ended; }
    int Frame() const { return m_frame; }
    uint16_t Standing() const { return m_standing; }
    int32_t Successes() const { return m_successes; }
    double ClockLeft(double now) const;

    // A spare rack: the pins a first ball leaves standing, two to four of them (bits 1..10).
    static uint16_t SpareRack(std::mt19937& random);

private:
    bool Spare() const { return m_settings.rule.kind == EventKind::Spare; }
    void Emit(net::MsgValue message);
    void StartGame(double now);
    void BeginBall(double now);
    void OnShoot(const net::MsgValue* data, double now);
    void OnPins(const net::MsgValue* data, double now);
    void ScoreBall(int pins, uint16_t remained, double now);
    void Advance(double now);
    void RunOutOfTime(double now);
    void OnAdAnswer(const net::MsgValue* data, double now);
    void SendTime(double bonus, double now);
    void StopClock(double now);
    void EndGame();

    EventSettings m_settings;
    FinishHook m_finish;
    std::vector<net::MsgValue> m_out;
    std::mt19937 m_random;

    Phase m_phase = Phase::WaitStart;
    bool m_connected = false, m_everJoined = false;
    double m_awaySince = 0;
    double m_deadline = 0;
    double m_startedAt = 0, m_now = 0;
    // The spare clock: the seconds left when it last stopped, and since when it runs (< 0: stopped).
    double m_clockLeft = 0;
    double m_clockSince = -1;
    bool m_adUsed = false;
    int m_frame = 0;
    uint16_t m_standing = kFullRack;
    int32_t m_successes = 0, m_strikes = 0, m_spares = 0;
};
} // namespace zorvo::server
