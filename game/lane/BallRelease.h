#pragma once
// What a throw hands the ball at the release: where it leaves the hand, how fast and which way it
// travels, and how it spins. The roll is decided by these three and the lane's friction alone.

#include <glm/vec3.hpp>

namespace zorvo
{
struct BallRelease
{
    glm::vec3 position{0.0f};        // m, the ball's centre
    glm::vec3 velocity{0.0f};        // m/s
    glm::vec3 angularVelocity{0.0f}; // rad/s

    // A ball already rolling without slip from `from` toward `target` (the target's height is
    // ignored: the ball rolls flat at `from`'s height) at `speed` m/s.
    static BallRelease Rolling(const glm::vec3& from, const glm::vec3& target, float speed);
    // The same on the lane surface: the ball's centre one radius up, from (x, z) toward (xAim, zAim).
    static BallRelease RollingOnLane(float x, float z, float xAim, float zAim, float speed);
};
} // namespace zorvo
