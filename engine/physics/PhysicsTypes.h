#pragma once
// Small value types shared by the physics layer. World coordinates are the game's: x across the lane,
// y up, z down the lane; metres, kilograms, seconds, radians per second.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zorvo
{
using Vec3 = glm::vec3;
using Quat = glm::quat; // glm stores w, x, y, z; the identity is Quat(1, 0, 0, 0)

enum class BodyType
{
    Static,    // never moves; a floor, a gutter, a trigger volume fixed to the lane
    Dynamic,   // moved by the solver
    Kinematic, // moved by our code only; pushes dynamic bodies, is never pushed
};

// How a fast dynamic body is kept from tunnelling through thin geometry.
enum class CollisionDetection
{
    Discrete,   // contacts at the start of each step only
    Continuous, // swept-sphere test plus speculative contacts when the body moves far in one step
};

enum class ForceMode
{
    Force,          // newtons, applied over the next step
    Acceleration,   // m/s², applied over the next step, mass ignored
    Impulse,        // N·s, velocity changes at once
    VelocityChange, // m/s, velocity changes at once, mass ignored
};

// Axis freezes, combined as a bit set. A frozen position axis keeps its velocity component at zero;
// a frozen rotation axis never gains angular velocity about the world axis.
enum class Freeze : std::uint32_t
{
    None = 0,
    PositionX = 1u << 0,
    PositionY = 1u << 1,
    PositionZ = 1u << 2,
    RotationX = 1u << 3,
    RotationY = 1u << 4,
    RotationZ = 1u << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};

constexpr Freeze operator|(Freeze a, Freeze b)
{
    return static_cast<Freeze>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b)
{
    return static_cast<Freeze>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFreeze(Freeze set, Freeze flag)
{
    return (set & flag) != Freeze::None;
}

// Whether a query reports trigger volumes.
enum class QueryTriggers
{
    Collide,
    Ignore,
};

// Layer masks for queries: bit n set means layer n is tested.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer)
{
    return 1u << static_cast<std::uint32_t>(layer);
}

} // namespace zorvo
