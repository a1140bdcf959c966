/*
 * Records 2D drawing as vertices, indices and batches that can be drawn later without the stacks
 * that shaped them. Draw calls end as quads or a triangle fan: positions go through the current
 * transform, colours through the current opacity, and Reserve picks the batch before the geometry
 * is appended. The clip, transform and opacity stacks hold values already combined with their
 * outer levels, so drawing reads just the top entry. Rectangle clips travel with the batch, while
 * round clips cut the quads here. State must be pushed before the calls it should affect.
 */
#include "engine/render/DrawList2D.h"

#include "engine/render/Image.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace zorvo::render
{
void DrawList2D::Clear()
{
    // The stacks are emptied too, so a clip or opacity left pushed does not reach the next
    // recording.
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_clips.clear();
    m_roundClips.clear();
    m_transforms.clear();
    m_opacities.clear();
}

void DrawList2D::PushClip(const RectF& rect)
{
    // Stores the intersection, so a pop restores the outer clip without recomputing. Spans 0..100
    // and 50..150 leave 50..100.
    m_clips.push_back(m_clips.empty() ? rect : m_clips.back().Intersect(rect));
}

void DrawList2D::PopClip()
{
    assert(!m_clips.empty());
    m_clips.pop_back();
}

void DrawList2D::PushRoundClip(const RectF& ellipseBounds)
{
    m_roundClips.push_back(ellipseBounds);
}

void DrawList2D::PopRoundClip()
{
    assert(!m_roundClips.empty());
    m_roundClips.pop_back();
}

void DrawList2D::PushTransform(const glm::mat3& affine)
{
    // The new map applies to a point first, then the outer ones. With an outer shift of 10 and an
    // inner scale of 2, x = 3 becomes 6, then 16.
    m_transforms.push_back(m_transforms.empty() ? affine : m_transforms.back() * affine);
}

void DrawList2D::PopTransform()
{
    assert(!m_transforms.empty());
    m_transforms.pop_back();
}

void DrawList2D::PushOpacity(float opacity, bool replaceOuter)
{
    // Two pushes of 0.5 give 0.25, or 0.5 if the second replaces the outer one. Replacing can also
    // make content visible again inside a group at opacity 0.
    const float outer = m_opacities.empty() || replaceOuter ? 1.0f : m_opacities.back();
    m_opacities.push_back(outer * std::clamp(opacity, 0.0f, 1.0f));
}

void DrawList2D::PopOpacity()
{
    assert(!m_opacities.empty());
    m_opacities.pop_back();
}

glm::vec2 DrawList2D::Map(glm::vec2 p) const
{
    if (m_transforms.empty())
        return p;
    // The third component of 1 lets the matrix's translation take effect; being affine, the result
    // needs no division.
    const glm::vec3 mapped = m_transforms.back() * glm::vec3(p, 1.0f);
    return glm::vec2(mapped);
}

Color DrawList2D::Tint(Color c) const
{
    if (!m_opacities.empty())
        c.a *= m_opacities.back();
    return c;
}

bool DrawList2D::IsVisible(const RectF& rect) const
{
    if (IsClippedAway())
        return false;
    return m_clips.empty() || !m_clips.back().Intersect(rect).IsEmpty();
}

bool DrawList2D::IsClippedAway() const
{
    // Full transparency counts as clipped away, so such draws add no vertices or batches.
    return (!m_clips.empty() && m_clips.back().IsEmpty()) ||
           (!m_opacities.empty() && m_opacities.back() <= 0.0f);
}

uint32_t DrawList2D::Reserve(const std::shared_ptr<const Image>& image, uint32_t vertexCount,
                             uint32_t indexCount)
{
    const bool clipped = !m_clips.empty();
    const RectF clip = clipped ? m_clips.back() : RectF{};
    // Only the last batch may be extended, because joining an earlier one would break painter's
    // order: images A, B, A make three batches. A clip change also starts a new one, as a batch
    // carries a single clip.
    if (m_batches.empty() || m_batches.back().image != image || m_batches.back().clipped != clipped ||
        (clipped && !(m_batches.back().clip == clip)))
        m_batches.push_back(Batch{image, clip, clipped, uint32_t(m_indices.size()), 0});
    // Counted before the indices exist, so the caller must append exactly the number of vertices
    // and indices it asked for, with no other Reserve in between.
    m_batches.back().indexCount += indexCount;
    const uint32_t base = uint32_t(m_vertices.size());
    m_vertices.reserve(m_vertices.size() + vertexCount);
    m_indices.reserve(m_indices.size() + indexCount);
    return base;
}

void DrawList2D::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                         const std::shared_ptr<const Image>& image, Color tint)
{
    if (IsClippedAway())
        return;
    const Color color = Tint(tint);
    if (!m_roundClips.empty())
    {
        // Takes the untransformed corners, which it maps itself, but a colour that already
        // includes the opacity.
        AddRoundClipped(corners, uvs, image, color);
        return;
    }
    const uint32_t base = Reserve(image, 4, 6);
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back(Vertex{Map(corners[i]), uvs[i], color});
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m_indices.push_back(base + i);
}

void DrawList2D::AddRoundClipped(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                                 const std::shared_ptr<const Image>& image, Color color)
{
    // The quad (a convex polygon with its uvs, in screen pixels) cut by each edge of a polygon
    // that follows the ellipse closely; uvs are linear along the quad's edges, so the cut points
    // take them by interpolation.
    struct Point
    {
        glm::vec2 p;
        glm::vec2 uv;
    };
    // Mapped first, because the ellipse is given in screen pixels and does not follow the
    // transform.
    std::vector<Point> poly;
    for (int i = 0; i < 4; ++i)
        poly.push_back({Map(corners[i]), uvs[i]});
    const RectF& e = m_roundClips.back();
    const glm::vec2 centre(e.x + e.w * 0.5f, e.y + e.h * 0.5f);
    const glm::vec2 radius(e.w * 0.5f, e.h * 0.5f);
    constexpr int kSides = 64;
    // Each side's line touches the ellipse at its middle from outside, so the cut hugs it.
    const float grow = 1.0f / std::cos(std::numbers::pi_v<float> / float(kSides));
    std::vector<Point> next;
    // Each pass keeps the part of the polygon on the inner side of one edge and hands it to the
    // next pass; a quad wholly outside ends up empty and stops the loop.
    for (int k = 0; k < kSides && !poly.empty(); ++k)
    {
        const float a0 = 2.0f * std::numbers::pi_v<float> * float(k) / float(kSides);
        const float a1 = 2.0f * std::numbers::pi_v<float> * float(k + 1) / float(kSides);
        const glm::vec2 p0 = centre + radius * grow * glm::vec2(std::cos(a0), std::sin(a0));
        const glm::vec2 p1 = centre + radius * grow * glm::vec2(std::cos(a1), std::sin(a1));
        const glm::vec2 edge = p1 - p0;
        // The sign of the cross product tells the side. The angle rises from p0 to p1, so the
        // centre gives a positive value; points on the line count as inside.
        const auto inside = [&](glm::vec2 q)
        { return edge.x * (q.y - p0.y) - edge.y * (q.x - p0.x) >= 0.0f; };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i)
        {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a.p);
            const bool inb = inside(b.p);
            if (ina)
                next.push_back(a);
            if (ina != inb)
            {
                const float da = edge.x * (a.p.y - p0.y) - edge.y * (a.p.x - p0.x);
                const float db = edge.x * (b.p.y - p0.y) - edge.y * (b.p.x - p0.x);
                // One distance is negative and the other is not, so the divisor cannot be zero and
                // t stays within 0..1. With da = 3 and db = -1, t is 0.75.
                const float t = da / (da - db);
                next.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
            }
        }
        poly.swap(next);
    }
    // Fewer than three points enclose no area, and count - 2 below would wrap around for an
    // unsigned count under 2.
    if (poly.size() < 3)
        return;
    const uint32_t count = uint32_t(poly.size());
    const uint32_t base = Reserve(image, count, (count - 2) * 3);
    for (const Point& q : poly)
        m_vertices.push_back(Vertex{q.p, q.uv, color});
    // The cut polygon is still convex, so a fan from its first point covers it: 5 points give 3
    // triangles.
    for (uint32_t i = 1; i + 1 < count; ++i)
        for (const uint32_t v : {0u, i, i + 1})
            m_indices.push_back(base + v);
}

void DrawList2D::DrawQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                          const std::shared_ptr<const Image>& image, Color tint)
{
    AddQuad(corners, uvs, image, tint);
}

void DrawList2D::FillRect(const RectF& rect, Color color)
{
    DrawImage(rect, nullptr, color);
}

void DrawList2D::DrawImage(const RectF& rect, const std::shared_ptr<const Image>& image, Color tint,
                           const RectF& uv)
{
    if (rect.IsEmpty())
        return;
    const glm::vec2 corners[4] = {
        {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    const glm::vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.Right(), uv.y}, {uv.Right(), uv.Bottom()}, {uv.x, uv.Bottom()}};
    AddQuad(corners, uvs, image, tint);
}

void DrawList2D::DrawNineSlice(const RectF& rect, const std::shared_ptr<const Image>& image,
                               const NineSlice& borders, Color tint, float borderScale)
{
    if (rect.IsEmpty())
        return;
    if (!image || image->IsEmpty())
    {
        // With no image size to divide by, the borders cannot become uvs, so the whole rect is
        // drawn as one piece.
        DrawImage(rect, image, tint);
        return;
    }
    const float imageW = float(image->Width());
    const float imageH = float(image->Height());
    // Destination border sizes, shrunk together when the corners would overlap.
    float left = borders.left * borderScale;
    float right = borders.right * borderScale;
    float top = borders.top * borderScale;
    float bottom = borders.bottom * borderScale;
    // Borders of 20 + 20 in a width of 30 give k = 0.75, so each becomes 15 and the middle column
    // has no width. The sum check prevents a division by zero.
    if (left + right > rect.w && left + right > 0.0f)
    {
        const float k = rect.w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.h && top + bottom > 0.0f)
    {
        const float k = rect.h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.Right() - right, rect.Right()};
    const float ys[4] = {rect.y, rect.y + top, rect.Bottom() - bottom, rect.Bottom()};
    // The uvs use the unscaled source borders, so a shrunken or enlarged corner still shows its
    // whole piece of the image.
    const float us[4] = {0.0f, borders.left / imageW, 1.0f - borders.right / imageW, 1.0f};
    const float vs[4] = {0.0f, borders.top / imageH, 1.0f - borders.bottom / imageH, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            const RectF cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const RectF cellUv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            DrawImage(cell, image, tint, cellUv);
        }
}

void DrawList2D::DrawImageFilled(const RectF& rect, const std::shared_ptr<const Image>& image, Color tint,
                                 FillMethod method, float amount, bool fromEnd)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (rect.IsEmpty() || amount <= 0.0f)
        return;
    if (method == FillMethod::Horizontal)
    {
        // Position and uv are cut alike, so the image is revealed, not squeezed. At width 200,
        // amount 0.25 and fromEnd, the last 50 pixels show u from 0.75 to 1.
        const float w = rect.w * amount;
        const RectF part{fromEnd ? rect.Right() - w : rect.x, rect.y, w, rect.h};
        DrawImage(part, image, tint, RectF{fromEnd ? 1.0f - amount : 0.0f, 0.0f, amount, 1.0f});
        return;
    }
    if (method == FillMethod::Vertical)
    {
        const float h = rect.h * amount;
        // Y points down, so filling from the bottom moves the top edge: height 100 at amount 0.3
        // starts 70 down, with v from 0.7.
        const RectF part{rect.x, fromEnd ? rect.y : rect.Bottom() - h, rect.w, h};
        DrawImage(part, image, tint, RectF{0.0f, fromEnd ? 0.0f : 1.0f - amount, 1.0f, amount});
        return;
    }

    // Radial: a fan from the centre; the sweep is split at the rectangle's corners so every
    // triangle's outer edge lies on one side of the rectangle.
    if (IsClippedAway())
        return;
    const float halfW = rect.w * 0.5f;
    const float halfH = rect.h * 0.5f;
    const glm::vec2 centre(rect.x + halfW, rect.y + halfH);
    constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    const float sweep = amount * TwoPi;
    // Angle from straight up to the top right corner: 45 degrees for a square. The other three
    // corners follow by symmetry, which also holds for the mirrored sweep.
    const float corner = std::atan2(halfW, halfH);
    // Must stay in rising order for the fan. A square at amount 0.5 gives 0, 45, 135 and 180
    // degrees, thus three triangles.
    std::vector<float> angles{0.0f};
    for (const float a :
         {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner, TwoPi - corner})
        if (a < sweep)
            angles.push_back(a);
    angles.push_back(sweep);

    const auto boundary = [&](float angle)
    {
        const float dx = std::sin(angle) * (fromEnd ? -1.0f : 1.0f);
        const float dy = -std::cos(angle);
        // The nearer of the two side distances is where the ray leaves the rectangle. A ray
        // parallel to a side gets a huge distance, so the other side decides.
        const float t = std::min(std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : 1e30f,
                                 std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : 1e30f);
        return centre + glm::vec2(dx, dy) * t;
    };
    const auto uvOf = [&](glm::vec2 p)
    { return glm::vec2((p.x - rect.x) / rect.w, (p.y - rect.y) / rect.h); };

    const Color color = Tint(tint);
    const uint32_t segments = uint32_t(angles.size() - 1);
    // One centre vertex plus one per angle, which is one more than the segments. At a full sweep
    // the last point falls on the first and closes the ring.
    const uint32_t base = Reserve(image, segments + 2, segments * 3);
    m_vertices.push_back(Vertex{Map(centre), glm::vec2(0.5f), color});
    for (const float a : angles)
    {
        const glm::vec2 p = boundary(a);
        m_vertices.push_back(Vertex{Map(p), uvOf(p), color});
    }
    for (uint32_t i = 0; i < segments; ++i)
    {
        m_indices.push_back(base);
        m_indices.push_back(base + 1 + i);
        m_indices.push_back(base + 2 + i);
    }
}

void DrawList2D::DrawText(TextCache& text, std::string_view utf8, const RectF& box, const TextStyle& style)
{
    if (utf8.empty() || IsClippedAway())
        return;
    // Only the box size goes into the layout; line offsets are relative to the box, so its
    // position is added when drawing.
    const TextLayout layout = text.Layout(utf8, style, glm::vec2(box.w, box.h));
    for (const TextLayout::Line& line : layout.lines)
    {
        if (line.text.empty())
            continue;
        const std::shared_ptr<const Image> image = text.LineImage(style.font, style.pixelSize, line.text);
        if (image->IsEmpty())
            continue;
        // Drawn at the line image's own pixel size, so the text is not stretched to the box.
        DrawImage(RectF{box.x + line.offset.x, box.y + line.offset.y, float(image->Width()),
                        float(image->Height())},
                  image, style.color);
    }
}
} // namespace zorvo::render
