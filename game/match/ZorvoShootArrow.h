#pragma once
// The aim arrow: swings left and right across the lane direction while the bowler pulls back, with
// a sweep width and speed that follow the throw power and the ball's arrow figures. At release the
// bowler reads it: within ExactAngle of the centre line the throw is an exact shot along the side
// pull's direction, otherwise between the arrow and that line. It also replays the rival's aim, flashes the
// target board when it crosses the centre, takes the power colour, shakes with power, leaves fading
// copies while the glove item is in effect, and in the tutorial freezes on the centre line.
//
// A component on the lane root, built by Build() (the lane's scene builder calls it): a root that
// yaws with the side pull (forward = the exact-shot direction), the swinging arrow under it
// (its up axis is the aimed roll direction, local z angle 180 the centre) and the target board
// (its up axis the centre line). Angles are degrees; waits follow the time scale. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace zorvo
{
class PalletCtrl;
class SceneObject;
class ZorvoBall;

// One fading copy of the arrow (glove item).
class AfterImageCtrl : public Component
{
    ZORVO_CLASS(AfterImageCtrl, Component)

public:
    float m_fLifeTime = 0.3f; // s
    glm::vec4 m_colorStart{1.0f, 1.0f, 1.0f, 0.6f};
    glm::vec4 m_colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_bOnUse = false;
    glm::vec4 colorCurrent{1.0f};

    void SetRotation(const glm::quat& rotation, const glm::vec3& scale);
    void Activate(bool bActivate);

private:
    Routine RoutineFade();
    void ApplyColor();
};

// One centre flash on the target board.
class TargetBoardEffectCtrl : public Component
{
    ZORVO_CLASS(TargetBoardEffectCtrl, Component)

public:
    bool m_bOnUse = false;
    float alpha = 0.0f;

    void Activate(bool bActivate, float fDragRatio);

private:
    Routine RoutineFlash(float fDragRatio);
};

class ZorvoShootArrow : public Component
{
    ZORVO_CLASS(ZorvoShootArrow, Component)

public:
    static constexpr float kExactAngleStraight = 2.0f;
    static constexpr float kExactAnglePowerBounce = 0.75f;
    static constexpr float kExactAngleTutorial = 2.25f;
    static constexpr float kBlinkAngle = 1.5f;
    static constexpr float kArrowLift = 0.075f; // m: the root stands this far over the aim point

    Handle<SceneObject> transformRoot;
    Handle<SceneObject> transformDirection;
    Handle<SceneObject> transformDirectionBackground;
    Handle<SceneObject> m_transArrow;       // its y scale is the arrow's length
    Handle<SceneObject> m_transArrowShadow; // optional
    Handle<SceneObject> m_objParticle;      // shown while the glove is in effect; optional
    Handle<SceneObject> m_objAfterImageParent;
    Handle<PalletCtrl> m_scriptPallet; // the aiming scope under the ball; optional
    int m_iAfterImageDelayFrame = 2;   // fixed steps between two after-images, less one
    std::vector<Handle<TargetBoardEffectCtrl>> m_listTargetBoardEffect;
    std::vector<Handle<AfterImageCtrl>> m_listAfterImage;

    bool doneControlArrowRemote = false;
    float m_fExactAngle = kExactAngleStraight;
    float m_fGloveItemSpeedRatio = 2.0f;
    float m_fMinAngle = 0.0f, m_fMaxAngle = 0.0f;
    float m_fCurMaxAngle = 0.0f; // current swing half-width A
    float m_fDurationMin = 0.0f, m_fDurationMax = 0.0f;
    float m_fDuration = 0.0f;             // sweep length T, s
    float m_fElasedMulRatio = 1.0f;       // time multiplier k of the sweep
    float m_fMaintainDuration = 0.1f;     // hold H at the ends, s
    float m_fScaleAngleZero = 1.1f;       // arrow length on the centre line
    float m_fLocalAngle = 180.0f;         // the arrow's local z angle, degrees 0..360
    static inline int CountAimCenter = 0; // centre passages since the swing last started, all lanes
    bool m_bGloveUsed = false;
    glm::vec4 arrowColor{1.0f};                   // the arrow's colour (alpha included)
    glm::vec4 boardColor{1.0f, 1.0f, 1.0f, 0.5f}; // the target board's
    bool imagesShown = true;                      // SetActiveImage

    // The active bowler's ball and whether the lane plays the tutorial; the lane master installs
    // both. Unset: no ball (the arrow stays on the centre line) and not the tutorial.
    std::function<const ZorvoBall*()> activeBall;
    std::function<bool()> isTutorialMode;
    // The in-lane tutorial's step while it runs (installed by the tutorial); unset: no freeze.
    static inline std::function<int()> tutorialSequence;

    // Makes the arrow's objects under this component's object (root, arrow, board, their looks).
    void Build();

    // ---- what the lane calls -------------------------------------------------------------------
    void SetActive(bool isActive);
    void SetActiveImage(bool isFocus);
    void SetPosition(const glm::vec3& inPosition);
    void SetArrowCoordDirection(float angleAccum, float maxArrowRotateAngle);
    void SetDragPower(float inPower, float inSpinRatio);
    void SetColor(float dragRatio);
    void UpdateShake(float shakeAmount);
    void UpdateArrowBlink(float dragRatio);

    // ---- what the bowler reads ---------------------------------------------------------------
    float AngleBetweenArrow() const;
    bool IsExactShot() const { return AngleBetweenArrow() < m_fExactAngle; }
    glm::vec3 GetArrowDirection() const;
    glm::vec3 GetArrowDirectionExactly() const;
    void SetArrowDirection(const glm::vec3& dir);
    void SetArrowDirectionRemote(const glm::vec3& dir);
    // Stops the swing whatever the argument: the arrow freezes where it stands.
    void EnableRotation(bool isEnable);
    void ControlRemoteArrowDirection(const glm::vec3& dir);
    bool DoneControlArrowRemote() const { return doneControlArrowRemote; }
    bool IsSlowCondition() const;
    float GetMaintainDuration() const;
    float ExactAngle() const { return m_fExactAngle; }
    float GetLocalAngle() const; // the arrow's local z angle, 180 on the centre
    bool IsSwinging() const;
    bool IsBoardFlashing() const;
    TargetBoardEffectCtrl* GetTargetBoardEffect();
    AfterImageCtrl* GetAfterImage();

    void EVENT_ON_USE_GLOVE_ITEM(bool bCanUse) { m_bGloveUsed = bCanUse; }
    void EVENT_UI_ARROW_STOP() { SetActive(false); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine RoutineSwing();
    Routine RoutineSweep(bool outward, bool& sideFlag, bool& frozen);
    Routine RoutineAfterImage();
    Routine RoutineRemote(glm::vec3 dir);
    Routine RoutineBoardFlash(float duration);
    void SetLocalAngle(float angle);
    void UpdateArrowLength();
    void ApplyLooks();
    void ShowArrowObjects(bool show);

    RoutineHandle m_swing;
    RoutineHandle m_afterImage;
    RoutineHandle m_boardFlash;
};
} // namespace zorvo
