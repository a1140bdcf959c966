#pragma once
// The bowling ball: an ordinary rigid body of the lane's world, never pushed by a force of the
// game's own. A roll is decided by the release (Shoot), the ball's mass and the friction between
// ball and lane, which the oil zones switch while it rolls: inside oil the ball's material takes
// the smaller of its target friction and the floor's, outside the larger (the dry lane's value).
// The hook of a spinning ball comes from that friction alone.
//
// The ball object carries, in this order: a Rigidbody and a Collider (sphere, layer "ball"), this
// component; a child "Core" with a small trigger on layer "ball_core" that rides along with the ball
// and that only the oil zones see;
// optional children for the trails. Statistics come from the ball table (ApplyBowlStat).
//
// Units: metres, kilograms (pounds x 0.453599), m/s, rad/s; the spin fields of the table are in
// turns per second. Main thread only.

#include "game/data/DataEnums.h"
#include "game/lane/BallRelease.h"
#include "game/lane/ZorvoActor.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
namespace ZorvoSocket
{
struct BallInfo;
}
class WyShakeObject;
class ZorvoPin;
struct PhysicsMaterial;

class ZorvoBall : public ZorvoActor
{
    ZORVO_CLASS(ZorvoBall, ZorvoActor)

public:
    static constexpr float kPoundToKilogram = 0.453599f;
    static constexpr float kBounceBounciness = 0.95f;
    static constexpr float kBounceSpinTrailTime = 0.8f;  // s
    static constexpr float kBounceReleaseSpeedSq = 2.0f; // (m/s)^2: the freeze ends below this
    static constexpr float kBounceFreezeTime = 0.75f;    // s of frozen height at most
    // How long an exact-shot effect lives (s). The effect is the ball's to clean up: it must not
    // outlive a roll and pile up, roll after roll.
    static constexpr float kExactEffectLifetime = 2.0f;

    ZorvoBall();
    ~ZorvoBall() override;

    glm::vec3 angularVelocity{0.0f};       // never set; stays zero
    Handle<WyShakeObject> shakeObject;     // on the first renderer's object, made by EnableShake
    float rotateTrailAngleAccum = 0.0f;    // degrees the spin trails have turned about the view axis
    float trailRotateDecreaseRatio = 0.5f; // share of the spin the spin trails follow
    Handle<SceneObject> rootFxTrail;
    Handle<SceneObject> rootFxTrailSpin0;
    Handle<SceneObject> rootFxTrailSpin1;
    float m_fBallPound = 0.0f;           // lb
    float m_fBallThrowSpeedMin = 0.0f;   // m/s at zero power
    float m_fBallThrowSpeedMax = 0.0f;   // m/s at full power
    float m_fBallAngularSpeedMin = 0.0f; // turns/s at zero power
    float m_fBallAngularSpeedMax = 0.0f; // turns/s at full power
    float m_fBallAngularDirectionRatioMin = 0.3f;
    float m_fBallAngularDirectionRatioMax = 0.6f;
    float ArrowAngleMin = 0.0f; // degrees
    float ArrowAngleMax = 0.0f; // degrees
    float ArrowTimeMin = 0.0f;  // s
    float ArrowTimeMax = 0.0f;  // s
    eBALL_TYPE m_eBallType = eBALL_TYPE::STRAIGHT;
    std::string m_templateExactEffect; // template path of the exact-shot effect; empty: none
    std::vector<Handle<SceneObject>> m_arrAdditionalEffects;
    Handle<SceneObject> m_objMesh;  // the visible mesh (a child, so that shaking moves only it)
    bool m_bInOilZone = false;      // the core is inside an oil patch
    float m_fTargetFriction = 0.1f; // dynamic friction to use inside oil
    float m_fSpinTrailTime = 0.0f;  // s; set for bounce balls when their spin trails show
    bool bIsPinHit = false;         // bounce balls: a pin was touched, height frozen

    float BallPound() const { return m_fBallPound; }
    float BallThrowSpeedMin() const { return m_fBallThrowSpeedMin; }
    float BallThrowSpeedMax() const { return m_fBallThrowSpeedMax; }
    float BallAngularSpeedMin() const { return m_fBallAngularSpeedMin; }
    float BallAngularSpeedMax() const { return m_fBallAngularSpeedMax; }
    float BallAngularDirectionRatioMin() const { return m_fBallAngularDirectionRatioMin; }
    float BallAngularDirectionRatioMax() const { return m_fBallAngularDirectionRatioMax; }

    // ---- statistics ---------------------------------------------------------------------------
    // From the ball table of the data model: the level is the one the local profile owns for a
    // local bowler, the rival profile's for any other (1 when not owned); TYPE from level 1. Sets
    // the mass; a BOUNCE ball gets bounciness 0.95 combined by maximum. Unknown ball: unchanged.
    void ApplyBowlStat(int iBowlID, bool bLocalBowler);
    // The tutorial ball: every column from level 1, no bounce material.
    void ApplyBowlStat_Tutorial(int iBowlID);
    // The same from table rows (level row, and the level-1 row for TYPE).
    void ApplyBallInfo(const ZorvoSocket::BallInfo& atLevel, const ZorvoSocket::BallInfo& level1,
                       bool bBounceMaterial);
    // The aim arrow swings only when ARROW_ANGLE_MIN, ARROW_ANGLE_MAX and ARROW_TIME_MAX are set.
    bool HasArrowFactor() const;

    // ---- release and moves --------------------------------------------------------------------
    // The release: dynamic; a physics move to inPosition (done at the next step); spin, then
    // velocity. An exact shot outside the lowest graphics quality raises EVENT_GREAT_SHOOT and
    // shows the exact-shot effect. Called with automatic simulation off.
    void Shoot(const glm::vec3& inPosition, const glm::vec3& inAngularVelocity, const glm::vec3& inVelocity,
               bool bExact);
    void Shoot(const BallRelease& release, bool bExact)
    {
        Shoot(release.position, release.angularVelocity, release.velocity, bExact);
    }
    // A bowler's ball leaves the hand already turning forward, at this share of the rolling spin
    // of its release speed: it skids less and reaches the pins with about six sevenths of that
    // speed (a ball let go without forward turn keeps five sevenths once it rolls).
    static constexpr float kHandRoll = 0.5f;
    // The spin a thrown ball leaves the hand with: the throw's own spin (its hook) plus the hand's
    // forward turn about the axis across its horizontal direction of travel.
    static glm::vec3 HandSpin(const glm::vec3& throwSpin, const glm::vec3& velocity);
    // The run-up: a smooth path from here through a point behind and below the shoot position to
    // it, over inDuration seconds with a quadratic ease-in.
    void MovePathByTween(const glm::vec3& inShootPosition, const glm::vec3& inShootDirection,
                         float inDuration);
    // A straight move to the target over inDuration seconds (linear).
    void MoveToByTween(const glm::vec3& inTargetPosition, float inDuration);
    bool IsMoving() const;

    // ---- looks --------------------------------------------------------------------------------
    void ActiveTrail(bool isActive);
    void ActivateAdditionalEffects(bool bActivate);
    // The see-through copy of the trajectory preview.
    void SetSpinMode();
    void SetAsTutorialTargetMode(bool bUseBlink);
    // While aiming: the mesh sways by amount (m) at speed (rad/s of game time); off puts it back.
    void EnableShake(bool inEnable);
    void SetShakeParam(float inAmount, float inSpeed);
    void RotateByAngularVelocity(const glm::vec3& inAV) const { (void)inAV; }

    // ---- friction -----------------------------------------------------------------------------
    void InOilZone(bool bIn) { m_bInOilZone = bIn; }
    bool IsInOilZone() const { return m_bInOilZone; }
    void SetFriction(float fDynamicFriction);
    // Minimum combine, target friction.
    void SetToOilZoneFriction();
    // Maximum combine, the dry friction of the lane floor.
    void SetToDryZoneFriction();

    void EVENT_HIT_PIN(ZorvoPin* inPin);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Routine RoutineStabilizer();
    Routine RoutineBlink();
    Routine RoutineMove(std::vector<glm::vec3> points, float duration, bool easeIn);
    void EditMaterial(const std::function<void(PhysicsMaterial&)>& edit);

    RoutineHandle m_moveRoutine;
    RoutineHandle m_stabilizer;
    RoutineHandle m_blink;
};
} // namespace zorvo
