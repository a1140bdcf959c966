// The screen-builder kit in a real window: a mailbox popup over a lobby backdrop, drawn by the GL
// renderer in a hidden window under a virtual display and written as a PNG for a person to open.
// The tests look at the picture: the dimmed backdrop, the frame, title band, rows, buttons and
// the texts where the layout puts them.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ui/ListRow.h"
#include "game/core/ui/PopupFrame.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace zorvo::kit
{
namespace
{
SceneObject* MakeCanvas(const char* name, int order)
{
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<ui::CanvasScaler>();
    o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
    return o;
}

// What lies behind the popup: the lobby's backdrop with a top bar and a play button.
void BuildBackdrop(SceneObject& canvas)
{
    const UiTheme& theme = Theme();
    SceneObject* back = Widget(canvas, "Backdrop", Place::Fill());
    back->AddComponent<ui::Image>()->SetColor(theme.backdrop);
    SceneObject* bar =
        Widget(canvas, "TopBar",
               Place{glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0.5f, 1), glm::vec2(0), glm::vec2(0, 150)});
    bar->AddComponent<ui::Image>()->SetColor(theme.panel);
    // The player's picture in a round frame, and the flag of the country.
    SceneObject* frame = Widget(*bar, "Picture", Place::Left({112, 112}, 30));
    ui::Image* ring = frame->AddComponent<ui::Image>();
    ring->SetTexture(DiscPicture());
    ring->SetColor(theme.textValue);
    SceneObject* round = Widget(*frame, "Round", Place::Fill(10));
    round->AddComponent<ui::Image>();
    auto* mask = round->AddComponent<ui::Mask>();
    mask->SetShape(ui::MaskShape::Ellipse);
    mask->SetShowMaskGraphic(false);
    Widget(*round, "Photo", Place::Fill())
        ->AddComponent<ui::Image>()
        ->SetSprite("020.texture/000.UserInfo/DefaultPicture");
    Widget(*bar, "Flag", Place::Left({72, 48}, 166))->AddComponent<ui::Image>()->SetSprite("080.flag/KR");
    Label(*bar, "Name", "BOWLER 01", TextRole::Heading, Place::Left({400, 60}, 262));
    MakeButton(canvas, "Play", "PLAY", ButtonRole::Primary, Place::Bottom({520, 150}, 220));
}

struct MailEntry
{
    const char* title;
    const char* detail;
    const char* icon; // sprite path of a generated picture
    const char* amount;
};

// The sample: the mailbox with its rows and buttons.
PopupFrame BuildMailbox(SceneObject& canvas)
{
    const UiTheme& theme = Theme();
    PopupFrame popup = MakePopupFrame(canvas, "Popup_Mailbox", {960, 1280}, "MAILBOX");
    AddDimBackground(*popup.root);
    SceneObject* inset = Panel(*popup.body, "Inset", Place::Fill(), theme.panelInset);
    Label(*popup.body, "Hint", "Rewards are kept for 30 days.", TextRole::Muted,
          Place::TopLeft({8, 0}, {880, 44}));
    ui::RectOf(*inset).SetSizeDelta({0, -60});
    ui::RectOf(*inset).SetAnchoredPosition({0, -30});
    ListView list = MakeList(*inset, "List", Place::Fill(16));
    const MailEntry entries[] = {
        {"Daily bonus", "Thanks for bowling with us today.", "020.texture/100.Reward/Inapp_Cash1", "x 500"},
        {"League reward",
         "You finished the season in the Silver league. Here is your share of the prize pool, well bowled!",
         "020.texture/020.League/league4", "x 20"},
        {"Friend gift", "A friend sent you a gift.", "020.texture/100.Reward/Professional bag", "x 1"},
        {"Maintenance", "Sorry for the wait during the update.", "020.texture/100.Reward/Inapp_Goldbar1",
         "x 100"},
    };
    int i = 0;
    for (const MailEntry& e : entries)
    {
        const ListRow row = MakeListRow(list, "Mail" + std::to_string(i++), {e.title, e.detail, true, 170});
        row.icon->SetTexture(nullptr);
        row.icon->SetSprite(e.icon);
        row.icon->SetColor(render::Color(1.0f));
        ui::Text* amount = Label(*row.trailing, "Amount", e.amount, TextRole::Value, Place::Fill());
        amount->SetAlignment(ui::TextAnchor::MiddleRight);
    }
    AddFooterButton(popup, "ReceiveAll", "RECEIVE ALL", ButtonRole::Positive, 400);
    AddFooterButton(popup, "Later", "LATER", ButtonRole::Secondary, 300);
    return popup;
}

class SamplePopupWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::Assets::SetRoots({ZORVO_BUILD_ASSETS, ZORVO_TEST_ASSETS});
        s_window = std::make_unique<test::UiWindow>("Sample popup", glm::ivec2(540, 960));
        BuildBackdrop(*MakeCanvas("Canvas", 0));
        s_popup = BuildMailbox(*MakeCanvas("070.canvas_Pop", 10));
        s_window->Run(40); // past the appear clip and the dim fade
        s_image = s_window->Capture(ZORVO_UI_SAMPLE_PNG);
    }
    static void TearDownTestSuite() { s_window.reset(); }

    // Mean colour of the 5 x 5 pixels around the centre of a widget, or at a window point (y up).
    static render::Color At(glm::vec2 windowPoint)
    {
        render::Color sum(0.0f);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const int x = std::clamp(int(windowPoint.x) + dx, 0, s_image->Width() - 1);
                const int y =
                    std::clamp(s_image->Height() - 1 - int(windowPoint.y) + dy, 0, s_image->Height() - 1);
                sum += s_image->Pixel(x, y);
            }
        return sum / 25.0f;
    }
    static glm::vec2 Center(const char* path)
    {
        ui::UITestDriver driver(s_window->GetUi());
        SceneObject* o = driver.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? driver.ScreenCenter(*o) : glm::vec2(0.0f);
    }
    // Share of bright (text) pixels in a box around a widget's centre.
    static float BrightShare(glm::vec2 center, glm::vec2 half)
    {
        int bright = 0;
        int all = 0;
        for (int y = int(center.y - half.y); y <= int(center.y + half.y); ++y)
            for (int x = int(center.x - half.x); x <= int(center.x + half.x); ++x, ++all)
            {
                const render::Color c =
                    s_image->Pixel(std::clamp(x, 0, s_image->Width() - 1),
                                   std::clamp(s_image->Height() - 1 - y, 0, s_image->Height() - 1));
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f)
                    ++bright;
            }
        return float(bright) / float(std::max(all, 1));
    }
    static bool Near(render::Color a, render::Color b, float tolerance = 0.06f)
    {
        return test::ColorNear(a, b, tolerance);
    }

    static std::unique_ptr<test::UiWindow> s_window;
    static PopupFrame s_popup;
    static std::optional<render::Image> s_image;
};

std::unique_ptr<test::UiWindow> SamplePopupWindow::s_window;
PopupFrame SamplePopupWindow::s_popup;
std::optional<render::Image> SamplePopupWindow::s_image;

TEST_F(SamplePopupWindow, BackdropIsDimmedBehindThePopup)
{
    ASSERT_TRUE(s_image);
    const UiTheme& theme = Theme();
    const render::Color dimmed = theme.backdrop * (1.0f - theme.dim.a) + theme.dim * theme.dim.a;
    EXPECT_TRUE(Near(At({20, 300}), dimmed))
        << At({20, 300}).r << " " << At({20, 300}).g << " " << At({20, 300}).b;
    // The play button behind shows through, darkened.
    const render::Color play = At(Center("Canvas/Play") + glm::vec2(-100, -12)); // beside the caption
    EXPECT_TRUE(
        Near(play, ButtonColor(ButtonRole::Primary) * (1.0f - theme.dim.a) + theme.dim * theme.dim.a, 0.1f));
}

TEST_F(SamplePopupWindow, FrameTitleBandAndButtonsShowInTheirColours)
{
    ASSERT_TRUE(s_image);
    const UiTheme& theme = Theme();
    const glm::vec2 header = Center("070.canvas_Pop/Popup_Mailbox/Frame/Header");
    EXPECT_TRUE(Near(At(header + glm::vec2(-150, 0)), theme.header));
    EXPECT_GT(BrightShare(Center("070.canvas_Pop/Popup_Mailbox/Frame/Header/Title"), {60, 10}), 0.08f);
    EXPECT_TRUE(Near(At(Center("070.canvas_Pop/Popup_Mailbox/Frame/Header/Close") + glm::vec2(14, 0)),
                     theme.headerShade));
    const glm::vec2 receive = Center("070.canvas_Pop/Popup_Mailbox/Frame/Footer/ReceiveAll/Face");
    EXPECT_TRUE(Near(At(receive + glm::vec2(-85, 14)), theme.positive));
    EXPECT_GT(BrightShare(receive, {70, 10}), 0.08f);
    EXPECT_TRUE(Near(At(Center("070.canvas_Pop/Popup_Mailbox/Frame/Footer/Later/Face") + glm::vec2(-60, 14)),
                     theme.secondary));
}

TEST_F(SamplePopupWindow, ProfilePictureIsRoundInItsRing)
{
    ASSERT_TRUE(s_image);
    const UiTheme& theme = Theme();
    const glm::vec2 c = Center("Canvas/TopBar/Picture");
    const render::Color dim = theme.dim * theme.dim.a;
    // The ring shows between the picture's circle and the frame's edge, dimmed like the rest.
    EXPECT_TRUE(Near(At(c + glm::vec2(0, 25)), theme.textValue * (1.0f - theme.dim.a) + dim, 0.1f));
    // The picture's square corner is cut away: the bar shows there, not the picture.
    EXPECT_TRUE(Near(At(c + glm::vec2(-25, 25)), theme.panel * (1.0f - theme.dim.a) + dim, 0.08f));
}

TEST_F(SamplePopupWindow, RowsShowTheirIconsTextsAndAmounts)
{
    ASSERT_TRUE(s_image);
    const UiTheme& theme = Theme();
    ui::UITestDriver driver(s_window->GetUi());
    SceneObject* list = driver.Find("List");
    ASSERT_NE(list, nullptr);
    SceneObject* first = list->FindDeep("Mail0");
    SceneObject* second = list->FindDeep("Mail1");
    ASSERT_TRUE(first && second);
    // The league row's long text makes it taller than the others.
    EXPECT_GT(ui::RectOf(*second).GetRect().Height(), ui::RectOf(*first).GetRect().Height() + 40.0f);
    // The icons are the generated pictures: the coin heap is gold where the row is blue.
    const render::Color coin = At(driver.ScreenCenter(*first->Find("Icon")) + glm::vec2(0, -6));
    EXPECT_GT(coin.r, coin.b + 0.3f);
    EXPECT_EQ(s_window->GetSprites().Find("020.texture/100.Reward/Inapp_Cash1") != nullptr, true);
    EXPECT_GT(BrightShare(driver.ScreenCenter(*first->Find("Title")), {60, 8}), 0.05f);
    const render::Color amount = At(driver.ScreenCenter(*first->Find("Trailing")) + glm::vec2(30, 0));
    EXPECT_FALSE(Near(amount, theme.row, 0.02f)); // the gold amount is drawn over the row
}
} // namespace
} // namespace zorvo::kit
