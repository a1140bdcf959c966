// Text layout with the packaged font: wrapping, alignment, measurement and the line cache.

#include "engine/render/TextCache.h"
#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace zorvo::render;

// googletest builds a new fixture for each test, so changes to the style or entries in the cache
// never carry over to the next one.
class TextCacheTest : public ::testing::Test
{
protected:
    TextCache text{std::string(ZORVO_BUILD_ASSETS) + "/fonts/DejaVuSans.ttf"};
    TextStyle style{.pixelSize = 20};
};

TEST_F(TextCacheTest, WrapsWordsToTheBoxWidth)
{
    style.wrap = true;
    const std::string sentence = "The quick brown fox jumps over the lazy dog again and again";
    // Only the width limits wrapping here: with a box height of 0 the lines must still all be laid
    // out.
    const TextLayout layout = text.Layout(sentence, style, {150.0f, 0.0f});
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (const TextLayout::Line& line : layout.lines)
    {
        EXPECT_LE(line.width, 150.0f) << line.text;
        // The space at a break belongs to neither line. Joining the lines with single spaces must
        // then give back the sentence, which proves that no word was lost or doubled.
        EXPECT_FALSE(line.text.starts_with(' ') || line.text.ends_with(' ')) << '"' << line.text << '"';
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, sentence);
    EXPECT_FLOAT_EQ(layout.size.y, layout.lineHeight * float(layout.lines.size()));
}

TEST_F(TextCacheTest, BreaksAWordLongerThanTheBoxAndKeepsExplicitNewlines)
{
    style.wrap = true;
    const TextLayout layout = text.Layout("Supercalifragilisticexpialidocious\nend", style, {80.0f, 0.0f});
    // The 34-letter word is wider than 80 pixels and takes at least two lines, and the newline
    // adds one for "end".
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLayout::Line& line : layout.lines)
        EXPECT_LE(line.width, 80.0f) << line.text;
    EXPECT_EQ(layout.lines.back().text, "end");
}

// One alignment pair with the share of free space expected before the text: 0 at the near edge,
// 0.5 centred, 1 at the far edge.
struct AlignCase
{
    TextAlign align;
    TextVerticalAlign vertical;
    float expectX; // fraction of the free width left of the line
    float expectY; // fraction of the free height above the text
};

TEST_F(TextCacheTest, AlignsLinesInTheBox)
{
    const glm::vec2 box(300.0f, 100.0f);
    const AlignCase cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 0.0f, 0.0f},
        {TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
        {TextAlign::Right, TextVerticalAlign::Bottom, 1.0f, 1.0f},
    };
    for (const AlignCase& c : cases)
    {
        style.align = c.align;
        style.verticalAlign = c.vertical;
        const TextLayout layout = text.Layout("Strike!", style, box);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].offset.x, (box.x - layout.lines[0].width) * c.expectX, 1.0f);
        EXPECT_NEAR(layout.lines[0].offset.y, (box.y - layout.size.y) * c.expectY, 1.0f);
    }
}

TEST_F(TextCacheTest, MeasureMatchesTheRenderedLine)
{
    const glm::vec2 size = text.Measure("Spare", style);
    const auto image = text.LineImage("", style.pixelSize, "Spare");
    EXPECT_GT(size.x, 20.0f);
    EXPECT_NEAR(size.x, float(image->Width()), 2.0f);
    EXPECT_EQ(text.LineImage("", style.pixelSize, "Spare"), image) << "cached";
    // Twice the pixel size should be about twice as wide; 1.8 leaves room for rounding of the
    // glyph widths.
    EXPECT_GT(text.Measure("Spare", TextStyle{.pixelSize = 40}).x, size.x * 1.8f);
}

TEST_F(TextCacheTest, DrawTextTintsCachedWhiteLines)
{
    DrawList2D list;
    style.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    list.DrawText(text, "Two\nlines", {10, 20, 200, 100}, style);
    // Each line is an image of its own, so two lines need two batches.
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Vertices()[0].color, style.color);
    EXPECT_EQ(list.Vertices()[0].position, glm::vec2(10, 20));
    const Color texel = list.Batches()[0].image->Pixel(list.Batches()[0].image->Width() / 3,
                                                       list.Batches()[0].image->Height() / 2);
    // Alpha is left out, because it depends on whether a glyph covers the sampled pixel.
    EXPECT_EQ(glm::vec3(texel), glm::vec3(1.0f)) << "glyphs are white; colour comes from the tint";
}

// A font that cannot be opened is no error: construction succeeds, drawing adds nothing to the
// list and the measured width is zero.
TEST(TextCacheMissingFont, MeasuresZeroAndDrawsNothing)
{
    TextCache text("/nonexistent/font.ttf");
    DrawList2D list;
    list.DrawText(text, "hello", {0, 0, 100, 20}, TextStyle{});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(text.Measure("hello", TextStyle{}).x, 0.0f);
}
} // namespace
