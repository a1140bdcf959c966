#pragma once
// Collision geometry: sphere, box, capsule, convex hull and static triangle mesh. A shape is built
// once and may be shared by many bodies (the ten pins share one hull), hence shared_ptr; it owns its
// Bullet shape and any mesh storage the Bullet shape points into. Immutable after creation.
//
// Every shape knows where its own centre sits in the body's frame (primitives: the given centre;
// hulls: the volume centroid) and its inertia per kilogram about that centre, so a body whose centre
// of mass is the shape's centre gets exact mass properties without a compound wrapper.
// Main thread only.

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class btCollisionShape;
struct btTriangleInfoMap;
class btTriangleIndexVertexArray;

namespace zorvo
{
enum class ShapeKind
{
    Sphere,
    Box,
    Capsule,
    ConvexHull,
    ConvexPieces,
    Compound,
    TriangleMesh,
};

class CollisionShape;

// One part of a compound shape: a shape placed at a pose in the compound's frame.
struct ShapePart
{
    std::shared_ptr<const CollisionShape> shape;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class CollisionShape
{
public:
    // radius in metres; centre in the body's frame.
    static std::shared_ptr<CollisionShape> Sphere(float radius, Vec3 center = Vec3(0.0f));
    // halfExtents in metres along the body's axes.
    static std::shared_ptr<CollisionShape> Box(Vec3 halfExtents, Vec3 center = Vec3(0.0f));
    // Along the body's y axis; height is the full length including both caps (>= 2 * radius).
    static std::shared_ptr<CollisionShape> Capsule(float radius, float height, Vec3 center = Vec3(0.0f));
    // The convex hull of the points (body frame). Needs at least four points that span a volume;
    // returns null (with a log line) otherwise.
    static std::shared_ptr<CollisionShape> ConvexHull(std::span<const Vec3> points);
    // A solid made of convex hulls, one per point set (body frame), that may touch but should not
    // overlap. Its centre is `center` (give the body's centre of mass, and the body needs no
    // wrapper); inertia treats the pieces as one solid of even density. Null (with a log line)
    // when a piece is no hull.
    static std::shared_ptr<CollisionShape> ConvexPieces(std::span<const std::vector<Vec3>> pieces,
                                                        Vec3 center);
    // Several shapes as one (a trough of slabs): parts placed in the body's frame, their own centres
    // kept. Its centre is `center`. Inertia sums the parts' as one solid of even density (each
    // turned part's inertia diagonal only). Parts are shared, not copied; no meshes or compounds
    // inside. Null (with a log line) when empty or a part is unusable.
    static std::shared_ptr<CollisionShape> Compound(std::span<const ShapePart> parts,
                                                    Vec3 center = Vec3(0.0f));
    // Static geometry only (a static body refuses it otherwise). Three indices per triangle, counter-
    // clockwise seen from the side that faces the bodies rolling on it. Internal edges are smoothed so
    // a ball crossing from one triangle to the next does not bump. Null when empty or out of range.
    static std::shared_ptr<CollisionShape> TriangleMesh(std::span<const Vec3> vertices,
                                                        std::span<const std::uint32_t> indices);

    ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;
    CollisionShape(CollisionShape&&) noexcept;
    CollisionShape& operator=(CollisionShape&&) noexcept;

    ShapeKind Kind() const { return m_kind; }
    bool IsStaticOnly() const { return m_kind == ShapeKind::TriangleMesh; }
    // Where the shape's own centre lies in the body's frame (metres).
    Vec3 Center() const { return m_center; }
    // Diagonal inertia per kilogram about Center(), body axes (m²). Zero for triangle meshes.
    Vec3 UnitInertia() const { return m_unitInertia; }
    // Radius of a sphere that fits inside the shape; sizes the continuous-detection sweep (metres).
    float InnerRadius() const { return m_innerRadius; }
    // Volume in m³ (zero for triangle meshes).
    float Volume() const { return m_volume; }
    // The box the broadphase keeps around the shape, margin included, about Center() in the
    // body's axes (metres): min, then max.
    std::pair<Vec3, Vec3> Bounds() const;

    // The faces of each convex piece of a hull or a shape of convex pieces, about Center(): outward
    // normal in xyz, a point p is inside when dot(n, p) <= w. Empty for other kinds. Rays use
    // them: Bullet's convex ray casts miss hull faces by millimetres.
    const std::vector<std::vector<glm::vec4>>& FacePlanes() const { return m_facePlanes; }

    // For the physics layer: the Bullet shape, centred on Center().
    btCollisionShape* Native() const { return m_shape.get(); }
    // For the physics layer: smoothing data of a triangle mesh, else null.
    btTriangleInfoMap* EdgeInfo() const { return m_edgeInfo.get(); }

private:
    CollisionShape();

    ShapeKind m_kind = ShapeKind::Sphere;
    Vec3 m_center{0.0f};
    Vec3 m_unitInertia{0.0f};
    float m_innerRadius = 0.0f;
    float m_volume = 0.0f;
    std::vector<std::vector<glm::vec4>> m_facePlanes;
    // The pieces of a shape of convex pieces, which the Bullet shape points into.
    std::vector<std::unique_ptr<btCollisionShape>> m_children;
    // The parts of a compound, which the Bullet shape points into.
    std::vector<std::shared_ptr<const CollisionShape>> m_parts;
    std::unique_ptr<btCollisionShape> m_shape;
    // Triangle-mesh storage the Bullet shape points into.
    std::vector<float> m_meshVertices;
    std::vector<int> m_meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> m_meshInterface;
    std::unique_ptr<btTriangleInfoMap> m_edgeInfo;
};

} // namespace zorvo
