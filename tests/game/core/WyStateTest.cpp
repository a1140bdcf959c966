/*
 * Drives a small state machine through counted frames and checks which state routine runs when. A
 * state's coroutine loops while m_State is still its own and then calls NextState, which starts
 * the routine of whatever state is current by then. SetNextState only records the new and the
 * previous state, so a change takes effect when the running routine next ticks. The tests read the
 * frame-stamped log that the routines leave behind.
 */
#include "game/core/WyState.h"
#include "game/core/WiringNotes.h"
#include "game/core/WyEventListener.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zorvo;

namespace zorvo
{
ZORVO_ENUM(LampState, OFF, ON, BROKEN, END)

namespace
{
// A lamp that switches on a bus event: the shape every state routine of the game has.
class Lamp : public WyState<LampState>
{
    ZORVO_CLASS(Lamp, WyState<LampState>)

public:
    using State = LampState;
    std::vector<std::string> log;
    int onTicks = 0;

    void EVENT_SWITCH(State next) { SetNextState(next); }

    Routine OFF_STATE()
    {
        Mark("enter OFF");
        while (m_State == State::OFF)
            co_await NextTick{};
        Mark("leave OFF");
        NextState();
    }
    Routine ON_STATE()
    {
        Mark("enter ON");
        while (m_State == State::ON)
        {
            ++onTicks;
            co_await NextTick{};
        }
        Mark("leave ON");
        NextState();
    }
    // BROKEN has a routine; END has none and is a resting state.
    Routine BROKEN_STATE()
    {
        Mark("enter BROKEN");
        while (m_State == State::BROKEN)
            co_await NextTick{};
        NextState();
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    void Start() override
    {
        // SetNextState starts nothing by itself; without the NextState call below, no routine
        // would run to notice later changes.
        SetNextState(State::OFF);
        NextState();
    }

private:
    void Mark(const std::string& what)
    {
        log.push_back(what + "@" + std::to_string(Runtime::Current().GetClock().GetFrameCount()));
    }
};
} // namespace

// A routine is looked up by the state's name plus _STATE, as RoutineName shows, so the names
// listed here must match the enum.
ZORVO_CLASS_INFO(Lamp, ZORVO_HANDLER(EVENT_SWITCH) ZORVO_ROUTINE(OFF_STATE) ZORVO_ROUTINE(ON_STATE)
                           ZORVO_ROUTINE(BROKEN_STATE))

namespace
{
using Log = std::vector<std::string>;
using StateMachine = test::RuntimeTest;

TEST_F(StateMachine, ABusEventSwitchesStateAndTheRoutineHandsOverAtItsNextTick)
{
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1); // Start: OFF routine begins
    EXPECT_EQ(lamp->log, (Log{"enter OFF@1"}));
    WyEventListener::Broadcast("EVENT_SWITCH", {LampState::ON});
    EXPECT_EQ(lamp->GetState(), LampState::ON);
    EXPECT_EQ(lamp->PrevState(), LampState::OFF);
    EXPECT_EQ(lamp->log.size(), 1u) << "a handler only sets the state; the routine acts at its next tick";
    Step(1);
    EXPECT_EQ(lamp->log, (Log{"enter OFF@1", "leave OFF@2", "enter ON@2"})) << "B starts in the same step";
    // One pass at entry in frame 2 plus one in each of frames 3 to 5 makes 4.
    Step(3);
    EXPECT_EQ(lamp->onTicks, 4);
    EXPECT_EQ(lamp->CountRunningRoutines(), 1u) << "exactly one state routine runs";
}

TEST_F(StateMachine, OnlyTheLastOfSeveralSetNextStatesInOneFrameTakesEffect)
{
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1);
    lamp->SetNextState(LampState::ON);
    lamp->SetNextState(LampState::BROKEN);
    // Each call records the state it replaces, so OFF to ON to BROKEN leaves ON as the previous
    // state although its routine did not run.
    EXPECT_EQ(lamp->PrevState(), LampState::ON);
    Step(1);
    EXPECT_EQ(lamp->log, (Log{"enter OFF@1", "leave OFF@2", "enter BROKEN@2"}));
    EXPECT_EQ(lamp->onTicks, 0);
}

TEST_F(StateMachine, SettingTheSameStateKeepsTheRoutineAndThePropertySkipsThePreviousState)
{
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1);
    lamp->SetNextState(LampState::OFF);
    EXPECT_EQ(lamp->PrevState(), LampState::OFF);
    // m_State still equals OFF, so the loop goes on and neither a leave nor a second enter is
    // logged.
    Step(2);
    EXPECT_EQ(lamp->log, (Log{"enter OFF@1"}));
    lamp->SetState(LampState::ON);
    EXPECT_EQ(lamp->PrevState(), LampState::OFF);
    EXPECT_EQ(lamp->GetStateProperty(), LampState::ON);
}

TEST_F(StateMachine, AStateWithoutRoutineRestsAndStopStateEndsTheCurrentRoutine)
{
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1);
    lamp->SetNextState(LampState::END);
    // In the first of these frames OFF_STATE ends and NextState finds no routine for END, which
    // leaves none running.
    Step(2);
    EXPECT_EQ(lamp->CountRunningRoutines(), 0u);
    EXPECT_EQ(lamp->GetState(), LampState::END);
    // InitState starts the routine at once and StopState ends it at once; no frame passes between
    // the counts.
    lamp->InitState(LampState::ON);
    EXPECT_EQ(lamp->CountRunningRoutines(), 1u);
    lamp->StopState();
    EXPECT_EQ(lamp->CountRunningRoutines(), 0u);
    EXPECT_EQ(Lamp::RoutineName(LampState::BROKEN), "BROKEN_STATE");
}

TEST_F(StateMachine, AStateEnteredWithNoRoutineIsNotedForTheWiringReportOnce)
{
    wiring::ClearNotes();
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1); // OFF has its routine
    EXPECT_TRUE(wiring::StatesWithoutRoutine().empty());
    lamp->SetNextState(LampState::END);
    Step(2); // OFF_STATE hands over to END, which has none
    // Entering END a second time must not add a second note.
    lamp->InitState(LampState::END);
    EXPECT_EQ(wiring::StatesWithoutRoutine(), std::vector<std::string>{"Lamp.END_STATE"});
    wiring::ClearNotes();
}

TEST_F(StateMachine, NextStateFromOutsideStartsASecondRoutine)
{
    Lamp* lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    Step(1);
    lamp->NextState(); // misuse the game avoids: OFF_STATE now runs twice
    // The routine from Start is still waiting in its loop, because m_State has stayed OFF, and the
    // call adds another beside it.
    EXPECT_EQ(lamp->CountRunningRoutines(), 2u);
}
} // namespace
} // namespace zorvo
