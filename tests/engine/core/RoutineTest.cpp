/*
 * Checks when coroutine routines start, wait, resume and stop. Walker's routines write entries
 * stamped with the frame count into its log; the tests start them, advance the runtime with Step
 * and compare the log. A routine runs up to its first wait inside StartRoutine, so entries for the
 * current frame exist before any Step. Other tests cover the ways a routine ends early: by handle,
 * by name, by deactivation, by an exception or with its owner.
 */
#include "engine/core/ClassInfo.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
class Walker : public Component
{
    ZORVO_CLASS(Walker, Component)

public:
    std::vector<std::string> log;
    uint64_t Frame() const { return Runtime::Current().GetClock().GetFrameCount(); }
    // Ends each entry with the frame it was made in: "tick1@1" was written in frame 1.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }

    // Waits once per tick, so "done" comes n frames after the start: Ticks(2) started in frame 0
    // gives tick0@0, tick1@1, done@2.
    Routine Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Mark("tick" + std::to_string(i));
            co_await NextTick{};
        }
        Mark("done");
    }
    Routine Quick()
    {
        Mark("quick");
        co_return;
    }
    Routine Slow()
    {
        Mark("slow-begin");
        co_await NextTick{};
        co_await NextTick{};
        Mark("slow-end");
    }
    // Awaits one child that ends without waiting and one that needs two ticks, covering both ways
    // control comes back to a parent.
    Routine Parent()
    {
        Mark("parent-begin");
        co_await Quick();
        Mark("after-quick");
        co_await Slow();
        Mark("after-slow");
    }
    Routine Sleeper()
    {
        co_await WaitSeconds{0.1f};
        Mark("scaled");
    }
    Routine RealSleeper()
    {
        co_await WaitRealSeconds{0.1f};
        Mark("real");
    }
    // Waits first so that the exception comes out during a Step, among other running routines, and
    // not inside StartRoutine.
    Routine Thrower()
    {
        co_await NextTick{};
        throw std::runtime_error("boom");
    }
    Routine FixedSteps(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            co_await WaitFixedUpdate{};
            Mark("fixed" + std::to_string(i));
        }
    }
    // Waits for the end of two frames, then for a fixed step started from the end-of-frame phase.
    Routine FrameEnds()
    {
        co_await WaitEndOfFrame{};
        Mark("end0");
        co_await WaitEndOfFrame{};
        Mark("end1");
        co_await WaitFixedUpdate{};
        Mark("fixed-after-end");
    }
    Routine BASE_STATE()
    {
        Mark("base-routine");
        co_return;
    }
};

// Declares no routine itself, so a name found on it must come from Walker.
class Runner : public Walker
{
    ZORVO_CLASS(Runner, Walker)
};
} // namespace

// Only Walker lists BASE_STATE; a lookup on Runner has to go on to the base class.
ZORVO_CLASS_INFO(Walker, ZORVO_ROUTINE(BASE_STATE))
ZORVO_CLASS_INFO(Runner)

namespace
{
using Log = std::vector<std::string>;
using RoutineTests = test::RuntimeTest;

TEST_F(RoutineTests, StartRunsToTheFirstWaitAndResumesOncePerTick)
{
    Walker* w = SceneObject::Create("W")->AddComponent<Walker>();
    const RoutineHandle h = w->StartRoutine(w->Ticks(2));
    EXPECT_EQ(w->log, (Log{"tick0@0"}));
    Step(1);
    Step(1);
    EXPECT_EQ(w->log, (Log{"tick0@0", "tick1@1", "done@2"}));
    EXPECT_FALSE(w->IsRoutineRunning(h));
}

TEST_F(RoutineTests, AChildThatEndsAtOnceLetsTheParentGoOnInTheSameTick)
{
    Walker* w = SceneObject::Create("W")->AddComponent<Walker>();
    w->StartRoutine(w->Parent());
    EXPECT_EQ(w->log, (Log{"parent-begin@0", "quick@0", "after-quick@0", "slow-begin@0"}));
    Step(2);
    EXPECT_EQ(w->log.back(), "after-slow@2") << "the parent resumes in the tick its child ends";
    EXPECT_EQ(w->log[w->log.size() - 2], "slow-end@2");
}

TEST_F(RoutineTests, ScaledWaitsFollowTimeScaleRealWaitsDoNot)
{
    Walker* w = SceneObject::Create("W")->AddComponent<Walker>();
    runtime->GetClock().SetTimeScale(0.0f);
    w->StartRoutine(w->Sleeper());
    w->StartRoutine(w->RealSleeper());
    Step(10, 0.02); // 0.2 s real, 0 s scaled
    // Five frames of 0.02 s make up the 0.1 s real wait, while the scaled one has not advanced at
    // all.
    EXPECT_EQ(w->log, (Log{"real@5"}));
    runtime->GetClock().SetTimeScale(1.0f);
    Step(5, 0.02);
    // The ten frames at scale 0 added nothing, so the full 0.1 s is still to come: five more
    // frames, ending in frame 15.
    EXPECT_EQ(w->log.back(), "scaled@15");
}

// Fixed-step and end-of-frame waits resume at their phase however long nobody waited for it, and
// as often as the phase comes (two fixed steps in a 0.04 s frame).
TEST_F(RoutineTests, FixedStepAndEndOfFrameWaitsResumeAtTheirPhase)
{
    Walker* w = SceneObject::Create("W")->AddComponent<Walker>();
    Step(3);
    w->StartRoutine(w->FixedSteps(3));
    w->StartRoutine(w->FrameEnds());
    Step(1);
    // The fixed phase comes before the end of the frame, whichever routine was started first.
    EXPECT_EQ(w->log, (Log{"fixed0@4", "end0@4"}));
    Step(1, 0.04);
    // The 0.04 s frame holds two fixed steps, so FixedSteps resumes twice in frame 5 before
    // FrameEnds gets its turn.
    EXPECT_EQ(w->log, (Log{"fixed0@4", "end0@4", "fixed1@5", "fixed2@5", "end1@5"}));
    Step(3);
    // The wait began at the end of frame 5, after that frame's fixed steps, so it is met in frame
    // 6.
    EXPECT_EQ(w->log.back(), "fixed-after-end@6");
    EXPECT_EQ(w->CountRunningRoutines(), 0u);

    Step(3); // nobody waits any more
    w->StartRoutine(w->FixedSteps(1));
    Step(1);
    // 3 + 1 + 1 + 3 + 3 frames have passed before the last Step, which is therefore frame 12.
    EXPECT_EQ(w->log.back(), "fixed0@12");
}

TEST_F(RoutineTests, StoppingByHandleByNameAndByDeactivation)
{
    SceneObject* o = SceneObject::Create("W");
    Walker* w = o->AddComponent<Walker>();
    const RoutineHandle a = w->StartRoutine(w->Ticks(100), "A");
    w->StartRoutine(w->Ticks(100), "B");
    // The name is shared on purpose: stopping "B" must end both routines, taking the count from 2
    // to 0.
    w->StartRoutine(w->Ticks(100), "B");
    EXPECT_EQ(w->CountRunningRoutines(), 3u);
    w->StopRoutine(a);
    EXPECT_EQ(w->CountRunningRoutines(), 2u);
    w->StopRoutine(std::string_view("B"));
    EXPECT_EQ(w->CountRunningRoutines(), 0u);

    w->StartRoutine(w->Ticks(100));
    w->SetEnabled(false);
    Step(1);
    EXPECT_EQ(w->CountRunningRoutines(), 1u) << "disabling the component does not stop its routines";
    o->SetActive(false);
    EXPECT_EQ(w->CountRunningRoutines(), 0u) << "deactivating the object does";
    EXPECT_FALSE(w->StartRoutine(w->Ticks(1)).IsValid()) << "nothing starts on an inactive object";
}

TEST_F(RoutineTests, NamedRoutinesAreFoundOnTheClassThenItsBases)
{
    Runner* r = SceneObject::Create("R")->AddComponent<Runner>();
    EXPECT_TRUE(r->HasRoutine("BASE_STATE"));
    r->StartRoutine(std::string_view("BASE_STATE"));
    EXPECT_EQ(r->log, (Log{"base-routine@0"}));
    // An unknown name gives an invalid handle, which callers can test for.
    EXPECT_FALSE(r->StartRoutine(std::string_view("MISSING_STATE")).IsValid());
}

TEST_F(RoutineTests, AnExceptionEndsOnlyThatRoutine)
{
    Walker* w = SceneObject::Create("W")->AddComponent<Walker>();
    w->StartRoutine(w->Thrower());
    w->StartRoutine(w->Ticks(3));
    // Thrower fails in the first of these frames; Ticks(3) still has to run through the other two
    // to reach done@3.
    Step(3);
    EXPECT_EQ(w->log.back(), "done@3");
    EXPECT_EQ(w->CountRunningRoutines(), 0u);
}

TEST_F(RoutineTests, DestroyedOwnerStopsItsRoutinesAndWaitersOfAStoppedRoutineGoOn)
{
    SceneObject* a = SceneObject::Create("A");
    Walker* wa = a->AddComponent<Walker>();
    Walker* wb = SceneObject::Create("B")->AddComponent<Walker>();
    const RoutineHandle target = wa->StartRoutine(wa->Ticks(100));
    bool resumed = false;
    // Takes its data as parameters because a coroutine keeps those in its own frame, whereas
    // captures stay in the lambda object. The flag is a reference, so `resumed` must outlive the
    // routine.
    auto waiter = [](RoutineHandle t, bool& flag) -> Routine
    {
        co_await t;
        flag = true;
    };
    // Runs on the other object, so destroying A ends the target but not the waiter.
    wb->StartRoutine(waiter(target, resumed));
    SceneObject::Destroy(a);
    // The target would need 100 ticks to end by itself, so a waiter that resumes within two was
    // released by the stop.
    Step(2);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(runtime->GetRoutines().CountRunning(), 0u);
}
} // namespace
} // namespace zorvo
