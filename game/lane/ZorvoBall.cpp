/*
 * Fills a ball's figures from its table rows, carries it along a scripted path before the throw,
 * then hands it to the physics body. Statistics have to be applied before Shoot, because
 * m_eBallType decides there whether the stabilizer runs. Shoot ends the scripted move before it
 * sets the body going, so that the two do not both write the position. Friction and bounce changes
 * go through EditMaterial, which edits a copy of the collider's material and puts it back. The
 * moves, the blink and the stabilizer are routines, each kept in its own handle so that a new
 * start replaces the old one.
 */
#include "game/lane/ZorvoBall.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderable.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShakeObject.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/LaneTimedDestroy.h"
#include "game/lane/ZorvoLaneCollider.h"
#include "game/lane/ZorvoLaneLook.h"
#include "game/lane/ZorvoPin.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace zorvo
{
namespace
{
constexpr int kLowestGraphicQuality = 2;

// Uniform Catmull-Rom through the points, the ends doubled; u in 0..1 over the whole path.
glm::vec3 PathPoint(const std::vector<glm::vec3>& p, float u)
{
    // Three points make two segments: u = 0.75 gives s = 1.5, so i = 1 and t = 0.5, the middle of
    // the second segment.
    const int segments = static_cast<int>(p.size()) - 1;
    if (segments <= 0)
        return p.empty() ? glm::vec3(0.0f) : p.front();
    const float s = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    // At u = 1, s equals the segment count; the cap keeps p[i + 1] inside the array and gives t =
    // 1, which is the last point exactly.
    const int i = std::min(static_cast<int>(s), segments - 1);
    const float t = s - static_cast<float>(i);
    const glm::vec3& p0 = p[std::max(i - 1, 0)];
    const glm::vec3& p1 = p[i];
    const glm::vec3& p2 = p[i + 1];
    const glm::vec3& p3 = p[std::min(i + 2, segments)];
    const float t2 = t * t;
    const float t3 = t2 * t;
    // With just two points the doubled ends keep the path on the straight line, but the progress
    // is 0.5t + 1.5t^2 - t^3: t = 0.25 covers about 0.2 of the way, t = 0.5 covers half.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void SetActive(const Handle<SceneObject>& object, bool active)
{
    // An optional part that was not assigned is passed over, so callers need no test of their own.
    if (SceneObject* o = object.Get())
        o->SetActive(active);
}
} // namespace

ZORVO_CLASS_INFO(ZorvoBall, ZORVO_HANDLER(EVENT_HIT_PIN))

ZorvoBall::ZorvoBall() = default;
ZorvoBall::~ZorvoBall() = default;

void ZorvoBall::Awake()
{
    ZorvoActor::Awake();
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (Rigidbody* body = GetRigidbody())
    {
        // A weight of zero means no statistics yet, and the body keeps the mass it was built with.
        // 15 lb becomes about 6.8 kg.
        if (m_fBallPound > 0.0f)
            body->SetMass(m_fBallPound * kPoundToKilogram);
        body->SetDetection(CollisionDetection::Discrete);
    }
    m_fBallAngularDirectionRatioMin = 0.3f;
    m_fBallAngularDirectionRatioMax = 0.6f;
}

void ZorvoBall::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // The blink and the stabilizer loop without an end of their own, and they use this object each
    // time they resume, so they must stop with it.
    StopAllRoutines();
}

// ---- statistics -------------------------------------------------------------------------------

void ZorvoBall::ApplyBallInfo(const ZorvoSocket::BallInfo& atLevel, const ZorvoSocket::BallInfo& level1,
                              bool bBounceMaterial)
{
    m_fBallPound = atLevel.lbs;
    m_fBallThrowSpeedMin = atLevel.power_min;
    m_fBallThrowSpeedMax = atLevel.power_max;
    m_fBallAngularSpeedMin = atLevel.curve_min;
    m_fBallAngularSpeedMax = atLevel.curve_max;
    ArrowAngleMin = atLevel.arrow_angle_min;
    ArrowAngleMax = atLevel.arrow_angle_max;
    ArrowTimeMin = atLevel.arrow_speed_min;
    ArrowTimeMax = atLevel.arrow_speed_max;
    // The type comes from the level-1 row and is held to 0..2 before the cast, so a table value of
    // 5 becomes 2 and not an enum value without a name.
    m_eBallType = static_cast<eBALL_TYPE>(std::clamp(level1.type, 0, 2));
    if (Rigidbody* body = GetRigidbody(); body && m_fBallPound > 0.0f)
        body->SetMass(m_fBallPound * kPoundToKilogram);
    // The ball wears its own shell (looks only).
    if (SceneObject* mesh = m_objMesh.Get())
        if (auto* renderer = mesh->GetComponent<render::MeshRenderer>())
            renderer->SetSharedMaterial(ZorvoLaneLook::BallMaterial(level1.name));
    // Maximum keeps the ball's 0.95 in force against a floor with bounciness 0; an average would
    // leave 0.475.
    if (bBounceMaterial && m_eBallType == eBALL_TYPE::BOUNCE)
        EditMaterial(
            [](PhysicsMaterial& m)
            {
                m.bounciness = kBounceBounciness;
                m.bounceCombine = CombineMode::Maximum;
            });
}

void ZorvoBall::ApplyBowlStat(int iBowlID, bool bLocalBowler)
{
    if (!ZorvoNetData::Static)
        return;
    const auto& profile = bLocalBowler ? ZorvoNetData::PROFILE() : ZorvoNetData::PROFILE_RIVAL();
    const int level = profile.invenBowl.GetBowlLevel(iBowlID);
    const auto& table = ZorvoNetData::BALL_INFO();
    const ZorvoSocket::BallInfo* row = table.GetRow(iBowlID, level);
    const ZorvoSocket::BallInfo* first = table.GetRow(iBowlID, 1);
    // The figures come from one row, the type and the shell's name from the other, so both must
    // exist or the ball keeps all it had.
    if (row && first)
        ApplyBallInfo(*row, *first, true);
}

void ZorvoBall::ApplyBowlStat_Tutorial(int iBowlID)
{
    if (!ZorvoNetData::Static)
        return;
    // One row serves as both the level row and the level-1 row.
    if (const ZorvoSocket::BallInfo* first = ZorvoNetData::BALL_INFO().GetRow(iBowlID, 1))
        ApplyBallInfo(*first, *first, false);
}

bool ZorvoBall::HasArrowFactor() const
{
    // Zero marks a column as not set. ArrowTimeMin is left out of the test, so a swing whose
    // shortest time is 0 still counts.
    return ArrowAngleMin != 0.0f && ArrowAngleMax != 0.0f && ArrowTimeMax != 0.0f;
}

// ---- release and moves ------------------------------------------------------------------------

void ZorvoBall::Shoot(const glm::vec3& inPosition, const glm::vec3& inAngularVelocity,
                      const glm::vec3& inVelocity, bool bExact)
{
    // A run-up still in progress would go on writing the position each tick and pull the ball back
    // from its release.
    StopRoutine(m_moveRoutine);
    if (Rigidbody* body = GetRigidbody())
    {
        // MakeBall builds the ball kinematic; it turns dynamic here before it is given its spin
        // and speed.
        body->SetKinematic(false);
        RigidBody& rb = body->Body();
        rb.MovePosition(inPosition);
        rb.SetAngularVelocity(inAngularVelocity);
        rb.SetLinearVelocity(inVelocity);
    }
    // The object goes with the physics move: a transform moved earlier in this frame would
    // otherwise teleport the body back at the pose sync before the step.
    GetSceneObject().GetTransform().SetPosition(inPosition);
    // The fallback value is the lowest quality itself, so a player without a stored setting gets
    // neither the event nor the effect.
    if (bExact && PrefsMgr::Instance().GetInt(PrefsMgr::strGraphicQuality, kLowestGraphicQuality) !=
                      kLowestGraphicQuality)
    {
        WyEventListener::Broadcast("EVENT_GREAT_SHOOT");
        if (!m_templateExactEffect.empty())
            if (SceneObject* fx = Runtime::Current().Instantiate(m_templateExactEffect))
            {
                fx->GetTransform().SetPosition(inPosition);
                fx->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                // Off and then on leaves the effect active whatever state its template has, and
                // takes it through an activation.
                fx->SetActive(false);
                fx->SetActive(true);
                fx->AddComponent<LaneTimedDestroy>(kExactEffectLifetime);
            }
    }
    if (m_eBallType == eBALL_TYPE::BOUNCE)
    {
        // A stabilizer left from an earlier roll would hold the ball to that roll's heights
        // alongside the new one.
        StopRoutine(m_stabilizer);
        m_stabilizer = StartRoutine(RoutineStabilizer(), "RoutineStabilizer");
    }
}

glm::vec3 ZorvoBall::HandSpin(const glm::vec3& throwSpin, const glm::vec3& velocity)
{
    const glm::vec3 flat(velocity.x, 0.0f, velocity.z);
    const float speed = glm::length(flat);
    // Written as a negated test so that a NaN speed also returns here; a ball with no horizontal
    // speed has no direction to divide out.
    if (!(speed > 1e-4f))
        return throwSpin;
    // Up crossed with the direction of travel gives the rolling axis: a ball moving along +z at 8
    // m/s turns about +x at 4 / BallRadius rad/s, half of what pure rolling needs.
    const glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), flat / speed);
    return throwSpin + across * (kHandRoll * speed / LaneRegulation::BallRadius);
}

void ZorvoBall::MovePathByTween(const glm::vec3& inShootPosition, const glm::vec3& inShootDirection,
                                float inDuration)
{
    const glm::vec3 p = GetPosition();
    const float d = glm::length(p - inShootPosition);
    // The waypoint lies behind the shoot position by half the start distance, 1 m for a start 2 m
    // away. The direction has to be of unit length, since its length scales this offset.
    glm::vec3 waypoint = inShootPosition - inShootDirection * d * 0.5f;
    // The absolute value puts the waypoint under the start whichever end is higher. From y = 1.0
    // to a shoot height of 0.1 it comes to 1.0 - 0.888 * 0.9, about 0.2.
    waypoint.y = p.y - 0.888f * std::abs(p.y - inShootPosition.y);
    StopRoutine(m_moveRoutine);
    m_moveRoutine =
        StartRoutine(RoutineMove({p, waypoint, inShootPosition}, inDuration, true), "RoutineMove");
}

void ZorvoBall::MoveToByTween(const glm::vec3& inTargetPosition, float inDuration)
{
    StopRoutine(m_moveRoutine);
    m_moveRoutine =
        StartRoutine(RoutineMove({GetPosition(), inTargetPosition}, inDuration, false), "RoutineMove");
}

bool ZorvoBall::IsMoving() const
{
    // True for the scripted moves only; a ball rolling after Shoot does not count as moving here.
    return IsRoutineRunning(m_moveRoutine);
}

// The points are taken by value because the routine outlives the call that built the list. The
// list must not be empty, since the last point is read at the end.
Routine ZorvoBall::RoutineMove(std::vector<glm::vec3> points, float duration, bool easeIn)
{
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so there is no division by zero and the ball goes
    // straight to the last point.
    while (elapsed < duration)
    {
        const float t = elapsed / duration;
        // With the ease-in, half of the time covers a quarter of the path parameter, which on the
        // three-point run-up is the middle of the first segment.
        SetPosition(PathPoint(points, easeIn ? t * t : t));
        co_await NextTick{};
        elapsed += Time::DeltaTime();
    }
    // The loop ends before t reaches 1, so the exact end position is set here.
    SetPosition(points.back());
}

// ---- looks ------------------------------------------------------------------------------------

void ZorvoBall::ActiveTrail(bool isActive)
{
    // A bounce ball keeps its main trail off even when trails are switched on, and shows just the
    // two spin trails.
    if (m_eBallType != eBALL_TYPE::BOUNCE)
    {
        SetActive(rootFxTrail, isActive);
        SetActive(rootFxTrailSpin0, isActive);
        SetActive(rootFxTrailSpin1, isActive);
        return;
    }
    SetActive(rootFxTrail, false);
    if (isActive)
        m_fSpinTrailTime = kBounceSpinTrailTime;
    SetActive(rootFxTrailSpin0, isActive);
    SetActive(rootFxTrailSpin1, isActive);
}

void ZorvoBall::ActivateAdditionalEffects(bool bActivate)
{
    for (const Handle<SceneObject>& fx : m_arrAdditionalEffects)
        SetActive(fx, bActivate);
}

void ZorvoBall::SetSpinMode()
{
    // See-through: the materials blend by their alpha from now on (opaque ones ignore it).
    for (const Handle<render::Renderable>& r : renderCache)
        if (auto* mesh = dynamic_cast<render::MeshRenderer*>(r.Get()))
            mesh->GetMaterial().blend = render::BlendMode::Alpha;
    SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    SetActive(rootFxTrail, false);
    SetActive(rootFxTrailSpin0, false);
    SetActive(rootFxTrailSpin1, false);
}

void ZorvoBall::SetAsTutorialTargetMode(bool bUseBlink)
{
    if (bUseBlink && !renderCache.empty())
    {
        // Two blinks at once would both write the colour, so a repeated call replaces the running
        // one.
        StopRoutine(m_blink);
        m_blink = StartRoutine(RoutineBlink(), "RoutineBlink");
    }
    SetActive(rootFxTrail, false);
    SetActive(rootFxTrailSpin0, false);
    SetActive(rootFxTrailSpin1, false);
}

void ZorvoBall::EnableShake(bool inEnable)
{
    if (!inEnable)
    {
        if (WyShakeObject* shake = shakeObject.Get())
            shake->SetEnabled(false);
        return;
    }
    render::Renderable* first = renderCache.empty() ? nullptr : renderCache.front().Get();
    if (!first)
        return;
    // The shake sits on the object that carries the renderer, and a component already there is
    // used again, so switching on repeatedly does not stack them.
    SceneObject& target = first->GetSceneObject();
    WyShakeObject* shake = target.GetComponent<WyShakeObject>();
    if (!shake)
        shake = target.AddComponent<WyShakeObject>();
    shakeObject = shake;
    shake->SetEnabled(true);
    // Starts with no sway; SetShakeParam gives it amount and speed afterwards.
    shake->SetParam(0.0f, 0.0f);
}

void ZorvoBall::SetShakeParam(float inAmount, float inSpeed)
{
    if (WyShakeObject* shake = shakeObject.Get())
        shake->SetParam(inAmount, inSpeed);
}

Routine ZorvoBall::RoutineBlink()
{
    constexpr float half = 0.5f;
    float elapsed = 0.0f;
    bool rising = true;
    while (true)
    {
        // Time runs up and down between 0 and half a second, so a full blink takes one second. The
        // ends are clamped so that a long tick cannot carry the alpha out of its range.
        elapsed += rising ? Time::DeltaTime() : -Time::DeltaTime();
        if (elapsed >= half)
        {
            elapsed = half;
            rising = false;
        }
        else if (elapsed <= 0.0f)
        {
            elapsed = 0.0f;
            rising = true;
        }
        // Alpha moves between 0.5 and 0.75; at elapsed = 0.25 it is 0.625.
        SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f + 0.25f * elapsed / half));
        co_await NextTick{};
    }
}

void ZorvoBall::FixedUpdate()
{
    // The spin trails turn about the view axis at a share of the spin about the lane's axis.
    const SceneObject* s0 = rootFxTrailSpin0.Get();
    const SceneObject* s1 = rootFxTrailSpin1.Get();
    if (!s0 || !s1 || !s0->ActiveInHierarchy() || !s1->ActiveInHierarchy())
        return;
    // The factor turns radians into degrees. With the ratio at 0.5, a spin of -2 rad/s about z
    // adds about 57.3 degrees per second.
    if (Rigidbody* body = GetRigidbody())
        rotateTrailAngleAccum +=
            trailRotateDecreaseRatio * Time::DeltaTime() * (-body->Body().AngularVelocity().z * 57.29578f);
}

// ---- friction ---------------------------------------------------------------------------------

void ZorvoBall::EditMaterial(const std::function<void(PhysicsMaterial&)>& edit)
{
    Collider* collider = GetCollider();
    if (!collider)
        return;
    // Starting from the current material keeps the fields an edit does not name, so a bounce
    // ball's bounciness survives the friction switches.
    PhysicsMaterial m = collider->Material();
    edit(m);
    collider->SetMaterial(m);
}

void ZorvoBall::SetFriction(float fDynamicFriction)
{
    m_fTargetFriction = fDynamicFriction;
    // The oil setting takes effect at once, without a look at m_bInOilZone; the stored target also
    // serves later calls.
    SetToOilZoneFriction();
}

void ZorvoBall::SetToOilZoneFriction()
{
    const float target = m_fTargetFriction;
    EditMaterial(
        [target](PhysicsMaterial& m)
        {
            // Minimum lets a low target win over the floor: 0.02 against 0.2 gives 0.02. Static
            // friction is not touched.
            m.frictionCombine = CombineMode::Minimum;
            m.dynamicFriction = target;
        });
}

void ZorvoBall::SetToDryZoneFriction()
{
    const ZorvoLaneCollider* floor = ZorvoLaneCollider::Current();
    // Without a floor there is no dry value to take, and the ball keeps the friction it has.
    if (!floor)
        return;
    const float dry = floor->DryFriction();
    EditMaterial(
        [dry](PhysicsMaterial& m)
        {
            m.frictionCombine = CombineMode::Maximum;
            m.dynamicFriction = dry;
        });
}

// ---- bounce balls -----------------------------------------------------------------------------

void ZorvoBall::EVENT_HIT_PIN(ZorvoPin*)
{
    // Further pins change nothing until the stabilizer clears the flag.
    if (bIsPinHit)
        return;
    if (m_eBallType == eBALL_TYPE::BOUNCE)
        if (Rigidbody* body = GetRigidbody())
            body->SetConstraints(body->Body().Constraints() | Freeze::PositionY);
    bIsPinHit = true;
}

Routine ZorvoBall::RoutineStabilizer()
{
    // Clears a hit left from the previous roll, so that the first pin of this one can freeze the
    // height again.
    bIsPinHit = false;
    glm::vec3 previous = GetPosition();
    float elapsed = 0.0f;
    while (true)
    {
        // The wait stands first in the loop so that the continue below still yields when there is
        // no body.
        co_await WaitFixedUpdate{};
        Rigidbody* body = GetRigidbody();
        if (!body)
            continue;
        RigidBody& rb = body->Body();
        // The clock counts physics steps only after a pin has been hit.
        if (bIsPinHit)
            elapsed += Time::FixedDeltaTime();
        const glm::vec3 v = rb.LinearVelocity();
        // The freeze ends when the speed falls below about 1.41 m/s, the root of 2, or when its
        // time is up. Without constraints there is nothing to lift, so a slow ball before its
        // first pin passes by.
        if ((glm::dot(v, v) < kBounceReleaseSpeedSq || elapsed > kBounceFreezeTime) &&
            rb.Constraints() != Freeze::None)
        {
            bIsPinHit = false;
            // Lifts every constraint, not just the frozen height.
            body->SetConstraints(Freeze::None);
        }
        glm::vec3 current = GetPosition();
        // The height may fall but not rise: after a step at 0.30, a step at 0.32 is set back to
        // 0.30, and that becomes the limit for the next one. The velocity is left alone.
        if (current.y > previous.y)
        {
            current.y = previous.y;
            SetPosition(current);
        }
        previous = current;
    }
}
} // namespace zorvo
