#include "engine/render/DrawList2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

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
        const auto& b = list.Batches()[batch];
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
    ui->SetWindowSize({1920, 1080}); // frame 608 x 1080 at x 656
    SceneObject* corner = Panel("Corner", canvas, {100, 100}, {200, 200});
    corner->GetComponent<Image>()->SetColor(render::Color(1, 0, 0, 1));
    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    const float s = 608.0f / 1080.0f;
    const render::RectF r = BatchBounds(list, 0);
    EXPECT_NEAR(r.x, 656.0f, 1e-3f);
    EXPECT_NEAR(r.y, 1080.0f - 200.0f * s, 1e-2f); // y down: the bottom-left corner of the frame
    EXPECT_NEAR(r.w, 200.0f * s, 1e-2f);
    EXPECT_EQ(list.Vertices()[0].color, render::Color(1, 0, 0, 1));
}

TEST_F(DrawTest, GroupsFadeMasksClipAndHiddenThingsAreSkipped)
{
    SceneObject* panel = Panel("Panel", canvas, {540, 960}, {400, 400});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<Mask>()->SetShowMaskGraphic(false);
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
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.4f, 1e-5f);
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
    EXPECT_NEAR(BatchBounds(list, 0).w, 100.0f, 1e-3f);

    bar->GetTransform().SetLocalEulerAngles(glm::vec3(0, 0, 90));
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
    EXPECT_EQ(list.Batches().size(), 2u);
    const glm::vec2 measured = text->GetPreferredSize();
    EXPECT_GT(measured.x, 200.0f);
    EXPECT_LT(measured.x, 800.0f);
    ui->SetTextCache(nullptr);
}
} // namespace
} // namespace zorvo::ui::test
