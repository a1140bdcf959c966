#pragma once
// Small value types shared by the 3D and 2D drawing paths: colours, rectangles, blend modes.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace zorvo::render
{
// Linear RGBA, each channel 0..1. Alpha 1 is opaque.
using Color = glm::vec4;

// Colour from 0xRRGGBBAA, as design tools write it.
constexpr Color Rgba8(uint32_t rgba)
{
    return Color(float((rgba >> 24) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                 float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f);
}

// Axis-aligned rectangle. In 2D drawing: pixels, origin top-left, y down.
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    bool IsEmpty() const { return w <= 0.0f || h <= 0.0f; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    // Overlap of two rectangles; empty (w or h 0) when they do not meet.
    RectF Intersect(const RectF& other) const;
    friend bool operator==(const RectF&, const RectF&) = default;
};

inline RectF RectF::Intersect(const RectF& other) const
{
    const float left = x > other.x ? x : other.x;
    const float top = y > other.y ? y : other.y;
    const float right = Right() < other.Right() ? Right() : other.Right();
    const float bottom = Bottom() < other.Bottom() ? Bottom() : other.Bottom();
    return RectF{left, top, right > left ? right - left : 0.0f, bottom > top ? bottom - top : 0.0f};
}

// How a transparent surface combines with what is behind it.
enum class BlendMode
{
    Opaque,   // alpha ignored, depth written
    Alpha,    // classic "over", non-premultiplied colour
    Additive, // glow: colour * alpha added, never darkens
};
} // namespace zorvo::render
