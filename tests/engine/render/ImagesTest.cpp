// Generated pictures and the image file round trip.

#include "engine/render/Image.h"
#include "engine/render/LaneGeometry.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/RenderFrame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include <filesystem>

namespace
{
using namespace zorvo::render;

float Brightness(Color c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

TEST(PinStripes, AreRedOnTheNeckAndWhiteElsewhere)
{
    const Image image = images::PinStripes(256);
    const auto rowAt = [&](float height) { return int(height / lane::PinHeight * 256.0f); };
    for (const lane::Band& band : lane::PinStripes())
    {
        const Color c = image.Pixel(1, rowAt((band.from + band.to) * 0.5f));
        EXPECT_GT(c.r, 0.7f);
        EXPECT_LT(c.g, 0.2f);
    }
    for (const float height : {0.02f, 0.11f, 0.2f, 0.33f, 0.37f})
        EXPECT_GT(Brightness(image.Pixel(1, rowAt(height))), 0.9f) << "at " << height << " m";
}

TEST(LaneBoards, HaveDarkSeamsBetweenBoardsAndAreDeterministic)
{
    // 10 m of lane without markings, 8 pixels per board.
    const int width = lane::BoardCount * 8;
    const Image a = images::LaneBoards(6.0f, 7.0f, width, 64);
    const Image b = images::LaneBoards(6.0f, 7.0f, width, 64);
    ASSERT_EQ(a.Width(), width);
    EXPECT_TRUE(std::equal(a.Data(), a.Data() + size_t(width) * 64 * 4, b.Data()));
    float seams = 0.0f;
    float middles = 0.0f;
    for (int board = 1; board < lane::BoardCount; ++board)
    {
        seams += Brightness(a.Pixel(board * 8, 20));
        middles += Brightness(a.Pixel(board * 8 + 4, 20));
    }
    EXPECT_LT(seams, middles * 0.85f);
    const Color wood = a.Pixel(4, 30);
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
}

TEST(LaneBoards, PaintTheFoulLineAndTheCentreArrow)
{
    const int width = lane::BoardCount * 8;
    // 1 cm per row around the foul line.
    const Image foul = images::LaneBoards(-0.5f, 0.5f, width, 100);
    EXPECT_LT(Brightness(foul.Pixel(width / 2, 50)), 0.3f);
    EXPECT_GT(Brightness(foul.Pixel(width / 2, 20)), 0.5f);
    // The centre arrow (board 20) points down the lane with its tip at 16 ft.
    const Image arrows = images::LaneBoards(4.7f, 4.9f, width, 200);
    const int centre = width / 2;
    EXPECT_LT(Brightness(arrows.Pixel(centre, 100)), 0.35f) << "inside the arrow, 7.7 cm before its tip";
    EXPECT_GT(Brightness(arrows.Pixel(centre, 190)), 0.5f) << "past the tip";
}

TEST(Image, SurvivesAPngRoundTrip)
{
    Image image(3, 2, Color(0.0f, 0.0f, 1.0f, 1.0f));
    image.SetPixelRgba8(1, 1, 200, 100, 50, 255);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zorvo-image-test.png";
    ASSERT_TRUE(image.SavePng(path.string()));
    const auto loaded = Image::Load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->PixelRgba8(1, 1), 0xC86432FFu);
    EXPECT_EQ(loaded->PixelRgba8(0, 0), 0x0000FFFFu);
    EXPECT_FALSE(Image::Load("/nonexistent.png").has_value());
}

TEST(Image, ZeroOrNegativeSizesGiveAnEmptyImage)
{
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
    EXPECT_TRUE(!copy || copy->IsEmpty());
}

TEST(NullRenderer, TakesFramesWithoutPixels)
{
    NullRenderer renderer({640, 360});
    RenderFrame frame;
    frame.meshes.push_back(MeshInstance{});
    renderer.Render(frame);
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().frames, 2u);
    EXPECT_EQ(renderer.LastMeshCount(), 1u);
    EXPECT_EQ(renderer.DrawableSize(), glm::ivec2(640, 360));
    EXPECT_FALSE(renderer.Capture().has_value());
}
} // namespace
