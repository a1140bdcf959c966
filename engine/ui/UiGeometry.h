#pragma once
// Small geometry for the widget tree: rectangles and 2D affine maps in canvas units.
//
// Canvas space has its origin at the bottom left of the canvas and y up, like the touch positions;
// only drawing flips to the draw list's y-down pixels. Affine maps are glm::mat3 with column
// vectors (third row 0 0 1).

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace zorvo::ui
{
struct Rect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPosSize(glm::vec2 pos, glm::vec2 size) { return Rect{pos, pos + size}; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Half-open on the max side, so two touching rects never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    Rect Intersect(const Rect& o) const
    {
        const glm::vec2 lo = glm::max(min, o.min);
        return Rect{lo, glm::max(lo, glm::min(max, o.max))};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

namespace affine
{
inline glm::mat3 Translate(glm::vec2 t)
{
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
inline glm::mat3 Scale(glm::vec2 s)
{
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
// Counter-clockwise by degrees (y up).
inline glm::mat3 Rotate(float degrees)
{
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p)
{
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return glm::vec2(r.x, r.y);
}
// Bounding box of a rect mapped by m.
inline Rect Bounds(const glm::mat3& m, const Rect& r)
{
    const glm::vec2 a = Apply(m, r.min);
    const glm::vec2 b = Apply(m, glm::vec2(r.max.x, r.min.y));
    const glm::vec2 c = Apply(m, r.max);
    const glm::vec2 d = Apply(m, glm::vec2(r.min.x, r.max.y));
    return Rect{glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}
// True when m only scales and translates (no rotation or shear).
inline bool IsAxisAligned(const glm::mat3& m)
{
    return std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f;
}
} // namespace affine
} // namespace zorvo::ui
