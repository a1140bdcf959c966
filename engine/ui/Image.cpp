/*
 * Picks an image's picture and records it into the draw list in the way its type asks for. A
 * texture set directly goes before the sprite path, and a picture that is still null is passed on
 * with the colour.
 */
#include "engine/ui/Image.h"

#include "engine/render/Image.h"

#include <algorithm>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Image, )

void Image::SetFillAmount(float amount)
{
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(UiDrawContext& ctx, const DrawRect& rect) const
{
    std::shared_ptr<const render::Image> picture = m_texture;
    if (!picture && !m_sprite.empty() && ctx.sprites)
        picture = ctx.sprites(m_sprite);
    const render::Color color = GetDrawColor();
    if (color.a <= 0.0f)
        return;
    switch (m_type)
    {
    case ImageType::Simple:
        ctx.list.DrawImage(rect.pixels, picture, color, m_uvRect);
        break;
    case ImageType::Sliced:
        ctx.list.DrawNineSlice(rect.pixels, picture, m_border, color, m_borderScale * rect.pixelsPerUnit);
        break;
    case ImageType::Filled:
        if (m_fillAmount > 0.0f)
            ctx.list.DrawImageFilled(rect.pixels, picture, color, m_fillMethod, m_fillAmount, m_fillFromEnd);
        break;
    }
}

glm::vec2 Image::GetPreferredSize() const
{
    // Looks at the direct texture only: there is no sprite resolver here, so an image with just a
    // sprite path reports zero.
    return m_texture ? glm::vec2(m_texture->Width(), m_texture->Height()) : glm::vec2(0.0f);
}
} // namespace zorvo::ui
