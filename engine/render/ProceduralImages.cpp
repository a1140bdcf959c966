/*
 * Fills square white images whose alpha is computed per pixel from the distance of the pixel's
 * centre to a shape.
 */
#include "engine/render/ProceduralImages.h"

#include <algorithm>
#include <cmath>

namespace zorvo::render::images
{
Image RoundedRect(int size, int radius)
{
    Image image(size, size, Color(1.0f, 1.0f, 1.0f, 0.0f));
    const float r = float(radius);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Distance outside the rounded rectangle, with one pixel of anti-aliasing.
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            // Nearest point of the inner rectangle that holds the corner centres. Needs radius at
            // most half of size, or the clamp bounds cross. For size 48 and radius 14, pixel (0,
            // 0) lies about 5.1 outside and gets alpha 0.
            const float cx = std::clamp(px, r, float(size) - r);
            const float cy = std::clamp(py, r, float(size) - r);
            const float outside = std::hypot(px - cx, py - cy) - r;
            image.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::clamp(0.5f - outside, 0.0f, 1.0f)));
        }
    return image;
}

Image SoftDot(int size)
{
    Image image(size, size, Color(1.0f, 1.0f, 1.0f, 0.0f));
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squared for a softer falloff: halfway out alpha is 0.25, not 0.5.
            image.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a));
        }
    return image;
}
} // namespace zorvo::render::images
