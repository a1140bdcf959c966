#pragma once
// The lane's physics host: one per running game. It owns the game's PhysicsWorld, names the
// physics layers the lane uses and sets their ignore matrix, and keeps scene objects and bodies in
// step: before every world step a transform that game code moved (a tween, a plain SetPosition,
// a reparent) teleports its body; after it every moving body writes its pose back to its transform.
//
// Time advances in two ways, never both in one fixed step:
//  - automatic: a FixedStep hook of the frame steps the world by the fixed delta while automatic
//    simulation is on;
//  - by hand: Simulate(dt) steps once, whatever the flag says (the roll, the trajectory preview).
// Contacts are delivered inside the step call (see LaneBody), before the poses are written back,
// so contact handlers read body poses, not transforms.
//
// Lifetime: the world is shared with every LaneBody, so it outlives the last body whatever the
// order in which a scene is torn down. Main thread only.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zorvo
{
class LaneBody;

// Layer numbers of the lane (0..31). "ball" and the preview layers are fixed by the game's globals.
namespace LaneLayer
{
constexpr int Default = 0;
constexpr int Floor = 8;
constexpr int Ball = 9; // MyGlobals::LayerBall
constexpr int BallCore = 10;
constexpr int BallEffect = 11;
constexpr int Pin = 12;
constexpr int Gutter = 13;
constexpr int BallSpin = 14;
constexpr int Dot = 15;    // MyGlobals::LayerDot
constexpr int PinSim = 18; // MyGlobals::LayerPinSim
constexpr int BallSim = 24; // MyGlobals::LayerBallSim
constexpr int OilZone = 25; // MyGlobals::LayerOilZone
} // namespace LaneLayer

class LanePhysics : public Component
{
    ZORVO_CLASS(LanePhysics, Component)

public:
    // The lane's physics step (s). Pins struck at 8 m/s need it: at 0.02 s a pin moves a third of
    // its height per step and pin action loses its carry. The host sets the clock's fixed delta to
    // it when created, so the automatic and the hand-stepped roll use the same step.
    static constexpr float kFixedStep = 0.01f;

    LanePhysics();
    ~LanePhysics() override;

    // The host of the current game (the most recently made one still alive), or null.
    static LanePhysics* Current();
    // The current host, made on a new root object named "Physics" when there is none.
    static LanePhysics& Ensure();

    PhysicsWorld& World() { return *m_world; }
    const PhysicsWorld& World() const { return *m_world; }
    std::shared_ptr<PhysicsWorld> SharedWorld() const { return m_world; }

    void SetAutoSimulation(bool on) { m_world->SetAutoSimulation(on); }
    bool AutoSimulation() const { return m_world->AutoSimulation(); }
    // One hand step of dt seconds (> 0) with the pose syncs around it. Not from a contact handler.
    void Simulate(float dt);
    // Steps taken so far, automatic and by hand.
    std::uint64_t StepCount() const { return m_world->StepCount(); }

    // Layer number of a lane layer name ("ball", "pin", ...), -1 when unknown.
    int LayerFromName(std::string_view name) const { return m_world->LayerFromName(name); }

    // LaneBody registration, in creation order (the order poses are synced in).
    void Register(LaneBody& body);
    void Unregister(LaneBody& body);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Step(float dt, bool automatic);
    void PushMovedTransforms();
    void PullBodyPoses();

    std::shared_ptr<PhysicsWorld> m_world;
    std::vector<LaneBody*> m_bodies; // live bodies; a body removes itself when destroyed
    std::uint64_t m_hook = 0;
    LanePhysics* m_previous = nullptr; // the host that was current before this one
};
} // namespace zorvo
