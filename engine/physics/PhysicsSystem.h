#pragma once
// Binds a PhysicsWorld to the scene graph and the frame loop: one per running game, made by the game
// after its Runtime and destroyed before it (or just after it: a runtime that goes first has already
// dropped the system's hook). While it lives it is PhysicsSystem::Current(), and the
// Collider and Rigidbody components of that runtime put their bodies into its world.
//
// Each fixed step (the runtime's FixedStep hook) it steps the world once when automatic simulation
// is on. Code that steps by hand calls Simulate(dt) here, not on the world, so transforms are synced
// either way:
//   before the step  objects moved by code (a plain move of the transform) are carried over: static
//                    bodies are placed, kinematic bodies sweep there (pushing what is in the way),
//                    dynamic bodies are teleported;
//   the step         contacts and triggers go to the objects' PhysicsReceiver components after it;
//   after the step   dynamic bodies write their pose back to their objects' transforms.
// Scale is not applied to shapes. Main thread only.

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

namespace zorvo
{
class Collider;
class Runtime;

class PhysicsSystem
{
public:
    PhysicsSystem(Runtime& runtime, const PhysicsSettings& settings = {});
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    PhysicsSystem(PhysicsSystem&&) = delete;
    PhysicsSystem& operator=(PhysicsSystem&&) = delete;

    // The most recently made system still alive, or null.
    static PhysicsSystem* Current();

    PhysicsWorld& World() { return m_world; }
    const PhysicsWorld& World() const { return m_world; }

    void SetAutoSimulation(bool on) { m_world.SetAutoSimulation(on); }
    bool AutoSimulation() const { return m_world.AutoSimulation(); }
    // One step of dt seconds by hand, with the transform sync around it.
    void Simulate(float dt);

    // For Collider: the bodies to keep in sync, in creation order.
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    void Step(float dt, bool automatic);
    void PullTransforms();
    void PushTransforms();

    Runtime& m_runtime;
    PhysicsWorld m_world;
    PhysicsSystem* m_previous = nullptr;
    std::uint64_t m_hook = 0;
    std::vector<Collider*> m_colliders; // registered in creation order; removed when they go
};

} // namespace zorvo
