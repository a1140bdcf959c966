// Structural changes made from destruction callbacks and across scenes: the tree must stay sound
// (the ASan preset turns any slip here into a failure).

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
int g_destroyCalls = 0;
std::vector<Handle<SceneObject>> g_made;

// On destruction: lifts `child` out to be a root of its scene and makes a few new root objects.
class Meddler : public Component
{
public:
    Handle<SceneObject> child;

protected:
    void OnDestroy() override
    {
        ++g_destroyCalls;
        if (SceneObject* c = child.Get())
            c->SetParent(nullptr);
        for (int i = 0; i < 4; ++i)
            g_made.emplace_back(SceneObject::Create("Late" + std::to_string(i)));
    }
};

class Counter : public Component
{
protected:
    void OnDestroy() override { ++g_destroyCalls; }
};

class TreeSafety : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        g_destroyCalls = 0;
        g_made.clear();
    }
    // A scene with one root carrying a Meddler over a child that counts its own destruction.
    Meddler* BuildMeddlingRoot()
    {
        SceneObject* root = SceneObject::Create("Root");
        SceneObject* child = SceneObject::Create("Child", root);
        child->AddComponent<Counter>();
        Meddler* m = root->AddComponent<Meddler>();
        m->child = child;
        return m;
    }
};

TEST_F(TreeSafety, DestructionCallbacksMayReparentAndCreateWhileASceneUnloads)
{
    Meddler* m = nullptr;
    runtime->RegisterScene("First", [&](Scene&) { m = BuildMeddlingRoot(); });
    runtime->RegisterScene("Second", [](Scene&) {});
    runtime->LoadScene("First", LoadSceneMode::Single);
    ASSERT_NE(m, nullptr);
    const Handle<SceneObject> child = m->child;
    runtime->LoadScene("Second", LoadSceneMode::Single);
    Step();
    EXPECT_FALSE(child.IsAlive()) << "an object lifted out of an unloading scene goes with it";
    EXPECT_EQ(g_destroyCalls, 2) << "each component gets OnDestroy exactly once";
}

TEST_F(TreeSafety, DestructionCallbacksMayReparentAndCreateAtRuntimeTeardown)
{
    Meddler* m = BuildMeddlingRoot();
    const Handle<SceneObject> child = m->child;
    runtime.reset();
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(g_destroyCalls, 2);
    ASSERT_EQ(g_made.size(), 4u);
    for (const auto& h : g_made)
        EXPECT_FALSE(h.IsAlive()) << "objects made during teardown go with it";
}

TEST_F(TreeSafety, MovingUnderAnObjectOfAnotherSceneMovesTheWholeSubtree)
{
    runtime->RegisterScene("Old", [](Scene&) {});
    runtime->RegisterScene("New", [](Scene&) {});
    Scene* oldScene = runtime->LoadScene("Old", LoadSceneMode::Additive);
    Scene* newScene = runtime->LoadScene("New", LoadSceneMode::Additive);
    runtime->SetActiveScene(*oldScene);
    SceneObject* moved = SceneObject::Create("Moved");
    SceneObject* child = SceneObject::Create("Child", moved);
    SceneObject* grandChild = SceneObject::Create("GrandChild", child);
    runtime->SetActiveScene(*newScene);
    SceneObject* holder = SceneObject::Create("Holder");

    moved->SetParent(holder);
    EXPECT_EQ(child->GetScene(), newScene);
    EXPECT_EQ(grandChild->GetScene(), newScene);

    runtime->UnloadScene("Old");
    Step();
    grandChild->SetParent(nullptr); // becomes a root of its (live) scene
    EXPECT_EQ(newScene->Find("GrandChild"), grandChild);
    EXPECT_EQ(holder->Find("Moved/Child"), child);
}
} // namespace
} // namespace zorvo
