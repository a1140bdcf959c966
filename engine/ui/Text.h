#pragma once
// A text label: a UTF-8 string laid out in the widget's rect with a font size (canvas units),
// colour, alignment (nine anchors), optional word wrap and line spacing. Drawing and measuring go
// through the UI system's text cache; without one (headless) the label measures with an estimate
// of half an em per character and draws nothing. Main thread only.
//
// Overflow: by default text runs out of its rect; Truncate drops the lines (and, unwrapped, the
// characters) that do not fit, Ellipsis does the same and ends the last shown line with "...".
// Best fit shrinks the font size (down to its minimum) until the text fits the rect, before any
// truncation. A shadow draws the text once more behind it, offset; an outline draws it in eight
// directions around it; both take the text's alpha.

#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <string>

namespace zorvo::render
{
class TextCache;
}

namespace zorvo::ui
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextOverflow
{
    Overflow,
    Truncate,
    Ellipsis,
};

// A copy of the text behind it: a shadow (offset in canvas units, x right, y up) or an outline
// (offset length is its width).
struct TextEffect
{
    bool enabled = false;
    render::Color color{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 distance{2.0f, -2.0f};
};

class Text : public Graphic
{
    ZORVO_CLASS(Text, Graphic)
public:
    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size > 1 ? size : 1; }
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }
    // Font file; empty: the text cache's default (the packaged font).
    void SetFont(std::string path) { m_font = std::move(path); }
    const std::string& GetFont() const { return m_font; }
    TextOverflow GetOverflow() const { return m_overflow; }
    void SetOverflow(TextOverflow o) { m_overflow = o; }
    // minSize: smallest font size best fit may use (canvas units).
    void SetBestFit(bool on, int minSize = 10)
    {
        m_bestFit = on;
        m_bestFitMin = minSize > 1 ? minSize : 1;
    }
    bool GetBestFit() const { return m_bestFit; }
    void SetShadow(render::Color color, glm::vec2 distance) { m_shadow = TextEffect{true, color, distance}; }
    void SetOutline(render::Color color, float width)
    {
        m_outline = TextEffect{true, color, glm::vec2(width)};
    }
    void ClearEffects() { m_shadow.enabled = m_outline.enabled = false; }
    const TextEffect& GetShadow() const { return m_shadow; }
    const TextEffect& GetOutline() const { return m_outline; }

    // What is drawn in a box of boxPixels at pixelsPerUnit: the text after truncation and the
    // font size in pixels after best fit.
    struct Shown
    {
        std::string text;
        int pixelSize = 0;
    };
    Shown Fit(render::TextCache& cache, glm::vec2 boxPixels, float pixelsPerUnit) const;

    void Draw(UiDrawContext& ctx, const DrawRect& rect) const override;
    // Width of the unwrapped text, or the wrapped height at the rect's width when wrapping.
    glm::vec2 GetPreferredSize() const override;

private:
    std::string m_text;
    std::string m_font;
    int m_fontSize = 36;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    TextOverflow m_overflow = TextOverflow::Overflow;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    TextEffect m_shadow;
    TextEffect m_outline;
};
} // namespace zorvo::ui
