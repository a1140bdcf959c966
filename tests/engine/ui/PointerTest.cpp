#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

namespace zorvo::ui::test
{
namespace
{
class PointerTest : public UiTest
{
protected:
    // A button with a click counter.
    Button* MakeButton(const char* name, SceneObject* parent, glm::vec2 center, int& clicks)
    {
        SceneObject* o = Panel(name, parent, center, {200, 100});
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(PointerTest, TopmostTargetTakesThePointer)
{
    SceneObject* back = Panel("Back", canvas, {540, 960}, {400, 400});
    SceneObject* front = Panel("Front", canvas, {540, 960}, {200, 200});
    SceneObject* label = Panel("Label", front, {10, 10}, {20, 20});
    label->GetComponent<Image>()->SetRaycastTarget(false);
    ui->UpdateLayout();
    EXPECT_EQ(ui->Raycast(Px({540, 960})), front); // later sibling on top
    EXPECT_EQ(ui->Raycast(Px({360, 960})), back);  // outside the front panel
    EXPECT_EQ(ui->Raycast(Px({10, 10})), nullptr); // empty canvas
    front->SetAsFirstSibling();
    ui->UpdateLayout();
    EXPECT_EQ(ui->Raycast(Px({540, 960})), back);
    // A canvas of higher order is on top whatever the creation order.
    SceneObject* overlay = MakeCanvas("Overlay", 5);
    SceneObject* dim = Panel("Dim", overlay, {540, 960}, {1080, 1920});
    ui->UpdateLayout();
    EXPECT_EQ(ui->Raycast(Px({540, 960})), dim);
    overlay->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(ui->Raycast(Px({540, 960})), back);
}

TEST_F(PointerTest, GroupsMasksAndInactiveObjectsLetThePointerThrough)
{
    SceneObject* back = Panel("Back", canvas, {540, 960}, {1080, 1920});
    SceneObject* front = Panel("Front", canvas, {540, 960}, {300, 300});
    ui->UpdateLayout();
    ASSERT_EQ(ui->Raycast(Px({540, 960})), front);

    auto* group = front->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(ui->Raycast(Px({540, 960})), back);
    SceneObject* inner = Panel("Inner", front, {150, 150}, {50, 50});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetIgnoreParentGroups(true);
    ui->UpdateLayout();
    EXPECT_EQ(ui->Raycast(Px({540, 960})), inner); // a group that ignores its parents blocks again
    group->SetBlocksRaycasts(true);
    front->SetActive(false);
    EXPECT_EQ(ui->Raycast(Px({540, 960})), back);

    // A mask hides hits outside it; inside, its children are hit as usual.
    SceneObject* viewport = Panel("Viewport", canvas, {540, 400}, {200, 200});
    viewport->AddComponent<Mask>();
    SceneObject* tall = Panel("Tall", viewport, {100, 100}, {100, 600});
    ui->UpdateLayout();
    EXPECT_EQ(ui->Raycast(Px({540, 400})), tall);
    EXPECT_EQ(ui->Raycast(Px({540, 580})), back); // the child sticks out of the mask here
}

TEST_F(PointerTest, ClicksRespectInteractableAndBlockers)
{
    int clicks = 0;
    Button* ok = MakeButton("OK", canvas, {540, 960}, clicks);
    EXPECT_TRUE(driver->Click("OK"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(driver->Click("Canvas/OK")); // by path
    EXPECT_EQ(clicks, 2);

    ok->SetInteractable(false);
    driver->Click("OK");
    EXPECT_EQ(clicks, 2);
    ok->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    driver->Click("OK");
    EXPECT_EQ(clicks, 2);
    group->SetInteractable(true);

    // An invisible full-screen panel on top takes the click.
    SceneObject* blocker = Panel("Blocker", canvas, {540, 960}, {1080, 1920});
    blocker->GetComponent<Image>()->SetColor(render::Color(0.0f));
    EXPECT_FALSE(driver->Click("OK"));
    EXPECT_EQ(clicks, 2);
    blocker->SetActive(false);
    EXPECT_TRUE(driver->Click("OK"));
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(driver->Click("Missing"));
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameButton)
{
    int a = 0;
    int b = 0;
    MakeButton("A", canvas, {300, 960}, a);
    Button* buttonB = MakeButton("B", canvas, {800, 960}, b);
    ui->UpdateLayout();
    ui->HandlePointer({1, Px({300, 960}), PointerPhase::Down});
    EXPECT_EQ(buttonB->GetState(), SelectionState::Normal);
    ui->HandlePointer({1, Px({800, 960}), PointerPhase::Move});
    EXPECT_EQ(buttonB->GetState(), SelectionState::Highlighted);
    ui->HandlePointer({1, Px({800, 960}), PointerPhase::Up});
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(buttonB->GetState(), SelectionState::Normal); // the finger left

    // Pressed state while held; a cancel never clicks.
    ui->HandlePointer({1, Px({800, 960}), PointerPhase::Down});
    EXPECT_EQ(buttonB->GetState(), SelectionState::Pressed);
    ui->HandlePointer({1, Px({800, 960}), PointerPhase::Cancel});
    EXPECT_EQ(b, 0);
    EXPECT_EQ(buttonB->GetState(), SelectionState::Normal);
}

TEST_F(PointerTest, DragInAScrollViewScrollsInsteadOfClicking)
{
    ScrollView* scroll = CreateScrollView("List", canvas, {600, 800}, 2000);
    scroll->movementType = MovementType::Clamped;
    int clicks = 0;
    SceneObject* item = Panel("Item", &scroll->GetContent()->GetSceneObject(), {300, 1900}, {600, 200});
    RectOf(*item).SetAnchors({0, 0}, {0, 0});
    item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    ui->UpdateLayout();
    const float top = scroll->GetContent()->GetAnchoredPosition().y;

    EXPECT_TRUE(driver->Drag("Item", glm::vec2(0, 100), 5)); // 100 pixels = 200 canvas units up
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->GetContent()->GetAnchoredPosition().y, top + 200, 1e-3f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1.0f - 200.0f / 1200.0f, 1e-4f);

    // Clamped: dragging past the end stops at it.
    driver->Drag("List", glm::vec2(0, 2000), 5);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(scroll->GetContent()->GetAnchoredPosition().y, top + 1200, 1e-3f);

    // A tap is still a click; a move below the drag threshold too.
    scroll->SetNormalizedPosition({0, 1});
    driver->Click("Item");
    driver->Drag("Item", glm::vec2(0, 4), 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ElasticScrollSpringsBackAndInertiaCoasts)
{
    ScrollView* scroll = CreateScrollView("List", canvas, {600, 800}, 4000);
    ui->UpdateLayout();
    RectTransform* content = scroll->GetContent();
    const float top = content->GetAnchoredPosition().y;

    // Pulled down past the top edge: it gives, less than the finger moved, then returns.
    driver->Drag("List", glm::vec2(0, -100), 4, [&] { Step(); });
    const float pulled = content->GetAnchoredPosition().y;
    EXPECT_LT(pulled, top);
    EXPECT_GT(pulled, top - 200);
    Step(60);
    EXPECT_NEAR(content->GetAnchoredPosition().y, top, 0.5f);

    // A flick keeps moving after the release and slows down.
    driver->Drag("List", glm::vec2(0, 150), 3, [&] { Step(); });
    const float released = content->GetAnchoredPosition().y;
    const float speed = scroll->GetVelocity().y;
    EXPECT_GT(speed, 0.0f);
    Step(5);
    EXPECT_GT(content->GetAnchoredPosition().y, released);
    EXPECT_LT(scroll->GetVelocity().y, speed);
    Step(400);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f);

    // Without inertia it stops where it was let go.
    scroll->inertia = false;
    const float before = content->GetAnchoredPosition().y;
    driver->Drag("List", glm::vec2(0, 50), 2, [&] { Step(); });
    const float at = content->GetAnchoredPosition().y;
    Step(10);
    EXPECT_GT(at, before);
    EXPECT_EQ(content->GetAnchoredPosition().y, at);
}

TEST_F(PointerTest, TouchesFromTheEngineInputReachWidgets)
{
    input::Input input;
    input::ScriptedInput script;
    input.SetSource(&script);
    runtime->AddHook(FramePoint::BeginFrame, [&] { input.NewFrame(runtime->GetClock().GetFrameCount()); });
    InputPointerSource source(input);
    ui->SetPointerSource(&source);
    ui->AttachTo(*runtime); // again, so the UI runs after the input hook
    int clicks = 0;
    MakeButton("OK", canvas, {540, 960}, clicks);
    script.Tap(2, Px({540, 960}));
    Step(4);
    EXPECT_EQ(clicks, 1);
    ui->SetPointerSource(nullptr);
}
} // namespace
} // namespace zorvo::ui::test
