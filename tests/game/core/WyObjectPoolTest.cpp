/*
 * Checks the object pool: loading templates, warming up, handing copies out and back, and trimming
 * idle ones. Free copies sit inactive in one container per template under the pool's object; Take
 * brings one out or builds another, and Return puts it back. The fixture steps past Start and the
 * warm-up, so its tests begin with one free copy of each template, while two tests build their own
 * runtime to act earlier. Trimming is followed by stepping through minutes in frames of one
 * second.
 */
#include "game/core/WyObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorvo;

namespace
{
// A pool on its own object, started, with the authored templates of the source tree.
class WyObjectPoolTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        // Has to precede the pool's Start, which reads the templates from these roots.
        platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
        holder = SceneObject::Create("Pool");
        pool = holder->AddComponent<WyObjectPool>();
        Step(2); // Start (templates, one copy each) and the two frames of the warm-up
    }
    // Runs whole seconds of real time in 1 s frames (game time advances by the clamped step).
    void RealSeconds(int seconds) { Step(seconds, 1.0); }

    SceneObject* holder = nullptr;
    WyObjectPool* pool = nullptr;
};
} // namespace

TEST_F(WyObjectPoolTest, AuthoredTemplatesAreReadyWithOneInactiveCopyEach)
{
    EXPECT_EQ(WyObjectPool::Static(), pool);
    EXPECT_EQ(pool->TemplateNames(), (std::vector<std::string>{"collision01", "crash_piece", "fx_hit_pin"}));
    for (const std::string& name : pool->TemplateNames())
    {
        EXPECT_EQ(pool->FreeCount(name), 1u) << name;
        SceneObject* container = pool->Container(name);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->GetName(), name);
        EXPECT_EQ(container->GetParent(), holder);
        ASSERT_EQ(container->GetChildCount(), 1u);
        EXPECT_FALSE(container->GetChild(0)->ActiveSelf()) << name;
        EXPECT_NE(container->GetChild(0)->GetComponent<WyObjectLastAccessTime>(), nullptr);
    }
    EXPECT_NE(pool->Container("fx_hit_pin")->GetChild(0)->FindChild("Particles"), nullptr)
        << "copies are built from the description";
}

TEST_F(WyObjectPoolTest, TakeAlwaysSucceedsAndReturnIsIdempotent)
{
    SceneObject* a = pool->Take("collision01");
    SceneObject* b = pool->Take("collision01"); // free list empty: a new copy
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->ActiveSelf()) << "handed out inactive";
    EXPECT_EQ(pool->FreeCount("collision01"), 0u) << "the free list does not grow until a copy comes back";
    EXPECT_EQ(pool->HandedOutCount("collision01"), 2u);

    a->SetActive(true);
    // Moves the copy out of its container, as a user would; Return must bring it back there.
    a->SetParent(nullptr);
    a->GetTransform().SetLocalPosition(glm::vec3(1, 2, 3));
    pool->Return(a);
    // The repeats, with and without the template name, must change nothing: one copy is free and b
    // alone still counts as handed out.
    pool->Return(a);
    pool->Return(a, "collision01");
    EXPECT_EQ(pool->FreeCount("collision01"), 1u);
    EXPECT_EQ(pool->HandedOutCount("collision01"), 1u);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetParent(), pool->Container("collision01"));
    // Position survives the return, so whoever takes the copy next has to place it anew.
    EXPECT_EQ(a->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3)) << "local values are kept";

    EXPECT_EQ(pool->Take("collision01"), a) << "a returned copy is reused first";
}

TEST_F(WyObjectPoolTest, UnknownObjectsAndTemplatesChangeNothing)
{
    SceneObject* stranger = SceneObject::Create("Stranger");
    pool->Return(stranger);
    // An object the pool never handed out is neither moved into a container nor switched off.
    EXPECT_EQ(stranger->GetParent(), nullptr);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(pool->Take("no_such_template"), nullptr);
    // Asking for copies of an unknown template must not create that template as a side effect.
    pool->Alloc(2, "no_such_template");
    EXPECT_FALSE(pool->IsThereTemplate("no_such_template"));
    EXPECT_TRUE(pool->IsThereTemplate("fx_hit_pin"));
}

TEST_F(WyObjectPoolTest, IdleCopiesAreTrimmedOnePerPassDownToOne)
{
    // The copy from the warm-up plus these two.
    pool->Alloc(2, "fx_hit_pin"); // 3 free copies
    ASSERT_EQ(pool->FreeCount("fx_hit_pin"), 3u);
    RealSeconds(170);
    EXPECT_EQ(pool->FreeCount("fx_hit_pin"), 3u) << "nothing goes before 180 s";
    RealSeconds(20);
    // 190 s have passed. The exact count depends on when the passes fall, so only a first loss is
    // required here.
    EXPECT_LT(pool->FreeCount("fx_hit_pin"), 3u);
    RealSeconds(600);
    EXPECT_EQ(pool->FreeCount("fx_hit_pin"), 1u) << "never below one free copy";
    EXPECT_EQ(pool->Container("fx_hit_pin")->GetChildCount(), 1u) << "trimmed copies are destroyed";
    EXPECT_EQ(pool->FreeCount("collision01"), 1u);
}

TEST_F(WyObjectPoolTest, AReturnedCopyWaitsTheFullIdleTimeHoweverLongItWasOut)
{
    SceneObject* out = pool->Take("collision01");
    // Longer than the 180 s limit. If idle time ran from Take, the copy would be trimmed soon
    // after its return.
    RealSeconds(400); // handed out all this time; handed-out copies are never trimmed
    pool->Return(out);
    ASSERT_EQ(pool->FreeCount("collision01"), 1u);
    // A second free copy is needed because the last one is never removed, which would hide a trim.
    pool->Alloc(1, "collision01"); // an older free copy would be trimmed first; this one is fresh too
    RealSeconds(170);
    EXPECT_EQ(pool->FreeCount("collision01"), 2u);
    RealSeconds(30);
    // 200 s after the return, one of the two has gone.
    EXPECT_EQ(pool->FreeCount("collision01"), 1u);
}

TEST_F(WyObjectPoolTest, TrimmingPausesWhileGameTimeStands)
{
    pool->Alloc(1, "crash_piece");
    runtime->GetClock().SetTimeScale(0.0f);
    // Far beyond the idle limit in real time, but with game time at zero no trimming pass runs.
    RealSeconds(400);
    EXPECT_EQ(pool->FreeCount("crash_piece"), 2u);
    runtime->GetClock().SetTimeScale(1.0f);
    RealSeconds(5);
    // The copy has been idle long enough by real time, so a few seconds of running game time
    // suffice for a pass to remove it.
    EXPECT_EQ(pool->FreeCount("crash_piece"), 1u);
}

// Uses no fixture because that would already have stepped through both warm-up frames, and this
// test looks in between them.
TEST(WyObjectPoolWarmUp, CrashPiecesShowOnceFarAwayThenEverythingIsInactive)
{
    // The bus is static, so registrations left by earlier tests are dropped before this runtime
    // starts.
    WyEventListener::ClearAll();
    Runtime runtime;
    platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
    SceneObject* holder = SceneObject::Create("Pool");
    WyObjectPool* pool = holder->AddComponent<WyObjectPool>();
    runtime.Tick(0.02); // Start and the warm-up's first frame
    SceneObject* piece = pool->Container("crash_piece")->GetChild(0);
    EXPECT_TRUE(piece->ActiveSelf());
    EXPECT_EQ(piece->GetTransform().GetLocalPosition(), glm::vec3(-100000.0f));
    // Other templates are not shown during the warm-up.
    EXPECT_FALSE(pool->Container("collision01")->GetChild(0)->ActiveSelf());
    runtime.Tick(0.02);
    EXPECT_FALSE(piece->ActiveSelf());
}

TEST_F(WyObjectPoolTest, ClearThenTakeBuildsANewContainer)
{
    SceneObject* out = pool->Take("collision01");
    // Taken out of the container, so that clearing the template does not destroy it along with the
    // free copies.
    out->SetParent(nullptr); // placed in the scene by its user
    pool->Alloc(2, "collision01");
    pool->Clear("collision01");
    Step();
    EXPECT_EQ(pool->FreeCount("collision01"), 0u);
    EXPECT_EQ(pool->Container("collision01"), nullptr);
    SceneObject* again = pool->Take("collision01");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(pool->Container("collision01"), nullptr);
    pool->Return(out); // still known as handed out
    // `again` is still out, so the one free copy is `out`, now in the new container.
    EXPECT_EQ(pool->FreeCount("collision01"), 1u);
}

TEST(WyObjectPoolTemplates, CodeTemplateUnderTheSamePathWins)
{
    WyEventListener::ClearAll();
    Runtime runtime;
    platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
    // Registered before the first tick, since the pool picks its templates in Start.
    runtime.RegisterTemplate("010.prefabs/020.objectPool/collision01",
                             [](SceneObject* parent)
                             {
                                 SceneObject* o = SceneObject::Create("collision01", parent);
                                 SceneObject::Create("FromCode", o);
                                 return o;
                             });
    WyObjectPool* pool = SceneObject::Create("Pool")->AddComponent<WyObjectPool>();
    runtime.Tick(0.02);
    SceneObject* copy = pool->Take("collision01");
    ASSERT_NE(copy, nullptr);
    // Only the version built in code has this child, so finding it shows which of the two was
    // used.
    EXPECT_NE(copy->FindChild("FromCode"), nullptr);
}
