/*
 * Checks how components and scene objects live and die in a running Runtime. Recorder writes its
 * one-off callbacks to a shared list and counts its per-frame ones; the tests build small object
 * trees, advance frames with Step and compare. Destroy takes effect only in a later Step, so
 * results of destruction are read after one. Further tests cover transforms, lookup by path, scene
 * loading and templates, and a last one, which needs no runtime, checks enum names.
 */
#include "engine/core/Enum.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
std::vector<std::string> g_lifecycleCalls;

// Updates are counted instead of listed, so the expected call lists stay the same however many
// frames a test runs.
class Recorder : public Component
{
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { g_lifecycleCalls.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_lifecycleCalls.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_lifecycleCalls.push_back(m_tag + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void OnDisable() override { g_lifecycleCalls.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_lifecycleCalls.push_back(m_tag + ".OnDestroy"); }
    // Both directions arrive through this one callback; the flag decides whether ".Pause" or
    // ".Resume" is recorded.
    void OnApplicationPause(bool paused) override
    {
        g_lifecycleCalls.push_back(m_tag + (paused ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { g_lifecycleCalls.push_back(m_tag + ".Quit"); }

private:
    std::string m_tag;
};

using Calls = std::vector<std::string>;

class SceneLifecycle : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        // The list is a global that outlives each test, so entries left by the previous one must
        // go.
        g_lifecycleCalls.clear();
    }
};

TEST_F(SceneLifecycle, CallbacksRunInOrderAndStartPrecedesTheFirstUpdate)
{
    SceneObject* o = SceneObject::Create("A");
    Recorder* r = o->AddComponent<Recorder>("r");
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(g_lifecycleCalls, (Calls{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    Step(1, 0.02);
    EXPECT_EQ(g_lifecycleCalls, (Calls{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(r->fixedUpdates, 1);

    r->SetEnabled(false);
    Step(3, 0.02);
    EXPECT_EQ(r->updates, 1) << "a disabled component gets no update";
    // Enabling again brings a second OnEnable but no second Start, as the full list at the end
    // shows.
    r->SetEnabled(true);
    runtime->SendApplicationPause(true);
    runtime->SendApplicationPause(false);
    runtime->SendApplicationQuit();
    SceneObject::Destroy(o);
    EXPECT_EQ(g_lifecycleCalls.back(), "r.Quit") << "destruction is deferred";
    // Once the object is destroyed `r` dangles and must not be used; the handle can still be asked
    // whether its target lives.
    Handle<Component> h(r);
    EXPECT_TRUE(h.IsAlive());
    Step(1);
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(g_lifecycleCalls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable",
                                       "r.Pause", "r.Resume", "r.Quit", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneLifecycle, InactiveObjectsWakeWhenActivatedAndStayAlive)
{
    SceneObject* parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", parent);
    Recorder* r = child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_lifecycleCalls.empty()) << "no Awake while the hierarchy is inactive";
    // The child's own flag stays set; it is the parent that keeps it inactive in the hierarchy.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step(2);
    EXPECT_EQ(r->updates, 0);
    EXPECT_TRUE(Handle<Component>(r).IsAlive());
    parent->SetActive(true);
    // Both callbacks run inside SetActive on the parent, without waiting for a frame.
    EXPECT_EQ(g_lifecycleCalls, (Calls{"c.Awake", "c.OnEnable"}));
    Step(1);
    EXPECT_EQ(r->updates, 1);
    parent->SetActive(false);
    EXPECT_EQ(g_lifecycleCalls.back(), "c.OnDisable");
}

TEST_F(SceneLifecycle, FixedStepsFollowTheAccumulatorAndTimeScale)
{
    Recorder* r = SceneObject::Create("A")->AddComponent<Recorder>("r");
    Step(1, 0.05); // 2 fixed steps, 0.01 carried
    EXPECT_EQ(r->fixedUpdates, 2);
    Step(1, 0.01); // carried 0.01 + 0.01 = one more
    EXPECT_EQ(r->fixedUpdates, 3);
    runtime->GetClock().SetTimeScale(0.0f);
    Step(10, 0.02);
    EXPECT_EQ(r->fixedUpdates, 3) << "time scale 0 freezes fixed updates";
    // One update per frame, whatever the number of fixed steps: 1 + 1 + 10 = 12.
    EXPECT_EQ(r->updates, 12) << "but frames still run";
    runtime->GetClock().SetTimeScale(1.25f);
    Step(4, 0.02); // 0.1 s scaled = 5 steps
    // 4 x 0.02 x 1.25 = 0.1 s, so the count goes from 3 to 8.
    EXPECT_EQ(r->fixedUpdates, 8);
    Step(1, 5.0); // a long hitch is clamped to maxDeltaTime (1/3 s) -> 1.25/3 s = 20 steps
    // The clamp comes before the scale: 1/3 x 1.25 is about 0.417 s, which holds 20 whole steps of
    // 0.02 s, and 8 + 20 = 28.
    EXPECT_EQ(r->fixedUpdates, 28);
    // Unscaled time ignores both the scale and the clamp, so the hitch counts with its full 5 s.
    EXPECT_NEAR(runtime->GetClock().GetUnscaledTime(), 0.05 + 0.01 + 0.2 + 0.08 + 5.0, 1e-5);
}

TEST_F(SceneLifecycle, TransformsComposeThroughParents)
{
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    // The parent's yaw turns this offset into (2, 0, 0); adding the parent's position (1, 0, 0)
    // gives the (3, 0, 0) expected below.
    child->GetTransform().SetLocalPosition({0, 0, 2});
    // Yaw 90 turns +z (down the lane) into +x.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().GetPosition(), glm::vec3(3, 0, 0), 1e-5f)));
    EXPECT_NEAR(child->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);

    // With true the world pose is kept: the child stays at (3, 0, 0) although the parent that put
    // it there is gone.
    child->SetParent(nullptr, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().GetPosition(), glm::vec3(3, 0, 0), 1e-5f)));
    EXPECT_EQ(runtime->FindObject("C"), child);

    const glm::vec3 euler{10, 20, 30};
    // Different angle triples can describe the same rotation, so a round trip need not return its
    // input for every triple; for moderate angles like these it does.
    const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(euler));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(back, euler, 1e-3f)));
}

TEST_F(SceneLifecycle, FindByPathAndComponentSearch)
{
    SceneObject* canvas = SceneObject::Create("Canvas");
    SceneObject* panel = SceneObject::Create("Panel", canvas);
    SceneObject* title = SceneObject::Create("Title", panel);
    Recorder* r = title->AddComponent<Recorder>("t");
    EXPECT_EQ(canvas->Find("Panel/Title"), title);
    // The whole path has to match: finding Panel is not enough when its last part is missing.
    EXPECT_EQ(canvas->Find("Panel/Nope"), nullptr);
    // From the runtime the path begins with the root's own name, whereas Find on an object starts
    // at its children.
    EXPECT_EQ(runtime->FindObject("Canvas/Panel/Title"), title);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(title->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(title->GetPath(), "Canvas/Panel/Title");
    panel->SetActive(false);
    // Title is switched off through its parent, so the search passes over its component unless
    // inactive objects are asked for with true.
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(true), r);
}

TEST_F(SceneLifecycle, DestroyingAParentTakesChildrenAndHandlesReportGone)
{
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    child->AddComponent<Recorder>("c");
    Step(1);
    // Taken while both objects live, as the raw pointers may not be followed after the Step.
    Handle<SceneObject> hp(parent), hc(child);
    SceneObject::Destroy(child);
    SceneObject::Destroy(parent); // both queued: the child must not be freed twice
    Step(1);
    EXPECT_FALSE(hp.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
    EXPECT_EQ(hc.Get(), nullptr);
    // OnDisable and OnDestroy appear once each, although the child was queued both by itself and
    // through its parent.
    EXPECT_EQ(g_lifecycleCalls, (Calls{"c.Awake", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(runtime->GetComponentCount(), 0u);
}

TEST_F(SceneLifecycle, ScenesLoadSinglyOrAdditivelyAndKeptObjectsSurvive)
{
    // The builder runs at load time, and what it creates belongs to the scene being loaded;
    // alley->Find("Lane") below depends on that.
    runtime->RegisterScene("title",
                           [](Scene&) { SceneObject::Create("TitleRoot")->AddComponent<Recorder>("title"); });
    runtime->RegisterScene("alley", [](Scene&) { SceneObject::Create("Lane"); });
    runtime->LoadScene("title", LoadSceneMode::Single);
    SceneObject* keeper = SceneObject::Create("Keeper");
    // Has to come before the next Single load, which replaces the scene the keeper was made in.
    runtime->KeepAcrossLoads(*keeper);
    runtime->LoadScene("title", LoadSceneMode::Single);
    Step(1);
    EXPECT_NE(runtime->FindObject("Keeper"), nullptr);
    Scene* alley = runtime->LoadScene("alley", LoadSceneMode::Additive);
    ASSERT_NE(alley, nullptr);
    EXPECT_EQ(runtime->GetActiveScene().GetName(), "title") << "an additive load keeps the active scene";
    EXPECT_NE(alley->Find("Lane"), nullptr);
    EXPECT_TRUE(runtime->UnloadScene("alley"));
    Step(1);
    EXPECT_EQ(runtime->FindObject("Lane"), nullptr);
    // Unloading "alley" takes only its own objects; those of "title" stay.
    EXPECT_NE(runtime->FindObject("TitleRoot"), nullptr);
    // An unregistered name yields null, so callers must check the result.
    EXPECT_EQ(runtime->LoadScene("missing", LoadSceneMode::Single), nullptr);
}

TEST_F(SceneLifecycle, TemplatesInstantiateUnderTheirPath)
{
    runtime->RegisterTemplate("010.prefabs/ball",
                              [](SceneObject* parent)
                              {
                                  // Passes the given parent on to Create, so the ball already
                                  // hangs under Root when its component is added.
                                  SceneObject* o = SceneObject::Create("Ball", parent);
                                  o->AddComponent<Recorder>("ball");
                                  return o;
                              });
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* ball = runtime->Instantiate("010.prefabs/ball", root);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetParent(), root);
    // An unknown template path yields null, just as an unknown scene name does.
    EXPECT_EQ(runtime->Instantiate("010.prefabs/none"), nullptr);
}

// The names are the identifiers exactly as spelled here, so renaming one also changes the string
// that EnumName returns and EnumFromName accepts.
ZORVO_ENUM(SampleState, NONE, IDLE, PREFARE_GAME)

TEST(EnumNames, NamesFollowDeclarationOrder)
{
    EXPECT_EQ(EnumName(SampleState::PREFARE_GAME), "PREFARE_GAME");
    EXPECT_EQ(EnumCount<SampleState>(), 3u);
    EXPECT_EQ(EnumFromName<SampleState>("IDLE"), SampleState::IDLE);
    // Text that matches no enumerator gives an empty optional, not a default value.
    EXPECT_FALSE(EnumFromName<SampleState>("BOGUS").has_value());
    // The three values run from 0 to 2, so the cast makes one that matches no enumerator.
    EXPECT_EQ(EnumName(static_cast<SampleState>(7)), "");
}
} // namespace
} // namespace zorvo
