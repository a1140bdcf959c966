#pragma once
// A picture in main memory: RGBA8, rows top to bottom. Textures, sprites, text lines and
// screenshots are all Images; the GL renderer uploads one lazily the first time it is drawn and
// again whenever its revision changes, so Images can be made and edited without a GL context
// (headless runs, tests). Share one with std::shared_ptr<const Image> when several materials or
// widgets use it.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace zorvo::render
{
// Sampling options a texture made from this image gets.
struct ImageSampling
{
    bool repeat = false;  // wrap (tiled boards) instead of clamp (sprites, text)
    bool mipmaps = false; // trilinear minification for surfaces seen at a grazing angle
    bool linear = true;   // false: nearest-neighbour (pixel art, lookup strips)
};

class Image
{
public:
    Image() = default;
    // A width x height image filled with fill; empty (0 x 0) when either size is not positive.
    Image(int width, int height, Color fill = Color(0.0f));

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    // Pixel access; x, y must be inside the image. Stored as 0xAABBGGRR bytes R, G, B, A.
    uint32_t PixelRgba8(int x, int y) const;
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void SetPixelRgba8(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Raw bytes, 4 per pixel, Width() * 4 bytes per row.
    const uint8_t* Data() const { return m_pixels.data(); }
    uint8_t* MutableData() { return m_pixels.data(); }

    // Bumped by every edit through MarkChanged(); the renderer re-uploads when it differs.
    uint64_t Revision() const { return m_revision; }
    void MarkChanged() { ++m_revision; }

    ImageSampling sampling;

    // The mip chain below this picture made ahead of time (each level half the one above, rounded
    // down, at least 1, down to 1 x 1), so the renderer uploads it instead of having the GPU make
    // it. Empty: the renderer makes the chain itself when sampling.mipmaps asks for one.
    const std::vector<Image>& MipLevels() const { return m_mipLevels; }
    // Makes the chain by averaging 2 x 2 blocks (an odd last row or column joins its neighbour).
    void GenerateMipLevels();

    // PNG through SDL2_image. Return false (and log why) on failure.
    bool SavePng(const std::string& path) const;
    // A picture file, read as Decode reads bytes (PNG or JPEG only, size checked from the header),
    // at most kMaxEncodedBytes long. Nothing, logged, otherwise.
    static constexpr std::uintmax_t kMaxEncodedBytes = 32u * 1024u * 1024u;
    static std::optional<Image> Load(const std::string& path);
    // The pixels as they are (a 16-byte header: "ZRGBA8\0\0", width and height as little-endian
    // uint32, then the rows), for pictures the build makes and the game reads at launch: no decoding.
    // Load refuses a file whose header or length does not match (sides above kMaxRawSide), logged.
    static constexpr int kMaxRawSide = 16384;
    bool SaveRaw(const std::string& path) const;
    static std::optional<Image> LoadRaw(const std::string& path);
    // A picture from a file's bytes in memory (a downloaded profile picture): PNG or JPEG only,
    // and only when its header gives a size of at most maxSide pixels a side and maxPixels in all;
    // the size is read from the header before anything is decoded. Nothing (and a log line without
    // the bytes) for anything else, a damaged file or a picture too large.
    static constexpr int kMaxDecodeSide = 4096;
    static constexpr int64_t kMaxDecodePixels = 4096 * 4096;
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, int maxSide = kMaxDecodeSide,
                                       int64_t maxPixels = kMaxDecodePixels);
    // A copy of an SDL surface of any pixel format, converted to RGBA8 (image files, rendered text).
    // Nothing when SDL cannot convert it (SDL_GetError() says why); `surface` stays the caller's.
    static std::optional<Image> FromSdlSurface(SDL_Surface& surface);

private:
    int m_width = 0;
    int m_height = 0;
    uint64_t m_revision = 1;
    std::vector<uint8_t> m_pixels;
    std::vector<Image> m_mipLevels;
};
} // namespace zorvo::render
