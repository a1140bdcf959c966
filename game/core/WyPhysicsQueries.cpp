/*
 * Adapts the engine's physics world to the small query interface, passing layer names through and
 * turning the world's optional hit into a bool plus a point.
 */
#include "game/core/WyPhysicsQueries.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace zorvo
{
int WyPhysicsWorldQueries::FindLayer(std::string_view name) const
{
    return m_world.LayerFromName(name);
}

bool WyPhysicsWorldQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::uint32_t layerMask, glm::vec3& outHitPoint) const
{
    // "Unlimited" is the longest ray the world takes.
    constexpr float kLongest = 100000.0f;
    const auto hit = m_world.Raycast(origin, direction, std::min(maxDistance, kLongest), layerMask);
    if (!hit)
        return false;
    // Written only on a hit; on false the caller's value stays as it was.
    outHitPoint = hit->point;
    return true;
}
} // namespace zorvo
