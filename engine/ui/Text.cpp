#include "engine/ui/Text.h"

#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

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
    style.align = static_cast<render::TextAlign>(a % 3);
    style.verticalAlign = static_cast<render::TextVerticalAlign>(a / 3);
    style.wrap = wrap;
    style.lineSpacing = t.GetLineSpacing();
    return style;
}

size_t CountCodePoints(const std::string& s)
{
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
    SetRaycastTarget(false);
}

void Text::Draw(UiDrawContext& ctx, const DrawRect& rect) const
{
    if (!ctx.text || m_text.empty())
        return;
    const render::Color color = GetDrawColor();
    if (color.a <= 0.0f)
        return;
    const int pixels = static_cast<int>(std::lround(static_cast<float>(m_fontSize) * rect.pixelsPerUnit));
    if (pixels < 1)
        return;
    ctx.list.DrawText(*ctx.text, m_text, rect.pixels, StyleFor(*this, pixels, color, m_wrap));
}

glm::vec2 Text::GetPreferredSize() const
{
    const float width = m_wrap ? GetSceneObject().GetComponent<RectTransform>()->GetSize().x : 0.0f;
    UiSystem* ui = UiSystem::Current();
    if (render::TextCache* cache = ui ? ui->GetTextCache() : nullptr)
        return cache->Measure(m_text, StyleFor(*this, m_fontSize, GetColor(), m_wrap), width);
    // Estimate without fonts: half an em per character, one line per fitting width.
    const float oneLine = 0.5f * static_cast<float>(m_fontSize) * static_cast<float>(CountCodePoints(m_text));
    const float lineHeight = static_cast<float>(m_fontSize) * m_lineSpacing;
    if (width > 0.0f && oneLine > width)
        return glm::vec2(width, std::ceil(oneLine / width) * lineHeight);
    return glm::vec2(oneLine, m_text.empty() ? 0.0f : lineHeight);
}
} // namespace zorvo::ui
