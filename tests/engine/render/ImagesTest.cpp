// Generated pictures, the image file round trip and the null renderer.

#include "engine/render/Image.h"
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

TEST(SmallPictures, RoundedRectAndSoftDotFadeAtTheirEdges)
{
    const Image rect = images::RoundedRect(48, 14);
    EXPECT_FLOAT_EQ(rect.Pixel(24, 24).a, 1.0f) << "solid inside";
    EXPECT_FLOAT_EQ(rect.Pixel(0, 0).a, 0.0f) << "the rounded corner is cut away";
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
