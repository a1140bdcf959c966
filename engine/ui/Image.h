#pragma once
// A picture (or a plain colour) filling the widget's rect.
//
// The picture is a sprite path resolved by the draw pass's sprite resolver, or a picture set
// directly (made in code, such as a 1 x 1 dimming texture); with neither the image draws its
// colour. Simple stretches the picture; Sliced keeps the nine-slice borders (source pixels, scaled
// by canvas units per pixel); Filled shows the fill amount (0..1) of it horizontally, vertically
// or radially, from the start or the end. Main thread only.

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace zorvo::ui
{
enum class ImageType
{
    Simple,
    Sliced,
    Filled,
};

class Image : public Graphic
{
    ZORVO_CLASS(Image, Graphic)
public:
    const std::string& GetSprite() const { return m_sprite; }
    void SetSprite(std::string path) { m_sprite = std::move(path); }
    const std::shared_ptr<const render::Image>& GetTexture() const { return m_texture; }
    // A picture made in code; it wins over the sprite path.
    void SetTexture(std::shared_ptr<const render::Image> texture) { m_texture = std::move(texture); }

    ImageType GetType() const { return m_type; }
    void SetType(ImageType t) { m_type = t; }
    float GetFillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1
    render::FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(render::FillMethod m) { m_fillMethod = m; }
    bool GetFillFromEnd() const { return m_fillFromEnd; }
    void SetFillFromEnd(bool fromEnd) { m_fillFromEnd = fromEnd; }
    const render::NineSlice& GetBorder() const { return m_border; }
    void SetBorder(const render::NineSlice& b) { m_border = b; }
    // Canvas units per source pixel of the borders (1: a 40-pixel border is 40 units).
    void SetBorderScale(float s) { m_borderScale = s; }
    // The part of the picture a Simple image shows (0..1, v down): sprite-sheet cells.
    const render::RectF& GetUvRect() const { return m_uvRect; }
    void SetUvRect(const render::RectF& uv) { m_uvRect = uv; }

    void Draw(UiDrawContext& ctx, const DrawRect& rect) const override;
    glm::vec2 GetPreferredSize() const override;

private:
    std::string m_sprite;
    std::shared_ptr<const render::Image> m_texture;
    ImageType m_type = ImageType::Simple;
    float m_fillAmount = 1.0f;
    render::FillMethod m_fillMethod = render::FillMethod::Horizontal;
    bool m_fillFromEnd = false;
    render::NineSlice m_border;
    float m_borderScale = 1.0f;
    render::RectF m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};
} // namespace zorvo::ui
