// The lane camera's states as the lane drives them, its spin roll, pin shakes, replay cameras and
// screen rays.

#include "tests/game/lane/view/CameraFixture.h"

#include "engine/tween/Tweens.h"
#include "game/core/MyGlobals.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/view/ZorvoCameraLookAt.h"
#include "game/lane/view/ZorvoCameraLookPosition.h"
#include "game/lane/view/ZorvoCameraShake.h"

#include <bitset>
#include <cmath>

namespace zorvo::test
{
namespace
{
// Drives the lane camera the way the lane does, by sending it events, and checks the state it
// lands in together with the zoom, field of view, roll, shakes and active camera that result. Shot
// sends a state and runs one frame, and further frames let eased changes settle. Where the camera
// follows the ball, the tests place the ball by hand, since its distance decides when a shot
// changes its zoom or gives way. Pin shakes also depend on the shared roll info, which must be set
// before the pin event is sent.
void SetRollInfo(bool fullPower)
{
    auto info = std::make_shared<std::bitset<8>>();
    // Bit 3 is the one that marks a full-power roll; the other bits stay zero.
    info->set(3, fullPower);
    WyShareObject::Set("gm_roll_info", info);
}

float RollDegrees(const SceneObject& spin)
{
    const glm::quat q = spin.GetTransform().GetLocalRotation();
    // A turn about z alone has z = sin(a / 2) and w = cos(a / 2), so twice the arc tangent gives
    // the signed angle: -7.5 degrees is z = -0.0654 and w = 0.9979. With a turn about another axis
    // mixed in, the result would not be the roll.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}
} // namespace

TEST_F(CameraTest, TheLivePathOfARollReachesHitAndBack)
{
    Shot(S::READY);
    EXPECT_TRUE(control->cameraLookPosition->isActive);
    Shot(S::CONTROL_MOVE);
    Shot(S::CONTROL_SPIN);
    EXPECT_EQ(control->GetState(), S::CONTROL_SPIN);
    Shot(S::SHOOT_READY);
    EXPECT_EQ(control->GetState(), S::SHOOT_EPS) << "SHOOT_READY always goes on to SHOOT_EPS";
    Step(1);
    EXPECT_EQ(Zoom().target.Get(), ball);
    EXPECT_EQ(control->cameraLookAt->target.Get(), ball);
    ball->GetTransform().SetPosition({0.0f, 0.1f, 17.3f});
    // Sensor events are addressed to the lane root that the control was bound to, whereas state
    // events go to the control's own object.
    WyEventListener::BroadcastToTarget("EVENT_BALL_SENSOR_TRIGGER_ENTER", laneRoot,
                                       {ZorvoBallSensorKind::CAMERA_FOLLOW_END_CLOSEUP});
    EXPECT_EQ(control->GetState(), S::HIT);
    Step(2);
    EXPECT_EQ(Zoom().target.Get(), nullptr) << "leaving SHOOT_EPS switches the behaviours off";
    Shot(S::PREFARE);
    // PREFARE eases back, so it gets time to return the view to the fixture's 38 degrees and the
    // main transform to its starting place.
    Step(40);
    EXPECT_EQ(control->GetState(), S::PREFARE);
    EXPECT_NEAR(camera->fieldOfView, 38.0f, 1e-3f);
    EXPECT_EQ(control->transformMain->GetTransform().GetPosition(), control->positionInitial);
}

TEST_F(CameraTest, EveryShotThatFollowsTheBallWaitsOnceTheBallIsGone)
{
    for (const S shot : {S::CONTROL_MOVE, S::CONTROL_SPIN, S::SHOOT_EPS, S::HIT, S::SHOOT_N, S::SHOOT_ES})
    {
        SCOPED_TRACE(EnumName(shot));
        // Each round destroys its ball, so the next one needs a new ball, handed over as the
        // target before the shot begins.
        ball = SceneObject::Create("Ball");
        ball->GetTransform().SetPosition({0.0f, 0.108f, -0.3f});
        control->SetCameraTarget(ball);
        Shot(S::READY);
        Shot(shot);
        Step(3);
        // Without this check a shot that dropped to WAIT by itself would pass the test below for
        // the wrong reason.
        ASSERT_EQ(control->GetState(), shot) << "holds while the ball is there";
        SceneObject::Destroy(ball);
        Step(3);
        EXPECT_EQ(control->GetState(), S::WAIT);
    }
    // The last ball has been destroyed, so the fixture's pointer must not be left pointing at it.
    ball = nullptr;
}

TEST_F(CameraTest, TheCloseUpSensorEndsOnlyTheShootShots)
{
    const struct
    {
        S state;
        bool toHit;
    } cases[] = {{S::READY, false},
                 {S::CONTROL_MOVE, false},
                 {S::CONTROL_SPIN, false},
                 {S::HIT, false},
                 {S::SHOOT_EPS, true}};
    for (const auto& c : cases)
    {
        Shot(c.state);
        WyEventListener::BroadcastToTarget("EVENT_BALL_SENSOR_TRIGGER_ENTER", laneRoot,
                                           {ZorvoBallSensorKind::CAMERA_FOLLOW_END_CLOSEUP});
        EXPECT_EQ(control->GetState(), c.toHit ? S::HIT : c.state) << EnumName(c.state);
        // Returning to PREFARE keeps the state reached in one case from being the starting point
        // of the next.
        Shot(S::PREFARE);
    }
}

TEST_F(CameraTest, ShootZoomsByTheSquaredDistanceAndHoldsTheLaneUntilTheBallIsAway)
{
    Shot(S::SHOOT_READY);
    Step(1);
    // 1 m out (1 m squared): the zoom-out phase, which does not look at the state.
    ball->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    Shot(S::HIT);
    Step(3);
    EXPECT_EQ(Zoom().target.Get(), ball) << "a new state waits until the ball is past the zoom-out distance";
    EXPECT_FLOAT_EQ(Zoom().targetSize, 4.0f);
    // 2.5 m out: 6.25 m squared is past the zoom-out distance 5 though 2.5 m is not; 3.6 m out
    // (12.96) is past the zoom-in distance 12: the close zoom, then the waiting HIT takes over.
    Shot(S::SHOOT_EPS);
    ball->GetTransform().SetPosition({0.0f, 0.0f, 2.5f});
    Step(2);
    EXPECT_FLOAT_EQ(Zoom().targetSize, 4.0f);
    ball->GetTransform().SetPosition({0.0f, 0.0f, 3.6f});
    Step(2);
    EXPECT_FLOAT_EQ(Zoom().targetSize, 1.85f);
    // The ball is now past both distances, so nothing holds the shot back; the empty zoom target
    // shows that SHOOT_EPS has really been left.
    Shot(S::HIT);
    Step(1);
    EXPECT_EQ(Zoom().target.Get(), nullptr);
}

TEST_F(CameraTest, ThePullNarrowsTheViewOutsideTheTutorialOnly)
{
    for (const bool tutorial : {false, true})
    {
        MyGlobals::SetGameModeTutorialQuery([tutorial] { return tutorial; });
        // Read anew in each pass: the second pass only starts from the same view if the first one
        // gave its 3 degrees back.
        const float before = camera->fieldOfView;
        Shot(S::CONTROL_SPIN);
        Step(30);
        EXPECT_NEAR(camera->fieldOfView, tutorial ? before : before - 3.0f, 1e-3f) << "tutorial " << tutorial;
        Shot(S::PREFARE);
        Step(30);
        EXPECT_NEAR(camera->fieldOfView, before, 1e-3f) << "the pull gives its narrowing back";
    }
    // The query is global, so it is removed to keep later tests from seeing the tutorial mode of
    // the last pass.
    MyGlobals::SetGameModeTutorialQuery(nullptr);
}

TEST_F(CameraTest, TheSpinRollsThePictureOnlyOnceTheBallIsShot)
{
    SceneObject& spin = *control->transfromSpinRotate.Get();
    // The roll goes against the sign of the spin and does not grow in proportion to it: 250 rpm is
    // a quarter of 1000 but still gives half the angle, 3.75 of 7.5 degrees.
    const struct
    {
        int rpm;
        float roll;
    } cases[] = {{1000, -7.5f}, {-1000, 7.5f}, {250, -3.75f}};
    for (const auto& c : cases)
    {
        Shot(S::READY);
        WyEventListener::BroadcastToTarget("EVENT_RPM_CURRENT", laneObject, {c.rpm});
        WyEventListener::Broadcast("EVENT_START_CAMERA_ROTATE_FROM_SPIN");
        Step(40);
        EXPECT_NEAR(RollDegrees(spin), 0.0f, 1e-4f) << "no roll before the shot";
        ball->GetTransform().SetPosition({0.0f, 0.1f, 6.0f}); // past both zoom distances
        Shot(S::SHOOT_READY);
        // The same event as before the shot, with the spin unchanged, so the roll that now appears
        // is owed to the state alone.
        WyEventListener::Broadcast("EVENT_START_CAMERA_ROTATE_FROM_SPIN");
        Step(40);
        EXPECT_NEAR(RollDegrees(spin), c.roll, 1e-3f) << c.rpm << " rpm";
        Shot(S::PREFARE);
        Step(1);
        EXPECT_NEAR(RollDegrees(spin), 0.0f, 1e-4f);
        // The ball goes back to its place before the throw, so that the next case again begins
        // with a ball that has not left.
        ball->GetTransform().SetPosition({0.0f, 0.1f, -0.3f});
    }
}

TEST_F(CameraTest, PinsShakeTheCameraOnlyOnFullPowerAndTheMainOneOnlyForTheHeadPin)
{
    SceneObject* pinObject = SceneObject::Create("Pin");
    ZorvoPin* pin = pinObject->AddComponent<ZorvoPin>();
    SceneObject& shake = *control->transfromShake.Get();
    // Two conditions must both hold, so each of the first two cases breaks just one of them: the
    // head pin without full power, then full power with another pin.
    const struct
    {
        bool fullPower;
        int pinNo;
        bool shakes;
    } cases[] = {{false, 1, false}, {true, 2, false}, {true, 1, true}};
    for (const auto& c : cases)
    {
        SetRollInfo(c.fullPower);
        pin->pinNo = c.pinNo;
        WyEventListener::Broadcast("EVENT_HIT_PIN", {pin});
        Step(6);
        EXPECT_EQ(tween::CountTweens(shake) > 0, c.shakes) << "pin " << c.pinNo << " full " << c.fullPower;
        // Two seconds let a shake die out, so that its tween is not counted in the next case.
        Step(120);
    }
}

TEST_F(CameraTest, AReplayCameraOutsideTheSetIsRefused)
{
    ASSERT_EQ(control->arrayReplay.size(), 2u);
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", laneObject, {true, 1});
    EXPECT_TRUE(control->arrayReplay[1]->IsEnabled());
    EXPECT_FALSE(control->arrayReplay[0]->IsEnabled());
    EXPECT_FALSE(camera->IsEnabled());
    // With two cameras 2 is the first index past the end. A refused request must leave the current
    // choice alone, so camera 1 stays on and the main one off.
    for (const int bad : {2, -1, 99})
    {
        WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", laneObject, {true, bad});
        EXPECT_TRUE(control->arrayReplay[1]->IsEnabled()) << bad;
        EXPECT_FALSE(camera->IsEnabled()) << bad;
    }
    // Switching off brings the main camera back and stops camera 1 although the index given is 0.
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", laneObject, {false, 0});
    EXPECT_TRUE(camera->IsEnabled());
    EXPECT_FALSE(control->arrayReplay[1]->IsEnabled());
}

TEST_F(CameraTest, ScreenRaysLandOnTheNamedLayerInThePortraitFrame)
{
    Step(1);
    // A point on the lane 6 m out, seen from the bowler's view: the ray through its screen point
    // finds it again on the floor.
    const glm::vec3 onLane{0.2f, 0.0f, 6.0f};
    const glm::vec3 screen = camera->WorldToScreenPoint(onLane);
    // A positive depth means that the point lies in front of the camera; a point behind it would
    // also project to a screen position, but the ray would not lead back to it.
    ASSERT_GT(screen.z, 0.0f);
    glm::vec3 hit(1.0f);
    ASSERT_TRUE(control->RaycastScreenToWorld(screen, "floor", hit));
    EXPECT_NEAR(hit.x, onLane.x, 0.01f);
    // The looser limit along the lane is due to the flat viewing angle, which stretches a small
    // error on the screen into a larger one in z.
    EXPECT_NEAR(hit.z, onLane.z, 0.05f);
    // The top of the frame looks over the lane's end: nothing on the floor there, and an unknown
    // layer finds nothing either.
    const glm::vec2 size = render::Camera::GetScreenSize();
    // Screen y counts upwards from the bottom, so size.y - 1 is the topmost row.
    EXPECT_FALSE(control->RaycastScreenToWorld({size.x * 0.5f, size.y - 1.0f, 0.0f}, "floor", hit));
    // Until this call hit still held the point found on the lane, so the zero shows that a miss
    // resets it instead of leaving an old position behind.
    EXPECT_EQ(hit, glm::vec3(0.0f));
    EXPECT_FALSE(control->RaycastScreenToWorld(screen, "no such layer", hit));
}
} // namespace zorvo::test
