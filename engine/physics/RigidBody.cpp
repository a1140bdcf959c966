/*
 * Drives one Bullet body through a move-only handle whose BodyState holds the settings Bullet does
 * not keep in the same form, such as mass, inertia per kilogram, freeze flags and the pending
 * move. Setters store the new value and then push a derived one to Bullet, while many getters
 * answer from the stored state. Poses cross the border through ObjectToBullet, because Bullet
 * places a body by its centre of mass and callers by the object's origin. ApplyMassProperties is
 * the shared path for mass and type changes, and detail::Readd follows changes that affect which
 * pairs may exist. Most changes need a body still attached to a world, whereas reads make do with
 * the state or the body.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/CollisionShape.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
using detail::BodyState;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace
{
// Shifts the origin by the rotated centre of mass; Position() undoes exactly this. With position
// (10, 0, 0), centre of mass (0, 1, 0) and a quarter turn about z, the offset becomes (-1, 0, 0)
// and Bullet gets (9, 0, 0); reading back gives 9 - (-1) = 10.
btTransform ObjectToBullet(const BodyState& s, Vec3 position, Quat rotation)
{
    // glm turns a zero-length quaternion into the identity here, so the matrix conversion never
    // divides by a zero length.
    const btQuaternion q = ToBt(glm::normalize(rotation));
    const btMatrix3x3 basis(q);
    return btTransform(basis, ToBt(position) + basis * ToBt(s.centerOfMass));
}

// Per-axis multiplier for velocities and Bullet's factors: 0 where frozen, 1 where free. Freezing
// only y gives (1, 0, 1).
btVector3 FreezeFactor(Freeze freeze, Freeze x, Freeze y, Freeze z)
{
    return btVector3(HasFreeze(freeze, x) ? 0.0f : 1.0f, HasFreeze(freeze, y) ? 0.0f : 1.0f,
                     HasFreeze(freeze, z) ? 0.0f : 1.0f);
}

// The world pointer is tested too, since a state can outlive its attachment to a world and still
// hold a body.
bool IsLive(const BodyState* s)
{
    return s && s->body && s->world;
}

} // namespace

RigidBody::RigidBody() = default;

RigidBody::RigidBody(std::unique_ptr<BodyState> state) : m_state(std::move(state))
{
    // The state points back at its handle, so every constructor or assignment that takes over a
    // state must set this again, or the pointer would refer to a handle that no longer owns it.
    if (m_state)
        m_state->handle = this;
}

RigidBody::~RigidBody()
{
    Reset();
}

RigidBody::RigidBody(RigidBody&& other) noexcept : m_state(std::move(other.m_state))
{
    if (m_state)
        m_state->handle = this;
}

RigidBody& RigidBody::operator=(RigidBody&& other) noexcept
{
    // Without this test a self-move would reset the state it is about to take.
    if (this != &other)
    {
        // The old body has to go through Reset: assigning over the pointer alone would free its
        // state while the world still had it registered.
        Reset();
        m_state = std::move(other.m_state);
        if (m_state)
            m_state->handle = this;
    }
    return *this;
}

void RigidBody::Reset()
{
    if (!m_state)
        return;
    // Must run before the state is freed, as it works on that state. A detached body has no world
    // left to leave.
    if (m_state->world)
        detail::Unregister(*m_state);
    m_state.reset();
}

bool RigidBody::IsValid() const
{
    return IsLive(m_state.get());
}

std::uint32_t RigidBody::Id() const
{
    return m_state ? m_state->id : 0;
}

BodyType RigidBody::Type() const
{
    return m_state ? m_state->type : BodyType::Static;
}

const CollisionShape* RigidBody::Shape() const
{
    return m_state ? m_state->shape.get() : nullptr;
}

Vec3 RigidBody::Position() const
{
    if (!m_state || !m_state->body)
        return Vec3(0.0f);
    const btTransform& t = m_state->body->getWorldTransform();
    return ToVec(t.getOrigin() - t.getBasis() * ToBt(m_state->centerOfMass));
}

Quat RigidBody::Rotation() const
{
    if (!m_state || !m_state->body)
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return ToQuat(m_state->body->getWorldTransform().getRotation());
}

Vec3 RigidBody::WorldCenterOfMass() const
{
    return m_state && m_state->body ? ToVec(m_state->body->getWorldTransform().getOrigin()) : Vec3(0.0f);
}

void RigidBody::SetPose(Vec3 position, Quat rotation)
{
    if (!IsLive(m_state.get()))
        return;
    BodyState& s = *m_state;
    const btTransform t = ObjectToBullet(s, position, rotation);
    s.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // setting both keeps a teleport from being read as a fast sweep.
    s.body->setInterpolationWorldTransform(t);
    // A move queued earlier would otherwise carry the body away from this pose at the next step.
    s.hasPendingMove = false;
    // Without a broadphase handle there is no proxy whose bounds could be refreshed.
    if (s.body->getBroadphaseHandle())
        detail::UpdateBounds(s);
    // The forced form is needed because Bullet's plain activate ignores kinematic bodies.
    if (s.type != BodyType::Static)
        s.body->activate(true);
}

void RigidBody::SetPosition(Vec3 position)
{
    SetPose(position, Rotation());
}

void RigidBody::MovePose(Vec3 position, Quat rotation)
{
    if (!IsLive(m_state.get()))
        return;
    // Only one move is kept, so a later call before the step replaces an earlier one, rotation
    // included. MovePosition passes the current rotation, not that of a queued move.
    m_state->pendingMove = ObjectToBullet(*m_state, position, rotation);
    m_state->hasPendingMove = true;
    if (m_state->type != BodyType::Static)
        m_state->body->activate(true);
}

void RigidBody::MovePosition(Vec3 position)
{
    MovePose(position, Rotation());
}

Vec3 RigidBody::LinearVelocity() const
{
    return m_state && m_state->body ? ToVec(m_state->body->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 RigidBody::AngularVelocity() const
{
    return m_state && m_state->body ? ToVec(m_state->body->getAngularVelocity()) : Vec3(0.0f);
}

void RigidBody::SetLinearVelocity(Vec3 velocity)
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    // Bullet does not apply the factor when a velocity is set directly, so frozen axes are zeroed
    // here.
    m_state->body->setLinearVelocity(ToBt(velocity) * m_state->body->getLinearFactor());
    m_state->body->activate(true);
}

void RigidBody::SetAngularVelocity(Vec3 velocity)
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    btVector3 w = ToBt(velocity) * m_state->body->getAngularFactor();
    const float limit = m_state->maxAngularVelocity;
    // Scales the whole vector, which keeps the spin axis: with a limit of 10, (0, 30, 0) is
    // multiplied by 1/3 and becomes (0, 10, 0). A zero vector never gets as far as the division.
    if (w.length2() > limit * limit)
        w *= limit / w.length();
    m_state->body->setAngularVelocity(w);
    m_state->body->activate(true);
}

Vec3 RigidBody::PointVelocity(Vec3 worldPoint) const
{
    if (!m_state || !m_state->body)
        return Vec3(0.0f);
    // Bullet wants the offset from the centre of mass in world axes and adds spin cross offset to
    // the linear velocity: a spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
    const btVector3 rel = ToBt(worldPoint) - m_state->body->getWorldTransform().getOrigin();
    return ToVec(m_state->body->getVelocityInLocalPoint(rel));
}

void RigidBody::AddForce(Vec3 force, ForceMode mode)
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    btRigidBody& b = *m_state->body;
    const btVector3 f = ToBt(force);
    // The two mass-independent modes are multiplied by the mass, which Bullet divides out again. A
    // VelocityChange of 2 on a 5 kg body is an impulse of 10 and changes the speed by 2.
    switch (mode)
    {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        b.applyCentralForce(f * m_state->mass);
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.applyCentralImpulse(f * m_state->mass);
        break;
    }
    b.activate(true);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode)
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    btRigidBody& b = *m_state->body;
    const btVector3 rel = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
    // One factor serves both the push and the turn it causes: the inertia given to Bullet is
    // proportional to the mass, so the mass cancels in the angular part as well.
    const float scale =
        (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? m_state->mass : 1.0f;
    const btVector3 f = ToBt(force) * scale;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b.applyForce(f, rel);
    else
        b.applyImpulse(f, rel);
    b.activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode)
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    btRigidBody& b = *m_state->body;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
    {
        // Angular acceleration: scale by the inertia, in world axes.
        const btMatrix3x3& basis = b.getWorldTransform().getBasis();
        // A vector times the basis applies its transpose, taking the torque into body axes, where
        // the inertia is a plain per-axis product. For 3 rad/s² about an axis with unit inertia
        // 0.4 and mass 2 this gives 2.4, which Bullet divides by 0.8 to get 3 again.
        const btVector3 local = (t * basis) * ToBt(m_state->unitInertia) * m_state->mass;
        t = basis * local;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b.applyTorque(t);
    else
        b.applyTorqueImpulse(t);
    b.activate(true);
}

// Answers the stored mass, which a kinematic body keeps for switching back although Bullet holds
// zero inverse mass for it.
float RigidBody::Mass() const
{
    return m_state ? m_state->mass : 0.0f;
}

void RigidBody::SetMass(float kilograms)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!m_state || !(kilograms > 0.0f))
        return;
    m_state->mass = kilograms;
    // Inertia follows the mass, so both are set again together. On a dynamic body this also wakes
    // it and restarts its sleep timer.
    ApplyMassProperties();
}

float RigidBody::LinearDrag() const
{
    return m_state ? m_state->linearDrag : 0.0f;
}

void RigidBody::SetLinearDrag(float drag)
{
    if (m_state)
        m_state->linearDrag = std::max(0.0f, drag);
}

float RigidBody::AngularDrag() const
{
    return m_state ? m_state->angularDrag : 0.0f;
}

void RigidBody::SetAngularDrag(float drag)
{
    if (m_state)
        m_state->angularDrag = std::max(0.0f, drag);
}

bool RigidBody::UseGravity() const
{
    return m_state && m_state->useGravity;
}

void RigidBody::SetUseGravity(bool use)
{
    if (!IsLive(m_state.get()))
        return;
    BodyState& s = *m_state;
    s.useGravity = use;
    int flags = s.body->getFlags();
    // The flag keeps Bullet's world from giving the body its own gravity again when that is set or
    // the body is added; the setGravity call below changes the value in force now. Both are
    // needed.
    flags = use ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
    s.body->setFlags(flags);
    s.body->setGravity(use ? detail::WorldGravity(*s.world) : btVector3(0, 0, 0));
    s.body->activate(true);
}

bool RigidBody::IsKinematic() const
{
    return m_state && m_state->type == BodyType::Kinematic;
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (!IsLive(m_state.get()) || m_state->type == BodyType::Static)
        return;
    const BodyType wanted = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    // Asking for the current type must not cost the body its velocities.
    if (m_state->type == wanted)
        return;
    // The type goes first because ApplyMassProperties branches on it, and the re-add goes last so
    // that it finds the new type and collision flags.
    m_state->type = wanted;
    m_state->body->setLinearVelocity(btVector3(0, 0, 0));
    m_state->body->setAngularVelocity(btVector3(0, 0, 0));
    ApplyMassProperties();
    detail::Readd(*m_state);
}

Freeze RigidBody::Constraints() const
{
    return m_state ? m_state->freeze : Freeze::None;
}

void RigidBody::SetConstraints(Freeze freeze)
{
    if (!IsLive(m_state.get()))
        return;
    BodyState& s = *m_state;
    s.freeze = freeze;
    const btVector3 lin = FreezeFactor(freeze, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    const btVector3 ang = FreezeFactor(freeze, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    s.body->setLinearFactor(lin);
    s.body->setAngularFactor(ang);
    // The factors only scale what later forces and impulses add, so speed already present on a
    // newly frozen axis is removed here: (3, 4, 0) with y frozen becomes (3, 0, 0).
    s.body->setLinearVelocity(s.body->getLinearVelocity() * lin);
    s.body->setAngularVelocity(s.body->getAngularVelocity() * ang);
}

CollisionDetection RigidBody::Detection() const
{
    return m_state ? m_state->detection : CollisionDetection::Discrete;
}

void RigidBody::SetDetection(CollisionDetection detection)
{
    if (!m_state || !m_state->body)
        return;
    m_state->detection = detection;
    const float inner = m_state->shape->InnerRadius();
    // With an inner radius of 0.5, sweeping starts once a step moves the body more than 0.5 and
    // uses a sphere of 0.45, which stays inside the shape. A zero threshold turns sweeping off in
    // Bullet, also for shapes without an inner radius; Detection() still answers the requested
    // mode.
    if (detection == CollisionDetection::Continuous && inner > 0.0f)
    {
        m_state->body->setCcdMotionThreshold(inner);
        m_state->body->setCcdSweptSphereRadius(0.9f * inner);
    }
    else
    {
        m_state->body->setCcdMotionThreshold(0.0f);
        m_state->body->setCcdSweptSphereRadius(0.0f);
    }
}

float RigidBody::MaxAngularVelocity() const
{
    return m_state ? m_state->maxAngularVelocity : 0.0f;
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond)
{
    // Zero, negative and NaN limits are ignored. The present spin is left as it is;
    // SetAngularVelocity applies the limit to what it is given.
    if (m_state && radiansPerSecond > 0.0f)
        m_state->maxAngularVelocity = radiansPerSecond;
}

float RigidBody::SleepThreshold() const
{
    return m_state ? m_state->sleepThreshold : 0.0f;
}

void RigidBody::SetSleepThreshold(float joulesPerKilogram)
{
    if (!m_state)
        return;
    m_state->sleepThreshold = std::max(0.0f, joulesPerKilogram);
    ApplySleepThresholds();
}

bool RigidBody::IsSleeping() const
{
    return m_state && m_state->body && m_state->type == BodyType::Dynamic &&
           m_state->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep()
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    // Cleared so that the body does not resume its old motion when woken.
    m_state->body->setLinearVelocity(btVector3(0, 0, 0));
    m_state->body->setAngularVelocity(btVector3(0, 0, 0));
    m_state->body->setActivationState(ISLAND_SLEEPING);
    // Sleeping bodies keep their bounds: these are where it lies now.
    if (m_state->body->getBroadphaseHandle())
        detail::UpdateBounds(*m_state);
}

// Unlike Sleep, this leaves velocities and bounds alone, since the body still goes through the
// coming step.
void RigidBody::SleepAfterNextStep()
{
    if (!IsLive(m_state.get()) || m_state->type != BodyType::Dynamic)
        return;
    // Ready to sleep and long past the delay: Bullet puts its island to sleep while it builds the
    // islands, after the step's collision detection, when nothing in the island is still active.
    m_state->body->setActivationState(WANTS_DEACTIVATION);
    m_state->body->setDeactivationTime(BT_LARGE_FLOAT);
}

void RigidBody::WakeUp()
{
    if (IsLive(m_state.get()) && m_state->type == BodyType::Dynamic)
        m_state->body->activate(true);
}

int RigidBody::Layer() const
{
    return m_state ? m_state->layer : 0;
}

void RigidBody::SetLayer(int layer)
{
    if (!IsLive(m_state.get()) || layer < 0 || layer > 31 || layer == m_state->layer)
        return;
    m_state->layer = layer;
    // Existing pairs were filtered by the old layer, so they have to be rebuilt.
    detail::Readd(*m_state);
}

bool RigidBody::IsTrigger() const
{
    return m_state && m_state->isTrigger;
}

void RigidBody::SetTrigger(bool trigger)
{
    if (!IsLive(m_state.get()) || trigger == m_state->isTrigger)
        return;
    m_state->isTrigger = trigger;
    int flags = m_state->body->getCollisionFlags();
    // Bullet still finds contacts for an object with this flag but does not resolve them, which is
    // what lets a trigger report overlaps without pushing.
    flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m_state->body->setCollisionFlags(flags);
    detail::Readd(*m_state);
}

bool RigidBody::CollisionEnabled() const
{
    return m_state && m_state->collisionEnabled;
}

void RigidBody::SetCollisionEnabled(bool enabled)
{
    if (!IsLive(m_state.get()) || enabled == m_state->collisionEnabled)
        return;
    m_state->collisionEnabled = enabled;
    detail::Readd(*m_state);
}

bool RigidBody::IsHeld() const
{
    return m_state && m_state->held;
}

void RigidBody::SetHeld(bool held)
{
    if (!IsLive(m_state.get()) || held == m_state->held)
        return;
    BodyState& s = *m_state;
    s.held = held;
    // A static body only records the flag, as it has no motion to suspend.
    if (s.type == BodyType::Static)
        return;
    if (held)
    {
        detail::ApplyHeld(s);
        return;
    }
    // Forced, because the ordinary setter and activate() cannot leave Bullet's disabled states.
    // Clearing the timer then gives the body a full sleep delay.
    s.body->forceActivationState(ACTIVE_TAG);
    s.body->setDeactivationTime(0.0f);
}

void RigidBody::SetIgnoreCollision(RigidBody& other, bool ignore)
{
    // Ids are only unique within one world, so a pair across two worlds could not be told apart in
    // the lists.
    if (!IsLive(m_state.get()) || !IsLive(other.m_state.get()) || &other == this ||
        m_state->world != other.m_state->world)
        return;
    BodyState& a = *m_state;
    BodyState& b = *other.m_state;
    // Both lists are always changed together, so looking in one is enough. With ids 3 and 7 each
    // body lists the other, and the same request made from the other side finds its entry and
    // returns.
    const auto listed = std::find(a.ignored.begin(), a.ignored.end(), b.id) != a.ignored.end();
    if (listed == ignore)
        return;
    if (ignore)
    {
        a.ignored.push_back(b.id);
        b.ignored.push_back(a.id);
    }
    else
    {
        std::erase(a.ignored, b.id);
        std::erase(b.ignored, a.id);
    }
    // The pair filter is asked when a pair is made; re-adding rebuilds this body's pairs.
    detail::Readd(a);
}

const PhysicsMaterial& RigidBody::Material() const
{
    // The return type is a reference, so an empty handle needs an object that outlives the call.
    static const PhysicsMaterial none;
    return m_state ? m_state->material : none;
}

void RigidBody::SetMaterial(const PhysicsMaterial& material)
{
    if (!m_state || m_state->material == material)
        return;
    m_state->material = material;
    if (m_state->world)
        detail::MarkMaterialsDirty(*m_state->world);
}

void RigidBody::SetListener(ContactListener* listener)
{
    if (m_state)
        m_state->listener = listener;
}

ContactListener* RigidBody::Listener() const
{
    return m_state ? m_state->listener : nullptr;
}

void RigidBody::SetUserData(void* data)
{
    if (m_state)
        m_state->userData = data;
}

void* RigidBody::UserData() const
{
    return m_state ? m_state->userData : nullptr;
}

void RigidBody::ApplySleepThresholds()
{
    if (!m_state || !m_state->body)
        return;
    // Our threshold is kinetic energy per kg; Bullet tests linear and angular speed separately, so
    // each gets the speed at which its own share of the energy alone would reach the threshold.
    const float e2 = 2.0f * m_state->sleepThreshold;
    const Vec3 u = m_state->unitInertia;
    // The axis with the largest inertia reaches the energy at the lowest speed, so its limit holds
    // for every axis. A threshold of 0.001 gives about 0.045 m/s, and with a largest unit inertia
    // of 0.4 about 0.071 rad/s. Zero inertia falls back to the linear figure to avoid dividing by
    // zero.
    const float largest = std::max({u.x, u.y, u.z});
    const float linear = std::sqrt(e2);
    const float angular = largest > 0.0f ? std::sqrt(e2 / largest) : linear;
    m_state->body->setSleepingThresholds(linear, angular);
}

// Brings Bullet's mass, inertia, collision flags and activation in line with the stored type and
// mass. Callers update the state first.
void RigidBody::ApplyMassProperties()
{
    if (!m_state || !m_state->body)
        return;
    BodyState& s = *m_state;
    btRigidBody& b = *s.body;
    int flags = b.getCollisionFlags();
    switch (s.type)
    {
    case BodyType::Static:
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags | btCollisionObject::CF_STATIC_OBJECT) & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(flags);
        break;
    case BodyType::Kinematic:
        // Bullet's solver treats a kinematic body as infinitely heavy only with zero inverse mass.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        // Read again rather than taken from the local copy, because setMassProps with zero mass
        // has just set the static flag, which must be cleared for a kinematic body.
        flags = (b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(flags);
        // Awake while moved: a kinematic body left in place (a rider on a pin at rest, the ball
        // waiting) falls asleep after the sleep delay like a dynamic one, and each move wakes it
        // again, so resting riders cost nothing per step.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
        break;
    case BodyType::Dynamic:
        // unitInertia is per kilogram, so 0.4 on an axis at 3 kg becomes 1.2.
        b.setMassProps(s.mass, ToBt(s.unitInertia) * s.mass);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
        break;
    }
    // Has to follow the switch, whose forced active state would otherwise end a hold.
    detail::ApplyHeld(s);
    // The world-space inverse inertia is cached by Bullet; without this, a torque impulse before
    // the next step would act on the old inertia.
    b.updateInertiaTensor();
    ApplySleepThresholds();
}

} // namespace zorvo
