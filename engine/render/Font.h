#pragma once
// One TrueType face at one pixel size, through SDL2_ttf. Owns its TTF_Font (RAII, move-only).
// Used by TextCache, which is what widgets normally talk to. Main thread only. SDL2_ttf must be
// initialised first (TtfLibrary); a Font never needs a window or a GL context.

#include "engine/render/Image.h"

#include <string>
#include <string_view>

struct _TTF_Font;

namespace zorvo::render
{
// Keeps SDL2_ttf initialised while at least one instance lives (reference counted by SDL2_ttf).
class TtfLibrary
{
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};

class Font
{
public:
    // Opens path at pixelSize (em height in pixels). IsOpen() is false when the file is missing or
    // unreadable; such a font measures everything as zero and renders nothing.
    Font(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;

    bool IsOpen() const { return m_font != nullptr; }
    int PixelSize() const { return m_pixelSize; }
    // Distance between baselines of two lines, in pixels.
    int LineHeight() const;
    // Advance width of a single line of UTF-8 text, in pixels (no wrapping).
    int MeasureWidth(std::string_view utf8) const;
    // One line rendered anti-aliased in white; the alpha channel carries the coverage so the
    // 2D path can tint it to any colour. Height is LineHeight(); empty text gives an empty image.
    Image RenderLine(std::string_view utf8) const;

private:
    _TTF_Font* m_font = nullptr;
    int m_pixelSize = 0;
};
} // namespace zorvo::render
