// The game host as the game, the tests and the benchmarks use it: what it wires, the templates it
// registers, the clock it gives back, and the portrait frame from a touch through the camera to the
// lane and to a button.

#include "game/host/GameHost.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/host/AlleyScene.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneLook.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace zorvo;

// Empties the event bus before the host exists, so listeners left by an earlier test hear nothing
// from this one. A size of {0, 0} is also what the tests without a window shape of their own use.
std::unique_ptr<GameHost> Headless(glm::ivec2 size = {0, 0})
{
    WyEventListener::ClearAll();
    return std::make_unique<GameHost>(GameHostOptions{.windowSize = size});
}

TEST(GameHost, OwnsTheSystemsAndInstallsThePhysicsQueriesUntilItGoes)
{
    auto host = Headless();
    EXPECT_EQ(GameHost::Current(), host.get());
    EXPECT_EQ(&Runtime::Current(), &host->GetRuntime());
    EXPECT_EQ(PhysicsSystem::Current(), &host->GetPhysics());
    EXPECT_EQ(input::Input::Current(), &host->GetInput());
    EXPECT_TRUE(host->IsHeadless());
    ASSERT_NE(host->GetScriptedInput(), nullptr);
    // The lane has to be built before the raycast below, as it brings the floor the ray is to hit.
    host->BuildLane();
    EXPECT_FALSE(ZorvoLaneLook::HasPictures()) << "a headless lane loads and builds no pictures";
    EXPECT_EQ(ZorvoLaneLook::GetMaterials().wood->texture, nullptr);
    glm::vec3 hit;
    // The query starts at height 1 over the lane and must come back with a point on its surface, y
    // = 0.
    EXPECT_TRUE(WyUtil::Raycast(glm::vec3(0.0f, 1.0f, 5.0f), "floor", hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    // The same query is asked again after the host has gone. It must answer false, not reach into
    // a physics world that no longer exists.
    host.reset();
    EXPECT_EQ(GameHost::Current(), nullptr);
    EXPECT_FALSE(WyUtil::Raycast(glm::vec3(0.0f, 1.0f, 5.0f), "floor", hit))
        << "queries cleared with the world";
}

TEST(GameHost, TemplatesGiveTheResourceManagerItsBallPinAndDot)
{
    auto host = Headless();
    SceneObject* holder = SceneObject::Create("Resources");
    ZorvoResourceManager* resources = holder->AddComponent<ZorvoResourceManager>();
    for (const int ballId : {0, 10001, 99999}) // unknown ids fall back to the default ball
    {
        SceneObject* ball = resources->InstantiateBall(ballId, nullptr);
        ASSERT_NE(ball, nullptr) << ballId;
        EXPECT_NE(ball->GetComponent<ZorvoBall>(), nullptr) << ballId;
    }
    SceneObject* pin = resources->InstantiatePin(30001);
    ASSERT_NE(pin, nullptr);
    EXPECT_NE(pin->GetComponent<ZorvoPin>(), nullptr);
    SceneObject* dot = resources->InstantiateDotForGuide();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetLayer(), LaneLayer::Dot);
}

TEST(GameHost, TheClockGetsItsFixedStepBackWhenTheLastLaneGoes)
{
    auto host = Headless();
    Clock& clock = host->GetRuntime().GetClock();
    // Set before the first lane is built, so 0.02 is the value that has to come back at the end.
    clock.SetFixedDeltaTime(0.02f);
    SceneObject* first = host->BuildLane(nullptr, 1);
    // A second lane finds the clock already at kFixedStep. If it saved that as the value to
    // restore, the clock would never return to 0.02 once both lanes are gone.
    SceneObject* second = host->BuildLane(nullptr, 2);
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), LanePhysics::kFixedStep);
    SceneObject::Destroy(first);
    // The clock is read after a tick, so a destroy that is carried out during the frame counts
    // too.
    host->Tick(0.01);
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), LanePhysics::kFixedStep) << "one lane still runs";
    SceneObject::Destroy(second);
    host->Tick(0.01);
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), 0.02f);
    host->BuildLane();
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), LanePhysics::kFixedStep) << "a new lane takes the step again";
}

// Records the pause calls in the order they arrive, so the test can check both their values and
// that none is repeated.
class PauseEar : public Component
{
    ZORVO_CLASS(PauseEar, Component)

public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
ZORVO_CLASS_INFO(PauseEar, )

TEST(GameHost, TheWindowGoingToTheBackgroundPausesTheApplicationAndComingBackResumesIt)
{
    auto host = Headless();
    auto* ear = SceneObject::Create("Ear")->AddComponent<PauseEar>();
    // Nine window events must end in four calls. Losing focus pauses, and the minimise that
    // follows adds nothing because the application is already paused. Coming back gives a single
    // resume although both a restore and a focus gain arrive. The last two events are a plain loss
    // and return of focus, which make the second pair.
    for (const uint8_t e : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED,   // the start: nothing
                            SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, // minimised: one pause
                            SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESTORED,
                            SDL_WINDOWEVENT_FOCUS_GAINED, // back: one resume
                            SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED})
        host->OnWindowEvent(e);
    EXPECT_EQ(ear->heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(host->IsApplicationPaused());
}

TEST(GameHost, EveryStageTheServerServesLoadsAnAlleyWithItsLaneCameraAndQualitySets)
{
    // The scene names of the server's stage table, as the game master loads them.
    std::ifstream in(std::string(ZORVO_TEST_ASSETS) + "/fixtures/server/alleys.json");
    // The extra parentheses around the first iterator keep this a variable: without them the line
    // could be read as declaring a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A set, so a scene named by several stages is loaded once.
    std::set<std::string> scenes;
    // The raw string needs its own delimiter, re, because the pattern itself contains a closing
    // parenthesis followed by a quote, which would end a plain one. Group 1 is the name between
    // the quotes.
    const std::regex scene(R"re("scene"\s*:\s*"([^"]+)")re");
    for (std::sregex_iterator m(text.begin(), text.end(), scene), end; m != end; ++m)
        scenes.insert((*m)[1].str());
    // Keeps the test from passing on nothing: a file that cannot be opened reads as empty text,
    // which gives no scenes and a loop that never runs.
    ASSERT_GE(scenes.size(), 5u) << "the stage table names its scenes";
    auto host = Headless();
    Runtime& runtime = host->GetRuntime();
    for (const std::string& name : scenes)
    {
        SCOPED_TRACE(name);
        ASSERT_NE(runtime.LoadScene(name, LoadSceneMode::Single), nullptr);
        host->RunFrames(2, 1.0 / 60.0);
        SceneObject* lane = runtime.FindObject(ZorvoLaneBuilder::kLaneName);
        ASSERT_NE(lane, nullptr);
        EXPECT_NE(lane->GetComponent<ZorvoPinManager>(), nullptr) << "a lane with its rack";
        EXPECT_NE(runtime.FindObject("Main Camera"), nullptr);
        SceneObject* quality = runtime.FindObject("GraphicQuality");
        ASSERT_NE(quality, nullptr);
        EXPECT_NE(quality->GetComponent<GraphicQualityMgr>(), nullptr);
        // The default quality is low: both sets are off.
        EXPECT_FALSE(quality->FindChild("HouseLights")->ActiveSelf());
        EXPECT_FALSE(quality->FindChild("LaneShine")->ActiveSelf());
    }
}

TEST(PortraitFrame, IsTheLargestCentredNineBySixteenRect)
{
    struct Case
    {
        glm::vec2 drawable;
        ui::Rect frame;
    };
    // At 1280x720 the height decides: 720 * 9 / 16 = 405 wide, and (1280 - 405) / 2 = 437.5 is cut
    // to 437, so the frame spans 437 to 842. At 540x1200 the width decides: 540 * 16 / 9 = 960
    // high, with bars of (1200 - 960) / 2 = 120.
    const Case cases[] = {
        {{540, 960}, {{0, 0}, {540, 960}}},
        {{1280, 720}, {{437, 0}, {842, 720}}},  // bars left and right
        {{540, 1200}, {{0, 120}, {540, 1080}}}, // bars above and below
    };
    for (const Case& c : cases)
    {
        const ui::Rect r = GameHost::FitFrame(c.drawable);
        EXPECT_EQ(r.min, c.frame.min) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.max, c.frame.max) << c.drawable.x << "x" << c.drawable.y;
    }
}

// A touch goes through the input, the main camera's ray and the lane's physics, in any window shape.
TEST(PortraitFrame, ATouchAtTheBottomOfTheFrameLooksDownOntoTheLaneNearTheBowler)
{
    struct Case
    {
        glm::ivec2 drawable;
        float heightInFrame; // fraction of the frame's height, from its bottom
    };
    // The order matters: the half-height case comes last because it is compared with the depth
    // that a case near the bottom has stored in previousZ.
    const Case cases[] = {
        {{540, 960}, 0.02f}, {{1280, 720}, 0.02f}, {{540, 1200}, 0.02f}, {{540, 960}, 0.5f}};
    float previousZ = 0.0f;
    for (const Case& c : cases)
    {
        auto host = Headless(c.drawable);
        host->GetRuntime().LoadScene(GameHost::AlleySceneNames().front(), LoadSceneMode::Single);
        const ui::Rect frame = host->GetFrameRect();
        // Window pixels at the middle of the frame, heightInFrame up from its bottom.
        const glm::vec2 window(frame.Center().x, frame.min.y + c.heightInFrame * frame.Height());
        host->GetScriptedInput()->Down(1, window);
        // The scripted touch reaches the input during this tick, so it must run before the touch
        // is read.
        host->Tick(0.01);
        ASSERT_EQ(host->GetInput().GetTouchCount(), 1);
        // The frame's corner has been taken off the window position. At 1280x720 the window x is
        // 437 + 202.5 = 639.5 and the touch x is 202.5, which is what the camera's ray expects.
        const glm::vec2 touch = host->GetInput().GetTouch(0).position;
        EXPECT_NEAR(touch.x, frame.Width() * 0.5f, 0.5f) << "touches are frame pixels";
        EXPECT_NEAR(touch.y, c.heightInFrame * frame.Height(), 0.5f);

        const render::Camera* camera = render::Camera::GetMain();
        ASSERT_NE(camera, nullptr);
        const render::Ray ray = camera->ScreenPointToRay(touch);
        EXPECT_LT(ray.direction.y, 0.0f) << "points down";
        // The mask has just the floor's bit set, so a pin or ball in the way cannot be taken for
        // the lane.
        const auto hit =
            host->GetPhysics().World().Raycast(ray.origin, ray.direction, 100.0f, 1u << LaneLayer::Floor);
        ASSERT_TRUE(hit.has_value()) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_NEAR(hit->point.x, 0.0f, 0.01f) << "the middle of the frame is the middle of the lane";
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
        // Separates the touches at 0.02 of the height from the one at 0.5. The latter must land
        // more than one unit beyond the last low touch.
        if (c.heightInFrame < 0.1f)
        {
            EXPECT_LT(hit->point.z, 3.0f) << "near the foul line";
            previousZ = hit->point.z;
        }
        else
        {
            EXPECT_GT(hit->point.z, previousZ + 1.0f) << "higher in the frame is farther down the lane";
        }
        // Back the other way: the hit projects onto the touch.
        const glm::vec3 back = camera->WorldToScreenPoint(hit->point);
        EXPECT_NEAR(back.x, touch.x, 0.5f);
        EXPECT_NEAR(back.y, touch.y, 0.5f);
        host.reset();
    }
}

// A button over the whole canvas of the portrait reference: taps inside the frame click it, taps in
// the bars beside it do not.
TEST(PortraitFrame, ATapOnAButtonReachesItAndTheBarsReachNothing)
{
    for (const glm::ivec2 drawable : {glm::ivec2(540, 960), glm::ivec2(1280, 720)})
    {
        auto host = Headless(drawable);
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::CanvasScaler>();
        canvas->AddComponent<ui::Canvas>();
        SceneObject* button = ui::CreateWidget("Button", canvas);
        // Anchors from corner to corner with no size delta stretch the button over its whole
        // parent, so a touch the canvas receives lands on the button.
        ui::RectOf(*button).SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        ui::RectOf(*button).SetSizeDelta(glm::vec2(0.0f));
        button->AddComponent<ui::Image>();
        int clicks = 0;
        button->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
        const ui::Rect frame = host->GetFrameRect();
        // True for 1280x720, where the frame starts at x = 437, and false for 540x960, which the
        // frame fills.
        const bool bars = frame.min.x > 0.0f;
        input::ScriptedInput& touches = *host->GetScriptedInput();
        // Both taps are inside the frame: one at its centre and one 2 pixels in from its left
        // edge. They are the two clicks expected in either window shape.
        touches.Tap(1, frame.Center()).Tap(4, glm::vec2(frame.min.x + 2.0f, 10.0f));
        // These land 3 pixels outside the left and right edges, at x = 434 and 845 in the wide
        // window. If they got through, the count would be 4. The 12 frames run below leave room
        // for the tap at 10 to finish.
        if (bars)
            touches.Tap(7, glm::vec2(frame.min.x - 3.0f, 10.0f))
                .Tap(10, glm::vec2(frame.max.x + 3.0f, 500.0f));
        host->RunFrames(12, 0.016);
        EXPECT_EQ(clicks, 2) << drawable.x << "x" << drawable.y;
        host.reset();
    }
}
// A widget far wider than the frame draws only inside it: every root canvas is clipped to the frame.
TEST(PortraitFrame, CanvasesAreClippedToTheFrame)
{
    WyEventListener::ClearAll();
    // Gathering has to be asked for here, as a headless host otherwise leaves the overlay empty
    // and there would be no batches to look at.
    auto host = std::make_unique<GameHost>(GameHostOptions{.windowSize = {1280, 720}, .gatherFrames = true});
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>();
    // The frame is 405 pixels wide at this window size, so a widget of 5000 reaches well past both
    // of its edges.
    SceneObject* wide = ui::CreateWidget("Wide", canvas, glm::vec2(5000.0f, 200.0f));
    wide->AddComponent<ui::Image>();
    host->Tick(0.016);
    const render::DrawList2D& overlay = host->GetSceneRenderer().LastFrame().overlay;
    // Without a batch the loop below would check nothing and still pass.
    ASSERT_FALSE(overlay.Batches().empty());
    const ui::Rect frame = host->GetFrameRect();
    for (const render::DrawList2D::Batch& batch : overlay.Batches())
    {
        ASSERT_TRUE(batch.clipped);
        EXPECT_GE(batch.clip.x, frame.min.x);
        EXPECT_LE(batch.clip.Right(), frame.max.x);
    }
}

// Nobody sees a headless frame: unless asked, the render point gathers nothing, yet the UI is laid
// out there as drawing would have done, so a canvas made during the frame (here by a posted
// completion, after the frame's first layout) has its screen rect once the frame is over.
TEST(HeadlessFrames, GatherOnlyWhenAskedAndLayTheUiOutEitherWay)
{
    for (const bool gather : {false, true})
    {
        WyEventListener::ClearAll();
        auto host = std::make_unique<GameHost>(GameHostOptions{.gatherFrames = gather});
        // Gives the frame a camera to gather, so that a count of zero shows that gathering was off
        // and not that the scene had none.
        SceneObject::Create("Eye")->AddComponent<render::Camera>();
        // Filled in by the posted function during the tick. It is captured by reference, so the
        // function has to run before this loop pass ends.
        ui::Canvas* canvas = nullptr;
        host->GetRuntime().GetMainQueue()->Post(
            [&]
            {
                SceneObject* root = SceneObject::Create("Canvas");
                root->AddComponent<ui::CanvasScaler>();
                canvas = root->AddComponent<ui::Canvas>();
                ui::CreateWidget("Box", root, glm::vec2(100.0f, 100.0f))->AddComponent<ui::Image>();
            });
        host->Tick(0.016);
        ASSERT_NE(canvas, nullptr);
        // Checked for both settings: the layout must not depend on whether the frame is gathered.
        EXPECT_EQ(canvas->GetScreenRect().Size(), host->GetFrameRect().Size()) << gather;
        const render::RenderFrame& frame = host->GetSceneRenderer().LastFrame();
        EXPECT_EQ(frame.cameras.size(), gather ? 1u : 0u);
        EXPECT_EQ(frame.overlay.Batches().empty(), !gather);
        host.reset();
    }
}
} // namespace
