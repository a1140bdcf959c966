// The camera behaviours alone on a rig object: what each does with its goal, and the shake's timer.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/view/ZorvoCameraFollow.h"
#include "game/lane/view/ZorvoCameraLookDirection.h"
#include "game/lane/view/ZorvoCameraLookPosition.h"
#include "game/lane/view/ZorvoCameraPosition.h"
#include "game/lane/view/ZorvoCameraShake.h"
#include "game/lane/view/ZorvoCameraZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zorvo
{
namespace
{
// Tries the camera behaviours one or two at a time on a bare rig object, without the lane camera
// that normally combines them. Each test adds a behaviour, gives it a goal by setting its fields,
// by an event or by a call, and runs the host at 60 frames a second until the motion has settled
// or a timer has passed. The rig's transform, the field of view or the number of running tweens is
// then compared with a value worked out by hand. The rig starts at (0, 2, -3), which some tests
// rely on as the place it must keep.
class Behaviour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        host = std::make_unique<GameHost>();
        rig = SceneObject::Create("Rig");
        rig->GetTransform().SetPosition({0.0f, 2.0f, -3.0f});
        target = SceneObject::Create("Target");
    }
    void TearDown() override
    {
        host.reset();
        WyEventListener::ClearAll();
    }
    void Step(int n = 1) { host->RunFrames(n, 1.0 / 60.0); }
    glm::vec3 RigPosition() const { return rig->GetTransform().GetPosition(); }

    std::unique_ptr<GameHost> host;
    SceneObject* rig = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(Behaviour, FollowAndLookPositionKeepTheirOwnHeightWhateverTheTargetDoes)
{
    auto* follow = rig->AddComponent<ZorvoCameraFollow>();
    follow->target = target;
    follow->followHeight = 0.5f;
    follow->lerpSpeedY = 10.0f;
    target->GetTransform().SetPosition({0.3f, 3.0f, 10.0f});
    // Two seconds let the eased motion settle to within a millimetre. The target's height of 3
    // must not show: y ends at followHeight, while z ends at 10 - 2 = 8.
    Step(120);
    EXPECT_NEAR(RigPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(RigPosition().x, 0.3f, 1e-3f);
    EXPECT_NEAR(RigPosition().z, 8.0f, 1e-3f) << "followDistance behind";
    // The follow loses its target so that it stops moving the rig; otherwise the two behaviours
    // would pull it to different places.
    follow->target.Reset();
    auto* look = rig->AddComponent<ZorvoCameraLookPosition>();
    look->isActive = true;
    look->lookPosition = {-0.2f, 5.0f, 1.0f};
    look->lookHeight = 1.1f;
    look->lerpSpeedY = 10.0f;
    Step(120);
    EXPECT_NEAR(RigPosition().y, 1.1f, 1e-3f);
    EXPECT_NEAR(RigPosition().z, -1.0f, 1e-3f);
}

TEST_F(Behaviour, ALookBackUpTheLaneIsMirroredForward)
{
    auto* look = rig->AddComponent<ZorvoCameraLookDirection>();
    // The goal points back along z, so the behaviour has to flip it; vNormal holds the direction
    // it really turns to, which is why the results are compared with that and not with this field.
    look->direction = {0.3f, -0.1f, -1.0f};
    look->lerpSpeed = 10.0f;
    Step(200);
    const glm::vec3 forward = rig->GetTransform().Forward();
    EXPECT_GT(forward.z, 0.9f);
    EXPECT_NEAR(forward.x, look->vNormal.x, 1e-3f);
    EXPECT_GT(look->vNormal.z, 0.0f);
}

TEST_F(Behaviour, TheTutorialsSwitchSlidesTheRigAsideAndStopsItTurning)
{
    auto* position = rig->AddComponent<ZorvoCameraPosition>();
    auto* look = rig->AddComponent<ZorvoCameraLookDirection>();
    position->lerpSpeed = 5.0f;
    look->direction = {1.0f, 0.0f, 1.0f};
    WyEventListener::Broadcast("EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS", {true});
    // Taken after the switch and before any frame runs, so even a slight turn towards the
    // direction set above would show up in the exact comparison.
    const glm::quat turned = rig->GetTransform().GetRotation();
    Step(200);
    EXPECT_NEAR(RigPosition().x, -0.5f, 1e-3f);
    EXPECT_NEAR(RigPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(RigPosition().z, -3.0f, 1e-5f);
    EXPECT_EQ(rig->GetTransform().GetRotation(), turned);
    // Without a target and without the switch the rig stays put.
    WyEventListener::Broadcast("EVENT_TUTORIAL_FORCE_BALL_AND_CAM_POS", {false});
    // Both sources of a goal have to be gone, the switch and the target position; with either left
    // the rig would slide away from (1, 1, 1).
    position->targetPosition = ZorvoCameraPosition::kNoTarget;
    rig->GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
    Step(10);
    EXPECT_EQ(RigPosition(), glm::vec3(1.0f));
}

TEST_F(Behaviour, TheZoomKeepsTheTargetsSizeAndLeavesATargetAtTheCameraAlone)
{
    auto* camera = rig->AddComponent<render::Camera>();
    camera->fieldOfView = 40.0f;
    auto* zoom = rig->AddComponent<ZorvoCameraZoom>();
    zoom->targetCamera = camera;
    zoom->target = target;
    zoom->targetSize = 2.0f;
    target->GetTransform().SetPosition(RigPosition() + glm::vec3(0.0f, 0.0f, 5.0f));
    Step(120);
    // A size of 2 at distance 5 fills an angle of 2 * atan(1 / 5) = 22.62 degrees, so the view
    // narrows from 40; 57.29578 turns radians into degrees.
    EXPECT_NEAR(camera->fieldOfView, 2.0f * std::atan(1.0f / 5.0f) * 57.29578f, 1e-2f);
    const float held = camera->fieldOfView;
    // At distance zero the size over distance has no finite value, so the zoom must leave the last
    // field of view alone.
    target->GetTransform().SetPosition(RigPosition());
    Step(10);
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
    EXPECT_FLOAT_EQ(camera->fieldOfView, held);
}

TEST_F(Behaviour, AShakeRequestedWhileOneRunsOnlyRestartsItsTimer)
{
    auto* shake = rig->AddComponent<ZorvoCameraShake>();
    shake->Shake(1.0f);
    Step(6); // past the 0.05 s delay
    ASSERT_TRUE(shake->shakeStarted);
    EXPECT_EQ(tween::CountTweens(*rig), 1);
    Step(60); // 1 s of the 1.5 s
    // The first shake is about 1.1 s old here, so its remaining motion ends soon while the timer
    // begins again from zero.
    shake->Shake(1.0f);
    Step(6);
    EXPECT_EQ(tween::CountTweens(*rig), 0) << "no second shake: the first has died out";
    EXPECT_LT(shake->m_fElased, 0.2f) << "the timer started again";
    // About 1.1 s after the repeat but 2.2 s after the first request; a timer still counting from
    // the first would have ended by now.
    Step(60);
    EXPECT_TRUE(shake->shakeStarted) << "1.5 s from the repeat, not from the first";
    // This brings it to about 1.8 s after the repeat, past the 1.5 s.
    Step(40);
    EXPECT_FALSE(shake->shakeStarted);
}

TEST_F(Behaviour, AShakeOnADisabledReplayCameraDoesNothing)
{
    auto* camera = rig->AddComponent<render::Camera>();
    auto* shake = rig->AddComponent<ZorvoCameraShake>();
    // Disabled before the request; the ten frames that follow outlast the start delay, so a shake
    // that was merely late would be noticed.
    camera->SetEnabled(false);
    shake->Shake(1.25f);
    Step(10);
    EXPECT_FALSE(shake->shakeStarted);
    EXPECT_EQ(tween::CountTweens(*rig), 0);
}
} // namespace
} // namespace zorvo
