/*
 * Checks what the UI records when it draws, by reading vertices, indices and batches instead of
 * rendered pixels. Widgets are built on the fixture's canvas, drawn into a list, and their bounds,
 * colours and clips compared with values worked out from the canvas scale, half a pixel a unit in
 * the default window. Drawing into a DrawList2D takes in every canvas, while drawing into a
 * RenderFrame splits the canvases between depth layers and the overlay. Tests that draw repeatedly
 * clear the list between drawings. Real text needs a packaged font, and those tests skip where it
 * is missing.
 */
#include "engine/render/DrawList2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "tests/engine/ui/UiFixture.h"

#include <algorithm>
#include <filesystem>

namespace zorvo::ui::test
{
namespace
{
class DrawTest : public UiTest
{
protected:
    // Bounds of the vertices of one batch, in draw-list pixels.
    static render::RectF BatchBounds(const render::DrawList2D& list, size_t batch)
    {
        // Goes through the batch's own index range, so vertices belonging to other batches don't
        // widen the result. The batch number must exist in the list.
        const auto& b = list.Batches()[batch];
        // The bounds start inside out so that the first vertex replaces both. A batch without
        // indices would come out with a width and height of -2e9.
        glm::vec2 lo(1e9f);
        glm::vec2 hi(-1e9f);
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
        {
            const glm::vec2 p = list.Vertices()[list.Indices()[i]].position;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return render::RectF{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(DrawTest, WidgetsLandInWindowPixelsInsideTheLetterbox)
{
    // A 9:16 frame 1080 high is 607.5 wide, taken as 608 whole pixels. The other 1312 are shared
    // by the two bars, 656 each.
    ui->SetWindowSize({1920, 1080}); // frame 608 x 1080 at x 656
    SceneObject* corner = Panel("Corner", canvas, {100, 100}, {200, 200});
    corner->GetComponent<Image>()->SetColor(render::Color(1, 0, 0, 1));
    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    // Pixels for one canvas unit: the reference width of 1080 units falls on 608 pixels, about
    // 0.563.
    const float s = 608.0f / 1080.0f;
    const render::RectF r = BatchBounds(list, 0);
    EXPECT_NEAR(r.x, 656.0f, 1e-3f);
    // The widget covers 0 to 200 units from the bottom, about 112.6 pixels, so its upper edge is
    // at about 967.4 counted from the top.
    EXPECT_NEAR(r.y, 1080.0f - 200.0f * s, 1e-2f); // y down: the bottom-left corner of the frame
    EXPECT_NEAR(r.w, 200.0f * s, 1e-2f);
    EXPECT_EQ(list.Vertices()[0].color, render::Color(1, 0, 0, 1));
}

TEST_F(DrawTest, GroupsFadeMasksClipAndHiddenThingsAreSkipped)
{
    SceneObject* panel = Panel("Panel", canvas, {540, 960}, {400, 400});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Twice as wide as the panel, so the mask has something to cut off.
    SceneObject* child = Panel("Child", panel, {200, 200}, {800, 100});
    child->GetComponent<Image>()->SetColor(render::Color(0, 0, 1, 0.8f));
    SceneObject* hidden = Panel("Hidden", canvas, {540, 960}, {50, 50});
    hidden->SetActive(false);
    SceneObject* faded = Panel("Faded", canvas, {540, 960}, {50, 50});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);

    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u); // only the child: the mask graphic is not shown
    const auto& batch = list.Batches()[0];
    EXPECT_TRUE(batch.clipped);
    EXPECT_NEAR(batch.clip.w, 200.0f, 1e-3f); // 400 units at half a pixel each
    // The image's alpha of 0.8 times the panel group's 0.5.
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.4f, 1e-5f);

    // A group that ignores its parent groups shows at its own alpha under the faded panel.
    auto* own = child->AddComponent<CanvasGroup>();
    own->SetAlpha(0.5f);
    own->SetIgnoreParentGroups(true);
    list.Clear();
    ui->Draw(list);
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.4f, 1e-5f); // 0.8 x 0.5, not x 0.5 x 0.5
    // With the group at 1 the image's own 0.8 is all that remains; if the panel's 0.5 still
    // counted, this would be 0.4.
    own->SetAlpha(1.0f);
    list.Clear();
    ui->Draw(list);
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.8f, 1e-5f);
}

TEST_F(DrawTest, FilledAndTurnedImagesAndTextsRecord)
{
    SceneObject* bar = Panel("Bar", canvas, {540, 960}, {400, 40});
    auto* image = bar->GetComponent<Image>();
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.0f);
    render::DrawList2D list;
    ui->Draw(list);
    EXPECT_TRUE(list.IsEmpty()); // an empty gauge draws nothing
    image->SetFillAmount(0.5f);
    list.Clear();
    ui->Draw(list);
    // The whole bar is 400 units, 200 pixels, and half of it is filled.
    EXPECT_NEAR(BatchBounds(list, 0).w, 100.0f, 1e-3f);

    bar->GetTransform().SetLocalEulerAngles(glm::vec3(0, 0, 90));
    // Back to the whole image, or the half fill would still shorten the bar. Unturned it is 200 by
    // 20 pixels.
    image->SetType(ImageType::Simple);
    list.Clear();
    ui->Draw(list);
    const render::RectF turned = BatchBounds(list, 0);
    EXPECT_NEAR(turned.w, 20.0f, 1e-2f); // a quarter turn swaps width and height
    EXPECT_NEAR(turned.h, 200.0f, 1e-2f);

    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "packaged font missing";
    render::TextCache cache(font);
    ui->SetTextCache(&cache);
    SceneObject* title = CreateWidget("Title", canvas, {800, 200});
    auto* text = title->AddComponent<Text>();
    text->SetText("Zorvo Bowling");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    list.Clear();
    ui->Draw(list);
    // The bar is still on the canvas, and the text adds a batch of its own to it.
    EXPECT_EQ(list.Batches().size(), 2u);
    const glm::vec2 measured = text->GetPreferredSize();
    EXPECT_GT(measured.x, 200.0f);
    EXPECT_LT(measured.x, 800.0f);
    // The cache is a local and ends with this body, while the fixture's UI lives on until
    // teardown, so the UI must let go of the pointer first.
    ui->SetTextCache(nullptr);
}
TEST_F(DrawTest, CanvasesWithACameraDepthGoIntoTheirScreenLayer)
{
    SceneObject* background = MakeCanvas("Background", -10);
    background->GetComponent<Canvas>()->SetCameraDepth(-1.0f);
    Panel("Sky", background, {540, 960}, {1080, 1920});
    SceneObject* top = MakeCanvas("Top", 5);
    top->GetComponent<Canvas>()->SetCameraDepth(3.0f);
    Panel("Hint", top, {540, 960}, {100, 100});
    // The fixture's canvas has no camera depth set, so this panel goes to the overlay and not to a
    // layer.
    Panel("Menu", canvas, {540, 200}, {400, 100});

    render::RenderFrame frame;
    ui->Draw(frame);
    // Only the two canvases with a depth make layers. Their depths and sorting orders rise
    // together here, -1 with -10 and 3 with 5.
    ASSERT_EQ(frame.layers.size(), 2u);
    EXPECT_EQ(frame.layers[0].depth, -1.0f);
    EXPECT_EQ(frame.layers[1].depth, 3.0f);
    EXPECT_EQ(frame.layers[0].list.Vertices().size(), 4u);
    EXPECT_EQ(frame.overlay.Vertices().size(), 4u); // the menu alone
    // A caller with one list still gets every canvas, in sorting order.
    render::DrawList2D list;
    ui->Draw(list);
    // A plain panel is one quad of four vertices, and there are three panels.
    EXPECT_EQ(list.Vertices().size(), 12u);
}

TEST_F(DrawTest, ParticlesDrawInTheUiLayerAndNotInThe3dView)
{
    SceneObject* o = CreateWidget("Sparkle", canvas, {200, 200});
    auto* particles = o->AddComponent<UIParticles>();
    render::ParticleSystem* system = particles->GetSystem();
    ASSERT_NE(system, nullptr);
    // No emission, no speed and equal start and end sizes leave exactly the five particles emitted
    // by hand, all of one size and all at the centre.
    system->settings.emissionRate = 0.0f;
    system->settings.startSize = 40.0f; // canvas units
    system->settings.endSize = 40.0f;
    system->settings.startSpeed = 0.0f;
    system->Emit(5);
    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_NE(list.Batches()[0].image, nullptr); // the soft dot
    EXPECT_EQ(list.Indices().size(), 5u * 6u);
    const render::RectF b = BatchBounds(list, 0);
    // 40 units at half a pixel each, turned each its own way, all at the widget's centre.
    EXPECT_GE(b.w, 20.0f - 1e-3f);
    // A 20-pixel square is narrowest unturned, at 20, and widest at 45 degrees, at 20 times the
    // square root of 2. The factor is rounded up a little.
    EXPECT_LE(b.w, 20.0f * 1.4143f);
    EXPECT_NEAR(b.x + b.w * 0.5f, 270.0f, 1e-3f);
    render::RenderFrame frame;
    // Collecting is how a system hands billboards to the 3D view; one owned by a widget must add
    // none, or its particles would appear there as well.
    system->Collect(frame);
    EXPECT_TRUE(frame.billboards.empty());
}

TEST_F(DrawTest, TextOverflowBestFitAndEffects)
{
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "packaged font missing";
    render::TextCache cache(font);
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string longLine = "Receive every reward in your mailbox before it expires";
    struct Case
    {
        const char* name;
        TextOverflow overflow;
        bool wrap;
        glm::vec2 box; // pixels, 30-pixel text
        size_t lines;  // shown
        bool endsWithEllipsis;
    };
    // The heights are chosen around 30-pixel text: 40 holds one line, 80 holds two, and 10 holds
    // none, yet one line is still shown.
    const Case cases[] = {
        {"fits", TextOverflow::Ellipsis, false, {2000, 40}, 1, false},
        {"one line cut short", TextOverflow::Ellipsis, false, {300, 40}, 1, true},
        {"one line truncated", TextOverflow::Truncate, false, {300, 40}, 1, false},
        {"wrapped, two lines kept", TextOverflow::Ellipsis, true, {300, 80}, 2, true},
        {"wrapped, truncated", TextOverflow::Truncate, true, {300, 80}, 2, false},
        {"box lower than a line keeps one", TextOverflow::Ellipsis, true, {300, 10}, 1, true},
    };
    for (const Case& c : cases)
    {
        SceneObject* o = CreateWidget(c.name, canvas);
        auto* text = o->AddComponent<Text>();
        text->SetText(longLine);
        text->SetFontSize(30);
        text->SetWrap(c.wrap);
        text->SetOverflow(c.overflow);
        // Asked directly with a scale of 1, so the box and the font size are both in pixels and no
        // drawing is needed.
        const Text::Shown shown = text->Fit(cache, c.box, 1.0f);
        // The source text has no line breaks, so each one found here was put in by wrapping.
        const size_t lines = size_t(std::count(shown.text.begin(), shown.text.end(), '\n')) + 1;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(shown.text.ends_with(ellipsis), c.endsWithEllipsis) << c.name << ": " << shown.text;
        render::TextStyle style;
        style.pixelSize = shown.pixelSize;
        EXPECT_LE(cache.Measure(shown.text, style).x, c.box.x + 0.5f) << c.name;
        // Only an unwrapped cut leaves a plain prefix of the text; wrapping puts line breaks into
        // it.
        if (c.overflow == TextOverflow::Truncate && !c.wrap)
        {
            EXPECT_TRUE(longLine.starts_with(shown.text)) << c.name;
        }
        // Kept out of the drawing at the end of the test, which counts indices for one label
        // alone.
        o->SetActive(false);
    }

    // Best fit: the largest size at which the text fits, never below the minimum.
    SceneObject* o = CreateWidget("Fit", canvas);
    auto* text = o->AddComponent<Text>();
    text->SetText(longLine);
    text->SetFontSize(60);
    text->SetWrap(false);
    text->SetBestFit(true, 12);
    const Text::Shown fitted = text->Fit(cache, {500, 80}, 1.0f);
    render::TextStyle style;
    style.pixelSize = fitted.pixelSize;
    EXPECT_LT(fitted.pixelSize, 60);
    EXPECT_LE(cache.Measure(longLine, style).x, 500.5f);
    // One size more must overflow the 500 pixels, which proves that the size found is the largest
    // and not just one that fits.
    style.pixelSize = fitted.pixelSize + 1;
    EXPECT_GT(cache.Measure(longLine, style).x, 500.0f);
    // Too narrow even for the minimum, which is returned all the same. With room to spare, the
    // next check, the set font size of 60 is the ceiling.
    EXPECT_EQ(text->Fit(cache, {20, 80}, 1.0f).pixelSize, 12);
    EXPECT_EQ(text->Fit(cache, {5000, 80}, 1.0f).pixelSize, 60);
    o->SetActive(false);

    // Shadow and outline: the line drawn once behind, eight times around, then itself.
    ui->SetTextCache(&cache);
    SceneObject* title = CreateWidget("Title", canvas, {800, 200});
    auto* label = title->AddComponent<Text>();
    label->SetText("OK");
    label->SetShadow(render::Color(0, 0, 0, 0.5f), {4, -4});
    label->SetOutline(render::Color(0, 0, 0, 1), 2);
    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_FALSE(list.Batches().empty());
    // A line of text is a single quad of six indices however many letters it has, so 1 shadow, 8
    // outline copies and the text itself give 60.
    EXPECT_EQ(list.Indices().size(), 10u * 6u);
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.5f, 1e-5f); // the shadow first
    // The text comes last, in its default white, so that it lies over its shadow and outline.
    EXPECT_EQ(list.Vertices().back().color, render::Color(1.0f));
    ui->SetTextCache(nullptr);
}
} // namespace
} // namespace zorvo::ui::test
