#pragma once
// The lane's camera director: a state machine on the lane master's object that the lane's state
// routines steer with EVENT_CAMERA_STATE (raised to that object). Each state switches the camera
// behaviours on the rig (follow, look-at, look-direction, look-position, position, zoom) and feeds
// them goals every frame: a view of the ball at its control point while it is placed, a low view
// behind the release point along the aim while the bowler pulls, a view that stays put and turns and
// zooms to keep the rolling ball framed, and a turn towards the head pin when the ball reaches the
// pins. Besides the states it rolls the picture with the ball's spin, shakes the camera on
// full-power pin hits, switches the replay cameras, and turns screen points into lane points for the
// bowler's input.
//
// The rig: BindLane(laneRoot) finds the main camera and puts it under a rig made under the lane root
// ("CameraRig", carrying the six behaviours) -> "SpinRotate" (rolled about z by the spin) -> "Shake"
// (shaken on pin hits) -> the camera, standing behind the waiting ball; that pose is the one PREFARE
// comes back to. Two replay cameras (off until a replay asks for one) are made beside it. Before
// BindLane (or without a camera) the states run and move nothing.
//
// Screen points are pixels of the portrait frame, origin bottom left, y up (render::Camera). World
// metres, degrees. Static is the most recently created instance. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/WyState.h"
#include "game/lane/ZorvoBallSensor.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace zorvo
{
class SceneObject;
class ZorvoCameraFollow;
class ZorvoCameraLookAt;
class ZorvoCameraLookDirection;
class ZorvoCameraLookPosition;
class ZorvoCameraPosition;
class ZorvoCameraZoom;
class ZorvoPin;
namespace render
{
class Camera;
struct Ray;
} // namespace render

ZORVO_ENUM(ZorvoCameraControlState, PREFARE, READY, CONTROL_MOVE, CONTROL_SPIN, SHOOT_ZOOM, SHOOT_READY,
           SHOOT_E, SHOOT_EP, SHOOT_EPS, SHOOT_ES, SHOOT_N, SHOOT_N_MID, SHOOT_N_MAX, HIT, WAIT, END)

class ZorvoCameraControl : public WyState<ZorvoCameraControlState>
{
    ZORVO_CLASS(ZorvoCameraControl, WyState<ZorvoCameraControlState>)

public:
    using State = ZorvoCameraControlState;

    Handle<render::Camera> cameraMain;
    std::vector<Handle<render::Camera>> arrayReplay; // each with a ReplayCameraFlight
    Handle<render::Camera> cameraOther;
    Handle<SceneObject> transformMain; // the rig
    Handle<SceneObject> transfromSpinRotate;
    Handle<SceneObject> transfromShake;
    float controlCameraOffetY = -0.175f; // added to the look direction's up part while aiming
    bool hasFocus = true;
    Handle<SceneObject> targetTransform; // the thrown ball
    glm::vec3 arrowDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 shootPosition{0.0f};
    glm::vec3 controlPosition{0.0f};
    glm::vec3 positionHeadpin{0.0f, 0.0f, 18.288f};
    glm::vec3 positionInitial{0.0f};
    glm::quat rotateInitial{1.0f, 0.0f, 0.0f, 0.0f};
    Handle<ZorvoCameraZoom> cameraZoom;
    Handle<ZorvoCameraLookAt> cameraLookAt;
    Handle<ZorvoCameraLookDirection> cameraLookDirection;
    Handle<ZorvoCameraPosition> cameraPosition;
    Handle<ZorvoCameraFollow> cameraFollow;
    Handle<ZorvoCameraLookPosition> cameraLookPosition;
    float fovInitialValue = 0.35f;         // degrees, replaced by the main camera's when bound
    float targetCameraAngleFromRPM = 0.0f; // degrees of roll

    static inline ZorvoCameraControl* Static = nullptr;

    // Field of view narrowing while the bowler pulls (degrees) and its tween (s).
    static constexpr float kSpinZoomDegrees = 3.0f;
    static constexpr float kSpinZoomTime = 0.25f;
    static constexpr float kHitTurnSpeed = 2.5f; // lerp rate per second towards the head pin
    static constexpr float kHitFovRestoreTime = 0.5f;
    static constexpr float kHeadPinShake = 0.035f; // shake amounts (degrees)
    static constexpr float kReplayPinShake = 1.25f;

    // ---- set-up ---------------------------------------------------------------------------------
    // Builds the rig round the main camera under laneRoot (see the header comment) and records the
    // initial pose; again for a new lane root. False without a main camera or lane root.
    bool BindLane(SceneObject* laneRoot);

    // ---- operations ----------------------------------------------------------------------------
    void SetCameraTarget(SceneObject* target) { targetTransform = target; }
    void SetHeadPinPosition(const glm::vec3& position) { positionHeadpin = position; }
    // The main camera's ray through a screen point, of unlimited length, against the one named
    // physics layer: true and the hit point, or false and the zero vector.
    bool RaycastScreenToWorld(const glm::vec3& screenPosition, std::string_view layerName,
                              glm::vec3& outPoint) const;
    render::Ray ScreenToWorld(const glm::vec3& screenPosition) const;
    glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
    void SetActive(bool isFocus);

    void DisableAll();
    void EnableLookPosition(const glm::vec3& position, const glm::vec3& direction, float distance,
                            float height);
    void EnableZoom(SceneObject* target, float targetSize, float lerpSpeed);
    void EnableFollow(SceneObject* target, const glm::vec3& direction, float distance, float height,
                      bool isCenterLineFollow);
    void EnableLookDirection(const glm::vec3& direction);
    void EnablePosition(const glm::vec3& inPosition);
    void EnableLookAt();
    void DisableFollow();
    void DisableLookPosition();
    void DisableLookAt();
    void DisableZoom();
    void DisableLookDirection();
    void DisablePosition();
    // Unit direction from the target to the head pin in the ground plane; zero without a target.
    glm::vec3 GetTargetToHeadpin() const;
    void InitShakeCamera();

    // ---- bus ---------------------------------------------------------------------------------
    // looked up by name: keep as written
    void EVENT_CAMERA_STATE(State inState);
    void EVENT_SET_CONTROL_POSITION(const glm::vec3& position) { controlPosition = position; }
    void EVENT_SET_SHOOT_POSITION(const glm::vec3& position) { shootPosition = position; }
    void EVENT_SET_ARROW_DIRECTION(const glm::vec3& direction) { arrowDirection = direction; }
    void EVENT_RPM_CURRENT(int inRPM);
    void EVENT_START_CAMERA_ROTATE_FROM_SPIN();
    void EVENT_BALL_SENSOR_TRIGGER_ENTER(ZorvoBallSensorKind kind);
    void EVENT_HIT_PIN(ZorvoPin* pin);
    // A camera index outside the replay cameras is refused (logged); nothing changes.
    void EVENT_ENABLE_REPLAY_CAMERA(bool inEnable, int cameraIndex);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool TargetLost() const { return targetTransform.Get() == nullptr; }
    void GoWait();
    void TweenFieldOfView(float to, float duration);
    Routine PREFARE_STATE();
    Routine READY_STATE();
    Routine CONTROL_MOVE_STATE();
    Routine CONTROL_SPIN_STATE();
    Routine SHOOT_ZOOM_STATE();
    Routine SHOOT_READY_STATE();
    Routine SHOOT_N_STATE();
    Routine SHOOT_E_STATE();
    Routine SHOOT_EP_STATE();
    Routine SHOOT_EPS_STATE();
    Routine SHOOT_ES_STATE();
    Routine HIT_STATE();
    Routine WAIT_STATE();
    Routine RoutineFollowShot(State state, float distance, float height, float startDistance);

    // The aiming views' distance behind the control point (m): the configured one, plus how far
    // behind the control point the ball waited when READY began.
    float AimDistance() const;

    Handle<SceneObject> m_laneRoot; // where the lane's sensors raise their events
    float m_fWaitDepth = 0.0f;      // m
    tween::TweenHandle m_fovTween;
    tween::TweenHandle m_spinTween;
};
} // namespace zorvo
