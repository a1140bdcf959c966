/*
 * Sets up the physics world the lane runs in and keeps track of which host is current.
 * Construction borrows or creates a physics system, names its layers, fills the ignore matrix, and
 * then takes over the clock's fixed step and the current-host pointer. Destruction hands the last
 * two back. Ensure is the way in for code that needs a host whether or not one exists yet.
 */
#include "game/lane/LanePhysics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace zorvo
{
namespace
{
LanePhysics* g_current = nullptr;

void NameLayers(PhysicsWorld& world)
{
    world.SetLayerName(LaneLayer::Default, "Default");
    world.SetLayerName(LaneLayer::Floor, "floor");
    world.SetLayerName(LaneLayer::Ball, "ball");
    world.SetLayerName(LaneLayer::BallCore, "ball_core");
    world.SetLayerName(LaneLayer::BallEffect, "ball_effect");
    world.SetLayerName(LaneLayer::Pin, "pin");
    world.SetLayerName(LaneLayer::Gutter, "gutter");
    world.SetLayerName(LaneLayer::BallSpin, "ball_spin");
    world.SetLayerName(LaneLayer::Dot, "dot");
    world.SetLayerName(LaneLayer::PinSim, "pin_sim");
    world.SetLayerName(LaneLayer::BallSim, "ball_sim");
    world.SetLayerName(LaneLayer::OilZone, "oilzone");
}

// Who touches whom. The ball's core and the oil patches only see each other; the preview world
// (preview ball, preview pin colliders) never touches the real ball and pins; effects touch nothing.
void SetIgnoreMatrix(PhysicsWorld& world)
{
    // Runs over every layer number, not just the named ones, so an unnamed layer is also ignored
    // by effects, dots, the ball's core and the oil.
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
    {
        world.SetIgnoreLayerCollision(LaneLayer::BallEffect, layer);
        world.SetIgnoreLayerCollision(LaneLayer::Dot, layer);
        if (layer != LaneLayer::OilZone)
            world.SetIgnoreLayerCollision(LaneLayer::BallCore, layer);
        if (layer != LaneLayer::BallCore)
            world.SetIgnoreLayerCollision(LaneLayer::OilZone, layer);
    }
    // The loop skips this pair, so clearing it here matters when the world already had it ignored.
    world.SetIgnoreLayerCollision(LaneLayer::BallCore, LaneLayer::OilZone, false);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Ball);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Pin);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::PinSim);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Floor);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Gutter);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Default);
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::Ball);
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::Pin);
    // The preview ball still meets the floor, the gutters and the preview pins, because none of
    // those pairs is ignored.
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::BallSim);
}
} // namespace

ZORVO_CLASS_INFO(LanePhysics)

LanePhysics::LanePhysics()
{
    m_system = PhysicsSystem::Current();
    if (!m_system)
    {
        m_ownSystem = std::make_unique<PhysicsSystem>(Runtime::Current());
        m_system = m_ownSystem.get();
    }
    NameLayers(m_system->World());
    SetIgnoreMatrix(m_system->World());
    Clock& clock = Runtime::Current().GetClock();
    // Must be read before the next line overwrites it. With a clock at 0.02, the first host saves
    // 0.02, and a second one made meanwhile saves 0.01.
    m_previousFixedStep = clock.GetFixedDeltaTime();
    clock.SetFixedDeltaTime(kFixedStep);
    m_previous = g_current;
    g_current = this;
}

LanePhysics::~LanePhysics()
{
    if (g_current == this)
        g_current = m_previous;
    // The step is the lane's only while it exists.
    if (Runtime::HasCurrent())
        Runtime::Current().GetClock().SetFixedDeltaTime(m_previousFixedStep);
}

LanePhysics* LanePhysics::Current()
{
    return g_current;
}

LanePhysics& LanePhysics::Ensure()
{
    if (g_current)
        return *g_current;
    SceneObject* host = SceneObject::Create("Physics");
    // The constructor makes the new component current, so the next call returns this same host.
    return *host->AddComponent<LanePhysics>();
}
} // namespace zorvo
