/*
 * Turns a text role into a font path, a size and a colour, and hands out the shared theme and the
 * kit's shared pictures. Sizes and colours come from the fields of the UiTheme they are asked on,
 * while the font paths are looked up once and are the same for every UiTheme. The theme and
 * pictures are function-local statics, built on the first call and reused after it.
 */
#include "game/core/ui/UiTheme.h"

#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralImages.h"

#include <algorithm>
#include <cmath>

namespace zorvo::kit
{
namespace
{
constexpr int kRoundedSize = 64;
constexpr int kRoundedRadius = 22;

// A face that can't be found gives an empty path, and the callers keep that first answer for the
// rest of the run.
std::string FontFile(const char* name)
{
    const auto path = platform::Assets::Resolve(name, {".ttf"});
    return path ? path->string() : std::string();
}

// The disc: white, opaque inside, one pixel of soft edge.
render::Image MakeDisc(int size)
{
    render::Image image(size, size);
    const float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - r;
            const float dy = float(y) + 0.5f - r;
            // Alpha falls from 1 to 0 over the last pixel inside the radius. At size 128, r is 64:
            // the pixel x = 0, y = 63 has its centre about 63.5 from the middle, so its alpha is
            // about 0.5, while the corners go negative and clamp to 0.
            const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.SetPixel(x, y, render::Color(1.0f, 1.0f, 1.0f, edge));
        }
    return image;
}
} // namespace

const std::string& UiTheme::RegularFont() const
{
    static const std::string font = FontFile("fonts/DejaVuSans");
    return font;
}

const std::string& UiTheme::BoldFont() const
{
    static const std::string font = FontFile("fonts/DejaVuSans-Bold");
    return font;
}

const std::string& UiTheme::FontFor(TextRole role) const
{
    switch (role)
    {
    case TextRole::Title:
    case TextRole::Heading:
    case TextRole::Caption:
    case TextRole::Value:
        return BoldFont();
    case TextRole::Body:
    case TextRole::Muted:
        break;
    }
    return RegularFont();
}

int UiTheme::SizeFor(TextRole role) const
{
    switch (role)
    {
    case TextRole::Title:
        return titleSize;
    case TextRole::Heading:
        return headingSize;
    case TextRole::Body:
        return bodySize;
    case TextRole::Muted:
        return mutedSize;
    case TextRole::Caption:
        return captionSize;
    case TextRole::Value:
        return valueSize;
    }
    return bodySize;
}

render::Color UiTheme::ColorFor(TextRole role) const
{
    switch (role)
    {
    case TextRole::Muted:
        return textMuted;
    case TextRole::Value:
        return textValue;
    default:
        return text;
    }
}

const UiTheme& Theme()
{
    static const UiTheme theme;
    return theme;
}

std::shared_ptr<const render::Image> RoundedPicture()
{
    static const auto picture =
        std::make_shared<const render::Image>(render::images::RoundedRect(kRoundedSize, kRoundedRadius));
    return picture;
}

float RoundedBorder()
{
    // One pixel more than the radius keeps the corner curve out of the stretched part: 23 of 64
    // pixels on each side leave 18 in the middle.
    return float(kRoundedRadius + 1);
}

std::shared_ptr<const render::Image> DiscPicture()
{
    static const auto picture = std::make_shared<const render::Image>(MakeDisc(128));
    return picture;
}
} // namespace zorvo::kit
