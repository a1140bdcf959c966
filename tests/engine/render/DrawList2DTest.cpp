// The 2D drawing list the UI records into: clipping, batching, nine-slice, fills, transforms.

#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace
{
using namespace zorvo::render;

// Total area of the list's triangles in pixels.
float CoveredArea(const DrawList2D& list)
{
    // Sums half the absolute cross product of two edges per triangle, so winding does not matter.
    // Overlapping triangles count twice and clips are ignored, so a matching area also speaks
    // against doubled geometry.
    float area = 0.0f;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // Written as i + 2 < size because size - 2 would wrap around for an empty list.
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
    {
        const glm::vec2 a = v[idx[i]].position;
        const glm::vec2 b = v[idx[i + 1]].position;
        const glm::vec2 c = v[idx[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(DrawList2D, NestedClipsIntersectAndPopRestores)
{
    DrawList2D list;
    list.PushClip({0, 0, 100, 100});
    // The two rectangles share x and y from 50 to 100, hence the clip {50, 50, 50, 50} of the
    // first batch. The filled square lies outside it and is still recorded: a clip with some area
    // does not cull geometry.
    list.PushClip({50, 50, 100, 100});
    list.FillRect({0, 0, 10, 10}, Color(1));
    list.PopClip();
    list.FillRect({0, 0, 10, 10}, Color(1));
    list.PopClip();
    list.FillRect({0, 0, 10, 10}, Color(1));
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].clip, (RectF{50, 50, 50, 50}));
    EXPECT_EQ(list.Batches()[1].clip, (RectF{0, 0, 100, 100}));
    EXPECT_FALSE(list.Batches()[2].clipped);
}

TEST(DrawList2D, DisjointClipDrawsNothing)
{
    DrawList2D list;
    list.PushClip({0, 0, 10, 10});
    // The ranges 0 to 10 and 20 to 30 do not meet, and with an empty clip the fill is not recorded
    // at all.
    list.PushClip({20, 20, 10, 10});
    list.FillRect({0, 0, 50, 50}, Color(1));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(DrawList2D, BatchesBreakOnlyWhenTheImageOrClipChanges)
{
    const auto a = std::make_shared<const Image>(4, 4);
    const auto b = std::make_shared<const Image>(4, 4);
    DrawList2D list;
    list.DrawImage({0, 0, 1, 1}, a);
    list.DrawImage({1, 0, 1, 1}, a);
    list.DrawImage({2, 0, 1, 1}, b);
    // Going back to image a opens a third batch instead of joining the first, since merging them
    // would draw this quad before b and change what lies on top.
    list.DrawImage({3, 0, 1, 1}, a);
    ASSERT_EQ(list.Batches().size(), 3u);
    // Two quads of two triangles, 6 indices each.
    EXPECT_EQ(list.Batches()[0].indexCount, 12u);
    EXPECT_EQ(list.Batches()[1].image, b);
}

TEST(DrawList2D, NineSliceKeepsCornersAndShrinksThemWhenTooSmall)
{
    const auto image = std::make_shared<const Image>(30, 30);
    const NineSlice borders{10, 10, 10, 10};
    DrawList2D list;
    list.DrawNineSlice({0, 0, 200, 100}, image, borders);
    // Nine cells with four vertices of their own. Neighbours cannot share them here, and vertex 2
    // of a cell is its bottom-right corner.
    ASSERT_EQ(list.Vertices().size(), 36u);
    // The top-left cell stays 10 x 10 pixels with its uvs on the first third of the image.
    EXPECT_EQ(list.Vertices()[2].position, glm::vec2(10, 10));
    EXPECT_NEAR(list.Vertices()[2].uv.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(CoveredArea(list), 200.0f * 100.0f);

    DrawList2D small;
    // Borders of 10 + 10 do not fit a width of 10, so they are halved to 5 each, while the height
    // of 40 keeps its full borders. The middle column has no width left, and the area is still 10
    // x 40 = 400.
    small.DrawNineSlice({0, 0, 10, 40}, image, borders);
    EXPECT_EQ(small.Vertices()[2].position, glm::vec2(5, 10)) << "left and right borders share the 10 px";
    EXPECT_FLOAT_EQ(CoveredArea(small), 400.0f);
}

struct FillCase
{
    FillMethod method;
    float amount;
    // Kept apart from amount because an amount beyond the range is clamped: 1.7 covers the whole
    // rectangle.
    float expectedFraction;
};

TEST(DrawList2D, FilledImagesCoverTheirAmount)
{
    // Radial amounts at eighths of a turn: on a square those cover exactly that share by symmetry.
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0.3f, 0.3f},    {FillMethod::Vertical, 0.6f, 0.6f},
        {FillMethod::Radial360, 0.125f, 0.125f}, {FillMethod::Radial360, 0.25f, 0.25f},
        {FillMethod::Radial360, 0.625f, 0.625f}, {FillMethod::Radial360, 1.0f, 1.0f},
        {FillMethod::Horizontal, 1.7f, 1.0f},    {FillMethod::Radial360, 0.0f, 0.0f},
    };
    for (const FillCase& c : cases)
    {
        DrawList2D list;
        list.DrawImageFilled({10, 10, 80, 80}, nullptr, Color(1), c.method, c.amount);
        // The rectangle is 80 x 80 = 6400 pixels, so an amount of 0.3 must cover 1920, within one
        // pixel of area.
        EXPECT_NEAR(CoveredArea(list), c.expectedFraction * 6400.0f, 1.0f)
            << "method " << int(c.method) << " amount " << c.amount;
    }
}

TEST(DrawList2D, HorizontalFillRevealsFromTheLeftAndVerticalFromTheBottom)
{
    DrawList2D list;
    list.DrawImageFilled({0, 0, 100, 50}, nullptr, Color(1), FillMethod::Horizontal, 0.25f);
    EXPECT_EQ(list.Vertices()[0].position, glm::vec2(0, 0));
    EXPECT_EQ(list.Vertices()[2].position, glm::vec2(25, 50));
    // The uv is cut along with the geometry, so the image is uncovered in place and not squeezed
    // into the 25 pixels.
    EXPECT_FLOAT_EQ(list.Vertices()[2].uv.x, 0.25f);

    DrawList2D vertical;
    // A fifth of 50 is 10 pixels, so the top edge sits at y = 40 and its uv at 1 - 0.2 = 0.8.
    vertical.DrawImageFilled({0, 0, 100, 50}, nullptr, Color(1), FillMethod::Vertical, 0.2f);
    EXPECT_EQ(vertical.Vertices()[0].position, glm::vec2(0, 40));
    EXPECT_FLOAT_EQ(vertical.Vertices()[0].uv.y, 0.8f);
}

TEST(DrawList2D, TransformsMapVerticesAndOpacityScalesAlpha)
{
    DrawList2D list;
    // glm matrices take columns, so the move is the third vector. The corner (1, 1) goes to 2 * 1
    // + 5 = 7 and 2 * 1 + 7 = 9, and the corner (2, 2) to (9, 11).
    list.PushTransform(
        glm::mat3(glm::vec3(2, 0, 0), glm::vec3(0, 2, 0), glm::vec3(5, 7, 1))); // scale 2, move (5, 7)
    list.PushOpacity(0.5f);
    // Nested opacities multiply with each other and with the colour's alpha: 0.5 * 0.5 * 0.8 =
    // 0.2.
    list.PushOpacity(0.5f);
    list.FillRect({1, 1, 1, 1}, Color(1, 1, 1, 0.8f));
    EXPECT_EQ(list.Vertices()[0].position, glm::vec2(7, 9));
    EXPECT_EQ(list.Vertices()[2].position, glm::vec2(9, 11));
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.a, 0.2f);
}
} // namespace
