#include "server/game/GameReferee.h"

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
constexpr uint32_t kLastChatId = 99999;
constexpr double kChatSeconds = 1;

int Other(int slot)
{
    return 1 - slot;
}

const MsgValue* SyncOf(const MsgValue* data)
{
    return data && data->IsMap() ? data->Find("sync") : nullptr;
}
} // namespace

GameReferee::GameReferee(GameSettings settings, std::array<GameSeat, 2> seats, SettleHook settle, double now,
                         GameLocker* locker)
    : m_settings(std::move(settings)), m_settle(std::move(settle)), m_locker(locker)
{
    m_random = m_settings.seed;
    for (size_t i = 0; i < 2; ++i)
    {
        m_slots[i].seat = std::move(seats[i]);
        m_slots[i].score.Initialize(m_settings.stage.frames, kPins);
    }
    m_deadline = now + m_settings.startSeconds;
}

std::vector<GameReferee::Outgoing> GameReferee::TakeOutgoing()
{
    return std::exchange(m_out, {});
}

void GameReferee::Emit(int slot, MsgValue message)
{
    m_out.push_back(Outgoing{slot, std::move(message)});
}

void GameReferee::Joined(int slot, double now)
{
    m_now = std::max(m_now, now);
    SlotState& s = At(slot);
    const bool rejoin = s.everJoined;
    s.connected = true;
    s.everJoined = true;
    if (!rejoin || m_phase == Phase::WaitStart || m_phase == Phase::Ended)
        return;
    const double left = m_pausedLeft >= 0 ? m_pausedLeft : std::max(0.0, m_deadline - now);
    MsgValue data = MsgValue::EmptyMap();
    data.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
    data.Set("remain_timer", MsgValue::UInt(static_cast<uint64_t>(left * 1000)));
    Emit(Other(slot), net::MakeMessage(ZorvoPacket::NT_GAME_REJOIN_OPPONENT, std::move(data)));
    if (Present(0) && Present(1) && m_pausedLeft >= 0)
    {
        m_deadline = now + m_pausedLeft;
        m_pausedLeft = -1;
    }
    if (m_phase == Phase::Prepare)
    {
        // The turn messages may have been lost with the link: the rejoined client needs them to go on.
        EmitTurn(slot, !m_box.collected);
    }
}

void GameReferee::Left(int slot, bool consented, double now)
{
    m_now = std::max(m_now, now);
    SlotState& s = At(slot);
    if (!s.connected)
        return;
    s.connected = false;
    s.awaySince = now;
    if (m_phase == Phase::Ended)
        return;
    if (consented)
        return EndGame(slot);
    if (m_phase != Phase::WaitStart && m_pausedLeft < 0)
        m_pausedLeft = std::max(0.0, m_deadline - now);
    Emit(Other(slot), net::MakeMessage(ZorvoPacket::NT_GAME_WAIT_LEAVE_OPPONENT, MsgValue::EmptyMap()));
}

void GameReferee::Message(int slot, uint16_t cmd, const MsgValue* data, double now)
{
    m_now = std::max(m_now, now);
    if (OnAnyTime(slot, cmd) || m_phase == Phase::Ended)
        return;
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::NT_GAME_READY:
        if (m_phase == Phase::WaitStart)
        {
            At(slot).ready = true;
            if (At(0).ready && At(1).ready && Present(0) && Present(1))
                StartGame(now);
        }
        return;
    case ZorvoPacket::NT_GAME_ACTION_READY:
        return OnActionReady(slot, now);
    case ZorvoPacket::NT_GAME_ACTION_SHOOT:
        return OnShoot(slot, data, now);
    case ZorvoPacket::NT_GAME_ACTION_CONTROL:
    case ZorvoPacket::NT_GAME_SYNC_ROLL:
    case ZorvoPacket::NT_GAME_SYNC_PINS:
    case ZorvoPacket::NT_GAME_SYNC_ITEMS:
        return OnRelay(slot, cmd, data, now);
    case ZorvoPacket::NT_GAME_ACTION_PINS:
        return OnPins(slot, data, now);
    case ZorvoPacket::NT_GAME_END_TURN:
        return OnEndTurn(slot, now);
    case ZorvoPacket::RQ_GAME_GIVEUP:
    {
        Emit(slot, ResultAnswer(ZorvoPacket::AK_GAME_GIVEUP, ZorvoPacket::RESPONSE_OK));
        return EndGame(slot);
    }
    case ZorvoPacket::NT_GAME_MESSAGE:
    {
        uint32_t imoji = 0;
        try
        {
            imoji = net::ToUInt32(data && data->IsMap() && data->Find("imoji") ? *data->Find("imoji")
                                                                               : MsgValue());
        }
        catch (const net::ConvertError&)
        {
            return log::Warn("game {}: unreadable chat dropped", m_settings.roomId);
        }
        // Ids below 10001 are emoticons, the rest phrases of the string table; nothing else is shown.
        if (imoji > kLastChatId)
            return log::Warn("game {}: chat id {} refused", m_settings.roomId, imoji);
        // One message a second per player: more is a flood, not a conversation.
        SlotState& sender = At(slot);
        if (now - sender.lastChat < kChatSeconds)
            return log::Info("game {}: chat of slot {} too soon; dropped", m_settings.roomId, slot);
        sender.lastChat = now;
        MsgValue chat = MsgValue::EmptyMap();
        chat.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
        chat.Set("imoji", net::UIntValue(imoji));
        return Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_MESSAGE, std::move(chat)));
    }
    case ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM:
        return OnBuy(slot, data);
    case ZorvoPacket::NT_GAME_EQUIP_BOWL:
        return OnEquipBowl(slot, data);
    case ZorvoPacket::NT_GAME_CHEAT_WIN:
    case ZorvoPacket::NT_GAME_CHEAT_LOSE:
    case ZorvoPacket::NT_GAME_CHEAT_DRAW:
    case ZorvoPacket::NT_GAME_ACTION_CHEAT:
    case ZorvoPacket::NT_GAME_CHEAT_TUT_RECORD:
        return OnCheat(slot, cmd);
    default:
        log::Info("game {}: command {} not handled in a 1-vs-1 game; dropped", m_settings.roomId, cmd);
    }
}

void GameReferee::StartGame(double now)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        MsgValue data = MsgValue::EmptyMap();
        data.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
        Emit(slot, net::MakeMessage(ZorvoPacket::NT_GAME_START, std::move(data)));
    }
    m_frame = 1;
    m_bowler = 0;
    m_rollInFrame = 0;
    m_standing = kFullRack;
    m_startedAt = now;
    BeginRoll(now);
}

void GameReferee::BeginRoll(double now)
{
    for (SlotState& s : m_slots)
        s.actionReady = s.endTurn = false;
    const bool newTurn = m_rollInFrame == 0;
    if (newTurn)
        PlaceBox();
    EmitTurn(kBoth, newTurn);
    m_phase = Phase::Prepare;
    m_deadline = now + m_settings.stage.turnSeconds + m_settings.graceSeconds;
}

void GameReferee::EmitTurn(int to, bool withBox)
{
    MsgValue frame = MsgValue::EmptyMap();
    frame.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    frame.Set("remained", net::UShortValue(m_standing));
    Emit(to, net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_FRAME, std::move(frame)));
    for (int slot = 0; slot < 2; ++slot)
    {
        if (to != kBoth && to != slot)
            continue;
        MsgValue turn = MsgValue::EmptyMap();
        turn.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
        Emit(slot, net::MakeMessage(slot == m_bowler ? ZorvoPacket::CM_GAME_START_TURN
                                                     : ZorvoPacket::CM_GAME_WAIT_TURN,
                                    std::move(turn)));
    }
    EmitItems(to, m_bowler);
    if (withBox)
        EmitBox(to);
}

void GameReferee::OnActionReady(int slot, double now)
{
    if (m_phase != Phase::Prepare)
        return;
    At(slot).actionReady = true;
    if (!At(0).actionReady || !At(1).actionReady)
        return;
    MsgValue data = MsgValue::EmptyMap();
    data.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_READY, std::move(data)));
    m_phase = Phase::Aim;
    m_deadline = now + m_settings.stage.turnSeconds + m_settings.graceSeconds;
}

void GameReferee::OnShoot(int slot, const MsgValue* data, double now)
{
    if (slot != m_bowler || (m_phase != Phase::Aim && m_phase != Phase::Prepare))
        return log::Warn("game {}: a throw out of turn refused", m_settings.roomId);
    net::SyncThrowInfo info;
    const MsgValue* sync = SyncOf(data);
    if (!sync || !info.DecodePacket(*sync) || !info.Sanitize())
        return log::Warn("game {}: an unreadable throw refused", m_settings.roomId);
    MsgValue echo = MsgValue::EmptyMap();
    echo.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
    echo.Set("sync", info.EncodePacket());
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_SHOOT, std::move(echo)));
    UseConsumables(slot);
    m_phase = Phase::Roll;
    m_rollStart = now;
    m_deadline = now + m_settings.rollSeconds;
}

void GameReferee::OnRelay(int slot, uint16_t cmd, const MsgValue* data, double now)
{
    // A snapshot stamped far from the roll's own step count is a replay nobody can follow.
    const auto onTime = [this, now](const net::SyncRollSync& r)
    {
        const double f = r.f;
        return f <= m_settings.rollSeconds / kStepSeconds + kStepSlack &&
               f + kStepSlack >= (now - m_rollStart) / kStepSeconds;
    };
    const bool aim = cmd == static_cast<uint16_t>(ZorvoPacket::NT_GAME_ACTION_CONTROL);
    const bool inPhase = aim ? (m_phase == Phase::Prepare || m_phase == Phase::Aim)
                             : (m_phase == Phase::Roll || m_phase == Phase::EndTurn);
    if (slot != m_bowler || !inPhase)
        return; // a late or stray stream sample: nothing to relay
    const MsgValue* sync = SyncOf(data);
    if (!sync)
        return log::Warn("game {}: sync message without a record dropped", m_settings.roomId);
    MsgValue clean;
    bool ok = false;
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::NT_GAME_ACTION_CONTROL:
    {
        net::SyncControlInfo info;
        ok = info.DecodePacket(*sync) && info.Sanitize();
        clean = info.EncodePacket();
        break;
    }
    case ZorvoPacket::NT_GAME_SYNC_ROLL:
    {
        net::SyncRollSync record;
        ok = record.DecodePacket(*sync) && record.Sanitize() && onTime(record);
        clean = record.EncodePacket();
        break;
    }
    case ZorvoPacket::NT_GAME_SYNC_PINS:
    {
        std::vector<net::SyncRollSync> records;
        ok = sync->IsArray() && sync->AsArray().size() <= kLaneBodies &&
             net::DecodeSyncList(*sync, records) &&
             std::all_of(records.begin(), records.end(),
                         [&](net::SyncRollSync& r) { return r.Sanitize() && onTime(r); });
        clean = net::EncodeSyncList(records);
        break;
    }
    default:
    {
        std::vector<net::SyncItemSync> records;
        ok = sync->IsArray() && sync->AsArray().size() <= kLaneBodies && net::DecodeSyncList(*sync, records);
        if (ok)
            OnItemSync(slot, records);
        clean = net::EncodeSyncList(records);
        break;
    }
    }
    if (!ok)
        return log::Warn("game {}: a bad sync record ({}) dropped", m_settings.roomId, cmd);
    MsgValue relay = MsgValue::EmptyMap();
    relay.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
    relay.Set("sync", std::move(clean));
    Emit(Other(slot), net::MakeMessage(static_cast<int32_t>(cmd), std::move(relay)));
}

void GameReferee::OnPins(int slot, const MsgValue* data, double now)
{
    if (slot != m_bowler || m_phase != Phase::Roll)
        return log::Warn("game {}: a pins report out of turn refused", m_settings.roomId);
    if (const auto report = ReadPinsReport(data, m_frame, m_standing, "game", m_settings.roomId))
        ScoreRoll(report->pins, report->remained, now);
}

void GameReferee::ScoreRoll(int pins, uint16_t remained, double now)
{
    SlotState& bowler = At(m_bowler);
    // The mark follows the frame's rolls, not the standing count: 0 then 10 is a spare, and so is
    // 10, 0, 10 in the last frame. A zero shows as its count: whether the ball went into the gutter
    // is for the lane to tell.
    ZorvoRollMark rolled = ZorvoRollMark::OPEN;
    if (const auto refusal = bowler.score.RollClassic(pins))
        log::Error("game {}: the score refused a checked roll: {}", m_settings.roomId, *refusal);
    else
        rolled = bowler.score.LastRollMark();
    bowler.marks.Add(rolled);
    const std::string mark = rolled == ZorvoRollMark::STRIKE  ? "X"
                             : rolled == ZorvoRollMark::SPARE ? "/"
                                                              : std::to_string(pins);

    MsgValue report = MsgValue::EmptyMap();
    report.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    report.Set("pins", net::UIntValue(static_cast<uint32_t>(pins)));
    report.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    report.Set("remained", net::UShortValue(remained));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_PINS, std::move(report)));

    // The turn's item box, collected during this roll, adds its bonus to the bowler's total.
    const int itemScore = m_box.hitThisRoll ? m_box.bonus : 0;
    m_box.hitThisRoll = false;
    bowler.boxBonus += itemScore;
    const int predicted = m_settings.deathMatch ? Total(m_bowler) : Predict(m_bowler) + bowler.boxBonus;
    MsgValue markData = MsgValue::EmptyMap();
    markData.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    markData.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    markData.Set("index", net::UIntValue(static_cast<uint32_t>(m_rollInFrame)));
    markData.Set("mark", MsgValue(mark));
    markData.Set("itemscore", net::UIntValue(static_cast<uint32_t>(itemScore)));
    markData.Set("predict", net::UIntValue(static_cast<uint32_t>(predicted)));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_MARK, std::move(markData)));

    MsgValue score = MsgValue::EmptyMap();
    score.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    score.Set("frame", net::UIntValue(static_cast<uint32_t>(m_frame)));
    score.Set("score", net::UIntValue(static_cast<uint32_t>(Total(m_bowler))));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_UPDATE_SCORE, std::move(score)));

    // The last frame sets a fresh rack after a strike or a spare.
    const auto& frames = bowler.score.listFrame;
    const bool reset = !frames.empty() && frames.back().standingPins == kPins;
    m_standing = reset ? kFullRack : remained;
    ++m_rollInFrame;
    m_phase = Phase::EndTurn;
    m_deadline = now + m_settings.endTurnSeconds;
}

void GameReferee::OnEndTurn(int slot, double now)
{
    if (m_phase != Phase::EndTurn)
        return;
    At(slot).endTurn = true;
    if (At(0).endTurn && At(1).endTurn)
        Advance(now);
}

void GameReferee::Advance(double now)
{
    MsgValue data = MsgValue::EmptyMap();
    data.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_END_TURN, std::move(data)));

    // A frame is done when its rack is down or its rolls are used; the last one after its third roll,
    // or after two when they earned no third.
    const auto& frames = At(m_bowler).score.listFrame;
    const auto done = [](const ZorvoScoreCalculate::Frame& f)
    {
        return f.isLastFrame ? f.rollResults.size() >= 3 || (f.rollResults.size() >= 2 && !f.extraRollAllowed)
                             : f.IsClosed();
    };
    const bool closed =
        static_cast<int>(frames.size()) >= m_frame && done(frames[static_cast<size_t>(m_frame - 1)]);
    if (closed)
    {
        m_standing = kFullRack;
        m_rollInFrame = 0;
        if (m_bowler == 0)
            m_bowler = 1;
        else
        {
            m_bowler = 0;
            ++m_frame;
            // A death match ends with the first frame that leaves one player ahead.
            if (m_settings.deathMatch && Total(0) != Total(1))
                return EndGame(std::nullopt);
        }
        if (m_frame > m_settings.stage.frames)
            return EndGame(std::nullopt);
    }
    BeginRoll(now);
}

void GameReferee::Tick(double now)
{
    m_now = std::max(m_now, now);
    if (m_phase == Phase::Ended)
        return;
    const auto stayedAway = [&](int slot)
    {
        const SlotState& s = At(slot);
        return s.everJoined && !s.connected && now - s.awaySince > m_settings.rejoinSeconds;
    };
    if (stayedAway(0) && stayedAway(1))
    {
        log::Info("game {}: both players stayed away; decided as it stands", m_settings.roomId);
        return EndGame(std::nullopt);
    }
    for (int slot = 0; slot < 2; ++slot)
        if (stayedAway(slot) && Present(Other(slot)))
        {
            log::Info("game {}: slot {} stayed away; it loses by give-up", m_settings.roomId, slot);
            return EndGame(slot);
        }
    if (m_phase == Phase::WaitStart)
    {
        if (now < m_deadline)
            return;
        const bool showed0 = Present(0) && At(0).ready;
        const bool showed1 = Present(1) && At(1).ready;
        if (showed0 != showed1)
            return EndGame(showed0 ? 1 : 0);
        log::Info("game {}: the game never started; stakes returned", m_settings.roomId);
        return EndGame(std::nullopt);
    }
    CheckClock(now);
}

void GameReferee::CheckClock(double now)
{
    if (m_pausedLeft >= 0 || now < m_deadline)
        return;
    switch (m_phase)
    {
    case Phase::Prepare:
    case Phase::Aim:
    case Phase::Roll:
    {
        MsgValue data = MsgValue::EmptyMap();
        data.Set("slot", net::UIntValue(static_cast<uint32_t>(m_bowler)));
        Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_ACTION_TIMEOUT, std::move(data)));
        return ScoreRoll(0, m_standing, now);
    }
    case Phase::EndTurn:
        return Advance(now);
    default:
        return;
    }
}

int GameReferee::Predict(int slot) const
{
    // The running total with the bonus rolls not bowled yet counted as 0.
    const auto& frames = m_slots[static_cast<size_t>(slot)].score.listFrame;
    std::vector<int> rolls;
    std::vector<size_t> firstRoll;
    for (const auto& f : frames)
    {
        firstRoll.push_back(rolls.size());
        rolls.insert(rolls.end(), f.rollResults.begin(), f.rollResults.end());
    }
    int total = 0;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const auto& r = frames[i].rollResults;
        for (const int p : r)
            total += p;
        if (frames[i].isLastFrame || r.empty())
            continue;
        const size_t next = firstRoll[i] + r.size();
        const size_t bonus = r[0] == kPins ? 2 : (r.size() == 2 && r[0] + r[1] == kPins ? 1 : 0);
        for (size_t b = 0; b < bonus && next + b < rolls.size(); ++b)
            total += rolls[next + b];
    }
    return total;
}

int GameReferee::Bowled(int slot) const
{
    if (m_settings.deathMatch)
    {
        int pins = 0;
        for (const auto& f : m_slots[static_cast<size_t>(slot)].score.listFrame)
            for (const int p : f.rollResults)
                pins += p;
        return pins;
    }
    auto score = m_slots[static_cast<size_t>(slot)].score;
    const int total = score.ScoreClassic(m_settings.stage.frames);
    return total >= 0 ? total : Predict(slot);
}

int GameReferee::Total(int slot) const
{
    return Bowled(slot) + m_slots[static_cast<size_t>(slot)].boxBonus;
}

void GameReferee::EndGame(std::optional<int> gaveUp)
{
    if (gaveUp)
        return Finish(Other(*gaveUp), true);
    const bool started = m_phase != Phase::WaitStart;
    const int total0 = Total(0), total1 = Total(1);
    Finish(started && total0 != total1 ? (total0 > total1 ? 0 : 1) : -1, false);
}

void GameReferee::Finish(int winner, bool byGiveUp)
{
    if (m_phase == Phase::Ended)
        return;
    const bool started = m_phase != Phase::WaitStart;
    m_phase = Phase::Ended;
    const std::array<int, 2> totals{Total(0), Total(1)};
    const StageRule& stage = m_settings.stage;
    Settlement settlement;
    settlement.roomId = m_settings.roomId;
    std::array<int64_t, 2> winBonus{}, loseBonus{};
    std::optional<NextGame> next;
    if (winner >= 0)
    {
        const int loser = Other(winner);
        m_results[static_cast<size_t>(winner)] = "win";
        m_results[static_cast<size_t>(loser)] = byGiveUp ? "giveup" : "lose";
        settlement.coinDelta[static_cast<size_t>(winner)] = stage.winCoin;
        settlement.starDelta[static_cast<size_t>(winner)] = stage.winStar;
        settlement.starDelta[static_cast<size_t>(loser)] = -stage.loseStar;
        if (started)
        {
            winBonus[static_cast<size_t>(winner)] = m_settings.pins[static_cast<size_t>(winner)].win;
            if (!byGiveUp)
                loseBonus[static_cast<size_t>(loser)] = m_settings.pins[static_cast<size_t>(loser)].lose;
        }
    }
    else
    {
        // A played draw with both players here goes on to a death match, the stakes still taken;
        // any other draw, or a game nobody started, gives the stakes back.
        m_results = {"draw", "draw"};
        if (started && Present(0) && Present(1) && m_settings.nextGame)
            next = m_settings.nextGame();
        if (!next)
            settlement.coinDelta = {stage.betCoin, stage.betCoin};
        if (started)
            loseBonus = {m_settings.pins[0].lose, m_settings.pins[1].lose};
    }
    settlement.nextGame = next.has_value();
    for (size_t i = 0; i < 2; ++i)
    {
        settlement.pinBonus[i] = winBonus[i] + loseBonus[i];
        settlement.coinDelta[i] += settlement.pinBonus[i];
    }
    settlement.results = m_results;
    settlement.started = started;
    settlement.seconds = started ? std::clamp(m_now - m_startedAt, 0.0, 86400.0) : 0;
    for (size_t i = 0; i < 2; ++i)
    {
        const ZorvoMarkTally& marks = m_slots[i].marks;
        settlement.stats[i] = SlotStats{marks.strikes, marks.spares, marks.doubles, marks.turkeys, false};
        settlement.stats[i].perfect = started && Bowled(static_cast<int>(i)) == 30 * stage.frames;
    }
    std::optional<std::array<SlotPayout, 2>> payouts;
    if (m_settle)
        payouts = m_settle(settlement);
    if (!payouts)
        log::Error("game {}: the payout was not stored; the result shows no change", m_settings.roomId);

    for (int slot = 0; slot < 2; ++slot)
    {
        MsgValue data = MsgValue::EmptyMap();
        data.Set("result", MsgValue(m_results[static_cast<size_t>(slot)]));
        Emit(slot, net::MakeMessage(ZorvoPacket::NT_GAME_END, std::move(data)));
    }
    MsgValue::Array records;
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto i = static_cast<size_t>(slot);
        const SlotPayout pay = payouts ? (*payouts)[i] : SlotPayout{};
        const int64_t paidBonus = payouts ? settlement.pinBonus[i] : 0;
        const int64_t stakeAfter = pay.coinAfter - paidBonus;
        MsgValue r = MsgValue::EmptyMap();
        r.Set("slot", net::UIntValue(static_cast<uint32_t>(slot)));
        r.Set("bcoin", MsgValue::Int(pay.coinBefore));
        r.Set("acoin", MsgValue::Int(stakeAfter));
        r.Set("bstar", MsgValue::UInt(static_cast<uint64_t>(std::max<int64_t>(pay.starBefore, 0))));
        r.Set("astar", MsgValue::UInt(static_cast<uint64_t>(std::max<int64_t>(pay.starAfter, 0))));
        r.Set("addcoin", net::IntValue(static_cast<int32_t>(stakeAfter - pay.coinBefore)));
        r.Set("addstar", net::IntValue(static_cast<int32_t>(pay.starAfter - pay.starBefore)));
        const int64_t win = payouts ? winBonus[i] : 0, lose = payouts ? loseBonus[i] : 0;
        r.Set("winbonus", net::IntValue(static_cast<int32_t>(m_settings.pins[i].win)));
        r.Set("winbonuscoin", net::IntValue(static_cast<int32_t>(win)));
        r.Set("losebonus", net::IntValue(static_cast<int32_t>(m_settings.pins[i].lose)));
        r.Set("losebonuscoin", net::IntValue(static_cast<int32_t>(lose)));
        r.Set("chest_rare", net::IntValue(-1));
        r.Set("totalscore", net::IntValue(totals[i]));
        r.Set("str", MsgValue(m_results[i]));
        records.push_back(std::move(r));
    }
    MsgValue result = MsgValue::EmptyMap();
    result.Set("nextGame", MsgValue(next.has_value()));
    if (next)
    {
        result.Set("roomId", MsgValue(next->roomId));
        result.Set("password", MsgValue(next->password));
        result.Set("alleyId", net::UIntValue(next->alleyId));
        result.Set("oil_zone", net::UIntValue(next->oilZone));
        log::Info("game {}: a draw; the death match follows in {}", m_settings.roomId, next->roomId);
    }
    result.Set("result", MsgValue(std::move(records)));
    Emit(kBoth, net::MakeMessage(ZorvoPacket::NT_GAME_RESULT, std::move(result)));
}
} // namespace zorvo::server
