#include "game/lane/BallRelease.h"

#include "game/lane/LaneRegulation.h"

#include <glm/geometric.hpp>

namespace zorvo
{
BallRelease BallRelease::Rolling(const glm::vec3& from, const glm::vec3& target, float speed)
{
    BallRelease r;
    r.position = from;
    const glm::vec3 dir = glm::normalize(glm::vec3(target.x - from.x, 0.0f, target.z - from.z));
    r.velocity = dir * speed;
    // Rolling: the spin axis lies across the direction of travel, at speed / radius.
    r.angularVelocity = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), dir) * (speed / LaneRegulation::BallRadius);
    return r;
}

BallRelease BallRelease::RollingOnLane(float x, float z, float xAim, float zAim, float speed)
{
    constexpr float y = LaneRegulation::BallRadius;
    return Rolling(glm::vec3(x, y, z), glm::vec3(xAim, y, zAim), speed);
}
} // namespace zorvo
