#pragma once
// Text layout and the cache of rendered text lines used by the 2D path (DrawList2D::DrawText)
// and by widgets that need to measure text. Text is broken into lines here (word wrap on spaces,
// explicit '\n', over-long words broken by character), each line is rendered once by SDL2_ttf in
// white and reused while it stays in use; colour is applied as a tint when drawing, so one cached
// line serves every colour. Fonts are opened on first use by (path, pixel size).
//
// CPU only: no window or GL context needed, so layout and measurement work in headless tests.
// Main thread only.

#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvo::render
{
enum class TextAlign
{
    Left,
    Center,
    Right
};

enum class TextVerticalAlign
{
    Top,
    Middle,
    Bottom
};

struct TextStyle
{
    std::string font = {};     // font file path; empty: the cache's default font
    int pixelSize = 24;        // em height in pixels
    Color color = Color(1.0f); // tint of the glyphs
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = false;        // break lines to fit the box width
    float lineSpacing = 1.0f; // multiplier of the font's line height
};

// Where each line of a text goes, relative to the top-left of its box, in pixels.
struct TextLayout
{
    struct Line
    {
        std::string text;
        glm::vec2 offset; // top-left of the line inside the box
        float width = 0.0f;
    };
    std::vector<Line> lines;
    float lineHeight = 0.0f;
    glm::vec2 size = glm::vec2(0.0f); // width of the widest line, height of all lines
};

class TextCache
{
public:
    // defaultFont: path of the font used when a style names none (the packaged font).
    explicit TextCache(std::string defaultFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Lines and their placement inside a box of boxSize pixels (alignment uses the box; wrapping
    // uses its width when style.wrap is set). A zero box aligns against the text's own size.
    TextLayout Layout(std::string_view utf8, const TextStyle& style, glm::vec2 boxSize = glm::vec2(0.0f));
    // Size in pixels the text takes; maxWidth > 0 wraps at that width.
    glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f);

    // The rendered line (white, coverage in alpha), cached. Never null; empty for blank lines.
    std::shared_ptr<const Image> LineImage(const std::string& fontPath, int pixelSize,
                                           const std::string& line);

    // Drops lines not used during the last few calls to EndFrame() once the cache holds more
    // than its budget. Call once per frame after drawing.
    void EndFrame();
    size_t CachedLineCount() const { return m_lines.size(); }
    const std::string& DefaultFont() const { return m_defaultFont; }

private:
    Font& GetFont(const std::string& path, int pixelSize);

    struct CachedLine
    {
        std::shared_ptr<const Image> image;
        uint64_t lastUsedFrame = 0;
    };

    TtfLibrary m_ttf;
    std::string m_defaultFont;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> m_fonts;
    std::unordered_map<std::string, CachedLine> m_lines; // key: font, size and text
    uint64_t m_frame = 0;
};
} // namespace zorvo::render
