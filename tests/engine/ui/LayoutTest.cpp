/*
 * Checks the layout arithmetic from the window down to nested rows: the letterboxed frame, the
 * canvas scale, the rectangle that anchors give, and the layout groups. The scaler tests call
 * their functions directly, while the others build widgets on the fixture's canvas of 1080 by 1920
 * units. Plain rectangles can be read as soon as their settings change, but groups place their
 * children in UpdateLayout, so those tests configure, run a pass and then read. Canvas space has
 * its origin at the bottom left with y up, so stacked rows start at the parent's max.y and go
 * down.
 */
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace zorvo::ui::test
{
namespace
{
TEST(CanvasScalerTest, PortraitFrameIsLetterboxedInAnyWindow)
{
    struct Case
    {
        glm::vec2 window;
        Rect expected;
    };
    // The rectangles are given as min and max corners, not as position and size. For 540 x 1200
    // the width decides: 540 * 16 / 9 is 960 high, and the 240 left over become two bars of 120.
    const Case cases[] = {
        {{540, 960}, Rect{{0, 0}, {540, 960}}},       // the default window is the frame
        {{1920, 1080}, Rect{{656, 0}, {1264, 1080}}}, // landscape: bars left and right
        {{540, 1200}, Rect{{0, 120}, {540, 1080}}},   // taller than 9:16: bars above and below
        {{0, 100}, Rect{}},                           // a minimised window shows nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterboxRect(c.window), c.expected) << c.window.x << "x" << c.window.y;
    EXPECT_LE(kDefaultWindowHeight, 1080 - 80); // fits a 1080p screen with its task bar
}

TEST(CanvasScalerTest, ScaleFactorByMatchMode)
{
    // Nothing sets a scale mode or reference size for the table below; its values rest on the
    // defaults, which scale with the screen against 1080 x 1920.
    CanvasScaler scaler;
    struct Case
    {
        ScreenMatchMode mode;
        float match;
        glm::vec2 screen;
        float expected;
    };
    // Third row: the width ratio is 1 and the height ratio 480 / 1920 = 0.25. Halfway between
    // their logarithms is 0.5, where a plain average would give 0.625. In the last two rows the
    // ratios are 1 and about 1.22; Expand takes the smaller and Shrink the larger.
    const Case cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 0.0f, {540, 960}, 0.5f},
        {ScreenMatchMode::MatchWidthOrHeight, 1.0f, {1080, 960}, 0.5f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1080, 480}, 0.5f}, // log-blend of 1 and 0.25
        {ScreenMatchMode::Expand, 0.0f, {1080, 2340}, 1.0f},            // narrower than 9:16: width decides
        {ScreenMatchMode::Shrink, 0.0f, {1080, 2340}, 2340.0f / 1920.0f},
    };
    for (const Case& c : cases)
    {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-5f);
    }
    // In this mode the screen size has no influence and the set factor comes back unchanged.
    scaler.scaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_EQ(scaler.ComputeScaleFactor({100, 100}), 2.0f);
}

class LayoutTest : public UiTest
{
};

TEST_F(LayoutTest, CanvasCoversTheFrameInReferenceUnits)
{
    ui->UpdateLayout();
    const Canvas* c = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->GetScaleFactor(), 0.5f);
    EXPECT_EQ(c->GetCanvasSize(), glm::vec2(1080, 1920));
    ui->SetWindowSize({1920, 1080});
    ui->UpdateLayout();
    EXPECT_EQ(ui->GetFrameRect(), (Rect{{656, 0}, {1264, 1080}}));
    EXPECT_EQ(c->GetScreenRect(), (Rect{{0, 0}, {608, 1080}})); // screen points are frame pixels
    EXPECT_EQ(c->CanvasToScreen({0, 0}), glm::vec2(0, 0));
    // The scale is 608 / 1080, so 1080 pixels of height make about 1918.4 units, 1.6 short of the
    // reference. That is why the tolerance is 2.
    EXPECT_NEAR(c->GetCanvasSize().y, 1920.0f, 2.0f); // the frame is whole pixels
}

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheRect)
{
    struct Case
    {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected; // canvas space
    };
    // The size is the anchors' span of the parent plus sizeDelta, and the pivot lies at the anchor
    // point plus the position. Last row: the anchor is at x = 1080, moved by -5 to 1075, and a
    // pivot of 1 makes that the right edge, so the left one is at 975.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, Rect{{490, 935}, {590, 985}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect{{0, 0}, {1080, 1920}}},       // stretched
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, Rect{{20, 20}, {1060, 1900}}}, // margins
        {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -10}, Rect{{10, 1810}, {210, 1910}}},   // top-left corner
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 30}, Rect{{0, 30}, {1080, 150}}},       // bottom bar
        {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {-5, 0}, Rect{{975, 910}, {1075, 1010}}},
    };
    SceneObject* w = CreateWidget("W", canvas);
    RectTransform& rt = RectOf(*w);
    for (const Case& c : cases)
    {
        // One widget serves all rows, so each row sets all of the values and nothing carries over
        // from the row before.
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.position);
        EXPECT_EQ(rt.GetCanvasRect(), c.expected);
    }
}

TEST_F(LayoutTest, NestedScaleAndTransformMoves)
{
    SceneObject* panel = CreateWidget("Panel", canvas, {400, 400});
    SceneObject* child = CreateWidget("Child", panel, {100, 100});
    RectOf(*child).SetAnchoredPosition({100, 0});
    panel->GetTransform().SetLocalScale(glm::vec3(2.0f));
    // The panel's centre is (540, 960) and its scale of 2 doubles the child's offset and size: the
    // centre is at 540 + 200 = 740 and the half size is 100.
    EXPECT_EQ(RectOf(*child).GetCanvasRect(), (Rect{{640, 860}, {840, 1060}}));
    // Tweening the transform moves the widget: the anchored position is the local position.
    panel->GetTransform().SetLocalPosition(glm::vec3(0, -200, 0));
    EXPECT_EQ(RectOf(*panel).GetAnchoredPosition(), glm::vec2(0, -200));
    // The panel's own move is not scaled by its scale: 860 - 200 = 660.
    EXPECT_EQ(RectOf(*child).GetCanvasRect().min, glm::vec2(640, 660));
    // Screen round trip through the canvas.
    ui->UpdateLayout();
    const glm::vec2 screen = RectOf(*child).LocalToScreen({0, 0});
    // The child's local origin is its centre, now (740, 760) in the canvas, and half a pixel a
    // unit gives (370, 380).
    EXPECT_EQ(screen, glm::vec2(370, 380));
    EXPECT_TRUE(RectOf(*child).ContainsScreenPoint(screen));
}

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndFits)
{
    SceneObject* list = CreateWidget("List", canvas, {500, 100});
    // With the pivot on the top edge, the fitted height grows downwards and the top stays in
    // place.
    RectOf(*list).SetPivot({0.5f, 1.0f});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = Padding{10, 10, 20, 5};
    group->spacing = 8;
    group->controlChildWidth = true;
    group->fitContentHeight = true;
    SceneObject* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = CreateWidget("Row", list, {50, 40.0f + 10.0f * static_cast<float>(i)});
    // If an inactive child were counted, its 999 units and one more gap would show in the list's
    // height.
    SceneObject* hidden = CreateWidget("Hidden", list, {50, 999});
    hidden->SetActive(false);
    ui->UpdateLayout();
    const Rect listRect = RectOf(*list).GetCanvasRect();
    // Padding above, three rows with two gaps, and padding below come to 191, in place of the 100
    // the list was made with.
    EXPECT_FLOAT_EQ(listRect.Height(), 20 + 40 + 8 + 50 + 8 + 60 + 5);
    float top = listRect.max.y - 20;
    for (SceneObject* r : rows)
    {
        const Rect rr = RectOf(*r).GetCanvasRect();
        EXPECT_FLOAT_EQ(rr.max.y, top);
        EXPECT_FLOAT_EQ(rr.min.x, listRect.min.x + 10);
        // The 500 of the list less 10 of padding on each side. The heights are not controlled, so
        // the rows keep their 40, 50 and 60.
        EXPECT_FLOAT_EQ(rr.Width(), 480); // width controlled by the group
        top = rr.min.y - 8;
    }
}

TEST_F(LayoutTest, NestedFitContentRowsOfWrappingTextSettleInOnePass)
{
    // A mail list: the content column fits its rows, each row fits its title and wrapping body.
    SceneObject* list = CreateWidget("List", canvas, {600, 10});
    RectOf(*list).SetPivot({0.5f, 1.0f});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->controlChildWidth = true;
    column->controlChildHeight = true;
    column->fitContentHeight = true;
    // The body is 600 - 20 - 20 = 560 units wide, room for 28 characters a line, so 60 characters
    // need three lines of 40 units.
    const int bodyChars[] = {10, 60, 0}; // at 20 units a character: 1, 3 and no body lines
    SceneObject* rows[3];
    for (int i = 0; i < 3; ++i)
    {
        rows[i] = CreateWidget("Row", list, {10, 10});
        auto* row = rows[i]->AddComponent<VerticalLayoutGroup>();
        row->padding = Padding{20, 20, 10, 10};
        row->controlChildWidth = true;
        row->controlChildHeight = true;
        row->fitContentHeight = true;
        auto* title = CreateWidget("Title", rows[i])->AddComponent<Text>();
        title->SetFontSize(40);
        title->SetText("Title");
        auto* body = CreateWidget("Body", rows[i])->AddComponent<Text>();
        body->SetFontSize(40);
        body->SetText(std::string(size_t(bodyChars[i]), 'x'));
        // An empty body keeps the minimum its element asks for.
        body->GetSceneObject().AddComponent<LayoutElement>()->minSize = {-1, 12};
    }
    SceneObject* skipped = CreateWidget("Badge", list, {50, 500});
    // The badge must keep its own size and add neither height nor a gap to the column.
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Wrapped heights depend on widths, so the widths have to reach the texts before the heights
    // can be summed up through the rows to the list.
    ui->UpdateLayout(); // one pass
    // Padding, title, body and padding: 100, 180 and 72. The minimum of 12 counts only in the
    // third row, since the other bodies are taller than that.
    const float heights[] = {10 + 40 + 40 + 10, 10 + 40 + 120 + 10, 10 + 40 + 12 + 10};
    float total = 0;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(RectOf(*rows[i]).GetRect().Height(), heights[i]) << i;
        EXPECT_FLOAT_EQ(RectOf(*rows[i]->Find("Body")).GetRect().Width(), 560) << i;
        total += heights[i];
    }
    // Three rows have two gaps between them: 352 + 20 = 372.
    EXPECT_FLOAT_EQ(RectOf(*list).GetRect().Height(), total + 2 * 10);
    EXPECT_FLOAT_EQ(RectOf(*skipped).GetRect().Height(), 500);

    // A longer text grows its row and the list in the next pass, and the rows below move down.
    rows[0]->Find("Body")->GetComponent<Text>()->SetText(std::string(60, 'x'));
    ui->UpdateLayout();
    // The first row now has the same 60 characters as the second, so it must reach the same height
    // of 180.
    EXPECT_FLOAT_EQ(RectOf(*rows[0]).GetRect().Height(), heights[1]);
    EXPECT_FLOAT_EQ(RectOf(*rows[1]).GetCanvasRect().max.y,
                    RectOf(*list).GetCanvasRect().max.y - heights[1] - 10);
}

TEST_F(LayoutTest, HorizontalGroupSharesAndAligns)
{
    SceneObject* bar = CreateWidget("Bar", canvas, {600, 100});
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 30;
    group->controlChildWidth = true;
    group->forceExpandWidth = true;
    group->childAlignment = TextAnchor::MiddleCenter;
    SceneObject* a = CreateWidget("A", bar, {10, 40});
    SceneObject* b = CreateWidget("B", bar, {10, 60});
    SceneObject* c = CreateWidget("C", bar, {10, 40});
    ui->UpdateLayout();
    const Rect barRect = RectOf(*bar).GetCanvasRect();
    // Two gaps of 30 leave 540 of the 600 units, shared equally by three children, whatever their
    // own width of 10.
    EXPECT_FLOAT_EQ(RectOf(*a).GetCanvasRect().Width(), 180);
    EXPECT_FLOAT_EQ(RectOf(*a).GetCanvasRect().min.x, barRect.min.x);
    // One child and one gap further on: 180 + 30.
    EXPECT_FLOAT_EQ(RectOf(*b).GetCanvasRect().min.x, barRect.min.x + 210);
    EXPECT_FLOAT_EQ(RectOf(*c).GetCanvasRect().max.x, barRect.max.x);
    // Heights are not controlled, so the 60-unit child keeps its height and is centred in the
    // bar's 100.
    EXPECT_FLOAT_EQ(RectOf(*b).GetCanvasRect().Center().y, barRect.Center().y); // centred across
}

TEST_F(LayoutTest, GridFillsRowsByConstraint)
{
    SceneObject* grid = CreateWidget("Grid", canvas, {350, 400});
    auto* group = grid->AddComponent<GridLayoutGroup>();
    group->cellSize = {100, 50};
    group->spacing = {20, 10};
    struct Case
    {
        GridConstraint constraint;
        int count;
        glm::ivec2 shape; // for 7 children
    };
    for (const Case& c :
         {Case{GridConstraint::Flexible, 0, {3, 3}}, Case{GridConstraint::FixedColumnCount, 2, {2, 4}},
          Case{GridConstraint::FixedRowCount, 2, {4, 2}}})
    {
        group->constraint = c.constraint;
        group->constraintCount = c.count;
        // The shape is columns by rows. Three columns need 3 * 100 + 2 * 20 = 340 of the 350 units
        // and a fourth would need 460, so 7 cells take 3 rows. A fixed count of 2 leads to 4 on
        // the other axis, as 7 / 2 is rounded up.
        EXPECT_EQ(group->GridShape(7, 350), c.shape);
    }
    // The loop leaves the group at two fixed rows, which would give four cells another shape than
    // the three and one checked below.
    group->constraint = GridConstraint::Flexible;
    SceneObject* cells[4];
    for (auto& cell : cells)
        cell = CreateWidget("Cell", grid);
    ui->UpdateLayout();
    const Rect g = RectOf(*grid).GetCanvasRect();
    EXPECT_EQ(RectOf(*cells[0]).GetCanvasRect(), (Rect{{g.min.x, g.max.y - 50}, {g.min.x + 100, g.max.y}}));
    // Two cells and two gaps to the right: 2 * (100 + 20).
    EXPECT_EQ(RectOf(*cells[2]).GetCanvasRect().min.x, g.min.x + 240);
    // The fourth cell opens the second row, one cell height and one gap down: 50 + 10.
    EXPECT_EQ(RectOf(*cells[3]).GetCanvasRect().max, glm::vec2(g.min.x + 100, g.max.y - 60));
}
} // namespace
} // namespace zorvo::ui::test
