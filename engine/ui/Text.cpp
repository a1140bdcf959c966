/*
 * Draws a string in a box and estimates the size it would like to have. Draw takes the text as it
 * is when it may overflow at a fixed size; otherwise Fit first picks a pixel size and cuts the
 * lines. StyleFor builds the style for measuring and drawing alike, so both use the same font,
 * wrapping and spacing. Font sizes are in canvas units and are scaled to whole pixels before any
 * measuring with the text cache.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvo::ui
{
namespace
{
render::TextStyle StyleFor(const Text& t, int pixelSize, render::Color color, bool wrap)
{
    render::TextStyle style;
    style.font = t.GetFont();
    style.pixelSize = pixelSize;
    style.color = color;
    const int a = static_cast<int>(t.GetAlignment());
    // The alignment is numbered row by row with three columns: 5 gives column 2 and row 1.
    // Reordering any of the three enums would break this.
    style.align = static_cast<render::TextAlign>(a % 3);
    style.verticalAlign = static_cast<render::TextVerticalAlign>(a / 3);
    style.wrap = wrap;
    style.lineSpacing = t.GetLineSpacing();
    return style;
}

// Drops the last code point of s.
void PopCodePoint(std::string& s)
{
    // UTF-8 continuation bytes have the top bits 10, so bytes are removed until one without them
    // goes. A three-byte character loses two continuation bytes and then its lead byte, and is
    // never left half cut.
    while (!s.empty())
    {
        const bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead)
            return;
    }
}

bool Fits(glm::vec2 size, glm::vec2 box)
{
    // Half a pixel of tolerance keeps rounding from rejecting a text that fills its box exactly.
    return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f;
}

size_t CountCodePoints(const std::string& s)
{
    // Counts the bytes that are not UTF-8 continuation bytes, one for each code point.
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

ZORVO_CLASS_INFO(Text, )

Text::Text()
{
    // Labels start out ignoring the pointer, so they do not take hits from the widget they lie on.
    SetRaycastTarget(false);
}

// Returns the text and pixel size to draw. Best fit settles the size first, because the line
// cutting after it depends on the line height and widths at that size.
Text::Shown Text::Fit(render::TextCache& cache, glm::vec2 box, float pixelsPerUnit) const
{
    Shown shown{m_text, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * pixelsPerUnit))};
    if (shown.pixelSize < 1 || m_text.empty())
        return shown;
    const render::Color color = GetColor();
    if (m_bestFit)
    {
        const auto fitsAt = [&](int pixels) {
            return Fits(cache.Measure(m_text, StyleFor(*this, pixels, color, m_wrap), m_wrap ? box.x : 0.0f),
                        box);
        };
        int lo = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_bestFitMin) * pixelsPerUnit)));
        int hi = shown.pixelSize;
        // The full size is tried first, so a text that already fits needs no search.
        if (!fitsAt(hi))
        {
            // The largest size that fits, or the minimum when none does.
            while (lo < hi)
            {
                // Rounded up so the search ends: with lo 10 and hi 11, rounding down would give 10
                // again and lo = mid would never advance.
                const int mid = (lo + hi + 1) / 2;
                if (fitsAt(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            shown.pixelSize = lo;
        }
    }
    if (m_overflow == TextOverflow::Overflow)
        return shown;
    const render::TextStyle style = StyleFor(*this, shown.pixelSize, color, m_wrap);
    const render::TextLayout layout = cache.Layout(m_text, style, box);
    if (layout.lines.empty() || layout.lineHeight <= 0.0f)
        return shown;
    // Whole lines that fit the height, with the same half pixel of tolerance: a box of 50 and a
    // line height of 20 give 2. At least one line is kept even in a box too low for it.
    const size_t room =
        std::max<size_t>(1, static_cast<size_t>(std::floor((box.y + 0.5f) / layout.lineHeight)));
    const bool cut = layout.lines.size() > room;
    std::vector<std::string> lines;
    for (size_t i = 0; i < layout.lines.size() && i < room; ++i)
        lines.push_back(layout.lines[i].text);
    // Unwrapped lines may also run past the right edge.
    const std::string ellipsis = "\xE2\x80\xA6";
    bool changed = cut;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string& line = lines[i];
        const bool overlong = cache.Measure(line, style).x > box.x + 0.5f;
        // An ellipsis goes on a line that is too wide, and on the last kept line when lines below
        // it were dropped. In the other cutting mode an overlong line is just shortened.
        const bool end = m_overflow == TextOverflow::Ellipsis && (overlong || (cut && i + 1 == lines.size()));
        if (!overlong && !end)
            continue;
        const std::string ending = end ? ellipsis : std::string();
        // Measured together with the ending, so room is left for the ellipsis itself.
        while (!line.empty() && cache.Measure(line + ending, style).x > box.x + 0.5f)
            PopCodePoint(line);
        // Spaces before the cut are dropped so the ellipsis follows the last word directly.
        while (end && !line.empty() && line.back() == ' ')
            line.pop_back();
        line += ending;
        changed = true;
    }
    // When nothing was cut, the original text is returned rather than the lines joined again.
    if (!changed)
        return shown;
    shown.text.clear();
    for (size_t i = 0; i < lines.size(); ++i)
        shown.text += (i ? "\n" : "") + lines[i];
    return shown;
}

void Text::Draw(UiDrawContext& ctx, const DrawRect& rect) const
{
    if (!ctx.text || m_text.empty())
        return;
    const render::Color color = GetDrawColor();
    if (color.a <= 0.0f)
        return;
    const glm::vec2 box(rect.pixels.w, rect.pixels.h);
    const bool plain = m_overflow == TextOverflow::Overflow && !m_bestFit;
    const Shown shown =
        plain ? Shown{m_text,
                      static_cast<int>(std::lround(static_cast<float>(m_fontSize) * rect.pixelsPerUnit))}
              : Fit(*ctx.text, box, rect.pixelsPerUnit);
    if (shown.pixelSize < 1 || shown.text.empty())
        return;
    const auto drawAt = [&](glm::vec2 offsetUnits, render::Color c)
    {
        render::RectF r = rect.pixels;
        r.x += offsetUnits.x * rect.pixelsPerUnit;
        r.y -= offsetUnits.y * rect.pixelsPerUnit; // units are y up, the list is y down
        ctx.list.DrawText(*ctx.text, shown.text, r, StyleFor(*this, shown.pixelSize, c, m_wrap));
    };
    // Shadow, outline and text are drawn in this order so that the text ends up on top. Both
    // effects multiply their alpha by the text's, so they fade with it: 0.5 on a text at 0.5 draws
    // at 0.25.
    if (m_shadow.enabled)
        drawAt(m_shadow.distance, render::Color(glm::vec3(m_shadow.color), m_shadow.color.a * color.a));
    if (m_outline.enabled)
    {
        const render::Color c(glm::vec3(m_outline.color), m_outline.color.a * color.a);
        const float w = m_outline.distance.x;
        // Eight offset copies, one for each side and corner, form the outline around the text.
        for (const glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(0, -1), glm::vec2(1, -1), glm::vec2(-1, 0),
                                  glm::vec2(1, 0), glm::vec2(-1, 1), glm::vec2(0, 1), glm::vec2(1, 1)})
            drawAt(d * w, c);
    }
    drawAt(glm::vec2(0.0f), color);
}

glm::vec2 Text::GetPreferredSize() const
{
    // A width of 0 stands for no wrapping, both in the measurement and in the estimate below.
    const float width = m_wrap ? GetSceneObject().GetComponent<RectTransform>()->GetSize().x : 0.0f;
    UiSystem* ui = UiSystem::Current();
    if (render::TextCache* cache = ui ? ui->GetTextCache() : nullptr)
    {
        // Measured at the pixel size it is drawn at: small sizes set wider than a scaled large one,
        // so a text measured in canvas units would wrap differently on screen.
        float scale = 1.0f;
        // The walk goes on to the topmost object, so the outermost root canvas decides the scale;
        // without one it stays 1.
        for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent())
            if (const Canvas* c = FindUi<Canvas>(*o); c && c->IsRootCanvas())
                scale = c->GetScaleFactor();
        const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * scale)));
        // The width goes in as pixels and the result comes back in canvas units: at scale 2 a
        // width of 100 wraps at 200 pixels, and a measured height of 60 returns as 30.
        return cache->Measure(m_text, StyleFor(*this, pixels, GetColor(), m_wrap), width * scale) / scale;
    }
    // Estimate without fonts: half an em per character, one line per fitting width.
    const float oneLine = 0.5f * static_cast<float>(m_fontSize) * static_cast<float>(CountCodePoints(m_text));
    const float lineHeight = static_cast<float>(m_fontSize) * m_lineSpacing;
    // 50 characters at font size 20 make 500 units; in a width of 200 that is 2.5, rounded up to 3
    // lines.
    if (width > 0.0f && oneLine > width)
        return glm::vec2(width, std::ceil(oneLine / width) * lineHeight);
    // An empty text takes no height, so it does not reserve a blank line.
    return glm::vec2(oneLine, m_text.empty() ? 0.0f : lineHeight);
}
} // namespace zorvo::ui
