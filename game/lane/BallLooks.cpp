/*
 * Derives a ball's colours from a hash of its name and paints both its shell picture and its icon
 * from them. Icon makes its own shell through Shell, then works backwards for each pixel: from the
 * pixel to a point on a sphere, from there to a place on the shell picture, and finally to a lit
 * colour with its coverage.
 */
#include "game/lane/BallLooks.h"

#include "game/core/ui/PictureColours.h"
#include "game/lane/LanePictures.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zorvo::BallLooks
{
namespace
{
using kit::Hue;
using render::Color;

// Bilinear, repeating across u and clamped along v.
Color Sample(const render::Image& image, float u, float v)
{
    const int w = image.Width(), h = image.Height();
    // Pixel centres lie half a pixel in, hence the -0.5. With a width of 256, u = 0 gives x =
    // -0.5, so columns 255 and 0 are mixed half and half across the seam. The double modulo below
    // brings the negative column back into range.
    const float x = u * float(w) - 0.5f;
    const float y = std::clamp(v * float(h) - 0.5f, 0.0f, float(h - 1));
    const int x0 = int(std::floor(x)), y0 = int(y);
    const float fx = x - float(x0), fy = y - float(y0);
    const auto at = [&](int px, int py) { return image.Pixel(((px % w) + w) % w, std::min(py, h - 1)); };
    const Color top = at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx;
    const Color bottom = at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1.0f - fy) + bottom * fy;
}
} // namespace

Palette PaletteOf(std::string_view name)
{
    // The two hues use separate base-360 digits of the hash: a hash of 1000 gives 280 for the base
    // and 2 for the swirl.
    const uint32_t h = kit::NameHash(name);
    return {Hue(float(h % 360) / 360.0f, 0.7f, 0.85f), Hue(float((h / 360) % 360) / 360.0f, 0.5f, 1.0f)};
}

std::string ShellName(std::string_view name)
{
    return "BallShell_" + std::string(name);
}

render::ImageSampling ShellSampling()
{
    return render::ImageSampling{true, true, true};
}

render::Image Shell(std::string_view name, int width, int height)
{
    const Palette p = PaletteOf(name);
    render::Image image = LanePictures::BallShell(p.base, p.swirl, width, height);
    image.sampling = ShellSampling();
    return image;
}

render::Image Icon(std::string_view name, int size)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    const render::Image shell = Shell(name, 256, 128);
    render::Image image(size, size, Color(0.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.8f));
    const glm::vec3 half = glm::normalize(light + glm::vec3(0.0f, 0.0f, 1.0f));
    // The finger holes (towards -z on the shell) face the viewer, tilted a little down.
    const float tilt = 0.25f;
    const float r = 0.4f, cx = 0.5f, cy = 0.46f;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
        {
            const float px = (float(col) + 0.5f) / float(size), py = (float(row) + 0.5f) / float(size);
            // The shadow on the floor under the ball.
            const float sx = (px - 0.5f) / 0.3f, sy = (py - 0.9f) / 0.05f;
            const float shadow = std::clamp(1.0f - (sx * sx + sy * sy), 0.0f, 1.0f) * 0.28f;
            // Rows count downwards, so dy is flipped to make up positive on the sphere.
            const float dx = (px - cx) / r, dy = (cy - py) / r;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f)
            {
                image.SetPixel(col, row, Color(0.0f, 0.0f, 0.0f, shadow));
                continue;
            }
            const glm::vec3 n(dx, dy, std::sqrt(1.0f - d2));
            // The point of the shell under this pixel.
            const float cosT = std::cos(tilt), sinT = std::sin(tilt);
            const glm::vec3 t(n.x, n.y * cosT - n.z * sinT, n.y * sinT + n.z * cosT);
            const glm::vec3 b(-t.x, t.y, -t.z); // half a turn about the vertical
            // Rounding can push b.y slightly past 1, where acos has no result, hence the clamp.
            const float polar = std::acos(std::clamp(-b.y, -1.0f, 1.0f));
            // The direction -z gives -pi/2, which the next step turns into 3 pi/2, so u becomes
            // 0.75.
            float angle = std::atan2(b.z, b.x);
            if (angle < 0.0f)
                angle += 2.0f * Pi;
            const Color albedo = Sample(shell, angle / (2.0f * Pi), polar / Pi);
            const float diffuse = 0.3f + 0.8f * std::max(0.0f, glm::dot(n, light));
            const float spec = 0.9f * std::pow(std::max(0.0f, glm::dot(n, half)), 96.0f);
            Color c = albedo * diffuse + Color(spec, spec, spec, 0.0f);
            // A soft edge: a pixel wide of coverage.
            const float edge = std::clamp((1.0f - std::sqrt(d2)) * r * float(size), 0.0f, 1.0f);
            c.r = std::min(c.r, 1.0f);
            c.g = std::min(c.g, 1.0f);
            c.b = std::min(c.b, 1.0f);
            // The ball lies over its shadow, so the shadow counts only where coverage is missing,
            // and the rim meets the alpha used outside the ball.
            c.a = edge + shadow * (1.0f - edge);
            image.SetPixel(col, row, c);
        }
    return image;
}
} // namespace zorvo::BallLooks
