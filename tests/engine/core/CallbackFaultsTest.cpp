// Faults in one component's callbacks stay with that component; notices reach only components that
// have woken; the clock keeps sane values whatever it is told.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Shared by the Faulty components of a test and filled in call order, so one comparison checks
// which callbacks ran and in what order across components.
std::vector<std::string> g_calls;

// Records its callbacks; throws from the one named in `throwIn`.
class Faulty : public Component
{
public:
    Faulty(std::string tag, std::string throwIn) : m_tag(std::move(tag)), m_throwIn(std::move(throwIn)) {}

    // Has no end of its own, so a handle that stops reporting it as running proves that something
    // else stopped it.
    Routine Forever()
    {
        for (;;)
            co_await NextTick{};
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool) override { Note("Pause"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // Records the call before throwing, so a failing callback still appears in g_calls.
    void Note(const char* what)
    {
        g_calls.push_back(m_tag + "." + what);
        if (m_throwIn == what)
            throw std::runtime_error(m_tag + " fails in " + what);
    }
    std::string m_tag;
    std::string m_throwIn;
};

using Calls = std::vector<std::string>;

class CallbackFaults : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        // An override replaces the fixture's SetUp, so the base version has to be called by hand.
        test::RuntimeTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(CallbackFaults, AThrowingLifecycleCallbackEndsOnlyItself)
{
    for (const char* where : {"Awake", "OnEnable", "OnDisable"})
    {
        SCOPED_TRACE(where);
        g_calls.clear();
        SceneObject* o = SceneObject::Create("O");
        // Deactivated before the components are added, so both wake inside the single
        // SetActive(true) below, the throwing one first.
        o->SetActive(false);
        Faulty* bad = o->AddComponent<Faulty>("bad", where);
        o->AddComponent<Faulty>("good", "");
        o->SetActive(true);
        // The list is the same for all three values of `where`: a throw in Awake does not even
        // keep the same component's OnEnable from running.
        EXPECT_EQ(g_calls, (Calls{"bad.Awake", "bad.OnEnable", "good.Awake", "good.OnEnable"}));
        const RoutineHandle r = bad->StartRoutine(bad->Forever());
        ASSERT_TRUE(bad->IsRoutineRunning(r));
        g_calls.clear();
        o->SetActive(false);
        EXPECT_EQ(g_calls, (Calls{"bad.OnDisable", "good.OnDisable"}));
        EXPECT_FALSE(bad->IsRoutineRunning(r)) << "routines stop even when OnDisable throws";
        SceneObject::Destroy(o);
        // Destroy only queues the object; this frame carries it out, and the clear at the top of
        // the loop drops the calls it records.
        Step();
    }
}

TEST_F(CallbackFaults, AThrowingCallbackOnAddOrEnableLeavesTheComponentUsable)
{
    SceneObject* o = SceneObject::Create("O");
    Faulty* bad = o->AddComponent<Faulty>("bad", "OnEnable");
    EXPECT_EQ(g_calls, (Calls{"bad.Awake", "bad.OnEnable"}));
    // Had the throw left the component disabled, this call would have nothing to change and the
    // bad.OnDisable expected below would be missing.
    bad->SetEnabled(false);
    bad->SetEnabled(true);
    EXPECT_EQ(g_calls, (Calls{"bad.Awake", "bad.OnEnable", "bad.OnDisable", "bad.OnEnable"}));
    Step();
}

TEST_F(CallbackFaults, PauseAndQuitReachOnlyComponentsThatHaveWoken)
{
    SceneObject* asleep = SceneObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Faulty>("asleep", "");
    SceneObject::Create("Awake")->AddComponent<Faulty>("awake", "");
    // Drops the Awake and OnEnable of the active component, leaving only the notices to compare.
    g_calls.clear();
    runtime->SendApplicationPause(true);
    runtime->SendApplicationQuit();
    EXPECT_EQ(g_calls, (Calls{"awake.Pause", "awake.Quit"}));
}

TEST_F(CallbackFaults, TheClockRefusesValuesThatWouldPoisonTime)
{
    Clock& clock = runtime->GetClock();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    clock.SetTimeScale(0.5f);
    // NaN and infinity are ignored, keeping 0.5, whereas the negative value further down is
    // accepted as 0.
    clock.SetTimeScale(nan);
    clock.SetTimeScale(inf);
    EXPECT_EQ(clock.GetTimeScale(), 0.5f);
    clock.SetTimeScale(-2.0f);
    EXPECT_EQ(clock.GetTimeScale(), 0.0f) << "a negative scale stops time";
    // Back to 1, so that scaled and unscaled time can be expected to agree at the end.
    clock.SetTimeScale(1.0f);

    const float maxDelta = clock.GetMaxDeltaTime();
    for (const float bad : {-0.1f, nan, inf})
        clock.SetMaxDeltaTime(bad);
    EXPECT_EQ(clock.GetMaxDeltaTime(), maxDelta);
    clock.SetFixedDeltaTime(nan);
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), 0.02f);

    // A NaN added to a running sum would stay there for good. This frame must add nothing, so the
    // next one brings both times to exactly 0.25.
    Step(1, std::numeric_limits<double>::quiet_NaN());
    Step(1, 0.25);
    EXPECT_FLOAT_EQ(clock.GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(clock.GetUnscaledTime(), 0.25f);
}
} // namespace
} // namespace zorvo
