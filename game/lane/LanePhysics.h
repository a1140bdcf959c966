#pragma once
// The lane's physics host: names the physics layers the lane uses, sets their ignore matrix and the
// lane's step, and steps the game's physics system by hand during a roll. It uses the game's
// PhysicsSystem when one exists and makes (and owns) one otherwise, so a lane works the same in
// the game and in a test.
//
// Time advances in two ways, never both in one fixed step: the physics system steps once per fixed
// update while automatic simulation is on; Simulate(dt) steps once by hand (the roll, the
// trajectory preview). Main thread only.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/MyGlobals.h"

#include <memory>
#include <string_view>

namespace zorvo
{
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
constexpr int Dot = 15;     // MyGlobals::LayerDot
constexpr int PinSim = 18;  // MyGlobals::LayerPinSim
constexpr int BallSim = 24; // MyGlobals::LayerBallSim
constexpr int OilZone = 25; // MyGlobals::LayerOilZone
} // namespace LaneLayer
static_assert(LaneLayer::Ball == MyGlobals::LayerBall);
static_assert(LaneLayer::Dot == MyGlobals::LayerDot);
static_assert(LaneLayer::PinSim == MyGlobals::LayerPinSim);
static_assert(LaneLayer::BallSim == MyGlobals::LayerBallSim);
static_assert(LaneLayer::OilZone == MyGlobals::LayerOilZone);

class LanePhysics : public Component
{
    ZORVO_CLASS(LanePhysics, Component)

public:
    // The lane's physics step (s). Pins struck at 8 m/s need it: at 0.02 s a pin moves a third of
    // its height per step and pin action loses its carry. The host sets the clock's fixed delta to
    // it when created, so the automatic and the hand-stepped roll use the same step, and gives the
    // clock its previous step back when it goes. Every client of a match runs this same step: the
    // lock-step replay counts steps, so a roll replays only at the step it was played at.
    static constexpr float kFixedStep = 0.01f;

    LanePhysics();
    ~LanePhysics() override;

    // The host of the current game (the most recently made one still alive), or null.
    static LanePhysics* Current();
    // The current host, made on a new root object named "Physics" when there is none.
    static LanePhysics& Ensure();

    PhysicsSystem& System() { return *m_system; }
    PhysicsWorld& World() { return m_system->World(); }
    const PhysicsWorld& World() const { return m_system->World(); }

    void SetAutoSimulation(bool on) { m_system->SetAutoSimulation(on); }
    bool AutoSimulation() const { return m_system->AutoSimulation(); }
    // One hand step of dt seconds (> 0) with the transform syncs around it. Not from a contact
    // handler.
    void Simulate(float dt) { m_system->Simulate(dt); }
    // Steps taken so far, automatic and by hand.
    std::uint64_t StepCount() const { return World().StepCount(); }

    // Layer number of a lane layer name ("ball", "pin", ...), -1 when unknown.
    int LayerFromName(std::string_view name) const { return World().LayerFromName(name); }

private:
    std::unique_ptr<PhysicsSystem> m_ownSystem; // only when the game had none
    PhysicsSystem* m_system = nullptr;
    LanePhysics* m_previous = nullptr; // the host that was current before this one
    float m_previousFixedStep = 0.0f;  // the clock's step before this host set its own
};
} // namespace zorvo
