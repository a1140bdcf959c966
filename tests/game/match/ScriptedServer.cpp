/*
 * Stands in for the server by listening to the lane's events and writing the replies straight into
 * the lane. Requests from the lane are queued as actions with a due tick, and Update runs them
 * when their tick comes. The start reply queues the first frame and turn; after that each answered
 * end of turn moves m_ball, m_slot and m_frame on through NextTurn, until the frames run out and
 * GameEnd is sent. Roll marks take a separate path, from the lane's entry into REPLAY. The message
 * methods also add a line to log, except Timeout.
 */
#include "tests/game/match/ScriptedServer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoPlayerAI.h"

namespace zorvo::test
{
// clang-format off
ZORVO_CLASS_INFO(ScriptedServer,
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_ACTION_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_END_TURN)
    ZORVO_HANDLER(EVENT_GM_STATE_ENTER))
// clang-format on

using Flag = ZorvoPvpFlag;

ScriptedServer* ScriptedServer::Make(ZorvoLaneMaster* lane)
{
    // The lane is set before the listener is registered, because the handlers and the queued
    // actions use it without a null check.
    auto* s = SceneObject::Create("Server")->AddComponent<ScriptedServer>();
    s->lane = lane;
    WyEventListener::AddListener(StaticClass(), s, "EVENT_");
    return s;
}

void ScriptedServer::Later(std::function<void()> action)
{
    // The latency is read at the time of the request, so changing it later leaves queued answers
    // alone. With 3, a request made at tick 10 runs in the Update that counts to 13.
    m_pending.push_back({m_tick + latency, std::move(action)});
}

void ScriptedServer::Update()
{
    ++m_tick;
    // Due entries are moved out before any of them runs: an action may call Later, and a push_back
    // into m_pending during the walk would invalidate the iterator. An action queued this way
    // waits for a later Update even with a latency of 0.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();)
        if (it->at <= m_tick)
        {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        }
        else
            ++it;
    for (Pending& p : due)
        p.action();
}

void ScriptedServer::GameStart()
{
    log.push_back("start");
    lane->isTimeout = false;
    lane->turnCurrent = 0;
    lane->pvpCurrentFrame = 0;
    lane->SetNextState(ZorvoLaneState::PREFARE_FRAME);
    lane->pvpLocalTurn = localSlot;
    // TurnMessage clears the first of these waits and Mark the second.
    lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, true);
    lane->SetPVPFlag(Flag::WAIT_ROLL_RESULT, true);
    // Both slots get a computer bowler, even when twoPlayers is false; the type alone tells the
    // local one from the networked one.
    for (int slot = 0; slot < 2; ++slot)
    {
        auto* p = lane->GetSceneObject().AddComponent<ZorvoPlayerAI>();
        if (slot != localSlot)
            p->type = ZorvoPlayer::Type::NET;
        else
            p->type = ZorvoPlayer::Type::LOCAL;
        lane->dicPlayer[slot] = p;
    }
    lane->dicPVPStrikeCount = {{0, 0}, {1, 0}};
}

void ScriptedServer::UpdateFrame(int frame)
{
    log.push_back("frame " + std::to_string(frame));
    // Compared before the new number is stored. GameStart leaves 0, so frame 1 counts as new,
    // while the second slot's turn in the same frame does not.
    if (frame != lane->pvpCurrentFrame)
        lane->SetPVPFlag(Flag::NEED_FRAME_NEXT, true);
    lane->SetPVPFlag(Flag::NEED_TURN_NEXT, true);
    lane->pvpCurrentFrame = frame;
}

void ScriptedServer::TurnMessage(int slot)
{
    const bool local = slot == localSlot;
    log.push_back(local ? "start turn" : "wait turn");
    // Read before LOCAL_TURN is overwritten below. NEED_TURN_NEXT ends up true just when the turn
    // changes sides: with localSlot 0, a second ball for slot 0 gives false and the move to slot 1
    // gives true. This replaces the value UpdateFrame has just set.
    const bool wasLocal = lane->GetPVPFlag(Flag::LOCAL_TURN);
    lane->SetPVPFlag(Flag::NEED_TURN_NEXT, local ? !wasLocal : wasLocal);
    lane->SetPVPFlag(Flag::LOCAL_TURN, local);
    lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
}

void ScriptedServer::Mark(int slot, const std::string& mark)
{
    log.push_back("mark " + mark);
    const ZorvoFrameResult r = mark == "X"   ? ZorvoFrameResult::STRIKE
                               : mark == "/" ? ZorvoFrameResult::SPARE
                               : mark == "!" ? ZorvoFrameResult::GUTTER
                                             : ZorvoFrameResult::NONE;
    lane->pvpRecentResult = r;
    // Counts strikes in a row: X, X, / leaves 1, 2, 0 for the slot.
    if (slot < static_cast<int>(lane->dicPVPStrikeCount.size()))
        lane->dicPVPStrikeCount[slot] = r == ZorvoFrameResult::STRIKE ? lane->dicPVPStrikeCount[slot] + 1 : 0;
    lane->SetPVPFlag(Flag::WAIT_ROLL_RESULT, false);
    lane->SetPVPFlag(Flag::NEED_CLEAR_PIN, r == ZorvoFrameResult::STRIKE || r == ZorvoFrameResult::SPARE);
}

void ScriptedServer::GameEnd(ZorvoGameResult r)
{
    log.push_back("end");
    lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
    lane->SetPVPFlag(Flag::NEED_GAME_END, true);
    lane->gameResult = r;
    Runtime::Current().GetClock().SetTimeScale(1.0f);
}

// In spare mode a ball already rolling is left to finish: from ROLL to ROLL_FINISH just the
// timeout fields are set and the state stays. The range test relies on the order of the
// ZorvoLaneState values.
void ScriptedServer::Timeout()
{
    lane->isTimeout = true;
    if (lane->IsSpareMode())
    {
        lane->m_bTimeout = true;
        const int s = static_cast<int>(lane->GetState());
        if (s < static_cast<int>(ZorvoLaneState::ROLL) || s > static_cast<int>(ZorvoLaneState::ROLL_FINISH))
            lane->SetNextState(ZorvoLaneState::TIME_OVER);
    }
    else
        lane->SetNextState(ZorvoLaneState::TIME_OVER);
}

void ScriptedServer::EVENT_NET_SEND_GAME_READY()
{
    Later(
        [this]
        {
            GameStart();
            // Queued from inside the first answer, so it comes a full latency after the start:
            // with 3, the start arrives 3 ticks after the ready and the first turn after 6.
            Later(
                [this]
                {
                    if (lane->IsSpareMode() && sendRack)
                        lane->m_listPinNo = spareRack;
                    UpdateFrame(1);
                    TurnMessage(0);
                });
        });
}

void ScriptedServer::EVENT_NET_SEND_GAME_ACTION_READY()
{
    Later(
        [this]
        {
            if (lane->IsSpareMode())
                lane->RestartTimeCheckSPARE();
            else
                lane->RestartTimeCheckPVP(0.0f);
        });
}

void ScriptedServer::EVENT_GM_STATE_ENTER(ZorvoLaneState s)
{
    if (s != ZorvoLaneState::REPLAY || !lane->GetPVPFlag(Flag::WAIT_ROLL_RESULT))
        return;
    // Taken now and captured by value, because NextTurn may move the members on before the delayed
    // mark runs.
    const int slot = m_slot, ball = m_ball, balls = ballsPerTurn(m_frame, m_slot);
    if (lane->IsPVP())
        if (const ZorvoPinManager* pins = lane->NetPinManager())
            lane->pvpRecentDeadPins = pins->CountDeadFromRoll();
    // The script decides the mark, not the pins. With two balls the first gives an empty mark and
    // the second "/"; with one ball it gives "X".
    Later([this, slot, ball, balls] { Mark(slot, ball + 1 < balls ? "" : ball == 0 ? "X" : "/"); });
}

void ScriptedServer::EVENT_NET_SEND_GAME_END_TURN()
{
    if (answerTurns)
        Later([this] { NextTurn(); });
}

void ScriptedServer::NextTurn()
{
    // With the defaults, two frames of two slots with two balls each, the eighth call takes
    // m_frame to 3 and ends the game. A further ball in the same turn sends a turn message without
    // a frame message.
    if (++m_ball < ballsPerTurn(m_frame, m_slot))
    {
        TurnMessage(m_slot);
        return;
    }
    m_ball = 0;
    if (twoPlayers && m_slot == 0)
        m_slot = 1;
    else
    {
        m_slot = 0;
        if (++m_frame > frames)
        {
            GameEnd(result);
            return;
        }
        // Reached on a new frame, not when slot 1 follows slot 0.
        if (lane->IsSpareMode() && sendRack)
            lane->m_listPinNo = spareRack;
    }
    UpdateFrame(m_frame);
    TurnMessage(m_slot);
}
} // namespace zorvo::test
