#pragma once
// The game's look in one place: the colours, fonts, text sizes and spacing every screen and popup
// takes from, and the few shared pictures the screen-builder kit draws with (a rounded panel, a
// disc). Sizes are canvas units of the 1080 x 1920 reference canvas. Main thread only.

#include "engine/render/RenderTypes.h"

#include <memory>
#include <string>

namespace zorvo::render
{
class Image;
}

namespace zorvo::kit
{
// What a label is for; each role has its font, size and colour.
enum class TextRole
{
    Title,   // popup and screen titles
    Heading, // section heads, row titles
    Body,    // running text
    Muted,   // secondary lines, hints
    Caption, // button captions
    Value,   // amounts and counts
};

struct UiTheme
{
    // Surfaces, back to front.
    render::Color backdrop = render::Rgba8(0x0E1630FF);
    render::Color panel = render::Rgba8(0x1C2A57FF);
    render::Color panelInset = render::Rgba8(0x141F45FF);
    render::Color header = render::Rgba8(0x2F63E0FF);
    render::Color headerShade = render::Rgba8(0x2350BDFF);
    render::Color row = render::Rgba8(0x26366BFF);
    render::Color shadow = render::Color(0.0f, 0.0f, 0.0f, 0.35f);
    // The dimming background behind popups (10/255 grey at 0.6 alpha).
    render::Color dim = render::Color(10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f);
    // Buttons.
    render::Color primary = render::Rgba8(0xF59E1BFF);
    render::Color secondary = render::Rgba8(0x4A5C94FF);
    render::Color positive = render::Rgba8(0x2FB36AFF);
    render::Color danger = render::Rgba8(0xE0464CFF);
    // Text.
    render::Color text = render::Rgba8(0xFFFFFFFF);
    render::Color textMuted = render::Rgba8(0xA9B8DDFF);
    render::Color textValue = render::Rgba8(0xFFD24AFF);
    render::Color textShadow = render::Color(0.0f, 0.0f, 0.0f, 0.45f);

    // Text sizes per role.
    int titleSize = 52;
    int headingSize = 36;
    int bodySize = 32;
    int mutedSize = 28;
    int captionSize = 38;
    int valueSize = 34;

    // Spacing.
    float padding = 36.0f;       // inside panels
    float gap = 20.0f;           // between neighbours
    float headerHeight = 124.0f; // popup title band
    float footerHeight = 150.0f; // popup button row
    float buttonHeight = 104.0f;
    float rowMinHeight = 132.0f;
    float cornerScale = 1.4f; // canvas units per pixel of the rounded picture's corners

    // Font files: the packaged regular and bold faces (empty when missing: the default font).
    const std::string& RegularFont() const;
    const std::string& BoldFont() const;
    const std::string& FontFor(TextRole role) const;
    int SizeFor(TextRole role) const;
    render::Color ColorFor(TextRole role) const;
};

// The game's theme.
const UiTheme& Theme();

// Shared pictures, made once: a white rounded rectangle for nine-slice panels and buttons (use
// RoundedBorder() as its borders) and a white disc.
std::shared_ptr<const render::Image> RoundedPicture();
float RoundedBorder();
std::shared_ptr<const render::Image> DiscPicture();
} // namespace zorvo::kit
