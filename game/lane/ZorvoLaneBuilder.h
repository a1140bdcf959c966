#pragma once
// Builds a lane in code from the regulation figures (LaneRegulation.h): approach and lane floor,
// gutters, pin deck, kickbacks, pit with its cushion, ball sensors, the stage's oil patterns, the
// ten pin spots and the ball's spawn and control points; and the pin and ball models placed on it.
//
// The lane root carries ZorvoLaneInfo, ZorvoPinManager (with this builder's pin model) and
// OilZoneMgr; the floor carries ZorvoLaneCollider and FloorFrictionCtrl. Everything the ball can
// touch is a child of the root, so its events reach that lane only.
//
// Tuning (friction, bounciness) lives in LaneTuning below: what the lane's surfaces are made of.

#include "engine/physics/PhysicsMaterial.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zorvo
{
class CollisionShape;
class SceneObject;
class ZorvoBall;

// Surface materials of the lane's bodies and the oil patches' friction.
struct LaneTuning
{
    float dryFriction = 0.2f; // the dry lane (replaced by the stage's value)
    // Pin on pin 0.08 and pin on deck 0.14 (averaged with the deck): pins slide off one another and
    // across the deck, so a pocket hit carries about seven in ten and more at a steeper angle (at
    // 0.2 pins dragged each other down short and a pocket hit struck six in ten at any angle).
    float pinFriction = 0.08f;
    float pinBounciness = 0.8f; // pin on pin; 0.6 with the ball, 0.4 on the deck (averaged)
    float ballFriction = 0.1f;  // the ball's own; on the dry lane the lane's larger value wins
    float ballBounciness = 0.4f;
    float kickbackBounciness = 0.4f;
    float pitFriction = 0.6f;
    float pitBounciness = 0.0f;
    float cushionFriction = 0.1f; // no more than the ball's own, which wins by maximum; pins average it
    float gutterFriction = 0.2f;
};

// One oil patch of a pattern: a box on the lane surface and the ball's friction inside it.
struct OilPatch
{
    float xMin, xMax; // m across the lane
    float zMin, zMax; // m down the lane from the foul line
    float friction;   // dynamic friction inside
};

class ZorvoLaneBuilder
{
public:
    ZorvoLaneBuilder() = delete;

    static constexpr std::string_view kLaneName = "Lane";
    static constexpr int kOilPatternCount = 8; // type 0 (none) and types 1..7 of the stage table

    // Builds a lane under parent (a root of the active scene when null); makes the physics host
    // when there is none. The lane starts without oil and with the tuning's dry friction; the
    // pin manager's rack is not set up.
    static SceneObject* BuildLane(SceneObject* parent = nullptr, int laneNumber = 1,
                                  const LaneTuning& tuning = {});

    // The patches of an oil pattern type (empty for 0 or an unknown type).
    static std::vector<OilPatch> OilPattern(int type);

    // The pin's collider: body and head as two convex pieces about the pin's centre of mass (its
    // local origin at the pin's base). One shape shared by every pin.
    static const std::shared_ptr<CollisionShape>& PinShape();
    // A pin model under the spot, upright at its local origin. The pin id only names the object
    // until pins have models of their own.
    static SceneObject* MakePin(int pinId, SceneObject* spot, const LaneTuning& tuning = {});
    // A ball model (kinematic, as it waits) under parent at its local origin, without statistics:
    // mass from pounds (ApplyBowlStat replaces it).
    static ZorvoBall* MakeBall(SceneObject* parent, float pounds = 12.0f, const LaneTuning& tuning = {});
};
} // namespace zorvo
