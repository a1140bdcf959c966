// Pictures for images: the sprite cache in front of the assets and of pictures handed in by name,
// hooked into drawing; pictures decoded from memory (PNG and JPEG only, size read from the header
// first); and round masks that cut what they hold to an ellipse, for drawing and hits alike.

#include "engine/platform/Assets.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteCache.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zorvo::ui::test
{
namespace
{
class SpriteTest : public UiTest
{
protected:
    void TearDown() override
    {
        platform::Assets::SetRoots({});
        UiTest::TearDown();
    }
};

std::vector<uint8_t> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SpriteTest, CacheServesAddedAndPackagedPicturesToDrawing)
{
    const std::filesystem::path root = zorvo::test::FreshTestFolder("sprites");
    std::filesystem::create_directories(root / "020.texture" / "000.UserInfo");
    render::Image red(4, 4, render::Color(1, 0, 0, 1));
    ASSERT_TRUE(red.SavePng((root / "020.texture" / "000.UserInfo" / "DefaultPicture.png").string()));
    platform::Assets::SetRoots({root});

    SpriteCache cache;
    ASSERT_NE(cache.Find("020.texture/000.UserInfo/DefaultPicture"), nullptr);
    EXPECT_EQ(cache.Find("020.texture/000.UserInfo/DefaultPicture")->Pixel(0, 0), render::Color(1, 0, 0, 1));
    EXPECT_EQ(cache.Find("020.texture/000.UserInfo/Missing"), nullptr);
    EXPECT_EQ(cache.Find("../../etc/passwd"), nullptr); // only the assets' safe names
    const size_t loaded = cache.LoadedCount();
    cache.Find("020.texture/000.UserInfo/Missing"); // remembered: no second search
    EXPECT_EQ(cache.LoadedCount(), loaded);
    auto downloaded = std::make_shared<const render::Image>(2, 2, render::Color(0, 1, 0, 1));
    cache.Add("pic:12345", downloaded);
    EXPECT_EQ(cache.Find("pic:12345"), downloaded);

    ui->SetSpriteResolver(cache.Resolver());
    SceneObject* picture = Panel("Picture", canvas, {540, 960}, {200, 200});
    picture->GetComponent<Image>()->SetSprite("pic:12345");
    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].image, downloaded);
    cache.Remove("pic:12345");
    list.Clear();
    ui->Draw(list);
    EXPECT_EQ(list.Batches()[0].image, nullptr); // gone: the colour alone
}

TEST_F(SpriteTest, DecodingFromMemoryTakesOnlySmallEnoughPngAndJpeg)
{
    const std::filesystem::path folder = zorvo::test::FreshTestFolder("decode");
    std::filesystem::create_directories(folder);
    render::Image picture(3, 2, render::Color(0, 0, 1, 1));
    picture.SetPixel(2, 1, render::Color(1, 1, 0, 1));
    ASSERT_TRUE(picture.SavePng((folder / "p.png").string()));
    const std::vector<uint8_t> png = ReadAll(folder / "p.png");
    const auto decoded = render::Image::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Pixel(2, 1), render::Color(1, 1, 0, 1));
    EXPECT_FALSE(render::Image::Decode(png, 2)); // wider than allowed
    EXPECT_FALSE(render::Image::Decode(png, 4096, 5));

    std::vector<uint8_t> huge = png; // the header claims 100000 x 100000
    for (const size_t at : {16u, 20u})
    {
        huge[at] = 0x00;
        huge[at + 1] = 0x01;
        huge[at + 2] = 0x86;
        huge[at + 3] = 0xA0;
    }
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + 40);
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    // A JPEG frame header of 30000 x 30000 behind an APP0 segment: refused before decoding.
    const std::vector<uint8_t> bigJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00,
                                          0x11, 0x08, 0x75, 0x30, 0x75, 0x30, 0x03, 0x01, 0x22, 0x00};
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t>* refused[] = {&huge, &truncated, &gif, &bigJpeg, &empty};
    for (const std::vector<uint8_t>* bytes : refused)
        EXPECT_FALSE(render::Image::Decode(*bytes)) << bytes->size() << " bytes";
}

TEST_F(SpriteTest, RoundMaskCutsDrawingAndHitsToItsEllipse)
{
    SceneObject* frame = Panel("Frame", canvas, {540, 960}, {400, 400});
    auto* mask = frame->AddComponent<Mask>();
    mask->SetShape(MaskShape::Ellipse);
    mask->SetShowMaskGraphic(false);
    SceneObject* picture = CreateWidget("Picture", frame);
    RectOf(*picture).Stretch();
    picture->AddComponent<Image>()->SetColor(render::Color(0, 1, 0, 1));

    render::DrawList2D list;
    ui->Draw(list);
    ASSERT_FALSE(list.Vertices().empty());
    EXPECT_GT(list.Vertices().size(), 4u);
    // In draw-list pixels the circle is 200 across around (270, 480).
    float farthest = 0.0f;
    for (const auto& v : list.Vertices())
        farthest = std::max(farthest, glm::length(v.position - glm::vec2(270, 480)));
    EXPECT_LE(farthest, 100.5f);
    EXPECT_GE(farthest, 99.0f);

    EXPECT_EQ(ui->Raycast(Px({540, 960})), picture);
    EXPECT_EQ(ui->Raycast(Px({540 + 190, 960 + 190})), frame); // a corner: outside the ellipse
    mask->SetShape(MaskShape::Rectangle);
    EXPECT_EQ(ui->Raycast(Px({540 + 190, 960 + 190})), picture);
}
} // namespace
} // namespace zorvo::ui::test
