/*
 * Paints the game's icons, cards, flags, faces, frames and backgrounds in code and lists them by
 * resource path. A picture function makes a Painter, fills signed-distance shapes from back to
 * front and takes the image out at the end. Where the look depends on a name, a hash of the name
 * picks the colours, so one name keeps one look. UiPictures::All gathers names from a CSV table,
 * JSON files and fixed lists, and pairs each path with a function that paints only when it is
 * called.
 */
#include "game/core/ui/UiPictures.h"

#include "game/core/MyGlobals.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/PictureColours.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

namespace zorvo::kit
{
namespace
{
using render::Color;
using render::Rgba8;
using Vec = glm::vec2;

// --- a tiny painter over signed distances: shapes in unit coordinates (0..1 across the picture,
// y down), anti-aliased over one pixel, painted back to front with "over" blending.
using Sdf = std::function<float(Vec)>;

// Holds the picture and the scale between pixels and unit coordinates. Both axes are divided by
// the longer side, so circles stay round: a 480 x 288 picture is 1 wide and 0.6 high. Fill blends
// over what is already there, so the order of calls is the paint order. Take moves the image out
// and must be the last call.
class Painter
{
public:
    Painter(int width, int height)
        : m_image(width, height, Color(0.0f)), m_scale(float(std::max(width, height)))
    {
    }

    // Paints shape in a colour (or a colour per point).
    void Fill(const Sdf& shape, const std::function<Color(Vec)>& color)
    {
        // The size of one pixel in unit coordinates: 0.00625 for a picture of 160 x 160.
        const float pixel = 1.0f / m_scale;
        for (int y = 0; y < m_image.Height(); ++y)
            for (int x = 0; x < m_image.Width(); ++x)
            {
                // Samples at the pixel's centre, hence the added half.
                const Vec p((float(x) + 0.5f) / m_scale, (float(y) + 0.5f) / m_scale);
                // Turns the distance, counted in pixels, into coverage: 1 from half a pixel
                // inside, 0.5 on the outline, 0 from half a pixel outside. The edge is one pixel
                // wide only where shape returns real unit distances, which is why the ellipse
                // formulas in the pictures multiply their ratio by a radius again.
                const float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                // Leaves before color is called, so a colour function is not asked about points
                // outside the shape.
                if (coverage <= 0.0f)
                    continue;
                Color c = color(p);
                c.a *= coverage;
                const Color under = m_image.Pixel(x, y);
                const float a = c.a + under.a * (1.0f - c.a);
                // Colours are stored without their alpha multiplied in, so the weighted sum is
                // divided by the new alpha. Half-opaque white over opaque black gives grey 0.5
                // with alpha 1; over an empty pixel it stays white with alpha 0.5. The test on a
                // keeps the division away from zero.
                const glm::vec3 rgb =
                    a > 0.0f ? (glm::vec3(c) * c.a + glm::vec3(under) * under.a * (1.0f - c.a)) / a
                             : glm::vec3(0.0f);
                m_image.SetPixel(x, y, Color(rgb, a));
            }
    }
    void Fill(const Sdf& shape, Color color)
    {
        Fill(shape, [color](Vec) { return color; });
    }
    // Unit width and height of the picture (the longer side is 1).
    Vec Extent() const { return Vec(float(m_image.Width()), float(m_image.Height())) / m_scale; }
    render::Image Take() { return std::move(m_image); }

private:
    render::Image m_image;
    float m_scale;
};

// Negative inside, 0 on the outline and positive outside, the sign rule the shapes here share.
// Shapes are combined on it: min joins two, max keeps their overlap, and max with a negated
// distance cuts one out of the other.
float Circle(Vec p, Vec c, float r)
{
    return glm::length(p - c) - r;
}

// half is the half size with the rounded corners included: the box is shrunk by radius, measured,
// and grown by it again. The length counts outside and the min term inside. For half (0.3, 0.2)
// and radius 0.1 the centre has q (-0.2, -0.1), so the result is -0.1 - 0.1 = -0.2, the distance
// to the nearest side.
float Box(Vec p, Vec c, Vec half, float radius = 0.0f)
{
    const Vec q = glm::abs(p - c) - half + Vec(radius);
    return glm::length(glm::max(q, Vec(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// h tells how far from a to b the nearest point of the segment lies; held to 0..1, it gives round
// ends. a and b must differ, since their squared distance is the divisor. With r 0 the result is
// the plain distance to the segment, as Star uses it.
float Capsule(Vec p, Vec a, Vec b, float r)
{
    const Vec pa = p - a;
    const Vec ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A convex polygon, corners clockwise on screen (y down).
float Polygon(Vec p, const std::vector<Vec>& corners)
{
    // Starts below any distance that can occur here, so that the first edge replaces it.
    // Neighbouring corners must differ, or normalize has no direction to work with.
    float d = -1e9f;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Vec a = corners[i];
        const Vec b = corners[(i + 1) % corners.size()];
        const Vec edge = glm::normalize(b - a);
        const Vec outward(edge.y, -edge.x); // to the left of a clockwise edge on a y-down picture
        // The edge that p lies furthest outside of decides. Beyond a corner this is less than the
        // true distance, so a constant added to or taken from the result moves the sides and keeps
        // the corners sharp. Corners listed the other way round would turn the normals inwards,
        // and nothing would be painted.
        d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
}

// A line drawn along the circle, half its width to either side: r 0.44 with width 0.02 covers the
// radii 0.43 to 0.45.
float Ring(Vec p, Vec c, float r, float width)
{
    return std::abs(Circle(p, c, r)) - width * 0.5f;
}

float Star(Vec p, Vec c, float outer, float inner, int points = 5)
{
    // The distance to the star's outline, signed by a point-in-polygon winding test.
    std::vector<Vec> corners;
    // Corners alternate between the outer and the inner radius. The first angle, minus a quarter
    // turn, points straight up because y runs down; five points give ten corners, 36 degrees
    // apart.
    for (int i = 0; i < points * 2; ++i)
    {
        const float angle = -1.5707963f + float(i) * 3.14159265f / float(points);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back(c + Vec(std::cos(angle), std::sin(angle)) * r);
    }
    float best = 1e9f;
    bool inside = false;
    // j trails i by one corner and starts at the last, which closes the outline.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
    {
        const Vec a = corners[i];
        const Vec b = corners[j];
        best = std::min(best, Capsule(p, a, b, 0.0f));
        // Counts the edges met by a ray from p towards larger x; an odd count means inside. The
        // first test passes only if the edge's ends lie on different sides of p.y, so the division
        // does not meet a level edge.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

// t is clamped, so a gradient holds its end colours beyond its span. Alpha is mixed along with the
// colour.
Color Mix(Color a, Color b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Color Shade(Color c, float factor)
{
    return Color(glm::clamp(glm::vec3(c) * factor, glm::vec3(0.0f), glm::vec3(1.0f)), c.a);
}

// A lit sphere of base colour: darker towards the lower right, a soft highlight at the upper left.
std::function<Color(Vec)> Sphere(Vec c, float r, Color base)
{
    return [=](Vec p)
    {
        const Vec d = (p - c) / r;
        // d is the point as a fraction of the radius, and z the height of the unit sphere above
        // it, so n is the surface normal. The max keeps the root real for edge pixels just beyond
        // the rim.
        const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(d, d)));
        const glm::vec3 n(d.x, d.y, z);
        const float light = std::max(0.0f, glm::dot(n, glm::normalize(glm::vec3(-0.5f, -0.6f, 0.8f))));
        // Brightness runs from 0.35 on the side turned away to 1.1 facing the light; Shade clamps
        // what goes above 1.
        Color col = Shade(base, 0.35f + 0.75f * light);
        // The high power keeps the highlight small: where the cosine has dropped to 0.9, about
        // 0.08 of it is left.
        const float spec =
            std::pow(std::max(0.0f, glm::dot(n, glm::normalize(glm::vec3(-0.4f, -0.5f, 1.0f)))), 24.0f);
        return Mix(col, Color(1.0f), spec * 0.8f);
    };
}

// A vertical gradient.
std::function<Color(Vec)> Vertical(Color top, Color bottom, float y0 = 0.0f, float y1 = 1.0f)
{
    // y0 and y1 are the heights at which the two colours are reached, and they must differ. A
    // shape that fills only part of the picture passes its own span, so that it shows the whole
    // gradient.
    return [=](Vec p) { return Mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}

void ShadowEllipse(Painter& pt, Vec c, Vec radius)
{
    // Dividing by radius turns the ellipse into a unit circle; multiplying by the smaller radius
    // makes the value a distance again. It is exact along the short axis, and the edge grows
    // softer towards the long ends.
    pt.Fill([=](Vec p) { return (glm::length((p - c) / radius) - 1.0f) * std::min(radius.x, radius.y); },
            Color(0.0f, 0.0f, 0.0f, 0.28f));
}

// --- the pictures

render::Image BallPicture(const std::string& name, int size)
{
    Painter pt(size, size);
    const uint32_t h = NameHash(name);
    // Shell and band take their hues from different parts of the hash. A hash of 1000 gives 1000 %
    // 360 = 280 for the shell and (1000 / 360) % 360 = 2 for the band.
    const Color base = Hue(float(h % 360) / 360.0f, 0.7f, 0.85f);
    const Color swirl = Hue(float((h / 360) % 360) / 360.0f, 0.5f, 1.0f);
    const Vec c(0.5f, 0.48f);
    const float r = 0.4f;
    ShadowEllipse(pt, Vec(0.5f, 0.9f), Vec(0.3f, 0.05f));
    pt.Fill([=](Vec p) { return Circle(p, c, r); }, Sphere(c, r, base));
    // A marbled band across the shell.
    pt.Fill(
        [=](Vec p)
        {
            const float wave = std::sin((p.x + float(h % 7) * 0.1f) * 9.0f) * 0.05f;
            // Keeps the overlap of band and ball; the ball is taken 0.004 smaller here so that the
            // band stays within the shell's soft edge.
            return std::max(Circle(p, c, r - 0.004f), std::abs(p.y - c.y + 0.08f + wave) - 0.035f);
        },
        [=](Vec p) { return Color(glm::vec3(Sphere(c, r, swirl)(p)), 0.55f); });
    // Three finger holes.
    for (const Vec hole : {Vec(0.42f, 0.32f), Vec(0.56f, 0.30f), Vec(0.50f, 0.46f)})
    {
        // The lowest hole, at y 0.46, is drawn larger than the two above it.
        const float hr = hole.y > 0.4f ? 0.045f : 0.036f;
        pt.Fill([=](Vec p) { return Circle(p, hole, hr); }, Color(0.05f, 0.05f, 0.08f, 0.9f));
        // The hole less the same circle moved by (0.006, 0.008) leaves a thin light crescent at
        // its upper left.
        pt.Fill([=](Vec p)
                { return std::max(Circle(p, hole, hr), -Circle(p, hole + Vec(0.006f, 0.008f), hr)); },
                Color(1.0f, 1.0f, 1.0f, 0.25f));
    }
    return pt.Take();
}

render::Image PinPicture(const std::string& name, int size)
{
    Painter pt(size, size);
    const uint32_t h = NameHash(name);
    // Names ending in 30001 get the near-white pin with red stripes. The test looks at the ending
    // only, so it works for the pin names and for the shop's icon names that All passes in.
    const bool classic = name.ends_with("30001");
    // The other bodies are white mixed with 55 % of a hue from the hash; the stripe's hue uses h /
    // 7, so that it usually differs from the body's.
    const Color body =
        classic ? Color(0.97f, 0.97f, 0.95f, 1.0f) : Mix(Color(1.0f), Hue(float(h % 360) / 360.0f), 0.55f);
    const Color stripe = classic ? Rgba8(0xD62839FF) : Hue(float((h / 7) % 360) / 360.0f, 0.8f, 0.8f);
    ShadowEllipse(pt, Vec(0.5f, 0.93f), Vec(0.16f, 0.03f));
    // The turned profile: a head, a narrow neck and a wide belly.
    const auto profile = [](float y)
    {
        // The three curves give half widths at height y. The max under each root holds the curve
        // at 0 beyond its ellipse.
        const float head = 0.075f * std::sqrt(std::max(0.0f, 1.0f - std::pow((y - 0.16f) / 0.09f, 2.0f)));
        const float neck = 0.045f + 0.12f * std::pow(std::max(0.0f, (y - 0.3f) / 0.3f), 1.4f);
        const float belly = 0.16f * std::sqrt(std::max(0.0f, 1.0f - std::pow((y - 0.6f) / 0.37f, 2.0f)));
        // Above 0.24 the head counts alone; below it the wider of neck and belly does. At 0.24 the
        // neck's 0.045 beats the belly's 0.037, at 0.3 the belly's 0.094 wins. The neck curve is
        // dropped from 0.6 on, where it would go on widening.
        return y < 0.24f ? head : std::max(y < 0.6f ? neck : 0.0f, belly);
    };
    const Sdf shape = [=](Vec p)
    {
        // Cuts the figure at top and bottom. The belly curve would run on to 0.97, so the cut at
        // 0.92 leaves a flat foot about 0.16 wide. In a 192 pixel picture half a pixel is 0.0026,
        // so 0.02 counts as fully outside.
        if (p.y < 0.065f || p.y > 0.92f)
            return 0.02f;
        // Measured sideways only, which is enough for an outline made of half widths.
        return std::abs(p.x - 0.5f) - profile(p.y);
    };
    pt.Fill(shape,
            [=](Vec p)
            {
                // Runs from -1 at the left outline to 1 at the right. The shade is 1.05 in the
                // middle, 0.95 at the left edge and 0.7 at the right, as if lit from the left. The
                // 0.01 keeps the division away from zero where the profile closes.
                const float across = (p.x - 0.5f) / std::max(0.01f, profile(p.y));
                return Shade(body, 1.05f - 0.35f * std::max(0.0f, across) + 0.1f * std::min(0.0f, across));
            });
    // Each stripe is 0.024 high and cut to the pin's outline by the max.
    for (const float y : {0.315f, 0.36f})
        pt.Fill([=](Vec p) { return std::max(shape(p), std::abs(p.y - y) - 0.012f); }, stripe);
    return pt.Take();
}

render::Image StagePicture(const std::string& id)
{
    Painter pt(160, 160);
    const uint32_t h = NameHash(id);
    const Color top = Hue(float(h % 360) / 360.0f, 0.55f, 0.75f);
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f), Vec(0.46f), 0.09f); },
            Vertical(Shade(top, 1.15f), Shade(top, 0.55f)));
    // A lane running into the distance with its pins.
    pt.Fill(
        [](Vec p) {
            return Polygon(p, {Vec(0.40f, 0.28f), Vec(0.60f, 0.28f), Vec(0.80f, 0.90f), Vec(0.20f, 0.90f)});
        },
        Vertical(Rgba8(0xE8C58AFF), Rgba8(0xC8955AFF), 0.28f, 0.9f));
    // The dots stand at x 0.44, 0.48, 0.52 and 0.56, just below the lane's far edge, which runs
    // from 0.40 to 0.60.
    for (int i = 0; i < 4; ++i)
        pt.Fill([i](Vec p) { return Circle(p, Vec(0.44f + 0.04f * float(i), 0.3f), 0.014f); }, Color(1.0f));
    pt.Fill([](Vec p) { return Ring(p, Vec(0.5f), 0.44f, 0.02f); }, Color(1.0f, 1.0f, 1.0f, 0.35f));
    return pt.Take();
}

// A stage card's banner (480 x 288): an evening sky in the stage's colour over a lane running into
// the distance, its pins under a warm light.
render::Image StageCardPicture(const std::string& id)
{
    Painter pt(480, 288);
    const uint32_t h = NameHash(id);
    const Color sky = Hue(float(h % 360) / 360.0f, 0.6f, 0.8f);
    // In unit coordinates the banner is 1 wide and 0.6 high. Places are given as fractions of w
    // and hh, radii and small offsets as plain units, so the round shapes stay round.
    const float w = pt.Extent().x, hh = pt.Extent().y;
    pt.Fill([&](Vec p) { return Box(p, Vec(w, hh) * 0.5f, Vec(w, hh) * 0.5f, 0.0f); },
            Vertical(Shade(sky, 1.2f), Shade(sky, 0.35f), 0.0f, hh));
    // A glow where the pins stand and a row of lights along the back wall.
    pt.Fill([&](Vec p) { return Circle(p, Vec(w * 0.5f, hh * 0.28f), 0.16f); },
            Color(1.0f, 0.9f, 0.65f, 0.25f));
    for (int i = 0; i < 9; ++i)
        pt.Fill([&, i](Vec p) { return Circle(p, Vec(w * (0.1f + 0.1f * float(i)), hh * 0.1f), 0.008f); },
                Color(1.0f, 0.95f, 0.8f, 0.9f));
    // The lane and its gutters, wide at the bottom and narrow at the pins.
    const float top = hh * 0.3f, bottom = hh;
    // The gutters are a dark shape under the lane: the lane painted next is narrower and leaves
    // strips on both sides, 2 % of the width at the far end and 10 % at the near end.
    pt.Fill(
        [&](Vec p)
        {
            return Polygon(p, {Vec(w * 0.40f, top), Vec(w * 0.60f, top), Vec(w * 0.98f, bottom),
                               Vec(w * 0.02f, bottom)});
        },
        Color(0.08f, 0.08f, 0.12f, 1.0f));
    pt.Fill(
        [&](Vec p)
        {
            return Polygon(p, {Vec(w * 0.42f, top), Vec(w * 0.58f, top), Vec(w * 0.88f, bottom),
                               Vec(w * 0.12f, bottom)});
        },
        Vertical(Rgba8(0xF0D29BFF), Rgba8(0xC98F55FF), top, bottom));
    // The aiming arrows on the lane.
    for (int i = 0; i < 5; ++i)
    {
        const float x = w * (0.38f + 0.06f * float(i)), y = hh * 0.78f;
        pt.Fill(
            [=](Vec p) {
                return Polygon(p,
                               {Vec(x, y - 0.02f), Vec(x + 0.012f, y + 0.012f), Vec(x - 0.012f, y + 0.012f)});
            },
            Color(0.35f, 0.2f, 0.1f, 0.7f));
    }
    // Ten pins in their triangle, the back row smallest.
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k <= row; ++k)
        {
            // Row 0 is the single front pin, 0.048 below the lane's far edge; row 3 has four pins,
            // 0.012 below it.
            const float y = top + 0.012f + 0.012f * float(3 - row);
            // Centres each row on the lane. The gap between pins shrinks by a tenth per row, from
            // 0.022 in front to 0.0154 at the back, for the sense of depth.
            const float x =
                w * 0.5f + (float(k) - float(row) * 0.5f) * 0.022f * (1.0f - 0.1f * float(3 - row));
            pt.Fill([=](Vec p) { return Capsule(p, Vec(x, y - 0.012f), Vec(x, y), 0.0065f); }, Color(1.0f));
        }
    return pt.Take();
}

// A gold star with a darker rim.
render::Image StarPicture()
{
    Painter pt(128, 128);
    // The larger dark star shows around the gold one painted over it, which makes the rim.
    pt.Fill([](Vec p) { return Star(p, Vec(0.5f, 0.53f), 0.47f, 0.22f); }, Rgba8(0xB5790EFF));
    pt.Fill([](Vec p) { return Star(p, Vec(0.5f, 0.53f), 0.40f, 0.18f); },
            Vertical(Rgba8(0xFFE680FF), Rgba8(0xF2A007FF), 0.1f, 0.9f));
    return pt.Take();
}

// A padlock: a gold shackle over a rounded body with a key hole.
render::Image LockPicture()
{
    Painter pt(192, 192);
    // Adding 1 below y 0.45 pushes those points far outside, so only the upper part of the ring is
    // left as the shackle. The body painted next begins at 0.43 and covers the cut ends.
    pt.Fill([](Vec p) { return Ring(p, Vec(0.5f, 0.40f), 0.20f, 0.05f) + (p.y > 0.45f ? 1.0f : 0.0f); },
            Vertical(Rgba8(0xE9EEF7FF), Rgba8(0x8E9AB3FF), 0.15f, 0.5f));
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.66f), Vec(0.30f, 0.23f), 0.07f); },
            Vertical(Rgba8(0xFFD76AFF), Rgba8(0xC7871AFF), 0.43f, 0.89f));
    pt.Fill(
        [](Vec p) {
            // The min joins the round hole and the slot under it into one shape, painted in one
            // go.
            return std::min(Circle(p, Vec(0.5f, 0.62f), 0.055f),
                            Box(p, Vec(0.5f, 0.72f), Vec(0.022f, 0.07f)));
        },
        Rgba8(0x5A3A0AFF));
    return pt.Take();
}

// An oil pattern of kind 1 to 7 seen from above: a lane with its oiled part shining, the pattern
// longer and its edge further out as the kind grows.
render::Image OilZonePicture(int kind)
{
    Painter pt(128, 256);
    const float w = pt.Extent().x, hh = pt.Extent().y;
    pt.Fill([&](Vec p) { return Box(p, Vec(w, hh) * 0.5f, Vec(w * 0.36f, hh * 0.48f), 0.03f); },
            Vertical(Rgba8(0xF0D29BFF), Rgba8(0xCF9A60FF), 0.0f, hh));
    // The clamp keeps other kinds within the lane. The length goes from 43 % of the height for
    // kind 1 to 91 % for kind 7.
    const float length = hh * (0.35f + 0.08f * float(std::clamp(kind, 1, 7)));
    // This is a half width: 15 % of the picture for kind 1 and 33 % for kind 7, just inside the
    // lane's 36 %.
    const float width = w * (0.12f + 0.03f * float(std::clamp(kind, 1, 7)));
    // The centre lies half a length above the lane's near end at 98 % of the height, so the near
    // end stays put and a longer pattern reaches further up.
    pt.Fill([&](Vec p)
            { return Box(p, Vec(w * 0.5f, hh * 0.98f - length * 0.5f), Vec(width, length * 0.5f), 0.04f); },
            Vertical(Color(0.45f, 0.85f, 1.0f, 0.25f), Color(0.45f, 0.85f, 1.0f, 0.7f), hh - length, hh));
    for (int i = 0; i < 5; ++i)
    {
        const float x = w * (0.3f + 0.1f * float(i)), y = hh * 0.7f;
        pt.Fill(
            [=](Vec p) {
                return Polygon(p, {Vec(x, y - 0.03f), Vec(x + 0.015f, y), Vec(x - 0.015f, y)});
            },
            Color(0.35f, 0.2f, 0.1f, 0.8f));
    }
    return pt.Take();
}

// Tiers one to ten: bronze, silver, gold, platinum, diamond, each in two steps.
render::Image LeaguePicture(const std::string& icon)
{
    int tier = 1;
    try
    {
        // Reads the number from the first digit on, so a name with 12 in it is clamped to tier 10.
        // Without a digit the position is npos and substr throws; stoi throws on a number too
        // large for int. In both cases tier stays 1.
        tier = std::clamp(std::stoi(icon.substr(icon.find_first_of("0123456789"))), 1, 10);
    }
    catch (const std::exception&)
    {
    }
    const Color metals[] = {Rgba8(0xC07A45FF), Rgba8(0xB9C3CCFF), Rgba8(0xF2C23AFF), Rgba8(0x7FE0D0FF),
                            Rgba8(0x8FB8FFFF)};
    // Two tiers share a metal: 1 and 2 give index 0, 9 and 10 give index 4.
    const Color metal = metals[(tier - 1) / 2];
    Painter pt(160, 160);
    const std::vector<Vec> shield = {Vec(0.5f, 0.06f), Vec(0.88f, 0.2f), Vec(0.84f, 0.6f),
                                     Vec(0.5f, 0.95f), Vec(0.16f, 0.6f), Vec(0.12f, 0.2f)};
    // Taking 0.02 off the distance grows the shield and adding 0.03 below shrinks it, which leaves
    // a dark rim 0.05 wide around the bright plate.
    pt.Fill([&](Vec p) { return Polygon(p, shield) - 0.02f; }, Shade(metal, 0.55f));
    pt.Fill([&](Vec p) { return Polygon(p, shield) + 0.03f; },
            Vertical(Shade(metal, 1.2f), Shade(metal, 0.8f)));
    pt.Fill([](Vec p) { return Star(p, Vec(0.5f, 0.45f), 0.2f, 0.085f); }, Color(1.0f, 1.0f, 1.0f, 0.95f));
    if (tier % 2 == 0) // the upper step of a metal wears a second, smaller star
        pt.Fill([](Vec p) { return Star(p, Vec(0.5f, 0.76f), 0.07f, 0.03f); }, Color(1.0f, 1.0f, 1.0f, 0.9f));
    return pt.Take();
}

render::Image CoinPicture(int count)
{
    Painter pt(160, 160);
    const Color gold = Rgba8(0xF5B82EFF);
    ShadowEllipse(pt, Vec(0.5f, 0.88f), Vec(0.36f, 0.05f));
    // The heap has at least one coin and stops at six, the height the picture has room for.
    const int coins = std::clamp(count, 1, 6);
    for (int i = 0; i < coins; ++i)
    {
        // The first coin lies in the middle, as float(i > 0) is 0 for it. The next ones go right
        // and left in turn, each 0.09 higher: coin 1 at (0.64, 0.65), coin 2 at (0.36, 0.56).
        const Vec c(0.5f + 0.14f * float(i % 2 ? 1 : -1) * float(i > 0), 0.74f - 0.09f * float(i));
        // The dark ellipse is the coin's edge; the bright face painted 0.02 higher leaves it
        // showing below as thickness.
        pt.Fill([=](Vec p) { return (glm::length((p - c) / Vec(0.3f, 0.11f)) - 1.0f) * 0.11f; },
                Shade(gold, 0.7f));
        pt.Fill([=](Vec p)
                { return (glm::length((p - c - Vec(0, -0.02f)) / Vec(0.3f, 0.11f)) - 1.0f) * 0.11f; },
                Vertical(Shade(gold, 1.2f), gold, c.y - 0.13f, c.y + 0.09f));
        pt.Fill(
            [=](Vec p) {
                // An embossed ring on the face: it covers the points between 0.88 and 1.12 times
                // the smaller ellipse.
                return (std::abs(glm::length((p - c - Vec(0, -0.02f)) / Vec(0.2f, 0.07f)) - 1.0f) - 0.12f) *
                       0.07f;
            },
            Color(0.8f, 0.55f, 0.1f, 0.6f));
    }
    return pt.Take();
}

render::Image GoldBarPicture(int count)
{
    Painter pt(160, 160);
    const Color gold = Rgba8(0xFFD54AFF);
    ShadowEllipse(pt, Vec(0.5f, 0.88f), Vec(0.38f, 0.05f));
    const int bars = std::clamp(count, 1, 6);
    // A small pyramid of bars: three at the bottom, then two, then one.
    const Vec places[] = {Vec(0.27f, 0.76f), Vec(0.5f, 0.76f),  Vec(0.73f, 0.76f),
                          Vec(0.385f, 0.6f), Vec(0.615f, 0.6f), Vec(0.5f, 0.44f)};
    // The order in which places are filled: bottom middle, bottom left, bottom right, upper right,
    // upper left, top. A single bar thus stands in the middle, and a bar is painted after the ones
    // it rests on.
    const int order[] = {1, 0, 2, 4, 3, 5};
    // Smaller piles are drawn larger, so every pack fills its icon.
    const float scale = bars == 1 ? 2.0f : bars <= 3 ? 1.35f : 1.0f;
    const Vec pivot(0.5f, bars == 1 ? 0.72f : 0.76f);
    for (int i = 0; i < bars; ++i)
    {
        // Spreads the places about the pivot by the same factor as the bars themselves. With three
        // bars the left one moves from x 0.27 to 0.5 - 0.23 x 1.35 = 0.19.
        const Vec c = pivot + (places[order[i]] - pivot) * scale;
        // The front of a bar, narrower at the top: 0.16 against 0.23 at the bottom, before
        // scaling. Corners run clockwise, as Polygon needs.
        const std::vector<Vec> bar = {c + Vec(-0.08f, -0.06f) * scale, c + Vec(0.08f, -0.06f) * scale,
                                      c + Vec(0.115f, 0.07f) * scale, c + Vec(-0.115f, 0.07f) * scale};
        pt.Fill([&](Vec p) { return Polygon(p, bar); },
                Vertical(Shade(gold, 1.15f), Shade(gold, 0.7f), c.y - 0.06f * scale, c.y + 0.07f * scale));
        // Keeps the part of the bar above a level line, which gives a bright strip along its top
        // edge.
        pt.Fill([&](Vec p) { return std::max(Polygon(p, bar), p.y - (c.y - 0.035f * scale)); },
                Color(1.0f, 1.0f, 0.9f, 0.55f));
    }
    return pt.Take();
}

render::Image BagPicture(Color color)
{
    Painter pt(160, 160);
    ShadowEllipse(pt, Vec(0.5f, 0.9f), Vec(0.32f, 0.05f));
    const Sdf body = [](Vec p) { return Box(p, Vec(0.5f, 0.62f), Vec(0.3f, 0.25f), 0.1f); };
    // The added 1 removes the ring below its centre, and the upper half is left as the handle.
    pt.Fill([](Vec p) { return Ring(p, Vec(0.5f, 0.36f), 0.14f, 0.05f) + (p.y > 0.36f ? 1.0f : 0.0f); },
            Shade(color, 0.6f));
    pt.Fill(body, Vertical(Shade(color, 1.2f), Shade(color, 0.75f), 0.37f, 0.87f));
    // A darker band across the bag, cut to the body's outline so that it ends at the sides.
    pt.Fill([&](Vec p) { return std::max(body(p), std::abs(p.y - 0.55f) - 0.035f); }, Shade(color, 0.55f));
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.55f), Vec(0.06f, 0.06f), 0.02f); }, Rgba8(0xFFD54AFF));
    return pt.Take();
}

render::Image GlovePicture()
{
    Painter pt(160, 160);
    const Color leather = Rgba8(0x3E7BD8FF);
    const Sdf palm = [](Vec p) { return Box(p, Vec(0.5f, 0.62f), Vec(0.2f, 0.2f), 0.08f); };
    pt.Fill(palm, Vertical(Shade(leather, 1.2f), Shade(leather, 0.8f)));
    for (int i = 0; i < 4; ++i)
    {
        // Fingers stand at x 0.36, 0.453, 0.546 and 0.639. They end at y 0.5, inside the palm that
        // begins at 0.42, so no gap shows; the two right of the middle start 0.02 lower.
        const float x = 0.36f + 0.093f * float(i);
        pt.Fill([x](Vec p)
                { return Capsule(p, Vec(x, 0.24f + (x > 0.5f ? 0.02f : 0.0f)), Vec(x, 0.5f), 0.042f); },
                Shade(leather, 1.1f));
    }
    // The thumb is a slanted capsule whose lower end lies in the palm.
    pt.Fill([](Vec p) { return Capsule(p, Vec(0.27f, 0.52f), Vec(0.36f, 0.7f), 0.05f); },
            Shade(leather, 0.95f));
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.86f), Vec(0.2f, 0.05f), 0.02f); },
            Color(0.95f, 0.95f, 0.95f, 1.0f));
    return pt.Take();
}

render::Image ShoesPicture()
{
    Painter pt(160, 160);
    const Color red = Rgba8(0xD84A3EFF);
    ShadowEllipse(pt, Vec(0.5f, 0.82f), Vec(0.38f, 0.05f));
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.72f), Vec(0.36f, 0.08f), 0.08f); }, Rgba8(0xF1F1F1FF));
    pt.Fill(
        [](Vec p)
        {
            // A tall box at the back and a long low one reaching forward join into one upper, so
            // the gradient runs over both without a seam.
            return std::min(Box(p, Vec(0.36f, 0.55f), Vec(0.17f, 0.15f), 0.08f),
                            Box(p, Vec(0.56f, 0.62f), Vec(0.28f, 0.08f), 0.07f));
        },
        Vertical(Shade(red, 1.15f), Shade(red, 0.8f), 0.4f, 0.7f));
    for (int i = 0; i < 3; ++i)
        pt.Fill(
            [i](Vec p) {
                return Capsule(p, Vec(0.44f + 0.06f * float(i), 0.52f), Vec(0.47f + 0.06f * float(i), 0.6f),
                               0.01f);
            },
            Color(1.0f));
    return pt.Take();
}

render::Image ProfilePicture(int size, bool computer)
{
    Painter pt(size, size);
    pt.Fill([](Vec p) { return Box(p, Vec(0.5f), Vec(0.5f)); },
            Vertical(computer ? Rgba8(0x3B4A7AFF) : Rgba8(0x5D7BD1FF),
                     computer ? Rgba8(0x1E2645FF) : Rgba8(0x2C3E86FF)));
    const Color figure = computer ? Rgba8(0xBFD3E6FF) : Rgba8(0xDCE6FFFF);
    if (computer)
    {
        pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.45f), Vec(0.22f, 0.18f), 0.06f); }, figure);
        pt.Fill([](Vec p) { return Capsule(p, Vec(0.5f, 0.27f), Vec(0.5f, 0.16f), 0.015f); }, figure);
        pt.Fill([](Vec p) { return Circle(p, Vec(0.5f, 0.15f), 0.035f); }, Rgba8(0xFF6B6BFF));
        for (const float x : {0.41f, 0.59f})
            pt.Fill([x](Vec p) { return Circle(p, Vec(x, 0.43f), 0.045f); }, Rgba8(0x36D1FFFF));
        pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.54f), Vec(0.09f, 0.015f), 0.01f); }, Rgba8(0x1E2645FF));
        // The body reaches from y 0.67 to below the picture, so the lower edge cuts it off like a
        // portrait.
        pt.Fill([](Vec p) { return Box(p, Vec(0.5f, 0.95f), Vec(0.3f, 0.28f), 0.12f); }, figure);
    }
    else
    {
        pt.Fill([](Vec p) { return Circle(p, Vec(0.5f, 0.4f), 0.17f); }, figure);
        // An ellipse centred on the bottom edge: only its upper half falls in the picture and
        // forms the shoulders.
        pt.Fill([](Vec p) { return (glm::length((p - Vec(0.5f, 1.0f)) / Vec(0.33f, 0.36f)) - 1.0f) * 0.33f; },
                figure);
    }
    return pt.Take();
}

render::Image EmoticonPicture(int id, int size)
{
    Painter pt(size, size);
    const Vec c(0.5f);
    const Color face = id == 4 ? Rgba8(0xFF8A5BFF) : Rgba8(0xFFD23FFF);
    const Color ink = Rgba8(0x4A2C12FF);
    // A darker disc, slightly larger and lower than the face painted next, which is left as a rim
    // that is thicker at the bottom.
    pt.Fill([=](Vec p) { return Circle(p, c, 0.44f); }, Shade(face, 0.75f));
    // The sphere is given radius 0.6 while the disc has 0.42, so only the middle of the ball is
    // seen and the face has no dark edge.
    pt.Fill([=](Vec p) { return Circle(p, c + Vec(0, -0.015f), 0.42f); },
            Sphere(c + Vec(0, -0.015f), 0.6f, face));
    const auto eyes = [&](float radius, float y)
    {
        for (const float x : {0.36f, 0.64f})
            pt.Fill([=](Vec p) { return Circle(p, Vec(x, y), radius); }, ink);
    };
    // Draws a mouth as part of a ring: with up the lower arc, a smile, otherwise the upper arc, a
    // frown. For y 0.62 and width 0.18 the smile's ring is centred at 0.512, is kept below 0.566
    // and has its lowest point at 0.692.
    const auto arcMouth = [&](float y, float width, bool up)
    {
        pt.Fill(
            [=](Vec p)
            {
                return std::max(Ring(p, Vec(0.5f, up ? y - width * 0.6f : y + width * 0.9f), width, 0.05f),
                                up ? (y - width * 0.3f) - p.y : p.y - (y + width * 0.3f));
            },
            ink);
    };
    // Ids 1 to 8 give the values 0 to 7, and 9 begins again with the smile. Id 8 reaches the
    // default, and so does 0, whose remainder is -1.
    switch ((id - 1) % 8)
    {
    case 0: // smile
        eyes(0.05f, 0.4f);
        arcMouth(0.62f, 0.18f, true);
        break;
    case 1: // laugh
        // The upper halves of two small rings make eyes closed with laughing.
        for (const float x : {0.36f, 0.64f})
            pt.Fill([=](Vec p) { return std::max(Ring(p, Vec(x, 0.43f), 0.06f, 0.035f), p.y - 0.43f); }, ink);
        // The lower half of a circle makes the open mouth.
        pt.Fill([](Vec p) { return std::max(Circle(p, Vec(0.5f, 0.58f), 0.2f), 0.58f - p.y); }, ink);
        // The tongue is a small circle cut by one with the mouth's centre but a smaller radius,
        // 0.17 against 0.2, so dark shows around it.
        pt.Fill([](Vec p)
                { return std::max(Circle(p, Vec(0.5f, 0.72f), 0.09f), Circle(p, Vec(0.5f, 0.58f), 0.17f)); },
                Rgba8(0xFF6B81FF));
        break;
    case 2: // sad, with a tear
        eyes(0.045f, 0.42f);
        arcMouth(0.7f, 0.14f, false);
        pt.Fill([](Vec p) { return Circle(p, Vec(0.66f, 0.53f), 0.035f); }, Rgba8(0x5FC3FFFF));
        break;
    case 3: // angry
        eyes(0.045f, 0.45f);
        pt.Fill(
            [](Vec p)
            {
                return std::min(Capsule(p, Vec(0.27f, 0.3f), Vec(0.43f, 0.37f), 0.02f),
                                Capsule(p, Vec(0.73f, 0.3f), Vec(0.57f, 0.37f), 0.02f));
            },
            ink);
        arcMouth(0.72f, 0.12f, false);
        break;
    case 4: // surprised
        eyes(0.055f, 0.4f);
        pt.Fill([](Vec p)
                { return (glm::length((p - Vec(0.5f, 0.66f)) / Vec(0.08f, 0.11f)) - 1.0f) * 0.08f; },
                ink);
        break;
    case 5: // wink
        pt.Fill([](Vec p) { return Circle(p, Vec(0.36f, 0.4f), 0.05f); }, ink);
        pt.Fill([](Vec p) { return Capsule(p, Vec(0.57f, 0.41f), Vec(0.71f, 0.41f), 0.02f); }, ink);
        arcMouth(0.62f, 0.18f, true);
        break;
    case 6: // cool, with sunglasses
        pt.Fill(
            [](Vec p)
            {
                return std::min(Box(p, Vec(0.35f, 0.41f), Vec(0.12f, 0.07f), 0.05f),
                                Box(p, Vec(0.65f, 0.41f), Vec(0.12f, 0.07f), 0.05f));
            },
            Rgba8(0x1B1B2FFF));
        // A thin bar across both lenses, painted in their colour so that the glasses read as one
        // piece.
        pt.Fill([](Vec p) { return Capsule(p, Vec(0.2f, 0.38f), Vec(0.8f, 0.38f), 0.015f); },
                Rgba8(0x1B1B2FFF));
        arcMouth(0.63f, 0.15f, true);
        break;
    default: // love: heart eyes
        for (const float x : {0.36f, 0.64f})
            pt.Fill(
                [=](Vec p)
                {
                    // A heart is two circles side by side with a triangle pointing down from them.
                    return std::min(
                        std::min(Circle(p, Vec(x - 0.035f, 0.39f), 0.045f),
                                 Circle(p, Vec(x + 0.035f, 0.39f), 0.045f)),
                        Polygon(p, {Vec(x - 0.077f, 0.405f), Vec(x + 0.077f, 0.405f), Vec(x, 0.49f)}));
                },
                Rgba8(0xFF3B5CFF));
        arcMouth(0.63f, 0.16f, true);
        break;
    }
    return pt.Take();
}

// Flags: horizontal or vertical bands for most, a few with their own figure; every other code gets
// bands coloured from its letters, so each country still has a picture of its own.
render::Image FlagPicture(const std::string& code)
{
    Painter pt(120, 80);
    const Vec e = pt.Extent(); // 1 x 0.667
    // Splits the flag into equal bands, along x when vertical and along y otherwise. A band is
    // widened by listing its colour twice, as ES does with its middle one.
    const auto bands = [&](const std::vector<uint32_t>& colors, bool vertical)
    {
        for (size_t i = 0; i < colors.size(); ++i)
        {
            const float a = float(i) / float(colors.size());
            const float b = float(i + 1) / float(colors.size());
            pt.Fill(
                [=](Vec p)
                {
                    // The place across the flag as a fraction of its side, so the same band limits
                    // work in both directions.
                    const float t = vertical ? p.x / e.x : p.y / e.y;
                    return std::max(a - t, t - b) * (vertical ? e.x : e.y) -
                           (i + 1 == colors.size() ? 0.0f : -0.002f);
                },
                Rgba8(colors[i]));
        }
    };
    const Sdf whole = [=](Vec p) { return Box(p, e * 0.5f, e * 0.5f); };
    if (code == "US")
    {
        // Thirteen stripes, each e.y / 13 high with 0.001 more on either side; neighbours overlap
        // slightly, so no seam shows. The even ones, starting with the top one, are red.
        for (int i = 0; i < 13; ++i)
            pt.Fill([=](Vec p)
                    { return std::abs(p.y - (float(i) + 0.5f) * e.y / 13.0f) - e.y / 26.0f - 0.001f; },
                    Rgba8(i % 2 ? 0xFFFFFFFF : 0xB22234FF));
        // The blue field is 0.4 wide and 7/13 of the height, so its lower edge falls on the border
        // under the seventh stripe.
        pt.Fill([=](Vec p) { return Box(p, Vec(0.2f, e.y * 7.0f / 26.0f), Vec(0.2f, e.y * 7.0f / 26.0f)); },
                Rgba8(0x3C3B6EFF));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col)
                pt.Fill(
                    [=](Vec p) {
                        return Circle(p, Vec(0.045f + 0.078f * float(col), 0.04f + 0.085f * float(row)),
                                      0.011f);
                    },
                    Color(1.0f));
    }
    else if (code == "JP" || code == "KR" || code == "BD")
    {
        pt.Fill(whole, Rgba8(code == "BD" ? 0x006A4EFF : 0xFFFFFFFF));
        if (code == "KR")
        {
            // A slanted line through the centre cuts the disc: this half lies above it, and the
            // next fill negates the same term for the half below.
            pt.Fill([=](Vec p)
                    { return std::max(Circle(p, e * 0.5f, 0.15f), p.y - e.y * 0.5f + (p.x - 0.5f) * 0.5f); },
                    Rgba8(0xCD2E3AFF));
            pt.Fill(
                [=](Vec p)
                { return std::max(Circle(p, e * 0.5f, 0.15f), -(p.y - e.y * 0.5f + (p.x - 0.5f) * 0.5f)); },
                Rgba8(0x0047A0FF));
            for (const Vec corner :
                 {Vec(0.17f, 0.13f), Vec(0.83f, 0.13f), Vec(0.17f, 0.54f), Vec(0.83f, 0.54f)})
                pt.Fill([=](Vec p) { return Box(p, corner, Vec(0.055f, 0.035f)); }, Rgba8(0x1A1A1AFF));
        }
        else
            pt.Fill([=](Vec p) { return Circle(p, code == "BD" ? e * Vec(0.45f, 0.5f) : e * 0.5f, 0.2f); },
                    Rgba8(0xF42A41FF));
    }
    else if (code == "CN" || code == "VN")
    {
        pt.Fill(whole, Rgba8(0xDE2910FF));
        pt.Fill(
            [=](Vec p)
            {
                return Star(p, code == "CN" ? Vec(0.17f, 0.18f) : e * 0.5f, code == "CN" ? 0.1f : 0.18f,
                            code == "CN" ? 0.04f : 0.07f);
            },
            Rgba8(0xFFDE00FF));
    }
    else if (code == "GB")
    {
        pt.Fill(whole, Rgba8(0x012169FF));
        // The wide white shapes go first and the narrow red ones over them, which leaves white
        // borders. The upright cross comes after the diagonals because it must cover them; its
        // white shows 0.035 on either side of the red.
        pt.Fill(
            [=](Vec p)
            { return std::min(Capsule(p, Vec(0), e, 0.05f), Capsule(p, Vec(0, e.y), Vec(e.x, 0), 0.05f)); },
            Color(1.0f));
        pt.Fill(
            [=](Vec p)
            { return std::min(Capsule(p, Vec(0), e, 0.018f), Capsule(p, Vec(0, e.y), Vec(e.x, 0), 0.018f)); },
            Rgba8(0xC8102EFF));
        pt.Fill([=](Vec p)
                { return std::min(std::abs(p.x - 0.5f) - 0.09f, std::abs(p.y - e.y * 0.5f) - 0.09f); },
                Color(1.0f));
        pt.Fill([=](Vec p)
                { return std::min(std::abs(p.x - 0.5f) - 0.055f, std::abs(p.y - e.y * 0.5f) - 0.055f); },
                Rgba8(0xC8102EFF));
    }
    else if (code == "BR")
    {
        pt.Fill(whole, Rgba8(0x009C3BFF));
        pt.Fill(
            [=](Vec p)
            {
                return Polygon(p, {Vec(0.5f, 0.06f), Vec(0.92f, e.y * 0.5f), Vec(0.5f, e.y - 0.06f),
                                   Vec(0.08f, e.y * 0.5f)});
            },
            Rgba8(0xFFDF00FF));
        pt.Fill([=](Vec p) { return Circle(p, e * 0.5f, 0.17f); }, Rgba8(0x002776FF));
    }
    else if (code == "CA" || code == "CH" || code == "TR")
    {
        if (code == "CA")
        {
            // White is listed twice, so the middle takes half the width and the red sides a
            // quarter each.
            bands({0xD52B1EFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xD52B1EFF}, true);
            pt.Fill([=](Vec p) { return Star(p, e * 0.5f, 0.15f, 0.07f, 7); }, Rgba8(0xD52B1EFF));
        }
        else
        {
            pt.Fill(whole, Rgba8(code == "CH" ? 0xDA291CFF : 0xE30A17FF));
            if (code == "CH")
                pt.Fill(
                    [=](Vec p) {
                        return std::min(Box(p, e * 0.5f, Vec(0.05f, 0.17f)),
                                        Box(p, e * 0.5f, Vec(0.17f, 0.05f)));
                    },
                    Color(1.0f));
            else
            {
                // A disc less a smaller one moved 0.05 to the right leaves a crescent open towards
                // the star.
                pt.Fill(
                    [=](Vec p) {
                        return std::max(Circle(p, Vec(0.4f, e.y * 0.5f), 0.18f),
                                        -Circle(p, Vec(0.45f, e.y * 0.5f), 0.145f));
                    },
                    Color(1.0f));
                pt.Fill([=](Vec p) { return Star(p, Vec(0.63f, e.y * 0.5f), 0.08f, 0.035f); }, Color(1.0f));
            }
        }
    }
    else
    {
        struct Banded
        {
            const char* code;
            bool vertical;
            std::vector<uint32_t> colors;
        };
        // Built once, on the first call that gets here. A repeated colour makes a wider band: CO's
        // first takes half the height. A row with one colour twice is a plain ground for the
        // figures painted further down, such as the crosses of SE and DK.
        static const Banded table[] = {
            {"FR", true, {0x0055A4FF, 0xFFFFFFFF, 0xEF4135FF}},
            {"IT", true, {0x009246FF, 0xFFFFFFFF, 0xCE2B37FF}},
            {"IE", true, {0x169B62FF, 0xFFFFFFFF, 0xFF883EFF}},
            {"BE", true, {0x000000FF, 0xFDDA24FF, 0xEF3340FF}},
            {"MX", true, {0x006847FF, 0xFFFFFFFF, 0xCE1126FF}},
            {"NG", true, {0x008751FF, 0xFFFFFFFF, 0x008751FF}},
            {"DE", false, {0x000000FF, 0xDD0000FF, 0xFFCE00FF}},
            {"RU", false, {0xFFFFFFFF, 0x0039A6FF, 0xD52B1EFF}},
            {"NL", false, {0xAE1C28FF, 0xFFFFFFFF, 0x21468BFF}},
            {"AT", false, {0xED2939FF, 0xFFFFFFFF, 0xED2939FF}},
            {"HU", false, {0xCE2939FF, 0xFFFFFFFF, 0x477050FF}},
            {"ID", false, {0xFF0000FF, 0xFFFFFFFF}},
            {"PL", false, {0xFFFFFFFF, 0xDC143CFF}},
            {"UA", false, {0x0057B7FF, 0xFFD700FF}},
            {"TH", false, {0xA51931FF, 0xF4F5F8FF, 0x2D2A4AFF, 0x2D2A4AFF, 0xF4F5F8FF, 0xA51931FF}},
            {"ES", false, {0xAA151BFF, 0xF1BF00FF, 0xF1BF00FF, 0xAA151BFF}},
            {"CO", false, {0xFCD116FF, 0xFCD116FF, 0x003893FF, 0xCE1126FF}},
            {"AR", false, {0x74ACDFFF, 0xFFFFFFFF, 0x74ACDFFF}},
            {"EE", false, {0x0072CEFF, 0x000000FF, 0xFFFFFFFF}},
            {"LT", false, {0xFDB913FF, 0x006A44FF, 0xC1272DFF}},
            {"BG", false, {0xFFFFFFFF, 0x00966EFF, 0xD62612FF}},
            {"RO", true, {0x002B7FFF, 0xFCD116FF, 0xCE1126FF}},
            {"PE", true, {0xD91023FF, 0xFFFFFFFF, 0xD91023FF}},
            {"TW", false, {0xFE0000FF, 0xFE0000FF}},
            {"SG", false, {0xEF3340FF, 0xFFFFFFFF}},
            {"MY", false, {0xCC0001FF, 0xFFFFFFFF, 0xCC0001FF, 0xFFFFFFFF, 0xCC0001FF}},
            {"PH", false, {0x0038A8FF, 0xCE1126FF}},
            {"IN", false, {0xFF9933FF, 0xFFFFFFFF, 0x138808FF}},
            {"SE", false, {0x006AA7FF, 0x006AA7FF}},
            {"FI", false, {0xFFFFFFFF, 0xFFFFFFFF}},
            {"NO", false, {0xBA0C2FFF, 0xBA0C2FFF}},
            {"DK", false, {0xC8102EFF, 0xC8102EFF}},
            {"AU", false, {0x00008BFF, 0x00008BFF}},
            {"NZ", false, {0x00247DFF, 0x00247DFF}},
            {"PT", true, {0x006600FF, 0xFF0000FF, 0xFF0000FF}},
            {"SA", false, {0x006C35FF, 0x006C35FF}},
            {"AE", false, {0x00732FFF, 0xFFFFFFFF, 0x000000FF}},
            {"EG", false, {0xCE1126FF, 0xFFFFFFFF, 0x000000FF}},
            {"ZA", false, {0xE03C31FF, 0x007749FF, 0x001489FF}},
            {"CL", false, {0xFFFFFFFF, 0xD52B1EFF}},
            {"GR", false, {0x0D5EAFFF, 0xFFFFFFFF, 0x0D5EAFFF, 0xFFFFFFFF, 0x0D5EAFFF}},
            {"CZ", false, {0xFFFFFFFF, 0xD7141AFF}},
            {"IL", false, {0xFFFFFFFF, 0x0038B8FF, 0xFFFFFFFF}},
            {"HK", false, {0xDE2910FF, 0xDE2910FF}},
            {"PK", true, {0xFFFFFFFF, 0x01411CFF, 0x01411CFF, 0x01411CFF}},
        };
        const Banded* found = nullptr;
        // No code stands twice in the table, so running on after a match changes nothing.
        for (const Banded& b : table)
            if (code == b.code)
                found = &b;
        if (found)
            bands(found->colors, found->vertical);
        else
        {
            // A code that is not in the table gets two hues from its hash: one for the ground, one
            // for a level band over the middle third.
            const uint32_t h = NameHash(code);
            const Color a = Hue(float(h % 360) / 360.0f, 0.7f, 0.75f);
            const Color b = Hue(float((h / 360) % 360) / 360.0f, 0.5f, 0.95f);
            pt.Fill(whole, a);
            pt.Fill([=](Vec p) { return std::abs(p.y - e.y * 0.5f) - e.y / 6.0f; }, b);
        }
        // Crosses and figures over the bands.
        const auto nordic = [&](uint32_t color, float w)
        {
            // The upright arm stands at x 0.36, left of the middle. w is half an arm's thickness:
            // 0.05 gives arms 0.1 wide.
            pt.Fill([=](Vec p)
                    { return std::min(std::abs(p.x - 0.36f) - w, std::abs(p.y - e.y * 0.5f) - w); },
                    Rgba8(color));
        };
        if (code == "SE")
            nordic(0xFECC02FF, 0.05f);
        else if (code == "FI")
            nordic(0x003580FF, 0.055f);
        else if (code == "NO" || code == "DK")
        {
            // NO and DK share the white cross; NO gets a blue one of half the thickness over it.
            nordic(0xFFFFFFFF, 0.06f);
            if (code == "NO")
                nordic(0x00205BFF, 0.03f);
        }
        else if (code == "TW")
        {
            pt.Fill([=](Vec p) { return Box(p, Vec(0.25f, e.y * 0.25f), Vec(0.25f, e.y * 0.25f)); },
                    Rgba8(0x000095FF));
            pt.Fill([=](Vec p) { return Star(p, Vec(0.25f, e.y * 0.25f), 0.1f, 0.055f, 12); }, Color(1.0f));
        }
        else if (code == "AU" || code == "NZ")
            for (const Vec s : {Vec(0.75f, 0.15f), Vec(0.65f, 0.32f), Vec(0.85f, 0.3f), Vec(0.75f, 0.5f),
                                Vec(0.25f, 0.48f)})
                pt.Fill([=](Vec p) { return Star(p, s, 0.045f, 0.02f); }, Color(1.0f));
        else if (code == "IN")
            pt.Fill([=](Vec p) { return Ring(p, e * 0.5f, 0.08f, 0.018f); }, Rgba8(0x000080FF));
        else if (code == "CL" || code == "CZ" || code == "PH")
            pt.Fill(
                [=](Vec p)
                {
                    // CL's field is 0.34 wide over the upper half. CZ and PH get a triangle with
                    // its base on the left edge and its tip at x 0.45.
                    return code == "CL" ? Box(p, Vec(0.17f, e.y * 0.25f), Vec(0.17f, e.y * 0.25f))
                                        : Polygon(p, {Vec(0, 0), Vec(0.45f, e.y * 0.5f), Vec(0, e.y)});
                },
                Rgba8(code == "PH"   ? 0xFFFFFFFF
                      : code == "CL" ? 0x0039A6FF
                                     : 0x11457EFF));
        else if (code == "SG" || code == "HK" || code == "PK")
            pt.Fill(
                [=](Vec p)
                {
                    // A disc of 0.12 less one of 0.11 moved 0.04 to the right leaves a thin
                    // crescent; for PK and HK the cut is also moved up, which tilts it.
                    return std::max(
                        Circle(p, code == "SG" ? Vec(0.2f, 0.17f) : Vec(0.58f, e.y * 0.5f), 0.12f),
                        -Circle(p, code == "SG" ? Vec(0.24f, 0.17f) : Vec(0.62f, e.y * 0.46f), 0.11f));
                },
                Color(1.0f));
        else if (code == "IL")
            pt.Fill([=](Vec p) { return std::abs(Star(p, e * 0.5f, 0.13f, 0.13f * 0.58f, 6)) - 0.008f; },
                    Rgba8(0x0038B8FF));
    }
    // A thin dark line around the flag keeps white flags visible on white panels.
    pt.Fill([=](Vec p) { return std::abs(Box(p, e * 0.5f, e * 0.5f - Vec(0.004f))) - 0.004f; },
            Color(0.0f, 0.0f, 0.0f, 0.25f));
    return pt.Take();
}

// A nine-slice frame: a rounded plate with a lighter rim (use borders of a quarter of the size).
render::Image FramePicture(Color fill, Color rim, float radius, int size = 96)
{
    Painter pt(size, size);
    pt.Fill([=](Vec p) { return Box(p, Vec(0.5f), Vec(0.5f - 0.01f), radius); }, rim);
    // The inner plate's radius is 0.04 smaller, the same as the rim's width at the sides, so the
    // corners run parallel. Its centre is 0.01 higher, which makes the rim 0.03 at the top and
    // 0.05 at the bottom. radius has to be at least 0.04.
    pt.Fill([=](Vec p) { return Box(p, Vec(0.5f, 0.49f), Vec(0.5f - 0.05f), radius - 0.04f); },
            Vertical(Shade(fill, 1.12f), Shade(fill, 0.9f)));
    return pt.Take();
}

render::Image BackgroundPicture(Color top, Color bottom, Color glow)
{
    Painter pt(270, 480);
    // 270 x 480 gives an extent of (0.5625, 1), so heights here run from 0 to 1 and widths end at
    // 0.5625.
    const Vec e = pt.Extent();
    pt.Fill([=](Vec p) { return Box(p, e * 0.5f, e * 0.5f); }, Vertical(top, bottom, 0.0f, e.y));
    pt.Fill([=](Vec p) { return Circle(p, Vec(e.x * 0.5f, e.y * 0.38f), 0.55f); },
            [=](Vec p)
            {
                const float d = glm::length(p - Vec(e.x * 0.5f, e.y * 0.38f)) / 0.55f;
                // The glow fades with the square of the distance: halfway out a quarter is left,
                // and at the rim nothing, so the circle's edge cannot be seen.
                return Color(glm::vec3(glow), glow.a * (1.0f - d) * (1.0f - d));
            });
    // Soft light beams from the top, as over an alley's lanes.
    for (int i = 0; i < 4; ++i)
    {
        const float x = 0.12f + 0.25f * float(i);
        pt.Fill(
            [=](Vec p)
            {
                return Polygon(p, {Vec(x - 0.02f, 0.0f), Vec(x + 0.02f, 0.0f), Vec(x + 0.09f, e.y),
                                   Vec(x - 0.05f, e.y)});
            },
            [=](Vec p) { return Color(1.0f, 1.0f, 1.0f, 0.05f * (1.0f - p.y / e.y)); });
    }
    return pt.Take();
}

// --- the names

std::vector<std::string> ReadBallNames(const std::filesystem::path& csv)
{
    // A file that is missing or empty fails the first getline, and the list of names comes back
    // empty.
    std::ifstream in(csv);
    std::string line;
    std::vector<std::string> names;
    if (!std::getline(in, line))
        return names;
    // The header names the columns; the ball's icon is its NAME at level 1.
    std::vector<std::string> header;
    std::stringstream hs(line);
    for (std::string cell; std::getline(hs, cell, ',');)
        header.push_back(cell);
    // For a column the header lacks this returns header.size(), an index that the size test
    // further down rejects in rows no longer than the header.
    const auto column = [&](const char* name)
    { return size_t(std::find(header.begin(), header.end(), name) - header.begin()); };
    const size_t level = column("level");
    const size_t nameColumn = column("name");
    std::set<std::string> seen;
    while (std::getline(in, line))
    {
        // Cells are split at each comma without regard to quotes, so a cell must not contain one.
        // An empty last cell is not counted, and rows may be short; hence the size tests before
        // cells are read.
        std::vector<std::string> cells;
        std::stringstream ls(line);
        for (std::string cell; std::getline(ls, cell, ',');)
            cells.push_back(cell);
        // Takes level 1 rows only. The insert stands last so that a row refused by the earlier
        // tests does not mark its name as seen; the names keep the table's order, without repeats.
        if (nameColumn < cells.size() && level < cells.size() && cells[level] == "1" &&
            seen.insert(cells[nameColumn]).second)
            names.push_back(cells[nameColumn]);
    }
    return names;
}

std::vector<nlohmann::json> ReadRows(const std::filesystem::path& file)
{
    std::ifstream in(file);
    // The false turns off parse exceptions: a missing or broken file gives a discarded value,
    // which is not an object, and the result is an empty list.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("message") || !doc["message"].is_array())
        return {};
    return doc["message"].get<std::vector<nlohmann::json>>();
}

// Reads a field as text whether the file holds it as a string or as an integer: 12 and "12" give
// the same result. A missing key or another type gives an empty string, which All takes as a
// reason to skip the row.
std::string Text(const nlohmann::json& row, const char* key)
{
    if (!row.contains(key))
        return {};
    const nlohmann::json& v = row[key];
    return v.is_string()           ? v.get<std::string>()
           : v.is_number_integer() ? std::to_string(v.get<long long>())
                                   : std::string();
}
} // namespace

std::vector<int> UiPictures::EmoticonIds()
{
    // One id for each of the eight faces in EmoticonPicture; more ids here would repeat faces,
    // since its switch starts again at 9.
    return {1, 2, 3, 4, 5, 6, 7, 8};
}

std::vector<std::string> UiPictures::CountryCodes()
{
    // Each of these codes has a figure or a table row in FlagPicture, so the hashed bands there
    // serve only codes from outside this list. A code added here without either would get those.
    return {"US", "KR", "JP", "CN", "TW", "HK", "GB", "DE", "FR", "IT", "ES", "PT", "NL", "BE",
            "AT", "CH", "IE", "SE", "NO", "DK", "FI", "PL", "CZ", "HU", "RO", "BG", "GR", "TR",
            "RU", "UA", "EE", "LT", "IL", "SA", "AE", "EG", "ZA", "NG", "IN", "PK", "BD", "TH",
            "VN", "MY", "SG", "ID", "PH", "AU", "NZ", "CA", "MX", "BR", "AR", "CL", "CO", "PE"};
}

render::Image UiPictures::Ball(const std::string& name, int size)
{
    return BallPicture(name, size);
}

render::Image UiPictures::Pin(const std::string& name, int size)
{
    return PinPicture(name, size);
}

render::Image UiPictures::Flag(const std::string& countryCode)
{
    return FlagPicture(countryCode);
}

render::Image UiPictures::Emoticon(int id, int size)
{
    return EmoticonPicture(id, size);
}

render::Image UiPictures::DefaultPicture(int size)
{
    // The false picks the human figure; the computer's picture is listed by All as Pic_Ai.
    return ProfilePicture(size, false);
}

std::vector<std::string> UiPictures::BallNames(const std::filesystem::path& assetsRoot)
{
    return ReadBallNames(assetsRoot / "000.table" / "bowl_Info.csv");
}

std::vector<UiPicture> UiPictures::All(const std::filesystem::path& assetsRoot)
{
    std::vector<UiPicture> out;
    std::set<std::string> paths;
    const auto add = [&](std::string path, std::function<render::Image()> make)
    {
        // The first entry for a path wins, and a later one is dropped together with its function.
        // insert works on a copy, so path is still whole when it is moved into the entry.
        if (paths.insert(path).second)
            out.push_back(UiPicture{std::move(path), std::move(make)});
    };
    const std::string bowl(ZorvoResourceManager::spriteBowlIconPath);
    const std::string pin(ZorvoResourceManager::spritePinIconPath);
    const std::string stage(ZorvoResourceManager::spriteStageIconPath);
    const std::string reward(ZorvoResourceManager::spriteRewardPath);
    const std::string user(ZorvoResourceManager::spriteUserInfoPath);
    const std::string league(ZorvoResourceManager::spriteLeaguePath);
    const std::filesystem::path server = assetsRoot / "fixtures" / "server";

    // The name is captured by value because the function is called later, when the loop's variable
    // is gone. The same holds for the other captures below.
    for (const std::string& name : ReadBallNames(assetsRoot / "000.table" / "bowl_Info.csv"))
        add(bowl + name, [name] { return BallPicture(name, 192); });
    for (const nlohmann::json& row : ReadRows(server / "pins.json"))
        if (const std::string name = Text(row, "name"); !name.empty())
            add(pin + name, [name] { return PinPicture(name, 192); });
    for (const nlohmann::json& row : ReadRows(server / "alleys.json"))
        if (const std::string id = Text(row, "alley_id"); !id.empty())
            add(stage + id, [id] { return StagePicture(id); });
    // The same rows once more, now for the wide banner; the two pictures of an alley differ in
    // their folder and share the id.
    for (const nlohmann::json& row : ReadRows(server / "alleys.json"))
        if (const std::string id = Text(row, "alley_id"); !id.empty())
            add(StageCardFolder + id, [id] { return StageCardPicture(id); });
    for (const nlohmann::json& row : ReadRows(server / "leagues.json"))
        if (const std::string icon = Text(row, "icon"); !icon.empty())
            add(league + icon, [icon] { return LeaguePicture(icon); });

    // Currencies: coin heaps and gold bars that grow with the pack's number; shop icons come from
    // the store table, the lobby's own two names are always there.
    std::vector<std::string> shopIcons = {"Inapp_Cash1", "Inapp_Goldbar1"};
    for (const nlohmann::json& row : ReadRows(server / "store.json"))
        if (const std::string icon = Text(row, "icon"); !icon.empty())
            shopIcons.push_back(icon);
    for (const std::string& icon : shopIcons)
    {
        // Reads the number at the end of the name: the position after the last non-digit is where
        // it starts, so "Inapp_Cash12" gives 12. Without digits atoi sees an empty text and
        // returns 0, raised to 1. In a name of digits only, npos + 1 wraps to 0 and the whole name
        // is read.
        const int count = std::max(1, std::atoi(icon.c_str() + icon.find_last_not_of("0123456789") + 1));
        // Cash pack 1 already shows two coins, and since CoinPicture stops at six, packs from 5 on
        // look alike. An icon with none of the three beginnings gets no picture here.
        if (icon.starts_with("Inapp_Cash"))
            add(reward + icon, [count] { return CoinPicture(count + 1); });
        else if (icon.starts_with("Inapp_Goldbar"))
            add(reward + icon, [count] { return GoldBarPicture(count); });
        else if (icon.starts_with("pin_"))
            add(reward + icon, [icon] { return PinPicture(icon, 160); });
    }
    const std::pair<const char*, uint32_t> bags[] = {{"Amateur bag", 0x8D9BB5FF},
                                                     {"Professional bag", 0x3FA34DFF},
                                                     {"Expert bag", 0x3A7BE0FF},
                                                     {"Master bag", 0x9B51E0FF},
                                                     {"Legend bag", 0xF2A007FF}};
    // color is copied into the function under its own name, so the stored function does not depend
    // on the loop.
    for (const auto& [name, color] : bags)
        add(reward + name, [color = color] { return BagPicture(Rgba8(color)); });
    add(reward + "Glove", [] { return GlovePicture(); });
    add(reward + "Shoes", [] { return ShoesPicture(); });

    add(user + "DefaultPicture", [] { return ProfilePicture(256, false); });
    add(user + "Pic_Ai", [] { return ProfilePicture(256, true); });
    std::vector<std::string> codes = CountryCodes();
    // The default code may or may not be on the list already; if it is, add drops the second
    // entry.
    codes.push_back(MyGlobals::DefaultCountryCode);
    for (const std::string& code : codes)
        add(MyGlobals::FlagFolder + code, [code] { return FlagPicture(code); });
    for (const int id : EmoticonIds())
        add(EmoticonFolder + std::to_string(id), [id] { return EmoticonPicture(id, 128); });

    const std::string kit = KitFolder;
    add(kit + "Lock", [] { return LockPicture(); });
    add(kit + "Star", [] { return StarPicture(); });
    // Runs over the range that OilZonePicture clamps to, so each kind gets a pattern of its own.
    for (int kind = 1; kind <= 7; ++kind)
        add(kit + "OilZone_" + std::to_string(kind), [kind] { return OilZonePicture(kind); });
    add(kit + "Frame_Panel", [] { return FramePicture(Rgba8(0x1C2A57FF), Rgba8(0x3A4F8FFF), 0.2f); });
    add(kit + "Frame_Slot", [] { return FramePicture(Rgba8(0x26366BFF), Rgba8(0x16204AFF), 0.16f); });
    add(kit + "Frame_Button", [] { return FramePicture(Rgba8(0xF59E1BFF), Rgba8(0x935F10FF), 0.24f); });
    add(kit + "Frame_Picture", [] { return FramePicture(Rgba8(0x00000000), Rgba8(0xFFD24AFF), 0.5f); });
    add(kit + "BG_Home",
        [] {
            return BackgroundPicture(Rgba8(0x1B2C66FF), Rgba8(0x0A1230FF), Color(0.35f, 0.55f, 1.0f, 0.35f));
        });
    add(kit + "BG_Result", []
        { return BackgroundPicture(Rgba8(0x3A1F66FF), Rgba8(0x120A2EFF), Color(1.0f, 0.75f, 0.3f, 0.3f)); });
    add(kit + "BG_Match", []
        { return BackgroundPicture(Rgba8(0x0F3D4AFF), Rgba8(0x061A22FF), Color(0.3f, 1.0f, 0.85f, 0.25f)); });
    return out;
}
} // namespace zorvo::kit
