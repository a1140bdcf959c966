#include "game/lane/view/PreviewWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/OilZoneCtrl.h"
#include "game/lane/ZorvoPin.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvo
{
struct PreviewWorld::OilZone
{
    size_t body = 0;       // index into m_statics
    float friction = 0.0f; // the ball's dynamic friction inside
};

namespace
{
constexpr float kPinProbeLength = 20.0f; // m

// The copy is made again for every pull and after every run into the pins: a ball, a rack and the
// lane's surfaces need few contacts at a time.
PhysicsSettings CopySettings()
{
    PhysicsSettings s;
    s.contactPoolSize = 64;
    return s;
}

bool IsBelowABody(const SceneObject& o)
{
    for (const SceneObject* p = &o; p != nullptr; p = p->GetParent())
        if (p->GetComponent<Rigidbody>() != nullptr)
            return true;
    return false;
}
} // namespace

PreviewWorld::PreviewWorld() : m_world(CopySettings()) {}
PreviewWorld::~PreviewWorld()
{
    m_ball.Reset();
    m_statics.clear();
}

void PreviewWorld::Build(const SceneObject& laneRoot, const PhysicsWorld& live, int ballLayer, int coreLayer)
{
    m_ball.Reset();
    m_statics.clear();
    m_oil.clear();
    m_pinOfBody.clear();
    m_rack.clear();
    m_inZone.clear();
    m_world = PhysicsWorld(CopySettings());
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            m_world.SetIgnoreLayerCollision(a, b, live.IgnoresLayerCollision(a, b));
    // The preview ball meets the pins' bodies (which the lane keeps out of reach while aiming) and
    // passes through their preview colliders, which only the pin probe looks at. The pins meet
    // nothing else: the path shown is the ball's, and what bends it among the pins is the pins it
    // strikes itself. Pin on pin and pin on the deck, the kickbacks and the pit is most of what a
    // real roll's pin action costs, and it would be paid again on every pull.
    for (int layer = 0; layer < 32; ++layer)
        m_world.SetIgnoreLayerCollision(LaneLayer::Pin, layer, layer != ballLayer);
    m_world.SetIgnoreLayerCollision(ballLayer, LaneLayer::PinSim, true);
    m_floorLayer = LaneLayer::Floor;
    m_pinSimLayer = LaneLayer::PinSim;
    m_oilLayer = LaneLayer::OilZone;

    struct Source
    {
        const Collider* collider;
        std::uint32_t order; // the live body's creation order
    };
    std::vector<Source> sources;
    std::vector<Collider*> colliders;
    laneRoot.GetComponentsInChildren<Collider>(colliders);
    for (const Collider* c : colliders)
    {
        const SceneObject& o = c->GetSceneObject();
        const int layer = o.GetLayer();
        // The pins stand in with their real bodies, which are off while aiming; the rest by the
        // component's switch (the body follows it only at the next step).
        const bool pin = layer == LaneLayer::Pin && o.GetComponent<Rigidbody>() != nullptr;
        if ((!c->IsEnabled() && !pin) || !o.ActiveInHierarchy() || !c->Shape() || !c->Body().IsValid())
            continue;
        if (pin)
        {
            sources.push_back({c, c->Body().Id()});
            continue;
        }
        const bool oil = o.GetComponent<OilZoneCtrl>() != nullptr;
        if (c->IsTrigger() && !oil)
            continue; // sensors and aiming surfaces: nothing a rolling ball is steered by
        if (oil ? live.IgnoresLayerCollision(layer, coreLayer) : live.IgnoresLayerCollision(layer, ballLayer))
            continue;
        if (IsBelowABody(o) && layer != LaneLayer::PinSim)
            continue; // balls and what rides on them
        sources.push_back({c, c->Body().Id()});
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.order < b.order; });
    for (const Source& s : sources)
    {
        const Collider& c = *s.collider;
        const SceneObject& o = c.GetSceneObject();
        BodyDesc d;
        const Rigidbody* moving = o.GetComponent<Rigidbody>();
        const bool pin = moving != nullptr && o.GetLayer() == LaneLayer::Pin;
        if (pin)
        {
            d = moving->Settings();
            d.type = BodyType::Dynamic;
            d.mass = c.Body().Mass() > 0.0f ? c.Body().Mass() : d.mass;
            // Nothing holds the copy's pins up (they meet the ball alone): a pin the ball strikes
            // goes off as struck, one that only wakes with it stays where it stands.
            d.useGravity = false;
        }
        else
            d.type = BodyType::Static;
        d.shape = c.Shape();
        d.position = o.GetTransform().GetPosition();
        d.rotation = o.GetTransform().GetRotation();
        d.isTrigger = c.IsTrigger();
        d.layer = o.GetLayer();
        d.material = c.Material();
        // A pin stands as a fixed body until the ball comes near (see ReleasePinsNearTheBall): the
        // world steps every moving body, asleep or not, and most runs pass most pins by.
        BodyDesc held = d;
        held.type = BodyType::Static;
        RigidBody body = m_world.CreateBody(pin ? held : d);
        if (!body.IsValid())
            continue;
        int pinNo = 0;
        if (d.layer == LaneLayer::PinSim)
            if (const ZorvoPin* owner = o.GetComponentInParent<ZorvoPin>())
                pinNo = owner->pinNo;
        if (pin)
        {
            const ZorvoPin* owner = o.GetComponentInParent<ZorvoPin>();
            m_rack.push_back({m_statics.size(), owner != nullptr ? owner->pinNo : 0, d});
        }
        if (const OilZoneCtrl* zone = o.GetComponent<OilZoneCtrl>())
            m_oil.push_back({m_statics.size(), zone->m_fDynamicFriction});
        m_pinOfBody.push_back(pinNo);
        m_statics.push_back(std::move(body));
    }
    m_inZone.assign(m_oil.size(), false);
    m_built = true;
}

void PreviewWorld::SetBall(const Collider& ball, float coreRadius, float dryFriction, bool bounce)
{
    m_ball.Reset();
    const RigidBody& live = ball.Body();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.shape = ball.Shape();
    d.position = ball.GetSceneObject().GetTransform().GetPosition();
    d.rotation = ball.GetSceneObject().GetTransform().GetRotation();
    if (const Rigidbody* rb = ball.GetSceneObject().GetComponent<Rigidbody>())
    {
        const BodyDesc& s = rb->Settings();
        d.centerOfMass = s.centerOfMass;
        d.freeze = s.freeze;
    }
    d.mass = live.IsValid() && live.Mass() > 0.0f ? live.Mass() : 7.0f;
    d.linearDrag = live.LinearDrag();
    d.angularDrag = live.AngularDrag();
    d.useGravity = true;
    d.layer = LaneLayer::BallSim;
    d.material = ball.Material();
    d.collisionDetection = live.Detection();
    d.sleepThreshold = live.SleepThreshold();
    d.maxAngularVelocity = live.MaxAngularVelocity();
    m_ballMaterial = d.material;
    m_ball = m_world.CreateBody(d);
    m_coreRadius = coreRadius;
    m_dryFriction = dryFriction;
    m_bounce = bounce;
}

bool PreviewWorld::HasBall() const
{
    return m_ball.IsValid();
}

bool PreviewWorld::RackDisturbed() const
{
    return std::any_of(m_rack.begin(), m_rack.end(),
                       [](const RackPin& pin) { return pin.state != PinState::Held; });
}

bool PreviewWorld::RackAwake() const
{
    for (const RackPin& pin : m_rack)
        if (pin.state == PinState::Free && !m_statics[pin.body].IsSleeping())
            return true;
    return false;
}

std::vector<int> PreviewWorld::MovedPins() const
{
    // A pin that only woke keeps its place to the rounding of its rotation's renormalisation.
    constexpr float kPlace = 1e-3f;     // m
    constexpr float kTurnCos = 0.9999f; // |cos| of half the turn: about 1.6 degrees
    std::vector<int> moved;
    for (const RackPin& pin : m_rack)
    {
        const RigidBody& body = m_statics[pin.body];
        if (pin.state == PinState::Gone ||
            (pin.state == PinState::Free &&
             (glm::length(body.Position() - pin.desc.position) > kPlace ||
              std::abs(glm::dot(body.Rotation(), pin.desc.rotation)) < kTurnCos)))
            moved.push_back(pin.pinNo);
    }
    return moved;
}

void PreviewWorld::Launch(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity,
                          const glm::vec3& angularVelocity)
{
    if (!m_ball.IsValid())
        return;
    ++m_launches;
    m_ball.SetMaterial(m_ballMaterial);
    m_ball.SetPose(position, rotation);
    m_ball.SetAngularVelocity(angularVelocity);
    m_ball.SetLinearVelocity(velocity);
    m_ball.WakeUp();
    m_inZone.assign(m_oil.size(), false);
    m_inOil = false;
    m_targetFriction = m_ballMaterial.dynamicFriction;
}

void PreviewWorld::Step(float dt)
{
    if (!m_ball.IsValid())
        return;
    // The core's overlaps as of the pose before the step, answered after it: the lane's core rides
    // the ball's last pose into the step and its trigger events come after the step.
    std::vector<size_t> overlapping;
    if (!m_oil.empty())
        for (RigidBody* hit : m_world.OverlapSphere(m_ball.Position(), m_coreRadius, LayerBit(m_oilLayer)))
            for (size_t z = 0; z < m_oil.size(); ++z)
                if (&m_statics[m_oil[z].body] == hit)
                    overlapping.push_back(z);
    const float heightBefore = m_ball.Position().y;
    ReleasePinsNearTheBall(dt);
    m_world.Simulate(dt);
    DropPinsOutOfReach();
    if (m_bounce && m_ball.Position().y > heightBefore)
    {
        glm::vec3 p = m_ball.Position();
        p.y = heightBefore;
        m_ball.SetPosition(p);
    }
    ApplyOil(overlapping);
}

void PreviewWorld::ReleasePinsNearTheBall(float dt)
{
    // A held pin becomes a moving body, asleep, while the ball is still more than a step's travel
    // and a margin away from touching it, so the ball always meets it as a body it can knock away.
    namespace R = LaneRegulation;
    const glm::vec3 ball = m_ball.Position();
    const float travel = glm::length(m_ball.LinearVelocity()) * dt;
    const float reach = R::BallRadius + 0.5f * R::PinMaxDiameter + travel + 0.1f;
    for (RackPin& pin : m_rack)
    {
        if (pin.state != PinState::Held)
            continue;
        const glm::vec2 apart(ball.x - pin.desc.position.x, ball.z - pin.desc.position.z);
        if (glm::dot(apart, apart) >= reach * reach)
            continue;
        RigidBody& body = m_statics[pin.body];
        body.Reset();
        body = m_world.CreateBody(pin.desc);
        body.Sleep(); // until the ball's touch wakes it
        pin.state = PinState::Free;
    }
}

void PreviewWorld::DropPinsOutOfReach()
{
    // The ball stays between the kickbacks, above the pit floor and before the cushion, as a pin
    // must be to meet it again: a struck pin past those walls (it flies through them here) leaves
    // the world. One left barely moving inside them would only drift on where a real one lies on
    // the deck: it sleeps where it is, until the ball wakes it.
    namespace R = LaneRegulation;
    constexpr float kRunUp = 1.0f;  // m before the kickbacks, where a pin can fly back to
    constexpr float kDrift = 0.25f; // m/s
    for (RackPin& pin : m_rack)
    {
        RigidBody& body = m_statics[pin.body];
        if (pin.state != PinState::Free || body.IsSleeping())
            continue;
        const glm::vec3 p = body.Position();
        if (std::abs(p.x) > R::KickbackInnerX || p.y > R::KickbackHeight || p.y < -R::PitDepth ||
            p.z > R::PitEdge + R::PitLength || p.z < R::KickbackStart - kRunUp)
        {
            body.Reset();
            pin.state = PinState::Gone;
        }
        else if (glm::dot(body.LinearVelocity(), body.LinearVelocity()) < kDrift * kDrift)
            body.Sleep();
    }
}

void PreviewWorld::ApplyOil(const std::vector<size_t>& overlapping)
{
    for (size_t z = 0; z < m_oil.size(); ++z)
    {
        const bool now = std::find(overlapping.begin(), overlapping.end(), z) != overlapping.end();
        const bool before = m_inZone[z];
        m_inZone[z] = now;
        if (now && !before)
        {
            m_inOil = true;
            m_targetFriction = m_oil[z].friction;
            SetBallFriction(m_targetFriction, true);
        }
        else if (now)
        {
            m_inOil = true;
            SetBallFriction(m_targetFriction, true);
        }
        else if (before)
        {
            m_inOil = false;
            SetBallFriction(m_dryFriction, false);
        }
    }
}

void PreviewWorld::SetBallFriction(float dynamicFriction, bool minimum)
{
    PhysicsMaterial m = m_ball.Material();
    m.dynamicFriction = dynamicFriction;
    m.frictionCombine = minimum ? CombineMode::Minimum : CombineMode::Maximum;
    m_ball.SetMaterial(m);
}

glm::vec3 PreviewWorld::BallPosition() const
{
    return m_ball.Position();
}

glm::quat PreviewWorld::BallRotation() const
{
    return m_ball.Rotation();
}

bool PreviewWorld::FloorBelow(const glm::vec3& p) const
{
    return m_world
        .Raycast(p, glm::vec3(0.0f, -1.0f, 0.0f), std::numeric_limits<float>::infinity(),
                 LayerBit(m_floorLayer))
        .has_value();
}

std::vector<int> PreviewWorld::PinsAlong(const glm::vec3& start, const glm::vec3& target, float radius) const
{
    std::vector<int> pins;
    const glm::vec3 direction = glm::vec3(target.x, start.y, target.z) - start;
    if (glm::dot(direction, direction) <= 0.0f)
        return pins;
    const std::vector<RaycastHit> hits =
        m_world.RaycastAll(start, direction, kPinProbeLength, LayerBit(m_pinSimLayer));
    if (hits.empty())
        return pins;
    for (const RigidBody* body : m_world.OverlapSphere(hits.front().point, radius, LayerBit(m_pinSimLayer)))
        for (size_t i = 0; i < m_statics.size(); ++i)
            if (&m_statics[i] == body && m_pinOfBody[i] > 0 &&
                std::find(pins.begin(), pins.end(), m_pinOfBody[i]) == pins.end())
                pins.push_back(m_pinOfBody[i]);
    return pins;
}
} // namespace zorvo
