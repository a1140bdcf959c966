#pragma once
// The game's rigid-body world: one per running game, single-threaded, on Bullet's discrete dynamics
// world. Time advances only when our code says so, by exactly one sub-step per call:
//   StepAuto(fixedDelta)  the engine's fixed update calls this every fixed step; it steps only while
//                         automatic simulation is on.
//   Simulate(dt)          steps by hand whatever the flag says (the roll, the trajectory preview).
// Contacts and trigger overlaps found during a step are delivered to the bodies' listeners right
// after it, before the call returns, in a fixed order (docs/physics.md). Same binary, same calls in
// the same order, same creation order: bit-identical results.
//
// Units: metres, kilograms, seconds, rad/s; x across the lane, y up, z down the lane.
// Main thread only. The world must outlive its bodies (see RigidBody).

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zorvo
{
namespace detail
{
struct WorldCore;
}

struct PhysicsSettings
{
    Vec3 gravity{0.0f, -9.81f, 0.0f}; // m/s²
    int solverIterations = 10;
    // Seconds a body must stay below its sleep threshold before it sleeps. Bullet keeps this value
    // process-wide, so every world shares the last one set. A pin come to rest on the lane's deck
    // used to spend 0.4 s awake at a full contact's cost; a pin that is only slowing at the top of a
    // wobble or starting to topple is back above its threshold well within 0.2 s.
    float sleepDelay = 0.2f;
    // Contact manifolds and pair algorithms made ready when the world is made; a step that needs
    // more takes them from the heap. A small world made again and again (a preview) wants small
    // pools: filling the default ones costs more than building its bodies.
    int contactPoolSize = 4096;
};

struct RaycastHit
{
    RigidBody* body = nullptr; // valid until that body is destroyed; use at once
    Vec3 point{0.0f};          // world, metres
    Vec3 normal{0.0f};         // surface normal at the hit, unit
    float distance = 0.0f;     // metres from the origin along the direction
};

class PhysicsWorld
{
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // ---- Bodies -------------------------------------------------------------------------------
    // An empty handle (and a log line) when the description is unusable: no shape, a triangle mesh
    // on a moving body, a mass that is not positive, a layer outside 0..31.
    RigidBody CreateBody(const BodyDesc& desc);
    int BodyCount() const;

    // ---- Time ---------------------------------------------------------------------------------
    void SetAutoSimulation(bool on);
    bool AutoSimulation() const;
    // One step of fixedDelta seconds when automatic simulation is on; true when it stepped.
    bool StepAuto(float fixedDelta);
    // One step of dt seconds (> 0), regardless of the automatic flag. Refused (logged) when called
    // from a contact handler.
    void Simulate(float dt);
    // Steps taken since creation, and the simulated seconds they covered.
    std::uint64_t StepCount() const;
    double SimulatedTime() const;

    // ---- Layers -------------------------------------------------------------------------------
    void SetLayerName(int layer, std::string_view name);
    int LayerFromName(std::string_view name) const; // -1 when unknown
    // Global matrix: bodies on layers a and b never touch (no contact, no trigger). Takes effect for
    // pairs already touching at the next step.
    void SetIgnoreLayerCollision(int a, int b, bool ignore = true);
    bool IgnoresLayerCollision(int a, int b) const;
    const PhysicsLayers& Layers() const;

    // ---- Queries ------------------------------------------------------------------------------
    // All against the bodies' current poses, bodies whose layer is in mask and whose collision is
    // enabled. direction need not be unit; maxDistance is clamped to 100 km.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every body the ray crosses, one hit per body (its nearest), nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    // The first body a sphere of this radius sweeping from origin meets; bodies the sphere already
    // overlaps at the origin are not reported.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    // Bodies overlapping the sphere, in creation order.
    std::vector<RigidBody*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    // The first body on the segment from start to end.
    std::optional<RaycastHit> Linecast(Vec3 start, Vec3 end, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;

private:
    std::unique_ptr<detail::WorldCore> m_core;
};

} // namespace zorvo
