/*
 * Checks the event bus: which handlers a raise by name reaches, in what order, and what happens
 * when listeners change or handlers throw while it runs. Test components register themselves on
 * Awake, and their handlers append a line to one shared log. A test builds listeners, raises
 * events and compares the whole log, so a missing, extra or misplaced call shows up. The log is
 * global and is cleared before each test, and again within a test when only the calls after that
 * point matter.
 */
#include "game/core/WyEventListener.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zorvo;

namespace zorvo
{
namespace
{
// Entries stand in call order, so comparing the vector checks order and number of calls at once.
std::vector<std::string> g_heard;

enum class Kind
{
    A,
    B
};

class Listener : public Component
{
    ZORVO_CLASS(Listener, Component)

public:
    explicit Listener(std::string tag = "") : tag(std::move(tag)) {}
    std::string tag;
    // Optional hook that lets a test change the bus or throw in the middle of a raise. It runs
    // after the tag is logged, so the call is on record even if the hook throws.
    std::function<void()> onPing;

    void EVENT_PING()
    {
        g_heard.push_back(tag);
        if (onPing)
            onPing();
    }
    void EVENT_SCORE(int frame, const std::string& who)
    {
        g_heard.push_back(tag + ":" + std::to_string(frame) + who);
    }
    // Logs the numeric value, so A gives "kind0" and B gives "kind1".
    void EVENT_KIND(Kind k) { g_heard.push_back(tag + ":kind" + std::to_string(static_cast<int>(k))); }
    void EVENT_WHO(Listener* who) { g_heard.push_back(tag + ":who=" + who->tag); }
    void EVENT_WHERE(SceneObject* where) { g_heard.push_back(tag + ":where=" + where->GetName()); }
    // Has "EVENT_" in the middle of its name, which shows that the filter looks for a substring
    // and not a prefix.
    void UI_EVENT_PIN_NAVI_HIGHLIGHT_ON() { g_heard.push_back(tag + ":navi"); }
    void NotAHandler() {}

protected:
    // Registers under all handler names of the class that contain "EVENT_". Since this happens in
    // Awake, a test can raise events right after adding the component, without a step.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    void OnDestroy() override { WyEventListener::RemoveListener(this); }
};

// Registers nothing on its own, and is pruned rather than unregistering.
class Derived : public Listener
{
    ZORVO_CLASS(Derived, Listener)

public:
    using Listener::Listener;
    void EVENT_OWN() { g_heard.push_back(tag + ":own"); }

protected:
    // Passes its own class, whose handler table adds EVENT_OWN; the handlers of Listener are found
    // through the base class.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    // Left empty on purpose: the base version would unregister, and no dead entry would remain for
    // the bus to prune.
    void OnDestroy() override {}
};
} // namespace

// Only methods listed here can be found by name. NotAHandler is left out, and Derived lists just
// what it adds to its base.
ZORVO_CLASS_INFO(Listener, ZORVO_HANDLER(EVENT_PING) ZORVO_HANDLER(EVENT_SCORE) ZORVO_HANDLER(EVENT_KIND)
                               ZORVO_HANDLER(EVENT_WHO) ZORVO_HANDLER(EVENT_WHERE)
                                   ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_ON))
ZORVO_CLASS_INFO(Derived, ZORVO_HANDLER(EVENT_OWN))

namespace
{
using Heard = std::vector<std::string>;

class Bus : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        g_heard.clear();
    }
    // Puts the listener on `on`, or on a new object named after the tag when none is given.
    Listener* Make(const std::string& tag, SceneObject* on = nullptr)
    {
        return (on ? on : SceneObject::Create(tag))->AddComponent<Listener>(tag);
    }
};

TEST_F(Bus, RegistersEveryNameContainingTheSubstringInOrder)
{
    Make("a");
    Make("b");
    WyEventListener::Broadcast("EVENT_PING");
    WyEventListener::Broadcast("EVENT_SCORE", {3, "x"});
    WyEventListener::Broadcast("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON");
    // Within each raise the handlers run in the order of registration, a before b.
    EXPECT_EQ(g_heard, (Heard{"a", "b", "a:3x", "b:3x", "a:navi", "b:navi"}));
    EXPECT_EQ(WyEventListener::CountListeners("NotAHandler"), 0u);
}

TEST_F(Bus, UnknownNamesCallNothingAndLeaveAnEmptyList)
{
    Make("a");
    EXPECT_FALSE(WyEventListener::HasEntryList("EVENT_NOBODY"));
    WyEventListener::Broadcast("EVENT_NOBODY", {1});
    // Raising an unknown name is enough to create its list, though nothing is in it.
    EXPECT_TRUE(WyEventListener::HasEntryList("EVENT_NOBODY"));
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_NOBODY"), 0u);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(Bus, RegistrationIsIdempotentAndIgnoresBadRequests)
{
    Listener* a = Make("a");
    // Awake has already registered `a`, so both repeats, by name and by class, must leave the
    // count at 1.
    WyEventListener::AddListener("EVENT_PING", a);
    WyEventListener::AddListener(Listener::StaticClass(), a, "EVENT_");
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_PING"), 1u);
    WyEventListener::AddListener("", a);
    WyEventListener::AddListener("EVENT_MISSING", a);
    WyEventListener::AddListener("EVENT_PING", nullptr);
    // Unlike a raise, a refused registration leaves no empty list behind.
    EXPECT_FALSE(WyEventListener::HasEntryList("EVENT_MISSING"));
    Listener stray; // never registered
    WyEventListener::RemoveListener(&stray);
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_PING"), 1u);
}

TEST_F(Bus, ArgumentsThatDoNotFitSkipThatHandlerOnly)
{
    Make("a");
    // First a string where an int is expected, then one argument where two are needed. Both are
    // skipped without an exception, so neither shows in the log.
    WyEventListener::Broadcast("EVENT_SCORE", {"three", "x"});
    WyEventListener::Broadcast("EVENT_SCORE", {3});
    WyEventListener::Broadcast("EVENT_KIND", {Kind::B});
    WyEventListener::Broadcast("EVENT_KIND", {0}); // an integer reaches an enumeration parameter
    EXPECT_EQ(g_heard, (Heard{"a:kind1", "a:kind0"}));
}

TEST_F(Bus, DeadListenersArePrunedInactiveOnesStillHear)
{
    SceneObject* o = SceneObject::Create("dead");
    o->AddComponent<Derived>("dead"); // does not unregister
    Listener* sleeping = Make("sleeping");
    // Neither the disabled component nor the inactive object keeps the handler from being called;
    // only destruction does.
    sleeping->SetEnabled(false);
    sleeping->GetSceneObject().SetActive(false);
    SceneObject::Destroy(o);
    Step(1);
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_OWN"), 1u) << "stays until a raise prunes it";
    // Raises a different event than the one checked below: meeting the dead listener here must
    // also clear it from EVENT_OWN.
    WyEventListener::Broadcast("EVENT_PING");
    EXPECT_EQ(g_heard, (Heard{"sleeping"}));
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_OWN"), 0u) << "a dead listener loses every registration";
}

TEST_F(Bus, EachRaiseCallsTheSnapshotTakenAtItsStart)
{
    Listener* a = Make("a");
    Make("b");
    Listener* c = Make("c");
    Listener* d = nullptr;
    a->onPing = [&]
    {
        WyEventListener::RemoveListener(c);
        // Without this guard the second raise would add another d.
        if (!d)
            d = Make("d");
    };
    WyEventListener::Broadcast("EVENT_PING");
    // c is still called although a removed it, and d is not, because the list was fixed before a
    // ran. The next raise sees both changes.
    EXPECT_EQ(g_heard, (Heard{"a", "b", "c"}));
    g_heard.clear();
    WyEventListener::Broadcast("EVENT_PING");
    EXPECT_EQ(g_heard, (Heard{"a", "b", "d"}));
}

TEST_F(Bus, ClearingOrGrowingTheDatabaseInAHandlerLeavesTheRunningSnapshotWhole)
{
    Listener* a = Make("a");
    Make("b");
    Make("c");
    a->onPing = [&]
    {
        WyEventListener::ClearAll();
        // Registers `a` again after the clearing, which is why the final count is 1 and not 0.
        WyEventListener::AddListener("EVENT_PING", "EVENT_PING", a, nullptr);
        // Each unknown name leaves an empty list behind, so the table grows while the outer raise
        // is still under way.
        for (int i = 0; i < 200; ++i) // enough new names to make the table rehash
            WyEventListener::Broadcast("EVENT_NEW_" + std::to_string(i));
    };
    WyEventListener::Broadcast("EVENT_PING");
    EXPECT_EQ(g_heard, (Heard{"a", "b", "c"}));
    EXPECT_EQ(WyEventListener::CountListeners("EVENT_PING"), 1u);
}

TEST_F(Bus, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser)
{
    Listener* a = Make("a");
    Make("b");
    a->onPing = [] { throw std::runtime_error("bad handler"); };
    EXPECT_THROW(WyEventListener::Broadcast("EVENT_PING"), std::runtime_error);
    EXPECT_EQ(g_heard, (Heard{"a"}));
    // With the hook gone, the next raise must reach both again: the exception leaves no lasting
    // mark on the bus.
    a->onPing = nullptr;
    g_heard.clear();
    WyEventListener::Broadcast("EVENT_PING");
    EXPECT_EQ(g_heard, (Heard{"a", "b"}));
}

TEST_F(Bus, ReentrantRaisesKeepTheirOwnSnapshots)
{
    Listener* a = Make("a");
    Make("b");
    int depth = 0;
    a->onPing = [&]
    {
        // The counter allows one nested raise only; without it the handler would call itself
        // forever.
        if (depth++ == 0)
            WyEventListener::Broadcast("EVENT_PING");
    };
    WyEventListener::Broadcast("EVENT_PING");
    // Outer a, then a and b of the nested raise, and last the b of the outer one.
    EXPECT_EQ(g_heard, (Heard{"a", "a", "b", "b"}));
}

TEST_F(Bus, TargetedRaisesReachOnlyTheTargetAndItsDescendantsOnRequest)
{
    SceneObject* lane = SceneObject::Create("Lane");
    SceneObject* other = SceneObject::Create("OtherLane");
    Make("lane", lane);
    Make("other", other);
    SceneObject* pins = SceneObject::Create("Pins", lane);
    Make("pin", SceneObject::Create("Pin1", pins));
    WyEventListener::BroadcastToTarget("EVENT_PING", lane);
    EXPECT_EQ(g_heard, (Heard{"lane"}));
    g_heard.clear();
    WyEventListener::BroadcastToTargetDoward("EVENT_PING", lane);
    // Pins has no listener and Pin1 lies two levels down, so the search passes through children
    // that do not answer.
    EXPECT_EQ(g_heard, (Heard{"pin"})) << "only descendants carrying components, not the target";
}

TEST_F(Bus, DelayedRaisesWaitForThePump)
{
    SceneObject* lane = SceneObject::Create("Lane");
    Make("lane", lane);
    Make("other");
    WyEventListener::BroadcastDelayed("EVENT_PING", 0.5f, lane);
    WyEventListener::BroadcastDelayed("EVENT_PING", 0.1f, nullptr);
    WyEventListener::PumpDelayed(0.3f);
    // After 0.3 s only the 0.1 s message is due. It has no target and so reaches both listeners.
    EXPECT_EQ(g_heard, (Heard{"lane", "other"}));
    WyEventListener::PumpDelayed(0.3f);
    // At 0.6 s in total the 0.5 s message is due as well, and its target limits it to the listener
    // on the lane.
    EXPECT_EQ(g_heard, (Heard{"lane", "other", "lane"}));
    EXPECT_EQ(WyEventListener::CountDelayed(), 0u);
}

TEST_F(Bus, AnObjectRaisedAsADerivedTypeReachesABaseTypeParameter)
{
    Make("a");
    Derived* d = SceneObject::Create("d")->AddComponent<Derived>("d");
    g_heard.clear();
    WyEventListener::Broadcast("EVENT_WHO", {d}); // a component raising `this`
    WyEventListener::Broadcast("EVENT_WHO", {static_cast<const Derived*>(d)});
    WyEventListener::Broadcast("EVENT_WHERE", {&d->GetSceneObject()});
    WyEventListener::Broadcast("EVENT_WHO", {&d->GetSceneObject()}); // not a Listener: skipped
    // Three raises that fit, each heard by a and d, give six entries; the fourth passes an object
    // of the wrong type and adds none.
    EXPECT_EQ(g_heard, (Heard{"a:who=d", "d:who=d", "a:who=d", "d:who=d", "a:where=d", "d:where=d"}));
}

TEST_F(Bus, APumpWhoseHandlerThrowsKeepsTheOtherDueMessages)
{
    Listener* a = Make("a");
    int throws = 1;
    a->onPing = [&]
    {
        if (throws-- > 0)
            throw std::runtime_error("handler failed");
    };
    WyEventListener::BroadcastDelayed("EVENT_PING", 0.1f, nullptr);
    WyEventListener::BroadcastDelayed("EVENT_SCORE", 0.1f, nullptr, {3, std::string("x")});
    WyEventListener::BroadcastDelayed("EVENT_PING", 5.0f, nullptr);
    EXPECT_THROW(WyEventListener::PumpDelayed(0.2f), std::runtime_error);
    // The message whose handler threw is gone and is not repeated. EVENT_SCORE and the 5 s message
    // remain.
    EXPECT_EQ(WyEventListener::CountDelayed(), 2u) << "the undelivered due message waits, the late one too";
    // No time passes, yet the message that was already due is delivered.
    WyEventListener::PumpDelayed(0.0f);
    EXPECT_EQ(g_heard, (Heard{"a", "a:3x"}));
    EXPECT_EQ(WyEventListener::CountDelayed(), 1u);
}

TEST_F(Bus, DerivedClassesInheritTheirBaseHandlers)
{
    SceneObject::Create("d")->AddComponent<Derived>("d");
    WyEventListener::Broadcast("EVENT_PING");
    WyEventListener::Broadcast("EVENT_OWN");
    // A single "d" for the ping shows that the inherited handler is registered once, not once per
    // class.
    EXPECT_EQ(g_heard, (Heard{"d", "d:own"}));
}
} // namespace
} // namespace zorvo
