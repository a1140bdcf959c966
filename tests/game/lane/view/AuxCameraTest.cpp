// The auxiliary camera components: the graphics-quality switch of the colour grade, the two 9:16
// fits against the host's frame, the orbit cameras' input.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/view/CameraFit.h"
#include "game/lane/view/CameraOptionCtrl.h"
#include "game/lane/view/OrbitCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

namespace zorvo
{
namespace
{
// Turns the wheel by notches during one frame's update, as the window's events would.
class Wheel : public Component
{
    ZORVO_CLASS(Wheel, Component)

public:
    float notches = 0.0f;

protected:
    void Update() override
    {
        if (notches != 0.0f)
            input::Input::Current()->AddScroll({0.0f, notches});
        // Cleared after use so that a notch counts for one frame only; otherwise each later frame
        // would scroll again.
        notches = 0.0f;
    }
};
} // namespace
ZORVO_CLASS_INFO(Wheel, )

namespace
{
// Quality 2 is the lowest setting, so a larger number means a plainer picture: the grade is on at
// 0 and 1, and off at 2 or when nothing is stored.
TEST(CameraOption, TheColourGradeIsOnExactlyAboveTheLowestQuality)
{
    // The listeners are static and would carry over between tests, so they are cleared before the
    // host is built and again at the end.
    WyEventListener::ClearAll();
    GameHost host;
    PrefsMgr::Instance().DeleteKey(PrefsMgr::strGraphicQuality);
    SceneObject* eye = SceneObject::Create("Main Camera");
    auto* camera = eye->AddComponent<render::Camera>();
    // Switched on by hand first, so that the false below can only come from the option control
    // applying the quality as it is added.
    camera->postEffect.enabled = true;
    eye->AddComponent<CameraOptionCtrl>();
    EXPECT_FALSE(camera->postEffect.enabled) << "nothing stored: the lowest quality, no grade";
    // The 1 after the 2 shows that the grade also comes back on, not just that it goes off.
    for (const int quality : {0, 1, 2, 1})
    {
        WyEventListener::Broadcast("EVENT_GRAPHIC_OPTION_CHANGED", {quality});
        EXPECT_EQ(camera->postEffect.enabled, quality != 2) << quality;
    }
    // Stored before the second control is added, and no event follows, so only the value read at
    // creation can switch its grade on.
    PrefsMgr::Instance().SetInt(PrefsMgr::strGraphicQuality, 0);
    SceneObject* other = SceneObject::Create("Other Camera");
    auto* second = other->AddComponent<render::Camera>();
    other->AddComponent<CameraOptionCtrl>();
    EXPECT_TRUE(second->postEffect.enabled) << "the stored quality applies when created";
    PrefsMgr::Instance().DeleteKey(PrefsMgr::strGraphicQuality);
    WyEventListener::ClearAll();
}

TEST(CameraOption, TheGradeDarkensTheCornersAndKeepsMidGrey)
{
    const render::PostEffect grade;
    const render::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const render::Color centre = render::GradeColor(grade, grey, {0.5f, 0.5f});
    // Mid grey is the point the contrast leaves alone and the centre has no vignette, so only the
    // tint is left: red becomes 0.5 times tint.r while green stays at 0.5.
    EXPECT_NEAR(centre.r, 0.5f * grade.tint.r, 1e-4f);
    EXPECT_NEAR(centre.g, 0.5f, 1e-4f);
    const render::Color corner = render::GradeColor(grade, grey, {0.0f, 0.0f});
    // The corner has to lose more than nine tenths of the vignette's strength; the remaining tenth
    // is slack for the falloff's exact shape.
    EXPECT_LT(corner.g, centre.g * (1.0f - grade.vignette * 0.9f));
    const render::Color bright =
        render::GradeColor(grade, render::Color(0.8f, 0.8f, 0.8f, 1.0f), {0.5f, 0.5f});
    EXPECT_GT(bright.g, 0.8f) << "contrast spreads away from mid grey";
}

TEST(CameraFit, BothFitsGiveTheHostsPortraitFrame)
{
    // The rectangles are fractions of the screen. On 900x1800 a 9:16 frame is 900x1600, which
    // leaves 100 at each end: 100 / 1800 = 0.0556 and 1600 / 1800 = 0.8889. On 1280x720 the height
    // decides: 720 * 9 / 16 = 405 wide, 405 / 1280 = 0.3164, with (1 - 0.3164) / 2 = 0.3418 on
    // either side.
    const struct
    {
        glm::vec2 screen;
        render::RectF expected;
    } cases[] = {
        {{540.0f, 960.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},        {{1080.0f, 1920.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {{900.0f, 1800.0f}, {0.0f, 0.0556f, 1.0f, 0.8889f}}, // 9:18: bars above and below
        {{768.0f, 1024.0f}, {0.125f, 0.0f, 0.75f, 1.0f}},    // 3:4: bars at the sides
        {{1280.0f, 720.0f}, {0.3418f, 0.0f, 0.3164f, 1.0f}}, // a landscape window
    };
    for (const auto& c : cases)
    {
        const ui::Rect frame = GameHost::FitFrame(c.screen);
        // Both fits go through the same checks, so a change to one that makes it drift from the
        // other or from the host's frame fails here.
        for (const render::RectF fit :
             {camerafit::ResolutionViewport(c.screen), camerafit::SetupViewport(c.screen)})
        {
            EXPECT_NEAR(fit.x, c.expected.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
            EXPECT_NEAR(fit.y, c.expected.y, 1e-3f) << c.screen.x << "x" << c.screen.y;
            EXPECT_NEAR(fit.w, c.expected.w, 1e-3f) << c.screen.x << "x" << c.screen.y;
            EXPECT_NEAR(fit.h, c.expected.h, 1e-3f) << c.screen.x << "x" << c.screen.y;
            // The host's frame in whole pixels is the same rectangle.
            EXPECT_NEAR(fit.w * c.screen.x, frame.Width(), 1.0f);
            EXPECT_NEAR(fit.h * c.screen.y, frame.Size().y, 1.0f);
            EXPECT_NEAR(fit.x * c.screen.x, frame.min.x, 1.0f);
            EXPECT_NEAR(fit.y * c.screen.y, frame.min.y, 1.0f);
        }
    }
}

// Holds a touch orbit whose eye starts 8 behind the target along z, on a fresh host whose scripted
// input plays the finger. Tests move the camera through Drag and compare the wanted distance with
// where the eye really is.
class Orbit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        host = std::make_unique<GameHost>();
        LanePhysics::Ensure();
        target = SceneObject::Create("Target");
        eye = SceneObject::Create("Eye");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -8.0f});
        orbit = eye->AddComponent<TouchOrbit>();
        orbit->target = target;
        // One frame runs with the target set, so that the orbit has its starting angles and
        // distance before a test reads them.
        Step(1);
    }
    void TearDown() override
    {
        host.reset();
        WyEventListener::ClearAll();
    }
    void Step(int n = 1) { host->RunFrames(n, 1.0 / 60.0); }
    // A finger dragged by delta from a point.
    void Drag(glm::vec2 from, glm::vec2 delta)
    {
        input::ScriptedInput& finger = *host->GetScriptedInput();
        // The events are queued for frames still to come: down at f, two half moves, up at f + 3.
        // The five frames stepped below cover all four with one to spare, so the finger is lifted
        // again before the next drag.
        const uint64_t f = host->GetRuntime().GetClock().GetFrameCount() + 1;
        finger.Down(f, from);
        finger.Move(f + 1, from + delta * 0.5f);
        finger.Move(f + 2, from + delta);
        finger.Up(f + 3, from + delta);
        Step(5);
    }
    // Measured between the two transforms, so it shows where the camera was really placed, whereas
    // orbit->distance is the distance it wants.
    float Distance() const
    {
        return glm::distance(eye->GetTransform().GetPosition(), target->GetTransform().GetPosition());
    }

    std::unique_ptr<GameHost> host;
    SceneObject* target = nullptr;
    SceneObject* eye = nullptr;
    TouchOrbit* orbit = nullptr;
};

TEST_F(Orbit, OnlyTouchesOnTheRightHalfTurnTheCamera)
{
    // The touch points are a quarter and three quarters of the width, so they fall in the intended
    // halves whatever size the host's frame has.
    const float width = render::Camera::GetScreenSize().x;
    const float yaw = orbit->x;
    Drag({width * 0.25f, 300.0f}, {40.0f, 0.0f});
    EXPECT_FLOAT_EQ(orbit->x, yaw) << "the left half is the game's";
    Drag({width * 0.75f, 300.0f}, {40.0f, 0.0f});
    EXPECT_GT(orbit->x, yaw);
    // With nothing in the way the camera stands at exactly the distance it wants.
    EXPECT_NEAR(Distance(), orbit->distance, 1e-3f);
}

TEST_F(Orbit, SomethingInTheWayBringsTheCameraInFrontOfItButNeverThroughTheTarget)
{
    // A wall 3 m behind the target, between it and the camera.
    SceneObject* wall = SceneObject::Create("Wall");
    wall->GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    // The box reaches 0.1 from its centre towards the target, so its near face is about 2.9 away
    // and the camera must stop there instead of at 8.
    wall->AddComponent<Collider>()->SetShape(CollisionShape::Box({5.0f, 5.0f, 0.1f}));
    Step(1);
    const float width = render::Camera::GetScreenSize().x;
    // Two pixels are enough to count as a turn but too few to swing the camera clear of the wall.
    Drag({width * 0.75f, 300.0f}, {2.0f, 0.0f});
    EXPECT_NEAR(orbit->PlacedDistance(), 2.9f, 0.05f);
    EXPECT_FLOAT_EQ(orbit->distance, 8.0f) << "the wall does not eat into the distance";
    for (int i = 0; i < 5; ++i)
        Drag({width * 0.75f, 300.0f}, {2.0f, 0.0f});
    // If each blocked placement shortened the distance used for the next one, the repeats would
    // walk the camera inwards. The upper limit leaves room for the view growing more slanted as
    // the small turns add up.
    EXPECT_LT(orbit->PlacedDistance(), 4.0f) << "repeats do not drive it through the target";
    EXPECT_GT(orbit->PlacedDistance(), 2.8f);
    EXPECT_GT(eye->GetTransform().GetPosition().z, -3.0f) << "in front of the wall";
    // A wall right at the target: the camera keeps the least distance.
    wall->GetTransform().SetPosition({0.0f, 0.0f, -0.2f});
    Step(1);
    Drag({width * 0.75f, 300.0f}, {2.0f, 0.0f});
    // The wall's near face is now only about 0.1 from the target, so distanceMin decides the
    // placement and not the wall.
    EXPECT_FLOAT_EQ(orbit->PlacedDistance(), orbit->distanceMin);
    EXPECT_GT(Distance(), 0.0f);
}

TEST(OrbitCameraZoom, TheWheelZoomsByStepsAndNeverPastTheTarget)
{
    WyEventListener::ClearAll();
    GameHost host;
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* eye = SceneObject::Create("Eye");
    auto* orbit = eye->AddComponent<OrbitCamera>();
    orbit->_target = target;
    orbit->_distance = 2.0f;
    host.RunFrames(1, 1.0 / 60.0);
    EXPECT_NEAR(glm::distance(eye->GetTransform().GetPosition(), glm::vec3(0.0f)), 2.0f, 1e-4f);
    auto* wheel = SceneObject::Create("Wheel")->AddComponent<Wheel>();
    // A notch is worth one unit of distance, and a negative one adds to it: 2 becomes 3.
    wheel->notches = -1.0f;
    host.RunFrames(1, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(orbit->GetZoom(), 3.0f) << "towards the player: further away";
    // Five notches inwards from 3 would end at -2, on the far side of the target, if the zoom were
    // not held at its minimum.
    for (int i = 0; i < 5; ++i)
    {
        wheel->notches = 1.0f;
        host.RunFrames(1, 1.0 / 60.0);
    }
    EXPECT_GE(orbit->GetZoom(), OrbitCamera::kMinDistance);
    WyEventListener::ClearAll();
}
} // namespace
} // namespace zorvo
