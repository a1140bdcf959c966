#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace zorvo::render
{
namespace
{
uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Image::Image(int width, int height, Color fill)
{
    if (width <= 0 || height <= 0)
        return; // a picture of no pixels (an empty text line, a broken file): an empty image
    m_width = width;
    m_height = height;
    m_pixels.resize(size_t(width) * size_t(height) * 4);
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::memcpy(&m_pixels[i], rgba, 4);
}

uint32_t Image::PixelRgba8(int x, int y) const
{
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

Color Image::Pixel(int x, int y) const
{
    return Rgba8(PixelRgba8(x, y));
}

void Image::SetPixel(int x, int y, Color color)
{
    SetPixelRgba8(x, y, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

void Image::SetPixelRgba8(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

bool Image::SavePng(const std::string& path) const
{
    if (IsEmpty())
    {
        log::Error("cannot save an empty image to {}", path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(m_pixels.data()), m_width, m_height, 32, m_width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
    {
        log::Error("cannot wrap image for {}: {}", path, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        log::Error("cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Image> Image::Load(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        log::Warn("cannot load image {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    auto image = FromSdlSurface(*loaded);
    SDL_FreeSurface(loaded);
    if (!image)
        log::Warn("cannot convert image {}: {}", path, SDL_GetError());
    return image;
}

std::optional<Image> Image::FromSdlSurface(SDL_Surface& surface)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba)
        return std::nullopt;
    Image image(rgba->w, rgba->h);
    if (image.IsEmpty())
    {
        SDL_FreeSurface(rgba);
        return image;
    }
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.MutableData() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}
} // namespace zorvo::render
