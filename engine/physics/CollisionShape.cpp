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

// A hull whose support search, the inner loop of every hull contact, scans its vertices four at a
// time. It returns what Bullet's own scan returns, the first vertex of greatest dot product with
// the dot products rounded alike, so contacts come out bit for bit the same. Bullet inlines its
// one-at-a-time scan for the plain hull type, so this one reports the custom polyhedral type (it
// still is a btConvexHullShape) and answers through the virtual support functions.
class PackedHullShape final : public btConvexHullShape
{
public:
    explicit PackedHullShape(const std::vector<btVector3>& points)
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
        const std::size_t padded = m_x.size();
        const __m128 dx = _mm_set1_ps(dir.x());
        const __m128 dy = _mm_set1_ps(dir.y());
        const __m128 dz = _mm_set1_ps(dir.z());
        __m128 best = _mm_set1_ps(-SIMD_INFINITY);
        for (std::size_t i = 0; i < padded; i += 4)
            best = _mm_max_ps(best, Dots(i, dx, dy, dz));
        best = _mm_max_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
        best = _mm_max_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(1, 0, 3, 2)));
        for (std::size_t i = 0; i < padded; i += 4)
            if (const int mask = _mm_movemask_ps(_mm_cmpeq_ps(Dots(i, dx, dy, dz), best)))
                return getUnscaledPoints()[i + static_cast<std::size_t>(
                                                   __builtin_ctz(static_cast<unsigned>(mask)))];
        return getUnscaledPoints()[0]; // a direction with no order (NaN): Bullet's answer too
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

private:
    // Dot products of vertices i..i+3, summed in Bullet's order: (x dx + y dy) + z dz.
    __m128 Dots(std::size_t i, __m128 dx, __m128 dy, __m128 dz) const
    {
        const __m128 xy =
            _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m_x[i]), dx), _mm_mul_ps(_mm_loadu_ps(&m_y[i]), dy));
        return _mm_add_ps(xy, _mm_mul_ps(_mm_loadu_ps(&m_z[i]), dz));
    }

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
