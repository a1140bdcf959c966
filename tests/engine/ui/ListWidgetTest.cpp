// Drop-downs, scroll bars and the mouse: opening and choosing, closing from outside, long lists
// that scroll, scroll bars in step with their scroll view both ways, wheel scrolling within the
// edges, hover highlights and Backspace's key repeat through the engine's input.

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace zorvo::ui::test
{
namespace
{
class ListWidgetTest : public UiTest
{
protected:
    Dropdown* MakeDropdown(glm::vec2 center, int options)
    {
        SceneObject* o = Panel("Language", canvas, center, {500, 80});
        auto* dropdown = o->AddComponent<Dropdown>();
        SceneObject* caption = CreateWidget("Caption", o);
        RectOf(*caption).Stretch();
        auto* text = caption->AddComponent<Text>();
        dropdown->SetCaptionText(text);
        std::vector<std::string> names;
        for (int i = 0; i < options; ++i)
            names.push_back("Option " + std::to_string(i));
        dropdown->AddOptions(names);
        return dropdown;
    }
};

TEST_F(ListWidgetTest, DropdownOpensChoosesAndClosesFromOutside)
{
    Dropdown* dropdown = MakeDropdown({540, 1200}, 3);
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    auto* caption = dropdown->GetSceneObject().Find("Caption")->GetComponent<Text>();
    EXPECT_EQ(caption->GetText(), "Option 0");

    ASSERT_TRUE(driver->Click("Language"));
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* item2 = dropdown->GetList()->FindDeep("Item 2");
    ASSERT_NE(item2, nullptr);
    // The list opens below the drop-down and every row can be reached.
    ui->UpdateLayout();
    EXPECT_LT(driver->ScreenCenter(*item2).y, driver->ScreenCenter(dropdown->GetSceneObject()).y);
    EXPECT_TRUE(driver->IsReachable(*item2));
    ASSERT_TRUE(driver->Click(*item2));
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(caption->GetText(), "Option 2");

    driver->Click("Language");
    driver->ClickAt(Px({100, 100})); // outside the list: closed, nothing chosen
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(dropdown->GetValue(), 2);

    dropdown->SetValue(99, false); // clamped, silent
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ListWidgetTest, DropdownNearTheBottomOpensUpwardsAndLongListsScroll)
{
    Dropdown* dropdown = MakeDropdown({540, 100}, 12);
    dropdown->style.maxVisibleRows = 4;
    dropdown->SetValue(10, false);
    dropdown->Show();
    ui->UpdateLayout();
    SceneObject* list = dropdown->GetList();
    EXPECT_GT(RectOf(*list).GetCanvasRect().min.y, 100.0f);
    ASSERT_NE(list->GetComponentInChildren<ScrollView>(), nullptr);
    // The chosen row is scrolled into view, a far one is clipped away.
    EXPECT_TRUE(driver->IsReachable(*list->FindDeep("Item 10")));
    EXPECT_FALSE(driver->IsReachable(*list->FindDeep("Item 0")));
    dropdown->GetSceneObject().SetActive(false); // hiding the drop-down closes its list
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(ListWidgetTest, ScrollbarAndScrollViewFollowEachOther)
{
    ScrollView* scroll = CreateScrollView("List", canvas, {600, 800}, 3200);
    Scrollbar* bar = AddVerticalScrollbar(*scroll, 30);
    Step();
    EXPECT_NEAR(bar->GetSize(), 0.25f, 1e-3f);
    EXPECT_NEAR(bar->GetValue(), 1.0f, 1e-3f); // at the top
    bar->SetValue(0.0f);                       // to the bottom
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-3f);
    scroll->SetNormalizedPosition({0.0f, 0.5f});
    Step();
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-3f);

    // Dragging the handle moves the list by the same share.
    SceneObject* handle = bar->GetSceneObject().Find("Handle");
    ui->UpdateLayout();
    const glm::vec2 from = driver->ScreenCenter(*handle);
    const float track = RectOf(bar->GetSceneObject()).GetSize().y * 0.5f; // window pixels
    driver->DragAt(from, from + glm::vec2(0.0f, track * 0.75f * 0.25f), 5, [&] { Step(); });
    EXPECT_NEAR(bar->GetValue(), 0.75f, 0.02f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.75f, 0.02f);
}

TEST_F(ListWidgetTest, WheelScrollsTheListUnderThePointerWithinItsEdges)
{
    ScrollView* scroll = CreateScrollView("List", canvas, {600, 800}, 3200);
    RectOf(scroll->GetSceneObject()).SetAnchoredPosition({0, 0});
    Step();
    const glm::vec2 over = Px({540, 960});
    const float top = scroll->GetContent()->GetAnchoredPosition().y;
    ui->HandleScroll(over, {0, -2}); // two notches towards the player: further down the list
    EXPECT_FLOAT_EQ(scroll->GetContent()->GetAnchoredPosition().y, top + 2 * scroll->scrollSensitivity);
    ui->HandleScroll(over, {0, 100}); // far up: stops at the top
    EXPECT_FLOAT_EQ(scroll->GetContent()->GetAnchoredPosition().y, top);
    ui->HandleScroll(Px({20, 20}), {0, -2}); // not over the list
    EXPECT_FLOAT_EQ(scroll->GetContent()->GetAnchoredPosition().y, top);
}

TEST_F(ListWidgetTest, MouseHoverHighlightsAndBackspaceRepeatsThroughTheInput)
{
    input::Input input;
    InputPointerSource source(input);
    ui->SetPointerSource(&source);
    // After the UI has read a frame, the input starts the next one (the game wires it before).
    const uint64_t hook = runtime->AddHook(FramePoint::BeginFrame, [&] { input.NewFrame(0); });
    SceneObject* o = Panel("Play", canvas, {540, 960}, {300, 120});
    auto* button = o->AddComponent<Button>();
    input.MouseHover(Px({540, 960}));
    Step();
    EXPECT_EQ(button->GetState(), SelectionState::Highlighted);
    input.MouseHover(Px({50, 50}));
    Step();
    EXPECT_EQ(button->GetState(), SelectionState::Normal);

    SceneObject* f = Panel("Name", canvas, {540, 400}, {600, 100});
    auto* field = f->AddComponent<InputField>();
    driver->Click("Name");
    field->SetText("abcd");
    input.KeyPressed(input::Key::Backspace);
    Step();
    EXPECT_EQ(field->GetText(), "abc");
    Step(); // held, no repeat yet
    EXPECT_EQ(field->GetText(), "abc");
    input.KeyRepeated(input::Key::Backspace);
    Step();
    EXPECT_EQ(field->GetText(), "ab");
    ui->SetPointerSource(nullptr);
    runtime->RemoveHook(hook);
}
} // namespace
} // namespace zorvo::ui::test
