// The pin's hulls answer support queries, the inner loop of every pin contact, with a search that
// looks at a few vertices of each ring only. It must return exactly the vertex a scan of every
// vertex returns (the first of greatest dot product), or contacts, and with them pin action, change.

#include "game/lane/ZorvoLaneBuilder.h"

#include "engine/physics/CollisionShape.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace zorvo::test
{
namespace
{
// The first vertex of greatest dot product, the products summed as Bullet sums them.
int ScanSupport(const btConvexHullShape& hull, const btVector3& d)
{
    int best = 0;
    float most = -SIMD_INFINITY;
    for (int i = 0; i < hull.getNumPoints(); ++i)
    {
        const btVector3& p = hull.getUnscaledPoints()[i];
        const float dot = (p.x() * d.x() + p.y() * d.y()) + p.z() * d.z();
        if (dot > most)
        {
            most = dot;
            best = i;
        }
    }
    return best;
}

std::vector<btVector3> Directions()
{
    std::vector<btVector3> out;
    std::mt19937 random(11);
    std::normal_distribution<float> normal;
    for (int i = 0; i < 20000; ++i)
    {
        btVector3 d(normal(random), normal(random), normal(random));
        // Unit and not: the narrow phase asks with both.
        out.push_back(i % 2 ? d : d.normalized() * 0.37f);
    }
    // The axes, straight along the pin and nearly so, where every corner of a ring nearly ties.
    for (const float tilt : {0.0f, 1e-7f, 1e-5f, 1e-4f, 1e-3f, 3e-3f, 1e-2f})
        for (const float up : {1.0f, -1.0f, 0.0f})
            for (int k = 0; k < 64; ++k)
            {
                const float a = glm::two_pi<float>() * float(k) / 64.0f;
                out.emplace_back(tilt * std::cos(a) + (up == 0.0f ? std::cos(a) : 0.0f), up,
                                 tilt * std::sin(a) + (up == 0.0f ? std::sin(a) : 0.0f));
            }
    // On the corners' angles and halfway between them (two corners tie), at several slopes.
    for (int k = 0; k < 64; ++k)
        for (const float slope : {-2.0f, -0.5f, 0.0f, 0.3f, 1.5f})
        {
            const float a = glm::two_pi<float>() * float(k) / 64.0f;
            out.emplace_back(std::cos(a), slope, std::sin(a));
        }
    return out;
}

TEST(LanePinHull, SupportSearchFindsTheVertexAScanFinds)
{
    const btCollisionShape* native = ZorvoLaneBuilder::PinShape()->Native();
    ASSERT_TRUE(native->isCompound());
    const auto* pieces = static_cast<const btCompoundShape*>(native);
    ASSERT_GE(pieces->getNumChildShapes(), 2);
    const std::vector<btVector3> directions = Directions();
    for (int c = 0; c < pieces->getNumChildShapes(); ++c)
    {
        const auto* hull = static_cast<const btConvexHullShape*>(pieces->getChildShape(c));
        int wrong = 0;
        for (const btVector3& d : directions)
        {
            const btVector3 got = hull->localGetSupportingVertexWithoutMargin(d);
            const btVector3 want = hull->getUnscaledPoints()[ScanSupport(*hull, d)];
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "piece " << c << " direction (" << d.x() << ", " << d.y() << ", " << d.z()
                              << "): got (" << got.x() << ", " << got.y() << ", " << got.z() << "), want ("
                              << want.x() << ", " << want.y() << ", " << want.z() << ")";
        }
        EXPECT_EQ(wrong, 0) << "piece " << c << " of " << directions.size() << " directions";
    }
}
} // namespace
} // namespace zorvo::test
