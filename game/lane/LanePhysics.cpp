#include "game/lane/LanePhysics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/lane/LaneBody.h"

#include <algorithm>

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
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
    {
        world.SetIgnoreLayerCollision(LaneLayer::BallEffect, layer);
        world.SetIgnoreLayerCollision(LaneLayer::Dot, layer);
        if (layer != LaneLayer::OilZone)
            world.SetIgnoreLayerCollision(LaneLayer::BallCore, layer);
        if (layer != LaneLayer::BallCore)
            world.SetIgnoreLayerCollision(LaneLayer::OilZone, layer);
    }
    world.SetIgnoreLayerCollision(LaneLayer::BallCore, LaneLayer::OilZone, false);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Ball);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Pin);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::PinSim);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Floor);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Gutter);
    world.SetIgnoreLayerCollision(LaneLayer::PinSim, LaneLayer::Default);
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::Ball);
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::Pin);
    world.SetIgnoreLayerCollision(LaneLayer::BallSim, LaneLayer::BallSim);
}
} // namespace

ZORVO_CLASS_INFO(LanePhysics)

LanePhysics::LanePhysics() : m_world(std::make_shared<PhysicsWorld>())
{
    NameLayers(*m_world);
    SetIgnoreMatrix(*m_world);
    m_previous = g_current;
    g_current = this;
}

LanePhysics::~LanePhysics()
{
    if (g_current == this)
        g_current = m_previous;
    // Bodies still bound keep the world alive through their own share; they no longer sync.
    for (LaneBody* body : m_bodies)
        body->ForgetHost();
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
    return *host->AddComponent<LanePhysics>();
}

void LanePhysics::Awake()
{
    Runtime::Current().GetClock().SetFixedDeltaTime(kFixedStep);
    m_hook = Runtime::Current().AddHook(FramePoint::FixedStep, [this] {
        if (m_world->AutoSimulation())
            Step(Time::FixedDeltaTime(), true);
    });
}

void LanePhysics::OnDestroy()
{
    if (m_hook != 0 && Runtime::HasCurrent())
        Runtime::Current().RemoveHook(m_hook);
    m_hook = 0;
}

void LanePhysics::Simulate(float dt)
{
    Step(dt, false);
}

void LanePhysics::Step(float dt, bool automatic)
{
    PushMovedTransforms();
    if (automatic)
        m_world->StepAuto(dt);
    else
        m_world->Simulate(dt);
    PullBodyPoses();
}

void LanePhysics::PushMovedTransforms()
{
    // Index loop: a contact handler of the previous step may have added bodies.
    for (size_t i = 0; i < m_bodies.size(); ++i)
        m_bodies[i]->PushTransformIfMoved();
}

void LanePhysics::PullBodyPoses()
{
    for (size_t i = 0; i < m_bodies.size(); ++i)
        m_bodies[i]->PullPose();
}

void LanePhysics::Register(LaneBody& body)
{
    m_bodies.push_back(&body);
}

void LanePhysics::Unregister(LaneBody& body)
{
    std::erase(m_bodies, &body);
}
} // namespace zorvo
