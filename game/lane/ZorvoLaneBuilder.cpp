#include "game/lane/ZorvoLaneBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/lane/FloorFrictionCtrl.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LanePitMat.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/OilZoneCtrl.h"
#include "game/lane/OilZoneMgr.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoBallSensor.h"
#include "game/lane/ZorvoBasement.h"
#include "game/lane/ZorvoGutter.h"
#include "game/lane/ZorvoLaneCollider.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoLaneLook.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"

#include <cmath>
#include <numbers>
#include <string>

namespace zorvo
{
namespace R = LaneRegulation;

namespace
{
constexpr float kCoreRadius = 0.02f; // the ball's inner collider that the oil patches see
constexpr float kOilHeight = 0.25f;  // oil patches reach this high above the lane
constexpr float kSensorHeight = 0.5f;
constexpr float kPitSlopeDegrees = 2.0f;   // the pit floor falls gently toward the cushion
constexpr float kTroughThickness = 0.03f;  // the gutter's slabs
constexpr float kCushionDepth = 0.6f;      // thick enough that no flying pin passes through it
constexpr float kCushionHeight = 1.5f;     // the curtain behind the pit: high enough to stop a flying pin
constexpr float kGutterPinDrag = 10.0f;    // 1/s: a pin fallen into the gutter slides to rest there
constexpr float kTroughWallInset = 0.005f; // the trough's outer wall stands this far inside the kickback
// The ball waits ahead of where the pull begins (power 0 lies 1 m behind the control point, full
// power 1.7 m behind it), so pulling the ball back from here sweeps the whole power range.
constexpr glm::vec3 kBallSpawn{0.0f, R::BallRadius, -0.6f};
constexpr glm::vec3 kBallControl{0.0f, R::BallRadius, -0.3f};

PhysicsMaterial Material(float friction, float bounciness, CombineMode frictionCombine = CombineMode::Average,
                         CombineMode bounceCombine = CombineMode::Average)
{
    PhysicsMaterial m;
    m.dynamicFriction = friction;
    m.staticFriction = friction;
    m.bounciness = bounciness;
    m.frictionCombine = frictionCombine;
    m.bounceCombine = bounceCombine;
    return m;
}

// The pit's mat and cushion swallow bounces: their bounciness wins by minimum over the ball's and
// the pins' own.
PhysicsMaterial PitMaterial(const LaneTuning& tuning)
{
    return Material(tuning.pitFriction, tuning.pitBounciness, CombineMode::Average, CombineMode::Minimum);
}

PhysicsMaterial CushionMaterial(const LaneTuning& tuning)
{
    return Material(tuning.cushionFriction, tuning.pitBounciness, CombineMode::Average, CombineMode::Minimum);
}

// The gutter swallows bounces the same way, so a ball in it stays in it.
PhysicsMaterial GutterMaterial(const LaneTuning& tuning)
{
    return Material(tuning.gutterFriction, 0.0f, CombineMode::Average, CombineMode::Minimum);
}

SceneObject* Child(SceneObject* parent, std::string name, const glm::vec3& localPosition, int layer = 0)
{
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    o->GetTransform().SetLocalPosition(localPosition);
    o->SetLayer(layer);
    return o;
}

// The collider of a description, after a rigid body with its settings when the body moves. The
// shape goes last: it builds the body with everything else already set.
Collider* AddBody(SceneObject* o, const BodyDesc& d)
{
    if (d.type != BodyType::Static)
        o->AddComponent<Rigidbody>()->Settings() = d;
    Collider* c = o->AddComponent<Collider>();
    c->SetMaterial(d.material);
    c->SetTrigger(d.isTrigger);
    c->SetShape(d.shape);
    return c;
}

// A static box (or trigger) from world-space bounds, turned about its centre; the object sits at
// the box centre.
SceneObject* StaticBox(SceneObject* parent, std::string name, const glm::vec3& min, const glm::vec3& max,
                       const PhysicsMaterial& material, int layer = 0, bool trigger = false,
                       const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                       const ZorvoLaneLook::MaterialPtr& look = nullptr)
{
    SceneObject* o = Child(parent, std::move(name), (min + max) * 0.5f, layer);
    o->GetTransform().SetLocalRotation(rotation);
    if (look)
        ZorvoLaneLook::ShowBox(*o, max - min, look);
    BodyDesc d;
    d.type = BodyType::Static;
    d.shape = CollisionShape::Box((max - min) * 0.5f);
    d.material = material;
    d.isTrigger = trigger;
    AddBody(o, d);
    return o;
}

// The gutter trough: a squashed half round from the lane's edge to just inside the capping and the
// kickback, deep enough that a ball lying in it sits below the pins' notice, and a wall on the
// outside up past the ball's height, so a ball thrown in hard stops against the trough itself (it
// swallows bounces) instead of the kickback. Built of long slabs, one per side of the profile,
// whose inner faces trace it from the foul line to the pit edge: a pin lying on a slab gets a
// steady footprint, where one on a mesh rocks from triangle to triangle.
std::shared_ptr<CollisionShape> GutterShape(float innerX, float outerX)
{
    constexpr int steps = 12;
    constexpr float wallTop = 0.15f;
    constexpr float thickness = kTroughThickness;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= steps; ++i)
    {
        const float a = std::numbers::pi_v<float> * float(i) / float(steps);
        profile.emplace_back(innerX + (outerX - innerX) * 0.5f * (1.0f - std::cos(a)),
                             -R::GutterTroughDepth * std::sin(a));
    }
    profile.emplace_back(outerX, wallTop);
    const glm::vec2 middle(0.5f * (innerX + outerX), 0.0f);
    const float length = R::PitEdge;
    std::vector<ShapePart> parts;
    for (size_t i = 0; i + 1 < profile.size(); ++i)
    {
        const glm::vec2 a = profile[i];
        const glm::vec2 b = profile[i + 1];
        const glm::vec2 along = glm::normalize(b - a);
        glm::vec2 out(along.y, -along.x);
        if (glm::dot(out, middle - 0.5f * (a + b)) > 0.0f)
            out = -out;
        // Each slab reaches a thickness past its inner ends, under its neighbours, so the joints are
        // closed; the lip and the top of the wall end where the profile does.
        const float before = i == 0 ? 0.0f : thickness;
        const float after = i + 2 == profile.size() ? 0.0f : thickness;
        const glm::vec2 centre =
            0.5f * (a + b) + along * (0.5f * (after - before)) + out * (0.5f * thickness);
        ShapePart part;
        part.shape = CollisionShape::Box(
            glm::vec3(0.5f * (glm::distance(a, b) + before + after), 0.5f * thickness, 0.5f * length));
        part.position = glm::vec3(centre, 0.5f * length);
        part.rotation = glm::angleAxis(std::atan2(along.y, along.x), glm::vec3(0.0f, 0.0f, 1.0f));
        parts.push_back(part);
    }
    return CollisionShape::Compound(parts);
}

void BuildOilPatterns(SceneObject* root, OilZoneMgr& manager)
{
    SceneObject* group = Child(root, "Oilzones", glm::vec3(0.0f));
    for (int type = 0; type < ZorvoLaneBuilder::kOilPatternCount; ++type)
    {
        SceneObject* pattern = Child(group, "Pattern" + std::to_string(type), glm::vec3(0.0f));
        int n = 0;
        for (const OilPatch& p : ZorvoLaneBuilder::OilPattern(type))
        {
            SceneObject* patch =
                StaticBox(pattern, "Patch" + std::to_string(n++), {p.xMin, 0.0f, p.zMin},
                          {p.xMax, kOilHeight, p.zMax}, Material(0.0f, 0.0f), LaneLayer::OilZone, true);
            patch->AddComponent<OilZoneCtrl>(p.friction);
        }
        manager.m_arrObjOilzone.emplace_back(pattern);
    }
}

void BuildSensors(SceneObject* root)
{
    using Kind = ZorvoBallSensor::Kind;
    struct Place
    {
        Kind kind;
        float z;
    };
    // Camera and record points along the lane; the last one stands just past the back of the pin
    // deck, over the pit, clear of the standing pins (a trigger on resting pins costs every step).
    constexpr Place places[] = {{Kind::ETC_RECORD_START, 0.3f},
                                {Kind::CAMERA_FOLLOW_START, 1.5f},
                                {Kind::CAMERA_FOLLOW_END, 15.5f},
                                {Kind::CAMERA_FOLLOW_END_CLOSEUP, 17.3f},
                                {Kind::ETC_PASSED_PIN, R::PitEdge + 0.06f}};
    SceneObject* group = Child(root, "Sensors", glm::vec3(0.0f));
    for (const Place& p : places)
    {
        SceneObject* s =
            StaticBox(group, std::string(EnumName(p.kind)), {-R::KickbackInnerX, 0.0f, p.z - 0.025f},
                      {R::KickbackInnerX, kSensorHeight, p.z + 0.025f}, Material(0.0f, 0.0f), 0, true);
        s->AddComponent<ZorvoBallSensor>(p.kind);
    }
}
} // namespace

std::vector<OilPatch> ZorvoLaneBuilder::OilPattern(int type)
{
    constexpr float w = R::LaneHalfWidth;
    switch (type)
    {
    case 1: // house: a long centre block, lighter and shorter on the outside boards
        return {{-0.30f, 0.30f, 0.0f, 12.2f, 0.015f},
                {-w, -0.30f, 0.0f, 9.0f, 0.03f},
                {0.30f, w, 0.0f, 9.0f, 0.03f}};
    case 2: // short, flat
        return {{-w, w, 0.0f, 9.1f, 0.02f}};
    case 3: // long, flat
        return {{-w, w, 0.0f, 13.7f, 0.015f}};
    case 4: // medium, flat
        return {{-w, w, 0.0f, 11.6f, 0.02f}};
    case 5: // heavy centre, lighter outside after the front
        return {{-0.20f, 0.20f, 0.0f, 12.8f, 0.012f},
                {-w, -0.20f, 0.0f, 6.0f, 0.025f},
                {0.20f, w, 0.0f, 6.0f, 0.025f}};
    case 6: // only the front of the lane
        return {{-w, w, 0.0f, 4.6f, 0.012f}};
    case 7: // longer on the left half than on the right
        return {{-w, 0.0f, 0.0f, 12.0f, 0.015f}, {0.0f, w, 0.0f, 8.0f, 0.025f}};
    default:
        return {};
    }
}

const std::shared_ptr<CollisionShape>& ZorvoLaneBuilder::PinShape()
{
    static const std::shared_ptr<CollisionShape> shape = []
    {
        const std::vector<std::vector<glm::vec3>> pieces = R::PinPieces();
        return CollisionShape::ConvexPieces(pieces, glm::vec3(0.0f, R::PinCenterOfMassHeight, 0.0f));
    }();
    return shape;
}

SceneObject* ZorvoLaneBuilder::MakePin(int pinId, SceneObject* spot, const LaneTuning& tuning)
{
    SceneObject* pin = Child(spot, "Pin" + std::to_string(pinId), glm::vec3(0.0f), LaneLayer::Pin);
    BodyDesc d;
    d.shape = PinShape();
    d.mass = ZorvoPin::kDefaultMass;
    d.centerOfMass = glm::vec3(0.0f, R::PinCenterOfMassHeight, 0.0f);
    d.linearDrag = ZorvoPinManager::kRestDrag; // what RestorePhysicsDrag gives back between rolls
    d.material = Material(tuning.pinFriction, tuning.pinBounciness);
    d.collisionDetection = CollisionDetection::Continuous;
    AddBody(pin, d);
    ZorvoLaneLook::Show(*pin, ZorvoLaneLook::GetMeshes().pin, ZorvoLaneLook::GetMaterials().pin);
    ZorvoPin* script = pin->AddComponent<ZorvoPin>();

    // The preview collider rides along with the pin; off until aiming.
    SceneObject* sim = Child(pin, "PinSim", glm::vec3(0.0f), LaneLayer::PinSim);
    BodyDesc s;
    s.type = BodyType::Static;
    s.shape = CollisionShape::Capsule(R::PinMaxDiameter * 0.5f, R::PinHeight,
                                      glm::vec3(0.0f, R::PinHeight * 0.5f, 0.0f));
    Collider* simCollider = AddBody(sim, s);
    simCollider->SetEnabled(false);
    script->CapsuleColliderSim = simCollider;
    return pin;
}

ZorvoBall* ZorvoLaneBuilder::MakeBall(SceneObject* parent, float pounds, const LaneTuning& tuning)
{
    SceneObject* ball = Child(parent, "Ball", glm::vec3(0.0f), LaneLayer::Ball);
    BodyDesc d;
    d.shape = CollisionShape::Sphere(R::BallRadius);
    d.mass = pounds * R::PoundToKilogram;
    d.angularDrag = 0.0f;
    d.material = Material(tuning.ballFriction, tuning.ballBounciness, CombineMode::Maximum);
    AddBody(ball, d);
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    SceneObject* mesh = Child(ball, "Mesh", glm::vec3(0.0f), LaneLayer::Ball);
    ZorvoLaneLook::Show(*mesh, ZorvoLaneLook::GetMeshes().ball, ZorvoLaneLook::GetMaterials().ball);
    ZorvoBall* script = ball->AddComponent<ZorvoBall>();
    script->m_objMesh = mesh;
    script->m_fBallPound = pounds;

    SceneObject* core = Child(ball, "Core", glm::vec3(0.0f), LaneLayer::BallCore);
    BodyDesc c;
    c.type = BodyType::Static; // rides along with the ball
    c.shape = CollisionShape::Sphere(kCoreRadius);
    c.isTrigger = true;
    AddBody(core, c);
    return script;
}

SceneObject* ZorvoLaneBuilder::BuildLane(SceneObject* parent, int laneNumber, const LaneTuning& tuning)
{
    LanePhysics::Ensure();
    SceneObject* root = SceneObject::Create(std::string(kLaneName), parent);
    ZorvoLaneInfo* info = root->AddComponent<ZorvoLaneInfo>();
    info->laneNumber = laneNumber;

    // Approach, lane and pin deck: one maple floor, deep enough to be the pit's front wall.
    SceneObject* floor =
        StaticBox(root, "Floor", {-R::LaneHalfWidth, -R::PitDepth - 0.1f, -R::ApproachLength},
                  {R::LaneHalfWidth, 0.0f, R::PitEdge}, Material(tuning.dryFriction, 0.0f), LaneLayer::Floor);
    const ZorvoLaneLook::Meshes& meshes = ZorvoLaneLook::GetMeshes();
    const ZorvoLaneLook::Materials& looks = ZorvoLaneLook::GetMaterials();
    ZorvoLaneLook::ShowInWorld(*floor, meshes.lane, looks.wood);
    floor->AddComponent<ZorvoLaneCollider>()->SetDryFriction(tuning.dryFriction);
    floor->AddComponent<FloorFrictionCtrl>();
    floor->AddComponent<LanePitMat>(LanePitMat::DeckRules());

    const float pitBack = R::PitEdge + R::PitLength;
    for (const float side : {-1.0f, 1.0f})
    {
        const std::string name = side < 0.0f ? "Left" : "Right";
        SceneObject* gutter = Child(root, "Gutter" + name, glm::vec3(0.0f), LaneLayer::Gutter);
        BodyDesc g;
        g.type = BodyType::Static;
        g.shape = GutterShape(side * R::LaneHalfWidth, side * (R::KickbackInnerX - kTroughWallInset));
        g.material = GutterMaterial(tuning);
        AddBody(gutter, g);
        ZorvoLaneLook::ShowInWorld(*gutter, side < 0.0f ? meshes.leftGutter : meshes.rightGutter,
                                   looks.gutter);
        gutter->AddComponent<ZorvoGutter>();
        gutter->AddComponent<LanePitMat>(LaneLayer::Pin, kGutterPinDrag);
        // A solid bed under the trough, clear of its slabs: what a pile pushes through lands on it.
        StaticBox(root, "GutterBed" + name,
                  {std::min(side * R::LaneHalfWidth, side * R::KickbackInnerX), -R::PitDepth, 0.0f},
                  {std::max(side * R::LaneHalfWidth, side * R::KickbackInnerX),
                   -R::GutterTroughDepth - kTroughThickness - 0.01f, R::PitEdge},
                  GutterMaterial(tuning), LaneLayer::Gutter);

        // Capping beside the gutter up to the kickback, then the kickback itself.
        const float inner = side * R::KickbackInnerX;
        const float outer = side * (R::KickbackInnerX + 0.08f);
        StaticBox(root, "Capping" + name, {std::min(inner, outer), -0.1f, 0.0f},
                  {std::max(inner, outer), 0.02f, R::KickbackStart}, Material(0.3f, 0.2f), 0, false,
                  {1, 0, 0, 0}, looks.capping);
        StaticBox(root, "Kickback" + name, {std::min(inner, outer), -R::PitDepth - 0.2f, R::KickbackStart},
                  {std::max(inner, outer), R::KickbackHeight, R::PitEdge + R::PitLength},
                  Material(0.2f, tuning.kickbackBounciness), 0, false, {1, 0, 0, 0}, looks.kickback);
        // Above the kickback the machine's side frame closes the pit up to the curtain's height,
        // from the kickback's front to behind the cushion: a head pin thrown high off the back of
        // the deck meets it and falls back in, where over a bare kickback it flew off the lane.
        StaticBox(root, "PitSide" + name, {std::min(inner, outer), R::KickbackHeight, R::KickbackStart},
                  {std::max(inner, outer), kCushionHeight, pitBack + kCushionDepth},
                  Material(0.2f, tuning.pitBounciness, CombineMode::Average, CombineMode::Minimum), 0, false,
                  {1, 0, 0, 0}, looks.kickback);
    }

    // The pit: a floor below the deck that falls toward a soft cushion at the back, so the ball and
    // the pins gather there and come to rest; the basement trigger is a slab just below the deck's
    // edge, which everything falling in crosses and nothing lying on the pit floor touches.
    const float slopeDrop = std::tan(glm::radians(kPitSlopeDegrees)) * R::PitLength;
    StaticBox(root, "PitFloor",
              {-R::KickbackInnerX, -R::PitDepth - slopeDrop * 0.5f - 0.1f, R::PitEdge - 0.05f},
              {R::KickbackInnerX, -R::PitDepth - slopeDrop * 0.5f, pitBack + 0.05f}, PitMaterial(tuning), 0,
              false, glm::angleAxis(glm::radians(kPitSlopeDegrees), glm::vec3(1.0f, 0.0f, 0.0f)), looks.pit)
        ->AddComponent<LanePitMat>();
    // The cushion is slick as well as dead: a rolling ball that meets it must not climb it on its
    // top spin (and leave the basement slab, and fall into it again).
    StaticBox(root, "PitCushion", {-R::KickbackInnerX, -R::PitDepth - slopeDrop - 0.1f, pitBack},
              {R::KickbackInnerX, kCushionHeight, pitBack + kCushionDepth}, CushionMaterial(tuning), 0, false,
              {1, 0, 0, 0}, looks.pit);
    StaticBox(root, "Basement", {-R::KickbackInnerX, -0.19f, R::PitEdge},
              {R::KickbackInnerX, -0.05f, pitBack}, Material(0.0f, 0.0f), 0, true)
        ->AddComponent<ZorvoBasement>();

    BuildSensors(root);

    OilZoneMgr* oil = root->AddComponent<OilZoneMgr>();
    BuildOilPatterns(root, *oil);
    oil->ActivateOilzone(0);

    SceneObject* spots = Child(root, "PinSpots", glm::vec3(0.0f));
    const auto spotPositions = R::PinSpots();
    for (size_t i = 0; i < spotPositions.size(); ++i)
        info->arrayPin.emplace_back(Child(spots, "Spot" + std::to_string(i + 1), spotPositions[i]));
    info->transformBallSpawn = Child(root, "BallSpawn", kBallSpawn);
    info->transformBallControl = Child(root, "BallControl", kBallControl);

    ZorvoPinManager* pins = root->AddComponent<ZorvoPinManager>();
    pins->pinFactory = [tuning](int pinId, SceneObject* spot) { return MakePin(pinId, spot, tuning); };
    return root;
}
} // namespace zorvo
