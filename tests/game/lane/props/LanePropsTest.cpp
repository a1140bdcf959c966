// The lane's small props: the trigger-started animation, the scrolling belt and the shadow
// projector.

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/lane/props/AnimActivator.h"
#include "game/lane/props/ShadowProjectorCtrl.h"
#include "game/lane/props/ZorvoFloorMoving.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
using test::RuntimeTest;

// Checks three small lane props by setting their public fields, stepping the runtime and reading
// the result back. One fixture serves the two animation tests: a target whose child holds the
// player, a gate with the activator, and two colliders that differ in layer. The belt and
// projector tests build their own objects on the plain runtime fixture. Fields are filled in
// before the first step, and times are counted in steps of 0.02 s.
class AnimActivatorTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        SceneObject* target = SceneObject::Create("Sign");
        // The player sits on a child, not on the target itself, so the activator has to search
        // downwards to find it.
        player = SceneObject::Create("Model", target)->AddComponent<ui::UIAnimation>();
        player->AddClip({"Idle", 1.0f, {}, {}});
        // The second value is the clip's length in seconds, which the first test expects to see as
        // the wait.
        player->AddClip({"Spin", 0.5f, {}, {}});
        SceneObject* gate = SceneObject::Create("Gate");
        activator = gate->AddComponent<AnimActivator>();
        activator->m_objAnimTarget = target;
        ball = SceneObject::Create("Ball");
        ball->SetLayer(AnimActivator::kBallLayer);
        ballCollider = ball->AddComponent<Collider>();
        pin = SceneObject::Create("Pin");
        // Any layer other than kBallLayer would do; this object stands for what must not start the
        // clip.
        pin->SetLayer(12);
        pinCollider = pin->AddComponent<Collider>();
    }
    ui::UIAnimation* player = nullptr;
    AnimActivator* activator = nullptr;
    SceneObject* ball = nullptr;
    SceneObject* pin = nullptr;
    Collider* ballCollider = nullptr;
    Collider* pinCollider = nullptr;
};

TEST_F(AnimActivatorTest, TheBallStartsTheTriggeredClipAndTheDefaultComesBackAfterItsLength)
{
    activator->m_strAnimDefault = "Idle";
    activator->m_strAnimByTrigger = "Spin";
    activator->m_fDurationOfTriggeredAnim = 3.0f; // the named clip's length wins
    // The first step resolves the player and replaces the 3.0 set above with Spin's 0.5, so both
    // can be read only after it.
    Step(1);
    EXPECT_EQ(activator->anim.Get(), player) << "found among the target's descendants";
    EXPECT_FLOAT_EQ(activator->m_fDurationOfTriggeredAnim, 0.5f);

    activator->OnTriggerEnter(*pinCollider);
    EXPECT_FALSE(player->IsInState("Spin")) << "only the ball's layer starts it";
    // The trigger is called directly, so no physics contact is needed and the clip changes within
    // the call.
    activator->OnTriggerEnter(*ballCollider);
    EXPECT_TRUE(player->IsInState("Spin"));
    Step(20);                                 // 0.4 s
    activator->OnTriggerEnter(*ballCollider); // a second pass restarts the wait
    // Now 0.8 s after the first pass but 0.4 s after the second: without the restart, Spin would
    // have ended at 0.5 s.
    Step(20);
    EXPECT_TRUE(player->IsInState("Spin"));
    // Six more steps make 0.52 s since the second pass, just beyond the 0.5 s wait.
    Step(6);
    EXPECT_TRUE(player->IsInState("Idle"));
}

TEST_F(AnimActivatorTest, AGivenClipSetsTheDurationAndWithoutClipsNothingHappens)
{
    // Neither Wave nor Rest is among the clips added in SetUp, so the player can reach these
    // states only through the activator.
    activator->m_clipByTrigger = ui::AnimationClip{"Wave", 0.8f, {}, {}};
    activator->m_bUseBlending = false;
    activator->m_clipDefault = ui::AnimationClip{"Rest", 1.0f, {}, {}};
    Step(1);
    EXPECT_FLOAT_EQ(activator->m_fDurationOfTriggeredAnim, 0.8f);
    activator->OnTriggerEnter(*ballCollider);
    EXPECT_TRUE(player->IsInState("Wave"));
    // 41 steps are 0.82 s, one step past Wave's 0.8 s.
    Step(41);
    EXPECT_TRUE(player->IsInState("Rest"));

    AnimActivator* bare = SceneObject::Create("Bare")->AddComponent<AnimActivator>();
    bare->m_objAnimTarget = &player->GetSceneObject();
    Step(1);
    // The ball's collider passes the layer check, so the missing clip is what leaves Rest running.
    bare->OnTriggerEnter(*ballCollider);
    EXPECT_TRUE(player->IsInState("Rest")) << "no trigger clip, no change";
}

TEST_F(RuntimeTest, TheBeltScrollsItsTextureWhileItsRendererIsOn)
{
    SceneObject* object = SceneObject::Create("Belt");
    auto* renderer = object->AddComponent<render::MeshRenderer>();
    auto* belt = object->AddComponent<ZorvoFloorMoving>();
    belt->rendererBelt = renderer;
    belt->Setup(0.4f);
    EXPECT_FLOAT_EQ(belt->uvAnimationRate.y, -1.0f);
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    // 50 steps at a rate of -1 per second move the offset from 0 to -1.
    Step(50); // 1 s
    EXPECT_NEAR(belt->uvOffset.y, -1.0f, 1e-4f);
    EXPECT_NEAR(renderer->GetMaterial().uvOffset.y, -1.0f, 1e-4f);
    renderer->SetEnabled(false);
    Step(50);
    // The belt's own offset keeps counting while the renderer is off; only the copy to the
    // material stops.
    EXPECT_NEAR(belt->uvOffset.y, -2.0f, 1e-4f);
    EXPECT_NEAR(renderer->GetMaterial().uvOffset.y, -1.0f, 1e-4f) << "a disabled belt keeps its texture";
    // The sign of the argument turns the belt to face the other way, 270 instead of 90 degrees,
    // while the scroll rate stays -1.
    belt->Setup(-0.4f);
    EXPECT_FLOAT_EQ(belt->uvAnimationRate.y, -1.0f);
    EXPECT_NEAR(object->GetTransform().GetLocalEulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(RuntimeTest, TheShadowProjectorKeepsItsFirstPositionAsTheOffsetFromItsTarget)
{
    SceneObject* object = SceneObject::Create("Projector");
    object->GetTransform().SetPosition({1.0f, 2.0f, 0.5f});
    auto* projector = object->AddComponent<ShadowProjectorCtrl>();
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().SetLocalPosition({0.2f, 0.1f, 3.0f});
    // The target is given before the first step, while the projector still stands at its starting
    // position, which becomes the offset: 1.0 + 0.2, 2.0 + 0.1 and 0.5 + 3.0.
    projector->SetTarget(ball);
    Step(1);
    const glm::vec3 p = object->GetTransform().GetLocalPosition();
    EXPECT_NEAR(p.x, 1.2f, 1e-5f);
    EXPECT_NEAR(p.y, 2.1f, 1e-5f);
    EXPECT_NEAR(p.z, 3.5f, 1e-5f);

    SceneObject* next = SceneObject::Create("Next");
    projector->ResetPositionAndTarget(next);
    // Checked before any step, so the reset itself moves the projector back from z 3.5.
    EXPECT_NEAR(object->GetTransform().GetPosition().z, 0.5f, 1e-5f) << "back where it was made";
    Step(1);
    // Had it still followed the old ball at z 3.0, this would read 3.5 again.
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().z, 0.5f, 1e-5f) << "the new ball at the origin";
    SceneObject::Destroy(next);
    Step(2);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().z, 0.5f, 1e-5f)
        << "a gone target leaves it in place";
}
} // namespace
} // namespace zorvo
