/*
 * Runs one solo challenge as a state machine driven by the player's messages and by Tick, with
 * times in seconds from the caller. A ball goes through Prepare, Aim, Roll and EndTurn: BeginBall
 * opens it, OnShoot and OnPins carry it on, ScoreBall closes it and Advance picks the next step.
 * The handlers share m_phase, which decides what is accepted, and m_deadline, which Tick enforces
 * while the player is connected. Emit only queues, so the caller must collect the messages with
 * TakeOutgoing. A run ends only in EndGame, which calls the finish hook once.
 */
#include "server/event/EventReferee.h"

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"
#include "game/codec/ZorvoPacket.h"
#include "server/ResultAnswer.h"
#include "server/ServerLog.h"
#include "server/game/PinsReport.h"

#include <algorithm>

namespace zorvo::server
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{
constexpr int kPins = 10;

MsgValue Slot0()
{
    MsgValue data = MsgValue::EmptyMap();
    data.Set("slot", net::UIntValue(0));
    return data;
}
} // namespace

// The seed is read from m_settings, not from the moved-from parameter; this needs m_settings to
// stay declared before m_random.
EventReferee::EventReferee(EventSettings settings, FinishHook finish, double now)
    : m_settings(std::move(settings)), m_finish(std::move(finish)), m_random(m_settings.seed)
{
    m_deadline = now + m_settings.startSeconds;
    m_clockLeft = m_settings.rule.runSeconds;
    m_now = now;
}

// Shuffles the pin numbers and takes the first two to four, so no pin is drawn twice. Pin n is bit
// n and bit 0 stays clear, as in kFullRack: pins 3, 7 and 10 give 8 + 128 + 1024 = 0x488.
uint16_t EventReferee::SpareRack(std::mt19937& random)
{
    std::vector<int> pins{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::shuffle(pins.begin(), pins.end(), random);
    const int count = std::uniform_int_distribution<int>(2, 4)(random);
    uint16_t mask = 0;
    for (int i = 0; i < count; ++i)
        mask = static_cast<uint16_t>(mask | (1u << pins[static_cast<size_t>(i)]));
    return mask;
}

std::vector<MsgValue> EventReferee::TakeOutgoing()
{
    return std::exchange(m_out, {});
}

void EventReferee::Emit(MsgValue message)
{
    m_out.push_back(std::move(message));
}

double EventReferee::ClockLeft(double now) const
{
    // While stopped, m_clockLeft is the answer itself. While running, the time since m_clockSince
    // comes off: 30 seconds left at 100 reads 18 at 112, and never less than 0.
    if (m_clockSince < 0)
        return m_clockLeft;
    return std::max(0.0, m_clockLeft - (now - m_clockSince));
}

void EventReferee::StopClock(double now)
{
    // Save the seconds before clearing m_clockSince, because ClockLeft reads it. On a stopped
    // clock this changes nothing.
    m_clockLeft = ClockLeft(now);
    m_clockSince = -1;
}

void EventReferee::SendTime(double bonus, double now)
{
    const double left = ClockLeft(now);
    MsgValue data = Slot0();
    // Seconds become milliseconds for the game: 12.5 is sent as 12500.
    data.Set("time", MsgValue::Float32(static_cast<float>(left * 1000.0)));
    data.Set("bonus", MsgValue::Float32(static_cast<float>(bonus * 1000.0)));
    data.Set("active", MsgValue(left > 0 && m_phase != Phase::AdOffer && m_phase != Phase::Ended));
    data.Set("paused", MsgValue(m_clockSince < 0));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_TIME, std::move(data)));
}

void EventReferee::Joined(double now)
{
    // m_now never goes back; EndGame takes no time argument and measures the run with it.
    m_now = std::max(m_now, now);
    const bool rejoin = m_everJoined;
    m_connected = true;
    m_everJoined = true;
    // A first join sends nothing: the run waits for NT_GAME_READY.
    if (!rejoin || m_phase == Phase::WaitStart || m_phase == Phase::Ended)
        return;
    // The turn messages may have been lost with the link.
    if (m_phase == Phase::Prepare || m_phase == Phase::Aim)
    {
        // Repeats the current frame and rack instead of calling BeginBall, which would raise the
        // frame number and draw new pins.
        MsgValue frame = MsgValue::EmptyMap();
        frame.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
        frame.Set("remained", net::UShortValue(m_standing));
        Emit(net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_FRAME, std::move(frame)));
        MsgValue turn = MsgValue::EmptyMap();
        turn.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
        Emit(net::MakeMessage(ZorvoPacket::CM_GAME_START_TURN, std::move(turn)));
        // Back to Prepare with a fresh turn time, even from Aim, so the player's next
        // NT_GAME_ACTION_READY is accepted again.
        m_phase = Phase::Prepare;
        m_deadline = now + m_settings.rule.turnSeconds + m_settings.graceSeconds;
    }
    if (Spare())
        SendTime(0, now);
}

void EventReferee::Left(bool consented, double now)
{
    m_now = std::max(m_now, now);
    // A second departure is ignored, so m_awaySince keeps the time of the first and the rejoin
    // wait is not extended.
    if (!m_connected)
        return;
    m_connected = false;
    m_awaySince = now;
    if (m_phase == Phase::Ended)
        return;
    if (consented)
        return EndGame();
    StopClock(now); // time away is not the player's
}

void EventReferee::Message(uint16_t cmd, const MsgValue* data, double now)
{
    m_now = std::max(m_now, now);
    if (m_phase == Phase::Ended)
        return;
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::NT_GAME_READY:
        // Accepted only in WaitStart, so a repeated ready cannot restart a run.
        if (m_phase == Phase::WaitStart && m_connected)
            StartGame(now);
        return;
    case ZorvoPacket::NT_GAME_ACTION_READY:
        if (m_phase != Phase::Prepare)
            return;
        Emit(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_READY, Slot0()));
        m_phase = Phase::Aim;
        // The turn time starts afresh here; what was spent in Prepare does not count against the
        // aim.
        m_deadline = now + m_settings.rule.turnSeconds + m_settings.graceSeconds;
        if (Spare())
        {
            m_clockSince = now;
            SendTime(0, now);
        }
        return;
    case ZorvoPacket::NT_GAME_ACTION_SHOOT:
        return OnShoot(data, now);
    case ZorvoPacket::NT_GAME_ACTION_CONTROL:
    case ZorvoPacket::NT_GAME_SYNC_ROLL:
    case ZorvoPacket::NT_GAME_SYNC_PINS:
    case ZorvoPacket::NT_GAME_SYNC_ITEMS:
        return; // nobody watches a solo run
    case ZorvoPacket::NT_GAME_ACTION_PINS:
        return OnPins(data, now);
    case ZorvoPacket::NT_GAME_END_TURN:
        // The first END_TURN leaves this phase through Advance, so a duplicate cannot skip a ball.
        if (m_phase != Phase::EndTurn)
            return;
        Emit(net::MakeMessage(ZorvoPacket::NT_GAME_END_TURN, Slot0()));
        return Advance(now);
    case ZorvoPacket::RQ_GAME_VIEW_AD_BONUS:
        return OnAdAnswer(data, now);
    case ZorvoPacket::RQ_GAME_GIVEUP:
    {
        // Queued before EndGame so that the answer comes ahead of NT_GAME_END.
        Emit(ResultAnswer(ZorvoPacket::AK_GAME_GIVEUP, ZorvoPacket::RESPONSE_OK));
        return EndGame();
    }
    default:
        log::Info("event {}: command {} not handled in a challenge; dropped", m_settings.roomId, cmd);
    }
}

void EventReferee::StartGame(double now)
{
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_START, Slot0()));
    m_startedAt = now;
    // BeginBall adds one before it sends, so the first ball is frame 1.
    m_frame = 0;
    BeginBall(now);
}

void EventReferee::BeginBall(double now)
{
    ++m_frame;
    // Chosen before the frame message, which carries it; OnPins later checks the report against
    // the same mask.
    m_standing = Spare() ? SpareRack(m_random) : kFullRack;
    MsgValue frame = MsgValue::EmptyMap();
    frame.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    frame.Set("remained", net::UShortValue(m_standing));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_FRAME, std::move(frame)));
    MsgValue turn = MsgValue::EmptyMap();
    turn.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    Emit(net::MakeMessage(ZorvoPacket::CM_GAME_START_TURN, std::move(turn)));
    m_phase = Phase::Prepare;
    m_deadline = now + m_settings.rule.turnSeconds + m_settings.graceSeconds;
    if (Spare())
        SendTime(0, now);
}

void EventReferee::OnShoot(const MsgValue* data, double now)
{
    // Prepare is accepted as well as Aim, so a throw counts even when no NT_GAME_ACTION_READY came
    // first.
    if (m_phase != Phase::Aim && m_phase != Phase::Prepare)
        return log::Warn("event {}: a throw out of turn refused", m_settings.roomId);
    net::SyncThrowInfo info;
    const MsgValue* sync = data && data->IsMap() ? data->Find("sync") : nullptr;
    // A refused throw leaves the phase and the deadline alone, so the player can still throw until
    // the turn runs out.
    if (!sync || !info.DecodePacket(*sync) || !info.Sanitize())
        return log::Warn("event {}: an unreadable throw refused", m_settings.roomId);
    MsgValue echo = Slot0();
    // Encoded again from info after Sanitize, rather than passing on the player's own value.
    echo.Set("sync", info.EncodePacket());
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_SHOOT, std::move(echo)));
    m_phase = Phase::Roll;
    m_deadline = now + m_settings.rollSeconds;
    if (Spare())
    {
        StopClock(now); // the ball's roll is not aiming time
        SendTime(0, now);
    }
}

void EventReferee::OnPins(const MsgValue* data, double now)
{
    if (m_phase != Phase::Roll)
        return log::Warn("event {}: a pins report out of turn refused", m_settings.roomId);
    // With no valid report the phase stays Roll: another report may follow, or Tick scores the
    // ball as a miss at the deadline.
    if (const auto report = ReadPinsReport(data, m_frame, m_standing, "event", m_settings.roomId))
        ScoreBall(report->pins, report->remained, now);
}

// Turns one ball into its mark, counters and three messages, then waits for END_TURN. On a spare
// rack of three pins, three down with remained 0 gives "/", two down gives "2" and none gives "-".
// Ten down in a strike run gives "X". Only "X" and "/" raise m_successes, which is also the score
// sent.
void EventReferee::ScoreBall(int pins, uint16_t remained, double now)
{
    std::string mark = std::to_string(pins);
    if (!Spare() && pins == kPins)
    {
        mark = "X";
        ++m_strikes;
        ++m_successes;
    }
    else if (Spare() && remained == 0 && pins > 0)
    {
        mark = "/";
        ++m_spares;
        ++m_successes;
    }
    else if (pins == 0)
        mark = "-";

    MsgValue report = Slot0();
    report.Set("pins", net::UIntValue(static_cast<uint32_t>(pins)));
    report.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    report.Set("remained", net::UShortValue(remained));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_PINS, std::move(report)));

    MsgValue markData = Slot0();
    markData.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    markData.Set("index", net::UIntValue(Spare() ? 1u : 0u)); // a spare attempt is a second ball
    markData.Set("mark", MsgValue(mark));
    markData.Set("itemscore", net::UIntValue(0));
    markData.Set("predict", net::UIntValue(static_cast<uint32_t>(m_successes)));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_MARK, std::move(markData)));

    MsgValue score = Slot0();
    score.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    score.Set("score", net::UIntValue(static_cast<uint32_t>(m_successes)));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_SCORE, std::move(score)));

    m_standing = remained;
    m_phase = Phase::EndTurn;
    // If the player's END_TURN does not come by then, Tick advances the run itself.
    m_deadline = now + m_settings.endTurnSeconds;
}

void EventReferee::Advance(double now)
{
    if (!Spare())
    {
        // m_frame is the ball just played: with 3 frames, the run goes on after 1 and 2 and ends
        // after 3. Spare runs have no such limit, only the clock.
        if (m_frame >= m_settings.rule.frames)
            return EndGame();
        return BeginBall(now);
    }
    if (ClockLeft(now) <= 0)
        return RunOutOfTime(now);
    BeginBall(now);
}

void EventReferee::RunOutOfTime(double now)
{
    // Coming from Advance the throw was already made, so no timeout is told; only an unfinished
    // turn gets one.
    if (m_phase == Phase::Prepare || m_phase == Phase::Aim)
        Emit(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_TIMEOUT, Slot0()));
    StopClock(now);
    // Sets the stopped clock to exactly zero, from which OnAdAnswer grants the bonus.
    m_clockLeft = 0;
    m_phase = Phase::AdOffer; // the clock reads inactive from here
    SendTime(0, now);
    // The bonus was already taken in this run, so there is no second offer.
    if (m_adUsed)
        return EndGame();
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_WAIT_AD_BONUS, Slot0()));
    m_deadline = now + m_settings.adDecisionSeconds;
}

void EventReferee::OnAdAnswer(const MsgValue* data, double now)
{
    const bool offered = m_phase == Phase::AdOffer;
    bool watched = false;
    // A missing or non-boolean "view" leaves watched false and counts as a declined advert.
    if (data && data->IsMap())
        if (const MsgValue* view = data->Find("view"); view && view->IsBool())
            watched = view->AsBool();
    Emit(ResultAnswer(ZorvoPacket::AK_GAME_VIEW_AD_BONUS,
                      offered ? ZorvoPacket::RESPONSE_OK : ZorvoPacket::RESPONSE_FAILED));
    if (!offered)
        return;
    if (!watched)
        return EndGame();
    m_adUsed = true;
    m_clockLeft = m_settings.rule.adBonusSeconds;
    // Must come before SendTime, which reports the clock as inactive while the phase is AdOffer.
    m_phase = Phase::EndTurn; // the next attempt follows
    SendTime(m_settings.rule.adBonusSeconds, now);
    BeginBall(now);
}

void EventReferee::Tick(double now)
{
    m_now = std::max(m_now, now);
    if (m_phase == Phase::Ended)
        return;
    // Comes before the connection check below, which would otherwise return first. With 25 rejoin
    // seconds, a player gone at 100 ends the run at the first tick after 125.
    if (m_everJoined && !m_connected && now - m_awaySince > m_settings.rejoinSeconds)
    {
        log::Info("event {}: the player stayed away; the run ends as it stands", m_settings.roomId);
        return EndGame();
    }
    // Turn deadlines do not act while the player is away.
    if (!m_connected)
        return;
    // Checked before the turn deadline: when both have passed, the run goes to the advert offer
    // instead of scoring a miss.
    if (Spare() && m_phase == Phase::Aim && ClockLeft(now) <= 0)
        return RunOutOfTime(now);
    if (now < m_deadline)
        return;
    switch (m_phase)
    {
    case Phase::WaitStart:
        log::Info("event {}: the run never started; its fee goes back", m_settings.roomId);
        return EndGame();
    case Phase::Prepare:
    case Phase::Aim:
        Emit(net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_TIMEOUT, Slot0()));
        if (Spare())
            StopClock(now);
        // No pins down and the whole rack still standing, so this scores "-" and never a spare.
        return ScoreBall(0, m_standing, now);
    case Phase::Roll:
        return ScoreBall(0, m_standing, now);
    case Phase::EndTurn:
        return Advance(now);
    case Phase::AdOffer:
        return EndGame();
    case Phase::Ended:
        return;
    }
}

void EventReferee::EndGame()
{
    if (m_phase == Phase::Ended)
        return;
    // Read before the phase changes, since it decides between scoring and refund. Ended is then
    // set before the hook runs, so a nested call returns at once.
    const bool started = m_phase != Phase::WaitStart;
    m_phase = Phase::Ended;
    EventOutcome outcome;
    outcome.roomId = m_settings.roomId;
    outcome.account = m_settings.account;
    outcome.kind = m_settings.rule.kind;
    outcome.started = started;
    outcome.successes = m_successes;
    outcome.strikes = m_strikes;
    outcome.spares = m_spares;
    // From the start of the game to the latest time seen, held within one day: started at 100 and
    // ended at 190 gives 90. A run that never started has no start time, so it gets 0.
    outcome.seconds = started ? std::clamp(m_now - m_startedAt, 0.0, 86400.0) : 0;
    outcome.refund = started ? 0 : m_settings.feePaid;
    std::optional<EventPayout> payout;
    if (m_finish)
        payout = m_finish(outcome);
    if (!payout)
        log::Error("event {}: the run's payout was not stored; the result shows no change",
                   m_settings.roomId);
    // Without a payout the defaults stand: both coin values 0, so addcoin is 0, and chestRare -1.
    const EventPayout pay = payout.value_or(EventPayout{});

    MsgValue end = MsgValue::EmptyMap();
    end.Set("result", MsgValue(std::string("win")));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_END, std::move(end)));
    MsgValue r = Slot0();
    r.Set("bcoin", MsgValue::Int(pay.coinBefore));
    r.Set("acoin", MsgValue::Int(pay.coinAfter));
    r.Set("bstar", MsgValue::UInt(0));
    r.Set("astar", MsgValue::UInt(0));
    // The 64-bit difference is clamped before the cast to the 32-bit field: 1000 before and 1250
    // after sends 250.
    r.Set("addcoin", net::IntValue(static_cast<int32_t>(
                         std::clamp<int64_t>(pay.coinAfter - pay.coinBefore, INT32_MIN, INT32_MAX))));
    r.Set("addstar", net::IntValue(0));
    r.Set("winbonus", net::IntValue(0));
    r.Set("winbonuscoin", net::IntValue(0));
    r.Set("losebonus", net::IntValue(0));
    r.Set("losebonuscoin", net::IntValue(0));
    r.Set("chest_rare", net::IntValue(pay.chestRare));
    r.Set("totalscore", net::IntValue(m_successes));
    r.Set("str", MsgValue(std::string("win")));
    MsgValue::Array records;
    records.push_back(std::move(r));
    MsgValue result = MsgValue::EmptyMap();
    result.Set("nextGame", MsgValue(false));
    result.Set("result", MsgValue(std::move(records)));
    Emit(net::MakeMessage(ZorvoPacket::NT_GAME_RESULT, std::move(result)));
}
} // namespace zorvo::server
