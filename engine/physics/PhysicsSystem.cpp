/*
 * Drives a physics world from the runtime's fixed steps and by hand, keeping registered colliders
 * in sync. Both ways go through Step, which pulls transforms, advances the world and pushes poses
 * back, in that order. The constructor makes the system current and remembers the one before it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h" // before Runtime.h, which needs it complete
#include "engine/physics/Collider.h"

#include <algorithm>

namespace zorvo
{
namespace
{
PhysicsSystem* g_currentPhysics = nullptr;
}

PhysicsSystem::PhysicsSystem(Runtime& runtime, const PhysicsSettings& settings)
    : m_runtime(runtime), m_world(settings), m_previous(g_currentPhysics)
{
    g_currentPhysics = this;
    // The callback holds this, so the destructor has to remove it while the runtime is still
    // alive.
    m_hook = m_runtime.AddHook(FramePoint::FixedStep,
                               [this]
                               {
                                   if (m_world.AutoSimulation())
                                       Step(m_runtime.GetClock().GetFixedDeltaTime(), true);
                               });
}

PhysicsSystem::~PhysicsSystem()
{
    // A runtime that went first took its hooks with it.
    if (Runtime::HasCurrent() && &Runtime::Current() == &m_runtime)
        m_runtime.RemoveHook(m_hook);
    // Bodies go before the world; the colliders stay, inert.
    for (Collider* c : m_colliders)
    {
        c->m_body.Reset();
        c->m_system = nullptr;
    }
    // A newer system may have taken over; clearing the pointer then would cut that one off.
    if (g_currentPhysics == this)
        g_currentPhysics = m_previous;
}

PhysicsSystem* PhysicsSystem::Current()
{
    return g_currentPhysics;
}

void PhysicsSystem::Simulate(float dt)
{
    Step(dt, false);
}

void PhysicsSystem::Step(float dt, bool automatic)
{
    PullTransforms();
    if (automatic)
        m_world.StepAuto(dt);
    else
        m_world.Simulate(dt);
    PushTransforms();
}

void PhysicsSystem::Register(Collider& collider)
{
    // A repeated registration is ignored, as a duplicate would be synced twice per step and
    // survive Unregister, which erases one entry.
    if (std::find(m_colliders.begin(), m_colliders.end(), &collider) == m_colliders.end())
        m_colliders.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider)
{
    const auto it = std::find(m_colliders.begin(), m_colliders.end(), &collider);
    if (it != m_colliders.end())
        m_colliders.erase(it);
}

void PhysicsSystem::PullTransforms()
{
    for (Collider* c : m_colliders)
        c->PullTransform();
}

void PhysicsSystem::PushTransforms()
{
    for (Collider* c : m_colliders)
        c->PushTransform();
}

} // namespace zorvo
