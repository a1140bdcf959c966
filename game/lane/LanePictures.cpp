/*
 * Paints the lane's pictures pixel by pixel from hashed noise and the regulation figures.
 * LaneBoards lays down tint, grain and seams and then inks the markings on top, PinStripes works
 * out how much of each row a band covers, and BallShell evaluates its marbling on a sphere. The
 * seeds are fixed, so the same arguments give the same picture. LookPictures pairs each name with
 * a function that draws on demand, so building the table paints nothing.
 */
#include "game/lane/LanePictures.h"

#include "game/lane/LaneMeshes.h"
#include "game/lane/LaneRegulation.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zorvo::LanePictures
{
using render::Color;
using render::Image;
using render::ImageSampling;

namespace
{
// Mixes in one coordinate at a time with a multiply and shift between them, so swapping x and y
// gives a different value. Unsigned arithmetic wraps, which the mixing relies on.
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= uint32_t(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= uint32_t(z) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA77u;
    return h ^ (h >> 13);
}

float Random01(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    // Keeps 24 bits because a float holds integers of that size exactly; both 0 and 1 can come
    // out.
    return float(Hash(x, y, z, seed) & 0xFFFFFFu) / float(0xFFFFFF);
}

float Smooth(float t)
{
    // The slope is zero at 0 and 1, so neighbouring noise cells join without a crease. For
    // example, 0.25 becomes 0.156 and 0.5 stays 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// Value noise in 0..1.
float Noise3(glm::vec3 p, uint32_t seed)
{
    // Floor, unlike a cast, rounds down below zero: -0.3 falls in cell -1 with t = 0.7. The ball's
    // directions and the approach's z need this.
    const glm::vec3 f = glm::floor(p);
    const glm::vec3 t = p - f;
    const int32_t x = int32_t(f.x);
    const int32_t y = int32_t(f.y);
    const int32_t z = int32_t(f.z);
    const float sx = Smooth(t.x);
    const float sy = Smooth(t.y);
    const float sz = Smooth(t.z);
    float result = 0.0f;
    for (int dz = 0; dz <= 1; ++dz)
        for (int dy = 0; dy <= 1; ++dy)
            for (int dx = 0; dx <= 1; ++dx)
            {
                // The eight corner weights add up to 1, which keeps the result within 0..1.
                const float w = (dx ? sx : 1.0f - sx) * (dy ? sy : 1.0f - sy) * (dz ? sz : 1.0f - sz);
                result += w * Random01(x + dx, y + dy, z + dz, seed);
            }
    return result;
}

float Fbm3(glm::vec3 p, uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * Noise3(p, seed + uint32_t(o));
        norm += amplitude;
        p *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1; three octaves give 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

// How much of a lane marking covers the point (lateral x, z), 0..1, in world metres.
float MarkingAt(float x, float z)
{
    using namespace LaneRegulation;
    using namespace LaneMeshes;
    const auto disc = [&](float cx, float cz, float r)
    {
        const float dx = x - cx;
        const float dz = z - cz;
        return dx * dx + dz * dz <= r * r ? 1.0f : 0.0f;
    };
    // Foul line.
    if (std::abs(z) < 0.0095f)
        return 1.0f;
    // Approach dots at 3 ft and 12 ft, guide dots on the lane at 7 ft.
    constexpr int dotBoards[] = {3, 5, 8, 11, 14, 20, 26, 29, 32, 35, 37};
    // Negative z is the approach. Board 20 gets a dot only there, so the approach rows have 11
    // dots and the row on the lane 10.
    for (const float dotZ : {-0.9144f, -3.6576f, 2.1336f})
        if (std::abs(z - dotZ) < 0.02f)
            for (const int board : dotBoards)
                if ((dotZ < 0.0f || board != 20) && disc(BoardCentreX(board), dotZ, 0.0115f) > 0.0f)
                    return 1.0f;
    // Target arrows: boards 5 to 35 in fives, a V whose centre arrow is farthest (16 ft).
    if (z > 3.6f && z < 4.9f)
        for (int board = 5; board <= 35; board += 5)
        {
            // Counts arrows away from the centre: board 20 gives 0 and a tip at 4.877 m, board 5
            // gives 3 and a tip at 3.962 m. With the 0.16 m length, all arrows lie inside the z
            // range tested above.
            const float step = float(std::abs(board - 20) / 5);
            const float tip = 4.877f - step * 0.305f;
            constexpr float length = 0.16f;
            const float t = (tip - z) / length; // 0 at the tip, 1 at the base
            if (t >= 0.0f && t <= 1.0f && std::abs(x - BoardCentreX(board)) <= t * BoardWidth * 0.48f)
                return 1.0f;
        }
    // Range finders: thin lines down boards 10 and 30, 34 to 40 ft.
    if (z > 10.36f && z < 12.19f)
        for (const int board : {10, 30})
            if (std::abs(x - BoardCentreX(board)) < 0.0022f)
                return 1.0f;
    // Pin spots: thin rings just outside each pin's base.
    if (z > HeadPinDistance - 0.05f)
        for (const glm::vec3& spot : PinSpots())
        {
            const float d = std::hypot(x - spot.x, z - spot.z);
            if (d > 0.0265f && d < 0.031f)
                return 0.8f;
        }
    return 0.0f;
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t)
{
    return a + (b - a) * t;
}
} // namespace

Image LaneBoards(float zStart, float zEnd, int width, int height)
{
    using namespace LaneRegulation;
    using namespace LaneMeshes;
    Image image(width, height);
    image.sampling = ImageSampling{false, true, true};
    const glm::vec3 maple(0.87f, 0.71f, 0.50f);
    const glm::vec3 pine(0.855f, 0.675f, 0.46f);
    const glm::vec3 seam(0.42f, 0.29f, 0.18f);
    const glm::vec3 ink(0.20f, 0.11f, 0.08f);
    const float metresPerColumn = LaneWidth / float(width);
    const float metresPerRow = (zEnd - zStart) / float(height);
    // Staggered board ends: each board has its own joint phase.
    constexpr float jointSpacing = 3.66f;

    for (int row = 0; row < height; ++row)
    {
        const float z = zStart + (float(row) + 0.5f) * metresPerRow;
        // Heads (first 16 ft) and the pin deck are maple, the middle of the lane pine.
        const float pineAmount =
            std::clamp((z - 4.9f) / 1.5f, 0.0f, 1.0f) * std::clamp((17.4f - z) / 0.8f, 0.0f, 1.0f);
        // The product of two ramps: pine fades in from 4.9 to 6.4 m and out from 16.6 to 17.4 m.
        // At 5.65 m the mix is half and half.
        const glm::vec3 wood = Mix(maple, pine, pineAmount);
        // A cheap row test that spares most rows the four MarkingAt calls per pixel. It must cover
        // every z at which MarkingAt can return more than 0; a marking added there outside these
        // ranges would not be drawn.
        const bool markingsNear = std::abs(z) < 0.05f || z < -0.8f || (z > 2.0f && z < 2.2f) ||
                                  (z > 3.6f && z < 4.9f) || (z > 10.3f && z < 12.2f) ||
                                  z > HeadPinDistance - 0.05f;
        for (int col = 0; col < width; ++col)
        {
            const float lateral = (float(col) + 0.5f) * metresPerColumn; // from the -x edge
            // The clamp guards against rounding at the far edge giving index 39. This index counts
            // from the -x edge, opposite to BoardCentreX, so 0 here is board 39 there.
            const int boardFromLeft = std::min(int(lateral / BoardWidth), BoardCount - 1);
            const float inBoard = lateral - float(boardFromLeft) * BoardWidth;
            const float tint = 0.93f + 0.12f * Random01(boardFromLeft, 0, 0, 7u);
            // Grain: fine streaks along the board, wavering slowly.
            const float grain =
                Fbm3(glm::vec3(lateral * 260.0f, z * 2.5f, float(boardFromLeft) * 3.1f), 11u, 3);
            // Grain shifts the sine's phase by up to 9 radians, which bends streaks that would
            // otherwise be straight and about 2.6 mm apart.
            const float streak = 0.5f + 0.5f * std::sin(lateral * 2400.0f + grain * 9.0f);
            glm::vec3 color = wood * tint * (0.92f + 0.08f * grain) * (0.97f + 0.03f * streak);

            const bool sideSeam = inBoard < metresPerColumn * 0.75f;
            // Adding 100 whole spacings leaves the joints where they are but keeps the argument
            // positive, since fmod keeps the sign of its input and z is negative on the approach.
            const float joint = std::fmod(
                z + Random01(boardFromLeft, 1, 0, 5u) * jointSpacing + 100.0f * jointSpacing, jointSpacing);
            const bool endSeam = joint < metresPerRow * 0.9f && z > 0.3f;
            if (sideSeam || endSeam)
                color = Mix(color, seam, 0.7f);

            if (markingsNear)
            {
                // 2x2 supersampling gives the markings soft edges.
                float cover = 0.0f;
                // Moves the origin from the lane's edge to its centre line, which MarkingAt
                // expects.
                const float x = lateral - LaneWidth * 0.5f;
                for (const float ox : {-0.25f, 0.25f})
                    for (const float oz : {-0.25f, 0.25f})
                        cover += MarkingAt(x + ox * metresPerColumn, z + oz * metresPerRow);
                // Cover is a sum over four samples, so a quarter of it is their mean: one full hit
                // out of four gives 25 percent ink.
                color = Mix(color, ink, cover * 0.25f);
            }
            // Converting a float outside the range of uint8_t is undefined, so the channels are
            // limited before the casts below.
            color = glm::clamp(color, 0.0f, 1.0f);
            image.SetPixelRgba8(col, row, uint8_t(color.r * 255.0f), uint8_t(color.g * 255.0f),
                                uint8_t(color.b * 255.0f), 255);
        }
    }
    return image;
}

Image PinStripes(int height)
{
    Image image(4, height);
    image.sampling = ImageSampling{false, false, true};
    const Color white(0.97f, 0.965f, 0.95f, 1.0f);
    const Color red(0.80f, 0.06f, 0.08f, 1.0f);
    const auto stripes = LaneMeshes::PinStripeBands();
    const float metresPerRow = LaneRegulation::PinHeight / float(height);
    for (int row = 0; row < height; ++row)
    {
        const float y0 = float(row) * metresPerRow;
        const float y1 = y0 + metresPerRow;
        float cover = 0.0f;
        // Uses the exact overlap of row and band instead of a sample at the centre: a 2 mm row
        // with 0.5 mm inside a stripe gets cover 0.25. Rows count from the pin's base upward.
        for (const LaneMeshes::Band& band : stripes)
            cover += std::max(0.0f, std::min(y1, band.to) - std::max(y0, band.from)) / metresPerRow;
        const Color c = white + (red - white) * std::clamp(cover, 0.0f, 1.0f);
        for (int col = 0; col < 4; ++col)
            image.SetPixel(col, row, c);
    }
    return image;
}

Image BallShell(Color base, Color swirl, int width, int height)
{
    Image image(width, height);
    image.sampling = ImageSampling{true, true, true};
    constexpr float Pi = std::numbers::pi_v<float>;
    // Finger holes: two fingers side by side and the thumb below them.
    const glm::vec3 holes[] = {glm::normalize(glm::vec3(0.18f, 0.25f, -1.0f)),
                               glm::normalize(glm::vec3(-0.18f, 0.25f, -1.0f)),
                               glm::normalize(glm::vec3(0.0f, -0.32f, -1.0f))};
    for (int row = 0; row < height; ++row)
    {
        // The half-row offset keeps sin(polar) above zero, so no row collapses onto a pole; row 0
        // lies nearest -y.
        const float polar = Pi * (float(row) + 0.5f) / float(height);
        for (int col = 0; col < width; ++col)
        {
            const float angle = 2.0f * Pi * (float(col) + 0.5f) / float(width);
            const glm::vec3 d(std::sin(polar) * std::cos(angle), -std::cos(polar),
                              std::sin(polar) * std::sin(angle));
            // Domain-warped noise on the sphere itself, so there is no seam at u = 0.
            const glm::vec3 warp(Fbm3(d * 2.0f, 3u, 3), Fbm3(d * 2.0f + 5.2f, 4u, 3),
                                 Fbm3(d * 2.0f + 9.7f, 6u, 3));
            const float marble = 0.5f + 0.5f * std::sin((d.y + warp.x * 2.4f + warp.y * 1.3f) * 7.0f);
            // Cubing favours the base colour and leaves the swirl as narrow veins: a marble value
            // of 0.5 mixes in only 0.125 of it.
            Color c = base + (swirl - base) * std::pow(marble, 3.0f);
            for (const glm::vec3& hole : holes)
            {
                // Both vectors have unit length, so this is the cosine of the angle between them.
                // Above 0.9975 is within about 4 degrees and drawn as the hole; up to about 5
                // degrees is a darkened rim. The hole must be tested first, as it also passes the
                // rim's test.
                const float cosine = glm::dot(d, hole);
                if (cosine > 0.9975f)
                    c = Color(0.02f, 0.02f, 0.03f, 1.0f);
                else if (cosine > 0.9962f)
                    c = c * 0.55f;
            }
            // Blending and darkening may have changed alpha as well, and the shell has to stay
            // opaque.
            c.a = 1.0f;
            image.SetPixel(col, row, c);
        }
    }
    return image;
}
const std::array<LookPicture, 3>& LookPictures()
{
    // Built once, on the first call. Each sampling repeats what the drawing function sets on its
    // own image, so the two have to be changed together.
    static const std::array<LookPicture, 3> pictures = {
        LookPicture{
            BoardsName, ImageSampling{false, true, true},
            [] { return LaneBoards(-LaneRegulation::ApproachLength, LaneRegulation::PitEdge, 512, 4096); }},
        LookPicture{PinName, ImageSampling{false, false, true}, [] { return PinStripes(); }},
        LookPicture{BallName, ImageSampling{true, true, true},
                    [] { return BallShell(render::Rgba8(0x1B2A8CFF), render::Rgba8(0xB53CC8FF)); }},
    };
    return pictures;
}
} // namespace zorvo::LanePictures
