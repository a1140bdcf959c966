/*
 * Turns styled UTF-8 text into placed lines and keeps the fonts and line images that drawing
 * needs. Layout splits the text at '\n', wraps each paragraph when asked, measures the lines and
 * then aligns them; Measure is the same run with only the size kept. LineImage renders a line on
 * its first request and stamps it with m_frame, the counter EndFrame advances to find stale
 * entries. Opened fonts stay until the cache is destroyed.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>

namespace zorvo::render
{
namespace
{
// Above this many cached lines, lines unused for a few frames are dropped.
constexpr size_t LineBudget = 512;
constexpr uint64_t KeepFrames = 3;

// Byte length of the UTF-8 sequence starting at text[i].
size_t CharLength(std::string_view text, size_t i)
{
    // Bytes of the form 10xxxxxx continue a character, so they are counted until another kind of
    // byte or the end of the text; a cut at this length never splits a character.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Greedy word wrap of one paragraph (no '\n') into lines no wider than maxWidth where possible.
void WrapParagraph(const Font& font, std::string_view paragraph, float maxWidth,
                   std::vector<std::string>& out)
{
    std::string line;
    size_t i = 0;
    while (i < paragraph.size())
    {
        // Without a further space find returns npos, which min turns into the paragraph's end.
        const size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
        std::string_view word = paragraph.substr(i, wordEnd - i);
        i = wordEnd + 1;
        // The whole candidate is measured rather than summing word widths, so the space and any
        // kerning are counted. With two spaces in a row the second word is empty and the extra
        // space stays in the line.
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (float(font.MeasureWidth(candidate)) <= maxWidth || candidate.empty())
        {
            line = std::move(candidate);
            continue;
        }
        // The word did not fit behind the current line, so that line is finished and the word
        // starts the next one.
        if (!line.empty())
        {
            out.push_back(std::move(line));
            line.clear();
        }
        // The word alone may still be too wide: break it between characters.
        while (!word.empty() && float(font.MeasureWidth(word)) > maxWidth)
        {
            // At least one character is taken even when it is wider than maxWidth; otherwise the
            // word would not shrink and the loop would not end.
            size_t fit = CharLength(word, 0);
            for (size_t next = fit; next < word.size(); next += CharLength(word, next))
            {
                if (float(font.MeasureWidth(word.substr(0, next + CharLength(word, next)))) > maxWidth)
                    break;
                fit = next + CharLength(word, next);
            }
            out.emplace_back(word.substr(0, fit));
            word.remove_prefix(fit);
        }
        // What is left of the word stays open, so following words can still join it on this line.
        line = std::string(word);
    }
    // Runs for an empty paragraph too, which keeps blank lines in the text.
    out.push_back(std::move(line));
}
} // namespace

TextCache::TextCache(std::string defaultFont) : m_defaultFont(std::move(defaultFont)) {}

TextCache::~TextCache() = default;

Font& TextCache::GetFont(const std::string& path, int pixelSize)
{
    const std::string& resolved = path.empty() ? m_defaultFont : path;
    // The key holds the size as asked, while the font is opened at 1 pixel or more. The Font sits
    // behind a pointer, so references handed out stay valid as the map grows.
    auto& slot = m_fonts[{resolved, pixelSize}];
    if (!slot)
        slot = std::make_unique<Font>(resolved, std::max(pixelSize, 1));
    return *slot;
}

TextLayout TextCache::Layout(std::string_view utf8, const TextStyle& style, glm::vec2 boxSize)
{
    const Font& font = GetFont(style.font, style.pixelSize);
    TextLayout layout;
    layout.lineHeight = std::round(float(font.LineHeight()) * style.lineSpacing);

    std::vector<std::string> lines;
    size_t start = 0;
    // The <= gives empty text one empty line and a closing '\n' a last empty one: "a\n" has size
    // 2, start goes 0, 2, 3, and two lines come out.
    while (start <= utf8.size())
    {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view paragraph = utf8.substr(start, end - start);
        if (style.wrap && boxSize.x > 0.0f)
            WrapParagraph(font, paragraph, boxSize.x, lines);
        else
            lines.emplace_back(paragraph);
        start = end + 1;
    }

    for (std::string& text : lines)
    {
        const float width = float(font.MeasureWidth(text));
        layout.size.x = std::max(layout.size.x, width);
        layout.lines.push_back(TextLayout::Line{std::move(text), glm::vec2(0.0f), width});
    }
    layout.size.y = layout.lineHeight * float(layout.lines.size());

    // Each axis without a box falls back to the text's own size. The widest line then gets offset
    // 0 and shorter ones align against it.
    const float boxWidth = boxSize.x > 0.0f ? boxSize.x : layout.size.x;
    const float boxHeight = boxSize.y > 0.0f ? boxSize.y : layout.size.y;
    float top = 0.0f;
    if (style.verticalAlign == TextVerticalAlign::Middle)
        top = (boxHeight - layout.size.y) * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::Bottom)
        top = boxHeight - layout.size.y;
    // A second pass is needed because alignment depends on the widest line and the line count. For
    // example, a 60 pixel line centred in a box of 100 starts at (100 - 60) * 0.5 = 20. Text
    // larger than its box gets negative offsets when centred or aligned right or bottom.
    for (size_t n = 0; n < layout.lines.size(); ++n)
    {
        TextLayout::Line& line = layout.lines[n];
        float left = 0.0f;
        if (style.align == TextAlign::Center)
            left = (boxWidth - line.width) * 0.5f;
        else if (style.align == TextAlign::Right)
            left = boxWidth - line.width;
        // Whole pixels keep the glyphs crisp.
        line.offset = glm::vec2(std::round(left), std::round(top + layout.lineHeight * float(n)));
    }
    return layout;
}

glm::vec2 TextCache::Measure(std::string_view utf8, const TextStyle& style, float maxWidth)
{
    TextStyle measured = style;
    measured.wrap = style.wrap && maxWidth > 0.0f;
    return Layout(utf8, measured, glm::vec2(maxWidth, 0.0f)).size;
}

std::shared_ptr<const Image> TextCache::LineImage(const std::string& fontPath, int pixelSize,
                                                  const std::string& line)
{
    const std::string& resolved = fontPath.empty() ? m_defaultFont : fontPath;
    std::string key = resolved;
    // The separator keeps the fields apart: without it, size 1 with text "23" and size 12 with
    // text "3" would give the same key.
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += line;
    CachedLine& cached = m_lines[key];
    if (!cached.image)
        cached.image = std::make_shared<const Image>(GetFont(resolved, pixelSize).RenderLine(line));
    // Stamped on hits as well as on new entries, since this is what keeps a line from being
    // dropped.
    cached.lastUsedFrame = m_frame;
    // The caller shares ownership, so an image it still holds survives the entry being dropped by
    // EndFrame.
    return cached.image;
}

void TextCache::EndFrame()
{
    ++m_frame;
    if (m_lines.size() <= LineBudget)
        return;
    // A line last used at frame 10 stays while m_frame is at most 13 and goes at 14, the fourth
    // EndFrame after its use. Lines used more recently stay even if the cache remains over its
    // budget.
    std::erase_if(m_lines,
                  [this](const auto& entry) { return entry.second.lastUsedFrame + KeepFrames < m_frame; });
}
} // namespace zorvo::render
