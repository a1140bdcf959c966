// The screen-builder kit without a window: the popup frame's clips, dim background and buttons,
// and list rows that grow with their text.

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ui/ListRow.h"
#include "game/core/ui/PopupFrame.h"
#include "tests/engine/ui/UiFixture.h"

namespace zorvo::kit
{
namespace
{
// Builds popups, dropdowns and lists with the kit's factory functions and inspects them on the
// canvas of the UiTest fixture. Each test makes its own widgets, then advances time with Step or
// forces a layout pass, and only then reads animation states, rectangles or click counts. Presses
// go through the driver, either by object name or by screen point, so they also check which widget
// receives the press. Rectangles are read after ui->UpdateLayout(), because sizes and positions
// depend on text and on sibling widgets.
class ScreenKitTest : public ui::test::UiTest
{
};

TEST_F(ScreenKitTest, PopupFrameAppearsDimsBehindItselfAndClosesByItsButtons)
{
    SceneObject* backButton = Panel("Behind", canvas, {540, 300}, {200, 100});
    auto* behind = backButton->AddComponent<ui::Button>();
    int behindClicks = 0;
    behind->onClick.AddListener([&] { ++behindClicks; });

    PopupFrame popup = MakePopupFrame(*canvas, "Popup_Sample", {900, 1000}, "NOTICE");
    SceneObject* dim = AddDimBackground(*popup.root);
    ui::Button* ok = AddFooterButton(popup, "OK", "OK", ButtonRole::Primary);
    ui::Button* cancel = AddFooterButton(popup, "Cancel", "CANCEL", ButtonRole::Secondary);
    EXPECT_TRUE(popup.animation->IsInState("Appear"));
    EXPECT_TRUE(popup.animation->IsPlaying());
    EXPECT_EQ(dim->GetName(), "PopupBackground");
    // The dim object must sit directly before the popup among its siblings: later than the button
    // made first, so it covers that button, but earlier than the popup, so OK and Close can still
    // be pressed.
    EXPECT_EQ(dim->GetSiblingIndex() + 1, popup.root->GetSiblingIndex());
    EXPECT_FLOAT_EQ(dim->GetComponent<ui::Image>()->GetRenderAlpha(), 0.0f);
    Step(25); // 0.5 s
    EXPECT_FALSE(popup.animation->IsPlaying());
    EXPECT_FLOAT_EQ(dim->GetComponent<ui::Image>()->GetRenderAlpha(), 1.0f);

    // The footer centres its buttons side by side inside the frame.
    ui->UpdateLayout();
    const float okX = driver->ScreenCenter(ok->GetSceneObject()).x;
    const float cancelX = driver->ScreenCenter(cancel->GetSceneObject()).x;
    EXPECT_LT(okX, cancelX);
    // The mean of the two centres is the middle of the pair: 200 and 340 would give 270 and pass,
    // while 220 and 360 keep the order but fail.
    EXPECT_NEAR((okX + cancelX) * 0.5f, 270.0f, 1.0f);

    int oks = 0;
    ok->onClick.AddListener([&] { ++oks; });
    EXPECT_TRUE(driver->Click("OK"));
    // Close is part of what MakePopupFrame builds, as the test adds no button of that name. The
    // count below stays at 1, so this press does not reach OK.
    EXPECT_TRUE(driver->Click("Close"));
    EXPECT_EQ(oks, 1);
    // The dim background takes the press meant for what lies behind the popup.
    driver->ClickAt(driver->ScreenCenter(*backButton));
    EXPECT_EQ(behindClicks, 0);

    popup.animation->Play("DisAppear");
    FadeOutDimBackground(*dim);
    EXPECT_FLOAT_EQ(popup.animation->GetCurrentStateLength(), 0.25f);
    // 15 frames are 0.3 s, just past the 0.25 s clip, so the dim has to fade out within the same
    // time as the popup.
    Step(15);
    EXPECT_FLOAT_EQ(dim->GetComponent<ui::Image>()->GetRenderAlpha(), 0.0f);
}

TEST_F(ScreenKitTest, DropdownShowsTheChoiceAndOpensItsListInTheTheme)
{
    ui::Dropdown* dropdown = MakeDropdown(*canvas, "Language", {"English", "Deutsch", "Français"},
                                          Place::Center({600, 100}, {0, 300}));
    auto* caption = dropdown->GetSceneObject().Find("Caption")->GetComponent<ui::Text>();
    EXPECT_EQ(caption->GetText(), "English");
    ASSERT_TRUE(driver->Click("Language"));
    // A closed dropdown must stop the test here, since the list is dereferenced in the following
    // lines.
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->GetList()->GetComponent<ui::Image>()->GetTexture(), RoundedPicture());
    // Items are numbered from zero, so "Item 1" is the second option, Deutsch.
    ASSERT_TRUE(driver->Click(*dropdown->GetList()->FindDeep("Item 1")));
    Step();
    EXPECT_EQ(caption->GetText(), "Deutsch");
}

TEST_F(ScreenKitTest, ListRowsGrowWithTheirTextAndTheListScrolls)
{
    ListView list = MakeList(*canvas, "Mail", Place::Center({800, 600}));
    // With no detail text this row has nothing to grow for and shows the minimum height. Its 200
    // yields a trailing slot, whereas the 0 of the next row leaves trailing null.
    const ListRow small = MakeListRow(list, "Row0", {"Coins", "", true, 200});
    const ListRow tall =
        MakeListRow(list, "Row1", {"Gift", std::string(200, 'x'), true, 0}); // several lines of detail
    for (int i = 2; i < 8; ++i)
        MakeListRow(list, "Row" + std::to_string(i), {"Row", "One line", false, 0});
    ui->UpdateLayout();
    const float minHeight = Theme().rowMinHeight;
    EXPECT_FLOAT_EQ(ui::RectOf(*small.root).GetRect().Height(), minHeight);
    EXPECT_GT(ui::RectOf(*tall.root).GetRect().Height(), minHeight + 50.0f);
    // Fatal on null because the slot is dereferenced for the title check further down.
    ASSERT_NE(small.trailing, nullptr);
    EXPECT_EQ(tall.trailing, nullptr);
    EXPECT_NE(small.icon, nullptr);
    // The texts stop before the icon and the trailing slot.
    const ui::Rect title = ui::RectOf(small.title->GetSceneObject()).GetCanvasRect();
    EXPECT_GT(title.min.x, ui::RectOf(*small.root->Find("Icon")).GetCanvasRect().max.x);
    EXPECT_LT(title.max.x, ui::RectOf(*small.trailing).GetCanvasRect().min.x);
    // More rows than fit: the list scrolls from its top.
    EXPECT_GT(ui::RectOf(*list.content).GetRect().Height(), 600.0f);
    // A normalized y of 1 is the top of the content and 0 the bottom.
    EXPECT_NEAR(list.scroll->GetNormalizedPosition().y, 1.0f, 1e-3f);
}
} // namespace
} // namespace zorvo::kit
