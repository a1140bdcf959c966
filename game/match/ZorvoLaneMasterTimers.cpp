// The turn clocks (the practice game's own, the networked games' local count beside the server's,
// the spare challenge's display) and the time-over routines of the offline games.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
namespace
{
void Raise(std::string_view name, const ValueList& args = {})
{
    WyEventListener::Broadcast(name, args);
}
} // namespace

// Sources are tried in order: a positive override, the selected stage's TURN_TIME, then the
// default. An override of 0 or less counts as unset, and a stage value that is neither Int nor
// Float falls through to the default.
float ZorvoLaneMaster::TurnTimeLimit() const
{
    if (turnTimeOverride > 0.0f)
        return turnTimeOverride;
    if (ZorvoNetData::Static == nullptr)
        return kDefaultTurnTime;
    const auto& stages = ZorvoNetData::STAGE_INFO();
    const Value v = stages.GetStageInfo(stages.GetSelectedStageID(), eALLEY_DATA::TURN_TIME);
    if (v.GetKind() == Value::Kind::Int)
        return static_cast<float>(v.AsInt());
    if (v.GetKind() == Value::Kind::Float)
        return static_cast<float>(v.AsFloat());
    return kDefaultTurnTime;
}

// The practice clock only flags and announces the timeout; it does not change the lane's state
// itself. The limit is read once, so an override changed in mid-turn counts from the next start.
Routine ZorvoLaneMaster::RoutineTimeCheck()
{
    isTimeout = false;
    Raise("EVENT_TIME_CHECK_START", {turnCurrent});
    float timeAccum = 0.0f;
    const float timeLimit = TurnTimeLimit();
    while (true)
    {
        // Sent before the limit is tested, so the last update can be negative: with a limit of 20
        // s and 20.01 s counted, listeners get -0.01 and then the end event.
        Raise("EVENT_TIME_CHECK_UPDATE", {timeLimit - timeAccum, turnCurrent});
        if (timeAccum > timeLimit)
        {
            // Set before the end event so that its handlers already see the flag.
            isTimeout = true;
            Raise("EVENT_TIME_CHECK_END", {true});
            co_await NextTick{};
            co_return;
        }
        timeAccum += Runtime::Current().GetClock().DeltaTime();
        co_await NextTick{};
    }
}

Routine ZorvoLaneMaster::RoutineTimeCheckPVP(float fRemainTime)
{
    isTimeout = false;
    // Evaluated anew for each event, so the flag follows turnCurrent if the turn changes while the
    // clock runs.
    const auto localTurn = [this] { return turnCurrent == pvpLocalTurn; };
    Raise("EVENT_TIME_CHECK_START_PVP", {localTurn()});
    // Exactly 0 asks for the full turn limit; any other value is the time left to count from.
    const float timeLimit = fRemainTime == 0.0f ? TurnTimeLimit() : fRemainTime;
    float fElased = 0.0f;
    while (true)
    {
        fElased += Runtime::Current().GetClock().DeltaTime();
        // The remaining time is not clamped: during the grace period after the limit the updates
        // go below zero.
        Raise("EVENT_TIME_CHECK_UPDATE_PVP", {timeLimit - fElased, localTurn()});
        // The server's timeout normally comes first; this is the lane's own last word.
        if (fElased > timeLimit + kPvpTimeoutGrace && m_State != State::TIME_OVER)
        {
            SetNextState(State::TIME_OVER);
            co_await NextTick{};
            co_return;
        }
        co_await NextTick{};
    }
}

// Keeps no time of its own: each tick asks spareRemainedTime. With no such callback the remainder
// is 0 and the routine ends on its first pass. It leaves isTimeout false when it runs out.
Routine ZorvoLaneMaster::RoutineTimeCheckSPARE()
{
    isTimeout = false;
    Raise("EVENT_TIME_CHECK_START_SPARE");
    while (true)
    {
        const float remain = spareRemainedTime ? spareRemainedTime() : 0.0f;
        Raise("EVENT_TIME_CHECK_UPDATE_SPARE", {remain});
        if (remain <= 0.0f)
        {
            // The remainder may have been below zero, so a clean 0 is sent as the last value to
            // display.
            Raise("EVENT_TIME_CHECK_UPDATE_SPARE", {0.0f});
            co_await NextTick{};
            co_return;
        }
        co_await NextTick{};
    }
}

void ZorvoLaneMaster::RestartTimeCheckPVP(float fRemainTime)
{
    // The old clock has to go first, or two would run side by side and send conflicting updates.
    StopRoutine(std::string_view("RoutineTimeCheckPVP"));
    StartRoutine(RoutineTimeCheckPVP(fRemainTime), "RoutineTimeCheckPVP");
}

void ZorvoLaneMaster::RestartTimeCheckSPARE()
{
    StopRoutine(std::string_view("RoutineTimeCheckSPARE"));
    StartRoutine(std::string_view("RoutineTimeCheckSPARE"));
}

Routine ZorvoLaneMaster::RoutineDelayedReset(float fDelay)
{
    co_await RoutineWaitScaled(fDelay);
    SetStatePlayerActive(ZorvoPlayer::State::IDLE);
    Exit();
    // The aiming state's routine sees the change at its next tick and hands over itself.
    SetNextState(State::END_ROLL);
}

// Shared by the three offline time-over states. A missed throw is still reported as a roll and
// then takes the normal END_ROLL path, so pins, ball and turn are handled as after a real throw.
Routine ZorvoLaneMaster::TimeOverOffline()
{
    SetStatePlayerActive(ZorvoPlayer::State::IDLE);
    Enter();
    // The aiming states left automatic physics off: the lane rests on it again.
    if (LanePhysics* physics = LanePhysics::Current())
        physics->SetAutoSimulation(true);
    ReportRollResultClassic();
    co_await RoutineWaitScaled(2.0f);
    Exit();
    SetNextState(State::END_ROLL);
    NextState();
}

Routine ZorvoLaneMaster::TIME_OVER_STATE_SINGLE()
{
    co_await TimeOverOffline();
}

Routine ZorvoLaneMaster::TIME_OVER_STATE_TRAIN()
{
    co_await TimeOverOffline();
}

Routine ZorvoLaneMaster::TIME_OVER_STATE_TUTORIAL()
{
    co_await TimeOverOffline();
}

// Destroys the ball's object and nothing else. The handle is cleared even if no ball was found, so
// later checks of scriptBall see none.
void ZorvoLaneMaster::RemoveBallKeepShadow()
{
    if (SceneObject* ball = GetBall())
        SceneObject::Destroy(ball);
    scriptBall = nullptr;
}
} // namespace zorvo
