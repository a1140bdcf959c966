// Generated pictures, the image file round trip and the null renderer.

#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/RenderFrame.h"
#include "tests/support/TestFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <utility>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace zorvo::render;

TEST(SmallPictures, RoundedRectAndSoftDotFadeAtTheirEdges)
{
    const Image rect = images::RoundedRect(48, 14);
    EXPECT_FLOAT_EQ(rect.Pixel(24, 24).a, 1.0f) << "solid inside";
    EXPECT_FLOAT_EQ(rect.Pixel(0, 0).a, 0.0f) << "the rounded corner is cut away";
    // Row 24 is half way down the left side, well past the 14 pixels the corner takes up.
    EXPECT_FLOAT_EQ(rect.Pixel(0, 24).a, 1.0f) << "the straight edge is not";
    const Image dot = images::SoftDot(32);
    EXPECT_GT(dot.Pixel(16, 16).a, 0.9f);
    EXPECT_LT(dot.Pixel(2, 16).a, 0.05f);
    EXPECT_FLOAT_EQ(dot.Pixel(0, 0).a, 0.0f);
}

TEST(Image, SurvivesAPngRoundTrip)
{
    Image image(3, 2, Color(0.0f, 0.0f, 1.0f, 1.0f));
    image.SetPixelRgba8(1, 1, 200, 100, 50, 255);
    const std::filesystem::path path = zorvo::test::FreshTestFolder("zorvo-image") / "image.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.SavePng(path.string()));
    const auto loaded = Image::Load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 3);
    // The packed value has red in the highest byte and alpha in the lowest: 200, 100, 50, 255 are
    // C8, 64, 32, FF.
    EXPECT_EQ(loaded->PixelRgba8(1, 1), 0xC86432FFu);
    EXPECT_EQ(loaded->PixelRgba8(0, 0), 0x0000FFFFu);
    EXPECT_FALSE(Image::Load("/nonexistent.png").has_value());
}

TEST(Image, ZeroOrNegativeSizesGiveAnEmptyImage)
{
    // A negative side must not survive in Width or Height: -3 x 2 has to report a product of 0,
    // not -6.
    for (const auto& [w, h] : {std::pair{0, 0}, {0, 4}, {4, 0}, {-3, 2}, {2, -1}})
    {
        const Image image(w, h);
        EXPECT_TRUE(image.IsEmpty()) << w << "x" << h;
        EXPECT_EQ(image.Width() * image.Height(), 0) << w << "x" << h;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr);
    const auto copy = Image::FromSdlSurface(*surface);
    SDL_FreeSurface(surface);
    // Either answer will do for a surface without pixels, no image or an empty one; it must only
    // not fail on it.
    EXPECT_TRUE(!copy || copy->IsEmpty());
}

TEST(Image, SurvivesARawRoundTripAndRefusesFilesThatDoNotMatch)
{
    Image image(3, 2, Color(0.0f, 0.0f, 1.0f, 1.0f));
    image.SetPixelRgba8(1, 1, 200, 100, 50, 255);
    const std::filesystem::path path = zorvo::test::FreshTestFolder("zorvo-image") / "image.rgba";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.SaveRaw(path.string()));
    const auto loaded = Image::LoadRaw(path.string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->PixelRgba8(1, 1), 0xC86432FFu);

    // A header followed by the pixels of a width x height picture, then `extra` bytes (negative: cut).
    const auto write = [&](const char* magic, uint32_t width, uint32_t height, int extra)
    {
        // The length is given because the magic contains zero bytes, at which a C string would
        // end.
        std::string bytes(magic, 8);
        // Width, then height, lowest byte first: 4 is written as 04 00 00 00. With the magic that
        // makes a header of 16 bytes.
        for (const uint32_t v : {width, height})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(char((v >> (8 * i)) & 0xFFu));
        // Sides above 64 get 16 filler bytes instead of their real pixels. The 0x10000 x 0x10000
        // case would otherwise need 16 GiB.
        const size_t pixels = width <= 64 && height <= 64 ? size_t(width) * height * 4 : 16;
        bytes.append(pixels, '\x7f');
        // The sign selects the damage: for a 4 x 4 picture of 16 + 64 = 80 bytes, -1 leaves 79 and
        // 1 makes 81.
        if (extra < 0)
            bytes.resize(bytes.size() - size_t(-extra));
        else
            bytes.append(size_t(extra), '\0');
        // The stream is a temporary, so the file is flushed and closed before LoadRaw opens it.
        // Truncating removes what a longer earlier case left behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case
    {
        const char* what;
        const char* magic;
        uint32_t width, height;
        int extra;
    };
    // Exactly eight characters with no terminator, so it may only be read by length, as write
    // does.
    const char good[8] = {'Z', 'R', 'G', 'B', 'A', '8', 0, 0};
    // In the last case the product is 2^32, which wraps to 0 in 32 bits, so a size computed that
    // way would look like a picture without pixels.
    const Case refused[] = {
        {"wrong magic", "PNGRGBA8", 2, 2, 0},
        {"cut short", good, 4, 4, -1},
        {"trailing bytes", good, 4, 4, 1},
        {"zero width", good, 0, 4, 0},
        {"a side beyond the limit", good, uint32_t(Image::kMaxRawSide) + 1, 1, 0},
        {"sides whose product overflows 32 bits", good, 0x10000u, 0x10000u, 0},
    };
    // Written by the same lambda as the refused cases, so a refusal below comes from the damage
    // and not from a wrong layout in this test.
    write(good, 4, 4, 0);
    EXPECT_TRUE(Image::LoadRaw(path.string()).has_value()) << "the well-formed file the cases spoil";
    for (const Case& c : refused)
    {
        write(c.magic, c.width, c.height, c.extra);
        EXPECT_FALSE(Image::LoadRaw(path.string()).has_value()) << c.what;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(Image::LoadRaw("/nonexistent.rgba").has_value());
}

TEST(Image, MipChainAveragesBlocksDownToOnePixelAndTravelsInARawFile)
{
    Image image(5, 3, Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Both red pixels lie in the top-left 2 x 2 block, so they end up in one pixel of the first
    // level.
    image.SetPixelRgba8(0, 0, 200, 0, 0, 255);
    image.SetPixelRgba8(1, 1, 100, 0, 0, 255);
    const uint64_t before = image.Revision();
    image.GenerateMipLevels();
    EXPECT_GT(image.Revision(), before) << "the renderer must upload the chain";
    const auto& levels = image.MipLevels();
    // Sides are halved rounding down but not below 1: 5 x 3, 2 x 1, 1 x 1. The full-size picture
    // is not counted among the levels.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(glm::ivec2(levels[0].Width(), levels[0].Height()), glm::ivec2(2, 1));
    EXPECT_EQ(glm::ivec2(levels[1].Width(), levels[1].Height()), glm::ivec2(1, 1));
    EXPECT_EQ(levels[0].PixelRgba8(0, 0) >> 24, 75u) << "(200 + 0 + 0 + 100) / 4";
    EXPECT_EQ(levels[0].PixelRgba8(0, 0) & 0xFFu, 255u);

    const std::filesystem::path path = zorvo::test::FreshTestFolder("zorvo-mip") / "mip.rgba";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.SaveRaw(path.string()));
    const auto loaded = Image::LoadRaw(path.string());
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->MipLevels().size(), 2u);
    EXPECT_EQ(loaded->MipLevels()[0].PixelRgba8(0, 0), levels[0].PixelRgba8(0, 0));
    // A chain cut short matches neither form.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4);
    // The four bytes removed are one RGBA pixel, as much as the 1 x 1 level holds. What remains is
    // still made of whole pixels and has to be refused by its size.
    EXPECT_FALSE(Image::LoadRaw(path.string()).has_value());
    std::filesystem::remove(path);
}

// Reads the bytes unformatted, so whitespace values are not skipped. A file that cannot be opened
// gives an empty vector and no error, which the caller would only notice when decoding.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Image, FilesAndBytesDecodeOnlyAsPngOrJpegWithinTheSizeLimit)
{
    namespace fs = std::filesystem;
    const fs::path dir = zorvo::test::FreshTestFolder("zorvo-decode");
    fs::create_directories(dir);
    Image picture(4, 3, Color(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(picture.SavePng((dir / "p.png").string()));
    std::vector<uint8_t> png = FileBytes(dir / "p.png");
    // The surface borrows the picture's pixels and does not copy them, so picture must outlive it.
    // The pitch of 16 is 4 pixels of 4 bytes. SDL_FreeSurface leaves such borrowed memory alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.MutableData(), 4, 3, 32, 16, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SaveJPG(surface, (dir / "p.jpg").c_str(), 90), 0);
    ASSERT_EQ(SDL_SaveBMP(surface, (dir / "p.bmp").c_str()), 0);
    SDL_FreeSurface(surface);
    const std::vector<uint8_t> jpg = FileBytes(dir / "p.jpg");
    const std::vector<uint8_t> bmp = FileBytes(dir / "p.bmp");

    const auto fromPng = Image::Decode(png);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->Width(), 4);
    EXPECT_EQ(fromPng->PixelRgba8(3, 2), 0x00FF00FFu);
    const auto fromJpg = Image::Decode(jpg);
    ASSERT_TRUE(fromJpg);
    // JPEG is lossy, so only the size is compared here, whereas the PNG above must give back the
    // exact colour.
    EXPECT_EQ(fromJpg->Height(), 3);

    EXPECT_FALSE(Image::Decode(bmp)) << "a format SDL could read, refused";
    EXPECT_FALSE(Image::Load((dir / "p.bmp").string()));
    fs::copy_file(dir / "p.bmp", dir / "bmp-named.png");
    EXPECT_FALSE(Image::Load((dir / "bmp-named.png").string())) << "the bytes decide, not the name";

    // A header announcing a huge picture is refused before any decoding.
    std::vector<uint8_t> huge = png;
    // The smallest side over the limit, so the test checks the boundary itself.
    const uint32_t side = Image::kMaxDecodeSide + 1;
    // In a PNG the width starts at byte 16 and the height at byte 20, after the signature and the
    // first chunk's length and type. Both are big-endian, hence the shift from 24 down to 0.
    for (int i = 0; i < 4; ++i)
        huge[16 + i] = huge[20 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    EXPECT_FALSE(Image::Decode(huge));
    // Thirty bytes still include both sides, so the announced size is acceptable and it is the
    // missing rest that must be noticed.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + 30);
    EXPECT_FALSE(Image::Decode(truncated));
    EXPECT_FALSE(Image::Decode({}));
    fs::remove_all(dir);
}

TEST(NullRenderer, TakesFramesWithoutPixels)
{
    NullRenderer renderer({640, 360});
    RenderFrame frame;
    // An instance without mesh or material is enough, as this renderer only counts it.
    frame.meshes.push_back(MeshInstance{});
    renderer.Render(frame);
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().frames, 2u);
    // Frames add up over the two calls, but the mesh count is that of the last frame alone: 1, not
    // 2.
    EXPECT_EQ(renderer.LastMeshCount(), 1u);
    EXPECT_EQ(renderer.DrawableSize(), glm::ivec2(640, 360));
    EXPECT_FALSE(renderer.Capture().has_value());
}
} // namespace
