#include "engine/physics/CollisionShape.h"

#include "engine/core/Log.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <xmmintrin.h>

namespace zorvo
{
namespace
{
// Hull margin: Bullet rounds a hull outward by its margin, so the hull is shrunk by the same amount
// first and the surface stays where the points put it. Small against a pin's 6 cm radius.
constexpr float kHullMargin = 0.004f;
constexpr float kBoxMargin = 0.01f;

struct MassProperties
{
    double volume = 0.0;
    btVector3 centroid{0, 0, 0};
    btVector3 unitInertia{0, 0, 0};
};

// Volume, centroid and diagonal inertia per unit mass of a closed convex polyhedron, summed over the
// tetrahedra that its faces form with the origin.
MassProperties PolyhedronMass(const btConvexHullComputer& hull)
{
    double volume = 0.0;
    double first[3] = {0, 0, 0};
    double second[3][3] = {};
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* const start = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[start->getSourceVertex()];
        const btConvexHullComputer::Edge* edge = start->getNextEdgeOfFace();
        while (edge->getTargetVertex() != start->getSourceVertex())
        {
            const btVector3& b = hull.vertices[edge->getSourceVertex()];
            const btVector3& c = hull.vertices[edge->getTargetVertex()];
            const double p[3][3] = {{a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}, {c.x(), c.y(), c.z()}};
            const double v = (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                              p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
                             6.0;
            volume += v;
            double sum[3];
            for (int i = 0; i < 3; ++i)
            {
                sum[i] = p[0][i] + p[1][i] + p[2][i];
                first[i] += v * sum[i] / 4.0;
            }
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    second[i][j] +=
                        v / 20.0 *
                        (p[0][i] * p[0][j] + p[1][i] * p[1][j] + p[2][i] * p[2][j] + sum[i] * sum[j]);
            edge = edge->getNextEdgeOfFace();
        }
    }
    MassProperties out;
    if (std::abs(volume) < 1e-12)
        return out;
    const double g[3] = {first[0] / volume, first[1] / volume, first[2] / volume};
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = second[i][j] / volume - g[i] * g[j];
    out.volume = std::abs(volume);
    out.centroid = btVector3(btScalar(g[0]), btScalar(g[1]), btScalar(g[2]));
    out.unitInertia =
        btVector3(btScalar(c[1][1] + c[2][2]), btScalar(c[0][0] + c[2][2]), btScalar(c[0][0] + c[1][1]));
    return out;
}

// The hull's vertices moved inward so that every face plane moves in by at least `inset`. Bullet then
// adds the margin back outward, which leaves the surface where the points put it, with no more
// vertices than the hull has (Bullet's own shrink bevels every edge and triples the count, and the
// support search of a hull is linear in its vertices).
std::vector<btVector3> InsetVertices(const btConvexHullComputer& hull, float inset)
{
    const int count = hull.vertices.size();
    std::vector<btVector3> normalSum(static_cast<std::size_t>(count), btVector3(0, 0, 0));
    std::vector<std::vector<btVector3>> faceNormals(static_cast<std::size_t>(count));
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* const start = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[start->getSourceVertex()];
        const btVector3& b = hull.vertices[start->getTargetVertex()];
        const btVector3& c = hull.vertices[start->getNextEdgeOfFace()->getTargetVertex()];
        btVector3 n = (b - a).cross(c - a);
        if (n.length2() < 1e-20f)
            continue;
        n.normalize();
        const btConvexHullComputer::Edge* edge = start;
        do
        {
            const auto v = static_cast<std::size_t>(edge->getSourceVertex());
            normalSum[v] += n;
            faceNormals[v].push_back(n);
            edge = edge->getNextEdgeOfFace();
        } while (edge != start);
    }
    std::vector<btVector3> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const auto v = static_cast<std::size_t>(i);
        btVector3 dir = normalSum[v];
        if (dir.length2() < 1e-20f)
        {
            out.push_back(hull.vertices[i]);
            continue;
        }
        dir.normalize();
        btScalar leastCos = 1;
        for (const btVector3& n : faceNormals[v])
            leastCos = std::min(leastCos, dir.dot(n));
        out.push_back(hull.vertices[i] - dir * (inset / std::max(leastCos, btScalar(0.3))));
    }
    return out;
}

// Dot products of four vertices, summed in Bullet's order: (x dx + y dy) + z dz, so that every
// search below rounds alike and picks the vertex Bullet's own scan picks.
inline __m128 Dots4(const float* x, const float* y, const float* z, __m128 dx, __m128 dy, __m128 dz)
{
    const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(x), dx), _mm_mul_ps(_mm_loadu_ps(y), dy));
    return _mm_add_ps(xy, _mm_mul_ps(_mm_loadu_ps(z), dz));
}

inline float HorizontalMax(__m128 v)
{
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtss_f32(v);
}

// A turned hull's vertices as rings: levels of equal height, each a regular polygon of the same
// count at the same angles about its own centre (a pin, a bottle, a cylinder). Along any direction
// that is not nearly vertical, every ring's farthest vertex sits at the same angle, the one whose
// spoke points most along the direction, or next to it when two nearly tie; so the search asks the
// spokes for that angle, then only three vertices of each ring. Vertices that fit no ring (an apex,
// a tiny ring near the axis) are asked always.
class HullRings
{
public:
    static constexpr int kMaxCount = 32;     // corners of a ring
    static constexpr int kMaxRingGroups = 4; // rings, in groups of four

    // The rings of the points, or an empty (unusable) set when they are not turned that way.
    static HullRings Find(const std::vector<btVector3>& points);
    bool Usable() const { return m_count > 0; }

    // The first vertex (by index into the points) of greatest dot product with dir, as a scan of
    // all points finds it; -1 when dir is too near the rings' axis for the short search.
    int Search(const btVector3& dir) const;

private:
    int m_count = 0;                  // corners per ring
    int m_groups = 0;                 // rings / 4, rounded up; padding repeats ring 0
    std::vector<float> m_spokeX;      // the first ring's unit spokes, padded to whole groups of four
    std::vector<float> m_spokeZ;      //   with copies of the first, which never wins over it
    std::vector<int> m_before;        // the corner before and after corner k
    std::vector<int> m_after;         //
    std::vector<float> m_x, m_y, m_z; // corner k of ring r at k * 4 * m_groups + r
    std::vector<float> m_order;       // same layout: the vertex's index into the points
    std::vector<int> m_loose;         // points in no ring, by index
    std::vector<float> m_looseX, m_looseY, m_looseZ, m_looseOrder; // the same, padded to groups of four
};

// The levels of a turned hull's vertices that are rings: 6 to 32 corners about the level's own
// centre, near enough to one regular polygon, one radius and one height that along any direction the
// short search answers (not steeper than 10 : 1 to the axis) the ring's farthest corner lies within
// one corner of the spoke that points most along the direction (see HullRings). Each ring comes by
// angle, turned so that its corner k lies at spoke k, the spokes being the regular polygon through
// the first corner of the most even ring. Everything else goes to `loose`.
struct Ring
{
    std::vector<int> vertices; // corner k at spoke k
    float firstAngle = 0.0f;   // spoke 0's angle, the same for every ring
};

std::vector<Ring> FindRings(const std::vector<btVector3>& points, std::vector<int>& loose)
{
    constexpr float levelTolerance = 3e-4f; // m: one height (the inset splits a level by tenths of a mm)
    constexpr float slope = 10.0f;          // steepest direction, |dy| over |dxz|, of the short search
    constexpr float safety = 1e-5f;         // m, left over the worst case for rounding
    constexpr int minCount = 6;
    constexpr int maxCount = 32;
    const float pi = std::numbers::pi_v<float>;
    btVector3 lo = points[0];
    btVector3 hi = points[0];
    for (const btVector3& p : points)
    {
        lo.setMin(p);
        hi.setMax(p);
    }
    const float extent = (hi - lo).length();
    std::vector<int> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return points[std::size_t(a)].y() < points[std::size_t(b)].y(); });
    struct Level
    {
        std::vector<std::pair<float, int>> byAngle;
        float yMin = 0.0f, yMax = 0.0f, rMin = 0.0f, rMax = 0.0f;
    };
    std::vector<Level> levels;
    for (std::size_t start = 0; start < order.size();)
    {
        std::size_t end = start + 1;
        const float y0 = points[std::size_t(order[start])].y();
        while (end < order.size() && points[std::size_t(order[end])].y() - y0 <= levelTolerance)
            ++end;
        const std::vector<int> level(order.begin() + std::ptrdiff_t(start),
                                     order.begin() + std::ptrdiff_t(end));
        start = end;
        const int count = static_cast<int>(level.size());
        if (count < minCount || count > maxCount)
        {
            loose.insert(loose.end(), level.begin(), level.end());
            continue;
        }
        float cx = 0.0f;
        float cz = 0.0f;
        for (const int v : level)
        {
            cx += points[std::size_t(v)].x();
            cz += points[std::size_t(v)].z();
        }
        cx /= float(count);
        cz /= float(count);
        Level l;
        l.yMin = y0;
        l.yMax = points[std::size_t(level.back())].y();
        l.rMin = SIMD_INFINITY;
        for (const int v : level)
        {
            const float x = points[std::size_t(v)].x() - cx;
            const float z = points[std::size_t(v)].z() - cz;
            const float r = std::sqrt(x * x + z * z);
            l.rMin = std::min(l.rMin, r);
            l.rMax = std::max(l.rMax, r);
            l.byAngle.emplace_back(std::atan2(z, x), v);
        }
        std::sort(l.byAngle.begin(), l.byAngle.end());
        if (l.rMin < 0.02f * extent)
        {
            loose.insert(loose.end(), level.begin(), level.end());
            continue;
        }
        levels.push_back(std::move(l));
    }
    if (levels.empty())
        return {};
    // The spokes: through the first corner of the most even level, of its count.
    const Level* even = &levels[0];
    for (const Level& l : levels)
        if ((l.rMax - l.rMin) / l.rMax < (even->rMax - even->rMin) / even->rMax)
            even = &l;
    const int count = static_cast<int>(even->byAngle.size());
    const float step = 2.0f * pi / float(count);
    const float base = even->byAngle[0].first;
    const float gap = std::cos(pi / float(count)) - std::cos(3.0f * pi / float(count));
    auto wrap = [&](float a) { return a - 2.0f * pi * std::round(a / (2.0f * pi)); };
    std::vector<Ring> rings;
    for (const Level& l : levels)
    {
        bool ring = static_cast<int>(l.byAngle.size()) == count;
        Ring r;
        r.firstAngle = base;
        float off = 0.0f; // worst angle off its spoke
        if (ring)
        {
            const int turn = static_cast<int>(std::lround(wrap(l.byAngle[0].first - base) / step));
            r.vertices.resize(std::size_t(count));
            for (int j = 0; j < count; ++j)
            {
                const int k = ((j + turn) % count + count) % count;
                r.vertices[std::size_t(k)] = l.byAngle[std::size_t(j)].second;
                off =
                    std::max(off, std::abs(wrap(l.byAngle[std::size_t(j)].first - (base + step * float(k)))));
            }
            ring =
                l.rMax * gap - (l.rMax - l.rMin) - 2.0f * off * l.rMax - slope * (l.yMax - l.yMin) > safety;
        }
        if (ring)
            rings.push_back(std::move(r));
        else
            for (const auto& [angle, v] : l.byAngle)
                loose.push_back(v);
    }
    return rings;
}

HullRings HullRings::Find(const std::vector<btVector3>& points)
{
    HullRings out;
    if (points.size() < 32)
        return out;
    const std::vector<Ring> rings = FindRings(points, out.m_loose);
    // Worth it only while most vertices sit in rings.
    if (rings.size() < 2 || out.m_loose.size() > points.size() / 3)
    {
        out.m_loose.clear();
        return out;
    }
    const int count = static_cast<int>(rings[0].vertices.size());
    const int groups = static_cast<int>((rings.size() + 3) / 4);
    if (count > kMaxCount || groups > kMaxRingGroups)
    {
        out.m_loose.clear();
        return out;
    }
    const float step = 2.0f * std::numbers::pi_v<float> / float(count);
    out.m_count = count;
    out.m_groups = groups;
    const int stride = 4 * groups;
    const std::size_t cells = std::size_t(count) * std::size_t(stride);
    out.m_x.resize(cells);
    out.m_y.resize(cells);
    out.m_z.resize(cells);
    out.m_order.resize(cells);
    for (int k = 0; k < count; ++k)
    {
        out.m_before.push_back((k + count - 1) % count);
        out.m_after.push_back((k + 1) % count);
        for (int r = 0; r < stride; ++r)
        {
            const std::size_t ring = std::size_t(r) < rings.size() ? std::size_t(r) : 0;
            const int v = rings[ring].vertices[std::size_t(k)];
            const std::size_t cell = std::size_t(k) * std::size_t(stride) + std::size_t(r);
            out.m_x[cell] = points[std::size_t(v)].x();
            out.m_y[cell] = points[std::size_t(v)].y();
            out.m_z[cell] = points[std::size_t(v)].z();
            out.m_order[cell] = float(v);
        }
    }
    const std::size_t spokes = std::size_t(count + 3) / 4 * 4;
    out.m_spokeX.resize(spokes);
    out.m_spokeZ.resize(spokes);
    for (std::size_t k = 0; k < spokes; ++k)
    {
        const float a = rings[0].firstAngle + step * float(k < std::size_t(count) ? k : 0);
        out.m_spokeX[k] = std::cos(a);
        out.m_spokeZ[k] = std::sin(a);
    }
    std::sort(out.m_loose.begin(), out.m_loose.end());
    // Padded to whole groups of four with copies of the first, which never wins over it.
    const std::size_t loosePadded = (out.m_loose.size() + 3) / 4 * 4;
    for (std::size_t i = 0; i < loosePadded; ++i)
    {
        const int v = out.m_loose.empty() ? -1 : out.m_loose[i < out.m_loose.size() ? i : 0];
        if (v < 0)
            break;
        out.m_looseX.push_back(points[std::size_t(v)].x());
        out.m_looseY.push_back(points[std::size_t(v)].y());
        out.m_looseZ.push_back(points[std::size_t(v)].z());
        out.m_looseOrder.push_back(float(v));
    }
    return out;
}

int HullRings::Search(const btVector3& dir) const
{
    const float horizontal = dir.x() * dir.x() + dir.z() * dir.z();
    // Near the axis every corner of a ring nearly ties and rounding decides; NaN lands here too.
    // Steeper than 10 : 1 the rings' corners may stray more than the rings were checked for.
    if (!(horizontal > 0.01f * (horizontal + dir.y() * dir.y())))
        return -1;
    const __m128 dx = _mm_set1_ps(dir.x());
    const __m128 dy = _mm_set1_ps(dir.y());
    const __m128 dz = _mm_set1_ps(dir.z());
    // The spoke most along the direction (the first of equals).
    const int spokeGroups = (m_count + 3) / 4;
    __m128 along[kMaxCount / 4];
    __m128 best = _mm_set1_ps(-SIMD_INFINITY);
    for (int g = 0; g < spokeGroups; ++g)
    {
        along[g] = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m_spokeX[std::size_t(4 * g)]), dx),
                              _mm_mul_ps(_mm_loadu_ps(&m_spokeZ[std::size_t(4 * g)]), dz));
        best = _mm_max_ps(best, along[g]);
    }
    const __m128 top = _mm_set1_ps(HorizontalMax(best));
    unsigned reached = 0;
    for (int g = 0; g < spokeGroups; ++g)
        reached |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(along[g], top))) << (4 * g);
    const int spoke = reached ? __builtin_ctz(reached) : 0;
    // That corner and its two neighbours in every ring, then the loose points.
    const int columns[3] = {m_before[std::size_t(spoke)], spoke, m_after[std::size_t(spoke)]};
    const std::size_t stride = std::size_t(4 * m_groups);
    __m128 dots[3][kMaxRingGroups];
    __m128 most = _mm_set1_ps(-SIMD_INFINITY);
    for (int c = 0; c < 3; ++c)
        for (int g = 0; g < m_groups; ++g)
        {
            const std::size_t cell = std::size_t(columns[c]) * stride + std::size_t(4 * g);
            dots[c][g] = Dots4(&m_x[cell], &m_y[cell], &m_z[cell], dx, dy, dz);
            most = _mm_max_ps(most, dots[c][g]);
        }
    for (std::size_t i = 0; i < m_looseX.size(); i += 4)
        most = _mm_max_ps(most, Dots4(&m_looseX[i], &m_looseY[i], &m_looseZ[i], dx, dy, dz));
    const float greatest = HorizontalMax(most);
    // The first of the vertices that reach it, as the scan would meet them (indices as floats,
    // exact below 2^24, so that the least of them is one packed minimum).
    const __m128 target = _mm_set1_ps(greatest);
    const __m128 none = _mm_set1_ps(SIMD_INFINITY);
    __m128 least = none;
    for (int c = 0; c < 3; ++c)
        for (int g = 0; g < m_groups; ++g)
        {
            const std::size_t cell = std::size_t(columns[c]) * stride + std::size_t(4 * g);
            const __m128 hit = _mm_cmpeq_ps(dots[c][g], target);
            const __m128 index = _mm_loadu_ps(&m_order[cell]);
            least = _mm_min_ps(least, _mm_or_ps(_mm_and_ps(hit, index), _mm_andnot_ps(hit, none)));
        }
    for (std::size_t i = 0; i < m_looseX.size(); i += 4)
    {
        const __m128 hit = _mm_cmpeq_ps(Dots4(&m_looseX[i], &m_looseY[i], &m_looseZ[i], dx, dy, dz), target);
        const __m128 index = _mm_loadu_ps(&m_looseOrder[i]);
        least = _mm_min_ps(least, _mm_or_ps(_mm_and_ps(hit, index), _mm_andnot_ps(hit, none)));
    }
    least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
    least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
    const float leastIndex = _mm_cvtss_f32(least);
    const int first =
        leastIndex < SIMD_INFINITY ? static_cast<int>(leastIndex) : std::numeric_limits<int>::max();
    return first == std::numeric_limits<int>::max() ? -1 : first;
}

// A hull whose support search, the inner loop of every hull contact, scans its vertices four at a
// time, or for a turned hull asks its rings (HullRings). It returns what Bullet's own scan returns,
// the first vertex of greatest dot product with the dot products rounded alike, so contacts come
// out bit for bit the same. Bullet inlines its one-at-a-time scan for the plain hull type, so this
// one reports the custom polyhedral type (it still is a btConvexHullShape) and answers through the
// virtual support functions.
class PackedHullShape final : public btConvexHullShape
{
public:
    explicit PackedHullShape(const std::vector<btVector3>& points) : m_rings(HullRings::Find(points))
    {
        m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;
        for (const btVector3& p : points)
            addPoint(p, false);
        // Padded to whole groups of four with copies of the first vertex, which never wins over it.
        const std::size_t padded = (points.size() + 3) / 4 * 4;
        m_x.assign(padded, points.front().x());
        m_y.assign(padded, points.front().y());
        m_z.assign(padded, points.front().z());
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            m_x[i] = points[i].x();
            m_y[i] = points[i].y();
            m_z[i] = points[i].z();
        }
    }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& dir) const override
    {
        if (m_rings.Usable())
            if (const int v = m_rings.Search(dir); v >= 0)
                return getUnscaledPoints()[v];
        return getUnscaledPoints()[Scan(dir)];
    }

    // As Bullet does for its own hulls: the search with the unit direction, then the margin along it.
    btVector3 localGetSupportingVertex(const btVector3& dir) const override
    {
        btVector3 unit = dir;
        if (unit.length2() < SIMD_EPSILON * SIMD_EPSILON)
            unit.setValue(-1, -1, -1);
        unit.normalize();
        return localGetSupportingVertexWithoutMargin(unit) + getMargin() * unit;
    }

    // Every vertex, four at a time: the first of greatest dot product.
    int Scan(const btVector3& dir) const
    {
        const std::size_t padded = m_x.size();
        const __m128 dx = _mm_set1_ps(dir.x());
        const __m128 dy = _mm_set1_ps(dir.y());
        const __m128 dz = _mm_set1_ps(dir.z());
        __m128 best = _mm_set1_ps(-SIMD_INFINITY);
        for (std::size_t i = 0; i < padded; i += 4)
            best = _mm_max_ps(best, Dots4(&m_x[i], &m_y[i], &m_z[i], dx, dy, dz));
        const __m128 top = _mm_set1_ps(HorizontalMax(best));
        for (std::size_t i = 0; i < padded; i += 4)
            if (const int mask =
                    _mm_movemask_ps(_mm_cmpeq_ps(Dots4(&m_x[i], &m_y[i], &m_z[i], dx, dy, dz), top)))
                return static_cast<int>(i) + __builtin_ctz(static_cast<unsigned>(mask));
        return 0; // a direction with no order (NaN): Bullet's answer too
    }

private:
    HullRings m_rings;
    std::vector<float> m_x, m_y, m_z; // the vertices by coordinate, padded
};

} // namespace

CollisionShape::CollisionShape() = default;
CollisionShape::~CollisionShape() = default;
CollisionShape::CollisionShape(CollisionShape&&) noexcept = default;
CollisionShape& CollisionShape::operator=(CollisionShape&&) noexcept = default;

std::pair<Vec3, Vec3> CollisionShape::Bounds() const
{
    btVector3 lo;
    btVector3 hi;
    m_shape->getAabb(btTransform::getIdentity(), lo, hi);
    return {Vec3(lo.x(), lo.y(), lo.z()), Vec3(hi.x(), hi.y(), hi.z())};
}

std::shared_ptr<CollisionShape> CollisionShape::Sphere(float radius, Vec3 center)
{
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::Sphere;
    s->m_center = center;
    s->m_shape = std::make_unique<btSphereShape>(radius);
    s->m_unitInertia = Vec3(0.4f * radius * radius);
    s->m_innerRadius = radius;
    s->m_volume = 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
    return s;
}

std::shared_ptr<CollisionShape> CollisionShape::Box(Vec3 halfExtents, Vec3 center)
{
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::Box;
    s->m_center = center;
    auto box = std::make_unique<btBoxShape>(btVector3(halfExtents.x, halfExtents.y, halfExtents.z));
    // Bullet keeps a box's margin inside its extents but rounds its edges by it; 4 cm (the default)
    // would round a gutter lip or a pin-sized box visibly.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
    s->m_shape = std::move(box);
    const Vec3 sq = halfExtents * halfExtents;
    s->m_unitInertia = Vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) / 3.0f;
    s->m_innerRadius = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    s->m_volume = 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    return s;
}

std::shared_ptr<CollisionShape> CollisionShape::Capsule(float radius, float height, Vec3 center)
{
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::Capsule;
    s->m_center = center;
    const float h = std::max(0.0f, height - 2.0f * radius); // cylinder part
    s->m_shape = std::make_unique<btCapsuleShape>(radius, h);
    // Cylinder plus two hemispheres, mass split by volume.
    const float pi = std::numbers::pi_v<float>;
    const float r2 = radius * radius;
    const float vCyl = pi * r2 * h;
    const float vSph = 4.0f / 3.0f * pi * r2 * radius;
    const float mc = vCyl / (vCyl + vSph);
    const float ms = vSph / (vCyl + vSph);
    const float iy = mc * r2 * 0.5f + ms * 0.4f * r2;
    const float ix =
        mc * (h * h / 12.0f + r2 / 4.0f) + ms * (0.4f * r2 + h * h / 4.0f + 3.0f * h * radius / 8.0f);
    s->m_unitInertia = Vec3(ix, iy, ix);
    s->m_innerRadius = radius;
    s->m_volume = vCyl + vSph;
    return s;
}

namespace
{
// One convex hull of the points, its vertices about its own volume centroid; null (logged) when
// the points span no volume.
struct BuiltHull
{
    std::unique_ptr<PackedHullShape> shape;
    MassProperties mass;
    std::vector<glm::vec4> planes; // the faces, about the centroid
};

// The hull's face planes about `origin`: outward normal, offset.
std::vector<glm::vec4> FacePlanes(const btConvexHullComputer& hull, const btVector3& origin)
{
    std::vector<glm::vec4> planes;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* const start = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[start->getSourceVertex()] - origin;
        const btVector3 b = hull.vertices[start->getTargetVertex()] - origin;
        const btVector3 c = hull.vertices[start->getNextEdgeOfFace()->getTargetVertex()] - origin;
        btVector3 n = (b - a).cross(c - a);
        if (n.length2() < 1e-20f)
            continue;
        n.normalize();
        planes.emplace_back(n.x(), n.y(), n.z(), n.dot(a));
    }
    return planes;
}

BuiltHull BuildHull(std::span<const Vec3> points)
{
    if (points.size() < 4)
    {
        log::Error("physics: a convex hull needs at least 4 points, got {}", points.size());
        return {};
    }
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (const Vec3& p : points)
    {
        coords.push_back(p.x);
        coords.push_back(p.y);
        coords.push_back(p.z);
    }
    btConvexHullComputer exact;
    exact.compute(coords.data(), 3 * sizeof(float), static_cast<int>(points.size()), 0.0f, 0.0f);
    BuiltHull out;
    out.mass = PolyhedronMass(exact);
    if (out.mass.volume <= 1e-12)
    {
        log::Error("physics: convex hull of {} points has no volume", points.size());
        return {};
    }
    out.planes = FacePlanes(exact, out.mass.centroid);
    std::vector<btVector3> vertices = InsetVertices(exact, kHullMargin);
    for (btVector3& v : vertices)
        v -= out.mass.centroid;
    out.shape = std::make_unique<PackedHullShape>(vertices);
    // The margin first: the cached bounds are measured with the margin the hull has then.
    out.shape->setMargin(kHullMargin);
    out.shape->recalcLocalAabb();
    return out;
}

// Half the smallest half-extent of a shape's bounds: the radius of a sphere that fits inside any
// reasonably round shape.
float InnerRadiusOf(const btCollisionShape& shape)
{
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    return 0.5f * std::min({half.x(), half.y(), half.z()});
}
} // namespace

std::shared_ptr<CollisionShape> CollisionShape::ConvexHull(std::span<const Vec3> points)
{
    BuiltHull hull = BuildHull(points);
    if (!hull.shape)
        return nullptr;
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::ConvexHull;
    const MassProperties& mass = hull.mass;
    s->m_center = Vec3(mass.centroid.x(), mass.centroid.y(), mass.centroid.z());
    s->m_unitInertia = Vec3(mass.unitInertia.x(), mass.unitInertia.y(), mass.unitInertia.z());
    s->m_innerRadius = InnerRadiusOf(*hull.shape);
    s->m_volume = static_cast<float>(mass.volume);
    s->m_facePlanes.push_back(std::move(hull.planes));
    s->m_shape = std::move(hull.shape);
    return s;
}

std::shared_ptr<CollisionShape> CollisionShape::ConvexPieces(std::span<const std::vector<Vec3>> pieces,
                                                             Vec3 center)
{
    if (pieces.empty())
    {
        log::Error("physics: a shape of convex pieces needs at least one piece");
        return nullptr;
    }
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::ConvexPieces;
    s->m_center = center;
    // Two or three pieces: a bounding-volume tree over them costs more than it saves.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(pieces.size()));
    double volume = 0.0;
    Vec3 inertia(0.0f); // summed volume x unit inertia about the centre
    for (const std::vector<Vec3>& points : pieces)
    {
        BuiltHull hull = BuildHull(points);
        if (!hull.shape)
            return nullptr;
        const btVector3 offset = hull.mass.centroid - btVector3(center.x, center.y, center.z);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), offset), hull.shape.get());
        for (glm::vec4& plane : hull.planes)
            plane.w += plane.x * offset.x() + plane.y * offset.y() + plane.z * offset.z();
        s->m_facePlanes.push_back(std::move(hull.planes));
        const btVector3& u = hull.mass.unitInertia;
        const btVector3 d2 = offset * offset;
        const float v = static_cast<float>(hull.mass.volume);
        inertia += v * Vec3(u.x() + d2.y() + d2.z(), u.y() + d2.x() + d2.z(), u.z() + d2.x() + d2.y());
        volume += hull.mass.volume;
        s->m_children.push_back(std::move(hull.shape));
    }
    compound->recalculateLocalAabb();
    s->m_unitInertia = inertia / static_cast<float>(volume);
    s->m_volume = static_cast<float>(volume);
    s->m_innerRadius = InnerRadiusOf(*compound);
    s->m_shape = std::move(compound);
    return s;
}

std::shared_ptr<CollisionShape> CollisionShape::Compound(std::span<const ShapePart> parts, Vec3 center)
{
    if (parts.empty())
    {
        log::Error("physics: a compound shape needs at least one part");
        return nullptr;
    }
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::Compound;
    s->m_center = center;
    auto compound = std::make_unique<btCompoundShape>(parts.size() > 4, static_cast<int>(parts.size()));
    double volume = 0.0;
    Vec3 inertia(0.0f); // summed volume x unit inertia about the centre
    for (const ShapePart& part : parts)
    {
        if (!part.shape || part.shape->IsStaticOnly() || part.shape->Kind() == ShapeKind::Compound)
        {
            log::Error("physics: a compound part must be a sphere, box, capsule, hull or pieces");
            return nullptr;
        }
        const Quat q = glm::normalize(part.rotation);
        // The part's own centre, in the compound's frame about `center`.
        const Vec3 offset = part.position + q * part.shape->Center() - center;
        compound->addChildShape(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(offset.x, offset.y, offset.z)),
            part.shape->Native());
        const glm::mat3 r = glm::mat3_cast(q);
        const Vec3 u = part.shape->UnitInertia();
        Vec3 turned(0.0f);
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                turned[k] += r[j][k] * r[j][k] * u[j];
        const Vec3 d2 = offset * offset;
        const float v = part.shape->Volume();
        inertia += v * (turned + Vec3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y));
        volume += v;
        s->m_parts.push_back(part.shape);
    }
    compound->recalculateLocalAabb();
    s->m_unitInertia = volume > 0.0 ? inertia / static_cast<float>(volume) : Vec3(0.0f);
    s->m_volume = static_cast<float>(volume);
    s->m_innerRadius = InnerRadiusOf(*compound);
    s->m_shape = std::move(compound);
    return s;
}

std::shared_ptr<CollisionShape> CollisionShape::TriangleMesh(std::span<const Vec3> vertices,
                                                             std::span<const std::uint32_t> indices)
{
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
    {
        log::Error("physics: triangle mesh needs vertices and a multiple of 3 indices");
        return nullptr;
    }
    for (const std::uint32_t index : indices)
        if (index >= vertices.size())
        {
            log::Error("physics: triangle mesh index {} out of range ({} vertices)", index, vertices.size());
            return nullptr;
        }
    std::shared_ptr<CollisionShape> s(new CollisionShape());
    s->m_kind = ShapeKind::TriangleMesh;
    s->m_meshVertices.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices)
    {
        s->m_meshVertices.push_back(v.x);
        s->m_meshVertices.push_back(v.y);
        s->m_meshVertices.push_back(v.z);
    }
    s->m_meshIndices.assign(indices.begin(), indices.end());
    s->m_meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), s->m_meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), s->m_meshVertices.data(), static_cast<int>(3 * sizeof(float)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(s->m_meshInterface.get(), true);
    s->m_edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(mesh.get(), s->m_edgeInfo.get());
    s->m_shape = std::move(mesh);
    return s;
}

} // namespace zorvo
