#pragma once
// A text label: a UTF-8 string laid out in the widget's rect with a font size (canvas units),
// colour, alignment (nine anchors), optional word wrap and line spacing. Drawing and measuring go
// through the UI system's text cache; without one (headless) the label measures with an estimate
// of half an em per character and draws nothing. Main thread only.

#include "engine/ui/Graphic.h"

#include <string>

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
};
} // namespace zorvo::ui
