/*
 * Wraps SDL2_ttf so that a failure ends in a log line or an empty result, not an exception. A
 * TtfLibrary has to outlive the fonts, because a font must be closed before SDL2_ttf shuts down.
 * Measuring and rendering both test the font handle first, then give SDL2_ttf a temporary copy of
 * the text.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <string>
#include <utility>

namespace zorvo::render
{
TtfLibrary::TtfLibrary()
{
    m_ready = TTF_Init() == 0;
    if (!m_ready)
        log::Error("SDL2_ttf init failed: {}", TTF_GetError());
}

TtfLibrary::~TtfLibrary()
{
    // A failed TTF_Init is not counted by the library, so it must not be matched by a TTF_Quit.
    if (m_ready)
        TTF_Quit();
}

Font::Font(const std::string& path, int pixelSize) : m_pixelSize(pixelSize)
{
    m_font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!m_font)
        log::Warn("cannot open font {} at {} px: {}", path, pixelSize, TTF_GetError());
}

Font::~Font()
{
    if (m_font)
        TTF_CloseFont(m_font);
}

Font::Font(Font&& other) noexcept
    : m_font(std::exchange(other.m_font, nullptr)), m_pixelSize(other.m_pixelSize)
{
}

Font& Font::operator=(Font&& other) noexcept
{
    if (this != &other)
    {
        // The old face is closed before its handle is overwritten, or it would leak.
        if (m_font)
            TTF_CloseFont(m_font);
        m_font = std::exchange(other.m_font, nullptr);
        m_pixelSize = other.m_pixelSize;
    }
    return *this;
}

int Font::LineHeight() const
{
    return m_font ? TTF_FontLineSkip(m_font) : 0;
}

int Font::MeasureWidth(std::string_view utf8) const
{
    if (!m_font || utf8.empty())
        return 0;
    // A string_view need not end in a null byte, which the C call relies on.
    const std::string text(utf8);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(m_font, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

Image Font::RenderLine(std::string_view utf8) const
{
    if (!m_font || utf8.empty())
        return Image();
    const std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return Image();
    auto image = Image::FromSdlSurface(*rendered);
    // The surface belongs to the caller, and is freed whether or not the conversion worked.
    SDL_FreeSurface(rendered);
    return image ? std::move(*image) : Image();
}
} // namespace zorvo::render
