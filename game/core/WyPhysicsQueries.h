#pragma once
// What WyUtil's ray cast and layer tests need of the running physics world, as a small interface so
// the helpers work against a fake world in tests. WyPhysicsWorldQueries adapts the game's
// PhysicsWorld; whoever owns the world installs it with WyUtil::SetPhysics and clears it before the
// world goes away.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace zorvo
{
class PhysicsWorld;

class WyPhysicsQueries
{
public:
    virtual ~WyPhysicsQueries() = default;
    // The layer number of a layer name, or -1 when no layer has it.
    virtual int FindLayer(std::string_view name) const = 0;
    // The nearest hit of a ray against the layers of `layerMask`; false when nothing is hit.
    // `maxDistance` may be infinite.
    virtual bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::uint32_t layerMask, glm::vec3& outHitPoint) const = 0;
};

class WyPhysicsWorldQueries final : public WyPhysicsQueries
{
public:
    // The world must outlive this adapter.
    explicit WyPhysicsWorldQueries(const PhysicsWorld& world) : m_world(world) {}

    int FindLayer(std::string_view name) const override;
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, glm::vec3& outHitPoint) const override;

private:
    const PhysicsWorld& m_world;
};
} // namespace zorvo
