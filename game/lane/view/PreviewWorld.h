#pragma once
// The trajectory preview's own physics world: a copy of what a rolling ball can touch on the lane
// (the floor, the gutters, kickbacks, pit and cushion, the oil patches, the standing pins, held still
// as fixed bodies until the ball comes near, and their preview colliders for the pin probe) and one
// ball, so the preview rolls the ball without stepping, waking or pushing any body of the game's
// world. The copy's pins meet the ball alone, and nothing holds them up, so they carry no weight:
// a struck pin goes off as struck, passes through the other pins and the lane, and leaves the world
// once it is past the walls that keep the ball in. The path among the pins is bent by the pins the
// ball strikes itself, which is what turns a ball there; the pin action between the pins is what
// costs a real roll most, and a preview would pay it on every pull.
//
// The copy follows the live lane: Build() reads the lane's colliders from the scene (shapes,
// materials, poses, layers, the live world's layer ignores against the ball) and is rebuilt each
// time aiming starts, so fallen or cleared pins and a new oil pattern are seen. The ball takes the
// shape, mass, drag, spin cap and material of a ball object's body. Oil works as on the lane: the
// ball's core overlapping a patch before a step switches the ball's friction after it (the patch's
// friction combined by minimum on entry and inside, the dry lane's combined by maximum on leaving),
// patches answered in their creation order, as the lane's triggers are.
//
// Step(dt) is one step of the world's own; the preview calls it with the lane's fixed step, so its
// path is the one the real ball would take for the same release (same shapes, same step, same
// friction switches). World metres, seconds, m/s, rad/s. Main thread only.

#include "engine/physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace zorvo
{
class Collider;
class SceneObject;

class PreviewWorld
{
public:
    PreviewWorld();
    ~PreviewWorld();
    PreviewWorld(const PreviewWorld&) = delete;
    PreviewWorld& operator=(const PreviewWorld&) = delete;

    // Copies the lane below laneRoot as it stands now, as seen by a ball on ballLayer (the preview
    // layer; its core on coreLayer) in the live world. Drops the previous copy and the ball.
    void Build(const SceneObject& laneRoot, const PhysicsWorld& live, int ballLayer, int coreLayer);
    bool IsBuilt() const { return m_built; }

    // The ball: a body like ball's (its collider with the body it belongs to), on ballLayer, with a
    // core sphere of coreRadius for the oil. dryFriction is the dry lane's ball friction. bounce:
    // the ball never rises above its height of the step before (as a bounce ball is held).
    void SetBall(const Collider& ball, float coreRadius, float dryFriction, bool bounce);
    bool HasBall() const;
    // Puts the ball at the pose with the velocities, its material back to the ball's own, out of oil.
    void Launch(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity,
                const glm::vec3& angularVelocity);
    // How many runs were launched in this preview's life (over every copy).
    int Launches() const { return m_launches; }
    // Whether a run since the copy let a pin of the rack go (the ball came near it): the next run must
    // then start from a fresh copy to meet the rack as it stands.
    bool RackDisturbed() const;
    // The pin numbers (1..10) of the copy's pins a run moved (by more than a millimetre or about two
    // degrees from the pose they were copied at), in the rack's order.
    std::vector<int> MovedPins() const;
    // Whether any of the copy's pins is awake.
    bool RackAwake() const;
    // One step of dt seconds (> 0).
    void Step(float dt);

    glm::vec3 BallPosition() const;
    glm::quat BallRotation() const;
    bool BallInOil() const { return m_inOil; }

    // Whether a ray straight down from p meets the floor layer.
    bool FloorBelow(const glm::vec3& p) const;
    // The pins' preview colliders: the pin numbers (1..10) whose collider a sphere of radius placed
    // at the first one the level ray from start towards target (up to 20 m) meets overlaps, in
    // creation order; empty when the ray meets none.
    std::vector<int> PinsAlong(const glm::vec3& start, const glm::vec3& target, float radius) const;

    const PhysicsWorld& World() const { return m_world; }
    int StaticBodyCount() const { return static_cast<int>(m_statics.size()); }

private:
    struct OilZone;
    void ReleasePinsNearTheBall(float dt);
    void DropPinsOutOfReach();
    void ApplyOil(const std::vector<size_t>& overlapping);
    void SetBallFriction(float dynamicFriction, bool minimum);

    PhysicsWorld m_world;
    std::vector<RigidBody> m_statics;
    std::vector<OilZone> m_oil;   // in the lane's creation order
    std::vector<int> m_pinOfBody; // pin number by static index (0: not a pin)
    enum class PinState
    {
        Held, // a fixed body where it was copied
        Free, // a moving body (the ball came near)
        Gone, // out of the world (past the walls that keep the ball in)
    };
    struct RackPin
    {
        size_t body;   // index into m_statics
        int pinNo;     // 1..10; 0 when the body carries no pin
        BodyDesc desc; // the moving body it becomes, at the pose it was copied at
        PinState state = PinState::Held;
    };
    std::vector<RackPin> m_rack; // the pins as copied
    int m_launches = 0;
    std::vector<bool> m_inZone; // by oil zone, as of the last step
    RigidBody m_ball;
    PhysicsMaterial m_ballMaterial; // the ball's own, restored at each launch
    float m_coreRadius = 0.02f;
    float m_dryFriction = 0.0f;
    float m_targetFriction = 0.1f;
    bool m_bounce = false;
    bool m_inOil = false;
    bool m_built = false;
    int m_floorLayer = -1;
    int m_pinSimLayer = -1;
    int m_oilLayer = -1;
};
} // namespace zorvo
