// The scene graph keeps derived state (world poses, active-in-hierarchy, the components still to
// start) instead of walking the tree for every query. These tests change the tree at random and in
// the awkward orders and check the kept state against a walk done from scratch, to the bit.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zorvo
{
namespace
{
// The world pose the way an uncached walk up the parents computes it.
struct Pose
{
    glm::mat4 matrix;
    glm::quat rotation;
    glm::vec3 position;
};

Pose WalkedPose(const SceneObject& o)
{
    const Transform& t = o.GetTransform();
    const glm::mat4 local = t.GetLocalMatrix();
    if (!o.GetParent())
        return {local, t.GetLocalRotation(), t.GetLocalPosition()};
    const Pose p = WalkedPose(*o.GetParent());
    return {p.matrix * local, glm::normalize(p.rotation * t.GetLocalRotation()),
            glm::vec3(p.matrix * glm::vec4(t.GetLocalPosition(), 1.0f))};
}

bool WalkedActive(const SceneObject& o)
{
    for (const SceneObject* p = &o; p; p = p->GetParent())
        if (!p->ActiveSelf())
            return false;
    return true;
}

template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class SceneCache : public test::RuntimeTest
{
};

TEST_F(SceneCache, WorldPosesStampsAndActivityMatchAFreshWalkThroughRandomChanges)
{
    // A small forest: three roots with children and grandchildren.
    std::vector<SceneObject*> all;
    for (int r = 0; r < 3; ++r)
    {
        SceneObject* root = SceneObject::Create("root" + std::to_string(r));
        all.push_back(root);
        for (int c = 0; c < 3; ++c)
        {
            SceneObject* child = SceneObject::Create("c", root);
            all.push_back(child);
            all.push_back(SceneObject::Create("g", child));
        }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    auto pick = [&] { return all[rng() % all.size()]; };
    std::map<const SceneObject*, std::pair<std::uint64_t, glm::mat4>> seen;
    auto vec = [&] { return glm::vec3(value(rng), value(rng), value(rng)); };
    for (int step = 0; step < 2000; ++step)
    {
        SceneObject* o = pick();
        Transform& t = o->GetTransform();
        switch (rng() % 9)
        {
        case 0:
            t.SetLocalPosition(vec());
            break;
        case 1:
            t.SetLocalRotation(glm::quat(value(rng), value(rng), value(rng), value(rng) + 3.0f));
            break;
        case 2:
            t.SetLocalScale(vec() * 0.5f + glm::vec3(1.5f));
            break;
        case 3:
            t.SetPosition(vec());
            break;
        case 4:
            t.SetEulerAngles(vec() * 90.0f);
            break;
        case 5:
            t.SetLocalEulerAngles(vec() * 90.0f);
            break;
        case 6:
            o->SetParent(rng() % 4 == 0 ? nullptr : pick(), rng() % 2 == 0);
            break;
        case 7:
            o->SetActive(!o->ActiveSelf());
            break;
        default:
            t.LookAt(vec());
            break;
        }
        // Query objects in a random order so caches are filled from the middle of the tree as well,
        // and their values in a random order (or the pose alone), as the matrix is made only when
        // asked for.
        SceneObject* q = pick();
        const Pose walked = WalkedPose(*q);
        const Transform& qt = q->GetTransform();
        const std::function<void()> queries[] = {
            [&] { ASSERT_TRUE(SameBits(qt.GetLocalToWorldMatrix(), walked.matrix)) << "step " << step; },
            [&] { ASSERT_TRUE(SameBits(qt.GetRotation(), walked.rotation)) << "step " << step; },
            [&] { ASSERT_TRUE(SameBits(qt.GetPosition(), walked.position)) << "step " << step; },
            [&] {
                ASSERT_TRUE(SameBits(qt.GetWorldToLocalMatrix(), glm::inverse(walked.matrix)))
                    << "step " << step;
            }};
        int order[] = {0, 1, 2, 3};
        std::shuffle(std::begin(order), std::end(order), rng);
        const int asked = rng() % 3 == 0 ? 2 : 4; // now and then the pose alone
        for (int i = 0; i < asked; ++i)
        {
            queries[asked == 2 ? 1 + i : order[i]]();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(q->ActiveInHierarchy(), WalkedActive(*q)) << "step " << step;
        // A stamp seen before promises the pose seen with it (the physics skips its sync on it).
        for (SceneObject* o : all)
        {
            auto& [stamp, matrix] = seen[o];
            const std::uint64_t now = o->GetTransform().PoseStamp();
            if (now == stamp)
            {
                ASSERT_TRUE(SameBits(WalkedPose(*o).matrix, matrix)) << "step " << step;
            }
            stamp = now;
            matrix = WalkedPose(*o).matrix;
        }
    }
    for (SceneObject* o : all)
    {
        EXPECT_TRUE(SameBits(o->GetTransform().GetLocalToWorldMatrix(), WalkedPose(*o).matrix));
        EXPECT_EQ(o->ActiveInHierarchy(), WalkedActive(*o));
    }
}

TEST_F(SceneCache, AChildMadeOrMovedUnderAnInactiveParentIsInactive)
{
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    SceneObject* made = SceneObject::Create("made", off);
    SceneObject* moved = SceneObject::Create("moved");
    SceneObject* below = SceneObject::Create("below", moved);
    EXPECT_FALSE(made->ActiveInHierarchy());
    moved->SetParent(off);
    EXPECT_FALSE(moved->ActiveInHierarchy());
    EXPECT_FALSE(below->ActiveInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(made->ActiveInHierarchy());
    EXPECT_TRUE(below->ActiveInHierarchy());
    below->SetActive(false);
    moved->SetParent(nullptr);
    EXPECT_TRUE(moved->ActiveInHierarchy());
    EXPECT_FALSE(below->ActiveInHierarchy()); // its own flag still holds it
}

// Start comes once, before the first update, whenever the component first runs.
class Starter : public Component
{
public:
    int starts = 0;
    int updates = 0;
    std::function<void()> onStart;

protected:
    void Start() override
    {
        ++starts;
        if (onStart)
            onStart();
    }
    void Update() override { ++updates; }
};

TEST_F(SceneCache, StartComesOnceWhenAComponentFirstRunsHoweverLateThatIs)
{
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    auto* waiting = off->AddComponent<Starter>();
    auto* disabled = SceneObject::Create("d")->AddComponent<Starter>();
    disabled->SetEnabled(false);
    auto* gone = SceneObject::Create("gone")->AddComponent<Starter>();
    SceneObject::Destroy(&gone->GetSceneObject());
    auto* first = SceneObject::Create("first")->AddComponent<Starter>();
    Starter* madeInStart = nullptr;
    first->onStart = [&] { madeInStart = SceneObject::Create("late")->AddComponent<Starter>(); };

    Step();
    EXPECT_EQ(first->starts, 1);
    ASSERT_NE(madeInStart, nullptr);
    EXPECT_EQ(madeInStart->starts, 1); // at the next start point of the same frame
    EXPECT_EQ(madeInStart->updates, first->updates);
    EXPECT_EQ(waiting->starts, 0);
    EXPECT_EQ(disabled->starts, 0);

    off->SetActive(true);
    disabled->SetEnabled(true);
    Step();
    Step();
    for (const Starter* s : {first, madeInStart, waiting, disabled})
    {
        EXPECT_EQ(s->starts, 1);
        EXPECT_GE(s->updates, 1);
    }
    // A component destroyed before it ever started is dropped from the waiting list.
    off->SetActive(false);
    auto* neverRun = off->AddComponent<Starter>();
    SceneObject::Destroy(neverRun);
    Step();
    off->SetActive(true);
    Step();
    EXPECT_EQ(waiting->starts, 1);

    // Moved out from under an inactive parent: it starts at the next start point.
    auto* held = SceneObject::Create("held", off)->AddComponent<Starter>();
    off->SetActive(false);
    Step();
    held->GetSceneObject().SetParent(nullptr);
    Step();
    EXPECT_EQ(held->starts, 1);
    EXPECT_EQ(held->updates, 1);
}

// The frame leaves a component out of a call only when no class of it declares that call.
struct Counts
{
    int fixed = 0, update = 0, late = 0;
};
class ByBase : public Component
{
public:
    Counts counts;

protected:
    void Update() override { ++counts.update; }
};
class FromBase : public ByBase // declares nothing itself
{
};
class PrivateCalls : public Component
{
public:
    Counts counts;

private:
    void FixedUpdate() override { ++counts.fixed; }
    void LateUpdate() override { ++counts.late; }
};
class Sealed final : public Component
{
public:
    Counts counts;
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.late; }
};

// What the frame's walks skip: only calls no class declares (a private one is kept, unknown).
static_assert(detail::PhasesOf<FromBase>() == detail::kPhaseUpdate);
static_assert(detail::PhasesOf<PrivateCalls>() == (detail::kPhaseFixedUpdate | detail::kPhaseLateUpdate));
static_assert(detail::PhasesOf<Sealed>() == detail::kAllPhases);

TEST_F(SceneCache, EveryOverrideIsCalledWhicheverClassDeclaresItAndHowever)
{
    SceneObject* o = SceneObject::Create("o");
    auto* fromBase = o->AddComponent<FromBase>();
    auto* byBase = o->AddComponent<ByBase>();
    auto* hidden = o->AddComponent<PrivateCalls>();
    auto* sealed = o->AddComponent<Sealed>();
    Step(3); // one fixed step a frame
    EXPECT_EQ(fromBase->counts.update, 3);
    EXPECT_EQ(byBase->counts.update, 3);
    EXPECT_EQ(hidden->counts.fixed, 3);
    EXPECT_EQ(hidden->counts.late, 3);
    EXPECT_EQ(sealed->counts.update, 3);
    EXPECT_EQ(sealed->counts.late, 3);
    // Destroyed between frames: out of every walk, the others go on.
    SceneObject::Destroy(byBase);
    Step();
    EXPECT_EQ(fromBase->counts.update, 4);
    EXPECT_EQ(hidden->counts.fixed, 4);
}
} // namespace
} // namespace zorvo
