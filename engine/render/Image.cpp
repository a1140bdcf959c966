/*
 * Keeps a picture as tightly packed RGBA bytes, top row first, and moves it to and from files.
 * Encoded pictures pass from Load to Decode, which checks the size in the header before SDL_image
 * unpacks anything, and then to FromSdlSurface for the copy. The raw format skips decoding:
 * SaveRaw writes the pixels and any mip chain as they lie in memory, and LoadRaw tells from the
 * file length whether a chain follows. ChainBytes, GenerateMipLevels and LoadRaw must halve sides
 * in the same way, or saved chains no longer load.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zorvo::render
{
namespace
{
// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to
// 255.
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
    // Multiplied as size_t, since 30000 x 30000 x 4 would overflow an int.
    m_pixels.resize(size_t(width) * size_t(height) * 4);
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::memcpy(&m_pixels[i], rgba, 4);
}

// Red ends up in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF whatever the
// byte order of the machine. The coordinates are checked by assert alone, so callers must keep
// them in range.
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

// Changes level 0 only. Mip levels made earlier keep the old colours until GenerateMipLevels runs
// again.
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
    // The surface borrows m_pixels without copying, and saving only reads them, which is why the
    // const_cast is acceptable. Freeing the surface leaves the pixels alone.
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

namespace
{
constexpr char kRawMagic[8] = {'Z', 'R', 'G', 'B', 'A', '8', '\0', '\0'};

// Writes the lowest byte first on every machine: 640 (0x280) becomes 80 02 00 00 in hex.
void PutU32(char* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

// Bytes of the mip chain below a width x height picture.
uint64_t ChainBytes(uint32_t width, uint32_t height)
{
    // Both sides halve, rounding down but not below 1, until 1x1. For 4x2 that is 2x1 and 1x1, so
    // 8 + 4 = 12 bytes; a 1x1 picture has no chain and gives 0.
    uint64_t bytes = 0;
    while (width > 1 || height > 1)
    {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        bytes += uint64_t(width) * height * 4u;
    }
    return bytes;
}

uint32_t GetU32(const char* in)
{
    uint32_t v = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0x80 would otherwise
    // extend its sign over the higher bytes.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}
} // namespace

// Makes each level from the one above by averaging blocks of 2x2 pixels, channel by channel, down
// to 1x1. An earlier chain is thrown away first.
void Image::GenerateMipLevels()
{
    m_mipLevels.clear();
    const Image* above = this;
    while (above->m_width > 1 || above->m_height > 1)
    {
        const int w = std::max(1, above->m_width / 2);
        const int h = std::max(1, above->m_height / 2);
        Image level(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    unsigned sum = 0;
                    for (const int dy : {0, 1})
                        for (const int dx : {0, 1})
                        {
                            // The clamp takes effect only when a side is already 1: a 4x1 picture
                            // then reads its single row twice, which leaves the average right.
                            const int sx = std::min(2 * x + dx, above->m_width - 1);
                            const int sy = std::min(2 * y + dy, above->m_height - 1);
                            sum += above->m_pixels[(size_t(sy) * size_t(above->m_width) + size_t(sx)) * 4 +
                                                   size_t(c)];
                        }
                    // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives
                    // 11.
                    level.m_pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] =
                        uint8_t((sum + 2) / 4);
                }
        m_mipLevels.push_back(std::move(level));
        // Set anew after each push_back, because a growing vector may move the levels it holds.
        above = &m_mipLevels.back();
    }
    // The chain is part of what gets uploaded, so making one counts as a change to the picture.
    MarkChanged();
}

// Layout: eight magic bytes, width, height, the pixels, then the mip levels from largest to
// smallest without sizes of their own. Sampling settings are not stored.
bool Image::SaveRaw(const std::string& path) const
{
    if (IsEmpty())
    {
        log::Error("cannot save an empty image to {}", path);
        return false;
    }
    char header[16];
    std::memcpy(header, kRawMagic, 8);
    PutU32(header + 8, uint32_t(m_width));
    PutU32(header + 12, uint32_t(m_height));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header, sizeof header);
    out.write(reinterpret_cast<const char*>(m_pixels.data()), std::streamsize(m_pixels.size()));
    for (const Image& level : m_mipLevels)
        out.write(reinterpret_cast<const char*>(level.m_pixels.data()),
                  std::streamsize(level.m_pixels.size()));
    // Closing flushes the buffered rest, so a late write error still shows in the check below.
    // Stream errors stick, so that one check also covers a failed open.
    out.close();
    if (!out)
        log::Error("cannot write {}", path);
    return bool(out);
}

std::optional<Image> Image::LoadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
    {
        log::Warn("cannot open image {}", path);
        return std::nullopt;
    }
    // Opened at the end, the stream's position is the file length.
    const std::streamoff length = in.tellg();
    in.seekg(0);
    char header[16];
    if (length < std::streamoff(sizeof header) || !in.read(header, sizeof header) ||
        std::memcmp(header, kRawMagic, 8) != 0)
    {
        log::Warn("image {} is not a raw picture", path);
        return std::nullopt;
    }
    const uint32_t width = GetU32(header + 8);
    const uint32_t height = GetU32(header + 12);
    const bool sane =
        width > 0 && height > 0 && width <= uint32_t(kMaxRawSide) && height <= uint32_t(kMaxRawSide);
    // For 4x2 pixels base is 32 + 16 = 48, and a file with its chain has 60 bytes. A length
    // between the two is refused.
    const uint64_t base = uint64_t(width) * height * 4u + sizeof header;
    const bool withChain =
        sane && uint64_t(length) == base + ChainBytes(width, height) && (width > 1 || height > 1);
    if (!sane || (uint64_t(length) != base && !withChain))
    {
        log::Warn("image {} has a size that does not match its length", path);
        return std::nullopt;
    }
    // Memory is taken only now that the length has confirmed the size claimed in the header.
    Image image(static_cast<int>(width), static_cast<int>(height));
    bool ok =
        bool(in.read(reinterpret_cast<char*>(image.m_pixels.data()), std::streamsize(image.m_pixels.size())));
    if (withChain)
    {
        int w = image.m_width;
        int h = image.m_height;
        // Level sizes are worked out by the same halving that made them, and reading stops at the
        // first failure.
        while (ok && (w > 1 || h > 1))
        {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            Image level(w, h);
            ok = bool(in.read(reinterpret_cast<char*>(level.m_pixels.data()),
                              std::streamsize(level.m_pixels.size())));
            image.m_mipLevels.push_back(std::move(level));
        }
    }
    if (!ok)
    {
        log::Warn("cannot read image {}", path);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::Load(const std::string& path)
{
    // A file goes the way of downloaded bytes: PNG or JPEG only, its size checked before decoding.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // ec is tested first, since size means nothing after an error.
    if (ec || size > kMaxEncodedBytes)
    {
        log::Warn("cannot load image {}: {}", path, ec ? ec.message() : "too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        log::Warn("cannot load image {}", path);
        return std::nullopt;
    }
    auto image = Decode(bytes);
    if (!image)
        log::Warn("cannot load image {}: not a PNG or JPEG picture we read", path);
    return image;
}

namespace
{
// The caller makes sure that at + count lies within b; there is no check here.
uint32_t BigEndian(std::span<const uint8_t> b, size_t at, size_t count)
{
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v = v << 8 | b[at + i];
    return v;
}

// Width and height from a PNG or JPEG header, and the format's name for SDL_image; nothing for
// any other kind of file or a header cut short.
struct Header
{
    const char* type;
    uint32_t width;
    uint32_t height;
};

std::optional<Header> ReadHeader(std::span<const uint8_t> b)
{
    static constexpr uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature takes 8 bytes and the chunk length 4, so the chunk name is at 12, the width at
    // 16 and the height at 20; hence the minimum of 24 bytes.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && BigEndian(b, 12, 4) == 0x49484452u) // IHDR
        return Header{"PNG", BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    // JPEG: walk the segments up to the frame header (SOF0..SOF15 but DHT, JPG and DAC).
    size_t at = 2;
    // The furthest byte read in a pass is at + 8, the low byte of the width.
    while (at + 9 < b.size())
    {
        if (b[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        const uint32_t length = BigEndian(b, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        // After the marker come the length (2 bytes) and the precision (1), so the height is at +
        // 5 and the width at + 7.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return Header{"JPG", BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt; // image data or its end before any frame header
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}
} // namespace

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes, int maxSide, int64_t maxPixels)
{
    const std::optional<Header> header = ReadHeader(bytes);
    if (!header)
    {
        log::Warn("picture refused: not a PNG or JPEG ({} bytes)", bytes.size());
        return std::nullopt;
    }
    // The product is reached only when both sides are within maxSide, and it is taken in 64 bits.
    if (header->width == 0 || header->height == 0 || header->width > uint32_t(maxSide) ||
        header->height > uint32_t(maxSide) || int64_t(header->width) * int64_t(header->height) > maxPixels)
    {
        log::Warn("picture refused: {} of {}x{} pixels is too large", header->type, header->width,
                  header->height);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min<size_t>(bytes.size(), size_t(INT32_MAX))));
    // The 1 makes SDL_image close rw on success and failure alike, so it is not closed here. rw
    // reads bytes in place.
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, header->type) : nullptr;
    if (!loaded)
    {
        log::Warn("picture refused: damaged {}: {}", header->type, IMG_GetError());
        return std::nullopt;
    }
    std::optional<Image> image;
    // The limits were tested against the header, so they hold for the pixels only if the decoded
    // size agrees.
    if (loaded->w == int(header->width) && loaded->h == int(header->height))
        image = FromSdlSurface(*loaded);
    else
        log::Warn("picture refused: {} decoded to another size than its header says", header->type);
    SDL_FreeSurface(loaded);
    return image;
}

// Converts to R, G, B, A order in a surface of its own; the one passed in stays the caller's to
// free. A failed conversion gives nothing, while a surface without pixels gives an empty image.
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
    // Copied row by row because the surface's pitch may include padding after each row, which
    // Image does not have.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.MutableData() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}
} // namespace zorvo::render
