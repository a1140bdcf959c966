/*
 * Drives the lane's camera as a state machine. Each state is a routine that switches on some of
 * the behaviours attached to a camera rig, waits while m_State names it, and then calls
 * NextState() to hand over. Bus events mostly just change m_State or store values that the running
 * routine or a later tween picks up. BindLane() builds the rig and fills the handles everything
 * else goes through; with those handles empty, most operations quietly do nothing. Shake, spin
 * roll and field of view run beside the states.
 */
#include "game/lane/view/ZorvoCameraControl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoSOCameraConfig.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/view/CameraMath.h"
#include "game/lane/view/CameraOptionCtrl.h"
#include "game/lane/view/ReplayCameraFlight.h"
#include "game/lane/view/ZorvoCameraFollow.h"
#include "game/lane/view/ZorvoCameraLookAt.h"
#include "game/lane/view/ZorvoCameraLookDirection.h"
#include "game/lane/view/ZorvoCameraLookPosition.h"
#include "game/lane/view/ZorvoCameraPosition.h"
#include "game/lane/view/ZorvoCameraShake.h"
#include "game/lane/view/ZorvoCameraZoom.h"

#include <glm/geometric.hpp>

#include <bitset>
#include <limits>
#include <memory>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoCameraControl,
    ZORVO_HANDLER(EVENT_CAMERA_STATE)
    ZORVO_HANDLER(EVENT_SET_CONTROL_POSITION)
    ZORVO_HANDLER(EVENT_SET_SHOOT_POSITION)
    ZORVO_HANDLER(EVENT_SET_ARROW_DIRECTION)
    ZORVO_HANDLER(EVENT_RPM_CURRENT)
    ZORVO_HANDLER(EVENT_START_CAMERA_ROTATE_FROM_SPIN)
    ZORVO_HANDLER(EVENT_BALL_SENSOR_TRIGGER_ENTER)
    ZORVO_HANDLER(EVENT_HIT_PIN)
    ZORVO_HANDLER(EVENT_ENABLE_REPLAY_CAMERA)
    ZORVO_ROUTINE(PREFARE_STATE)
    ZORVO_ROUTINE(READY_STATE)
    ZORVO_ROUTINE(CONTROL_MOVE_STATE)
    ZORVO_ROUTINE(CONTROL_SPIN_STATE)
    ZORVO_ROUTINE(SHOOT_ZOOM_STATE)
    ZORVO_ROUTINE(SHOOT_READY_STATE)
    ZORVO_ROUTINE(SHOOT_N_STATE)
    ZORVO_ROUTINE(SHOOT_E_STATE)
    ZORVO_ROUTINE(SHOOT_EP_STATE)
    ZORVO_ROUTINE(SHOOT_EPS_STATE)
    ZORVO_ROUTINE(SHOOT_ES_STATE)
    ZORVO_ROUTINE(HIT_STATE)
    ZORVO_ROUTINE(WAIT_STATE))
// clang-format on

namespace
{
using S = ZorvoCameraControlState;
namespace R = LaneRegulation;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int kFullPowerBit = 3;                     // of the shared roll information
constexpr const char* kRollInfoKey = "gm_roll_info"; // looked up by name: keep as written
constexpr float kPositionLerpSpeed = 4.0f;           // the rig's slide behind the release point

const ZorvoSOCameraConfig& Config()
{
    return ZorvoConfig::CAMERA();
}

// An absent entry or a null pointer in it counts as not full power, so pin hits before any roll
// information exists shake nothing.
bool IsFullPowerRoll()
{
    const auto info = WyShareObject::Get<std::shared_ptr<std::bitset<8>>>(kRollInfoKey);
    return info && *info && (*info)->test(kFullPowerBit);
}

float SquaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Reusing a child of that name lets BindLane() run again on the same lane without stacking up a
// second rig.
SceneObject* FindOrMake(SceneObject* parent, const char* name)
{
    if (SceneObject* found = parent->FindChild(name))
        return found;
    return SceneObject::Create(name, parent);
}

template <class T> T* Ensure(SceneObject& o)
{
    T* c = o.GetComponent<T>();
    return c ? c : o.AddComponent<T>();
}
} // namespace

// ---- lifecycle ------------------------------------------------------------------------------------

void ZorvoCameraControl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    Static = this;
}

void ZorvoCameraControl::Start()
{
    // No routine is running yet to notice a state change, so the first one has to be started by
    // hand; from then on each routine starts its successor.
    SetNextState(State::PREFARE);
    NextState();
}

void ZorvoCameraControl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    m_fovTween.Kill();
    m_spinTween.Kill();
    // Clears the shared pointer only if it is still this object, so another instance that has
    // since taken the place keeps it.
    if (Static == this)
        Static = nullptr;
}

// Returns false before changing anything when the lane root or a camera is missing. Calling it
// again for the same lane reuses the named objects and components, and puts the rig and its
// behaviours back to their starting settings.
bool ZorvoCameraControl::BindLane(SceneObject* laneRoot)
{
    render::Camera* camera = cameraMain.Get() ? cameraMain.Get() : render::Camera::GetMain();
    if (laneRoot == nullptr || camera == nullptr)
        return false;
    // Binding the same root again skips this, so the sensor event is not subscribed twice.
    if (laneRoot != m_laneRoot.Get())
    {
        m_laneRoot = laneRoot;
        // The ball sensors raise their events to the lane root only.
        WyEventListener::AddListener("EVENT_BALL_SENSOR_TRIGGER_ENTER", "EVENT_BALL_SENSOR_TRIGGER_ENTER",
                                     this, laneRoot);
    }
    // The first entry of the pin array is taken as the head pin. Without pins positionHeadpin
    // keeps its former value, which the follow, hit and replay views then aim at.
    const ZorvoLaneInfo* info = laneRoot->GetComponent<ZorvoLaneInfo>();
    if (info != nullptr && !info->arrayPin.empty())
        if (const SceneObject* head = info->arrayPin.front().Get())
            positionHeadpin = head->GetTransform().GetPosition();

    // Three nested objects, so that the movement, the spin roll and the shake each write their own
    // transform and add up instead of overwriting one another.
    SceneObject* rig = FindOrMake(laneRoot, "CameraRig");
    SceneObject* spin = FindOrMake(rig, "SpinRotate");
    SceneObject* shake = FindOrMake(spin, "Shake");
    // The camera's present world pose is the fallback when the lane has no ball spawn. It must be
    // read before the rig is moved and the camera is put under it.
    glm::vec3 eye = camera->GetSceneObject().GetTransform().GetPosition();
    glm::quat look = camera->GetSceneObject().GetTransform().GetRotation();
    if (info != nullptr)
        if (const SceneObject* spawn = info->transformBallSpawn.Get())
        {
            // Where READY holds the view of the waiting ball, looking down the lane as the
            // aiming views do.
            const glm::vec3 ball = spawn->GetTransform().GetPosition();
            eye = glm::vec3(ball.x, Config().followHeightControl, ball.z - Config().controlDistance);
            look = cameramath::LookRotation(glm::vec3(0.0f, controlCameraOffetY, 1.0f));
        }
    rig->GetTransform().SetPosition(eye);
    rig->GetTransform().SetRotation(look);
    spin->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    spin->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    shake->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    shake->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SceneObject& cameraObject = camera->GetSceneObject();
    cameraObject.SetParent(shake, false);
    // With the spin and shake objects also at rest, a zero local pose puts the camera exactly on
    // the rig, so from here on moving the rig moves the view.
    cameraObject.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    cameraObject.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The main camera's graphics-quality switch for its colour grade.
    Ensure<CameraOptionCtrl>(cameraObject);
    cameraMain = camera;
    transformMain = rig;
    transfromSpinRotate = spin;
    transfromShake = shake;
    // This pose and field of view are what PREFARE_STATE goes back to before each new ball.
    positionInitial = eye;
    rotateInitial = look;
    fovInitialValue = camera->fieldOfView;

    const ZorvoSOCameraConfig& config = Config();
    // The behaviours start switched off: an empty target, a zero direction, kNoTarget or a false
    // flag is the same value the matching Disable method writes. The states later supply only what
    // changes from view to view.
    ZorvoCameraZoom* zoom = Ensure<ZorvoCameraZoom>(*rig);
    zoom->target.Reset();
    zoom->targetCamera = camera;
    zoom->initialFov = camera->fieldOfView;
    ZorvoCameraLookAt* lookAt = Ensure<ZorvoCameraLookAt>(*rig);
    lookAt->target.Reset();
    lookAt->lerpSpeed = 10.0f;
    ZorvoCameraLookDirection* lookDirection = Ensure<ZorvoCameraLookDirection>(*rig);
    lookDirection->direction = glm::vec3(0.0f);
    lookDirection->lerpSpeed = 10.0f;
    ZorvoCameraFollow* follow = Ensure<ZorvoCameraFollow>(*rig);
    follow->target.Reset();
    follow->followDistance = config.controlDistance;
    follow->followDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    follow->lerpSpeedX = config.followLerpSpeedX;
    follow->lerpSpeedY = config.followLerpSpeedY;
    follow->lerpSpeedZ = config.followLerpSpeedZ;
    ZorvoCameraPosition* position = Ensure<ZorvoCameraPosition>(*rig);
    position->targetPosition = ZorvoCameraPosition::kNoTarget;
    position->lerpSpeed = kPositionLerpSpeed;
    ZorvoCameraLookPosition* lookPosition = Ensure<ZorvoCameraLookPosition>(*rig);
    lookPosition->isActive = false;
    cameraZoom = zoom;
    cameraLookAt = lookAt;
    cameraLookDirection = lookDirection;
    cameraFollow = follow;
    cameraPosition = position;
    cameraLookPosition = lookPosition;
    Ensure<ZorvoCameraShake>(*shake);

    // The replay cameras: one low beside the pin deck, one high over the lane's end.
    if (arrayReplay.empty())
    {
        struct Flight
        {
            const char* name;
            glm::vec3 from, to;
        };
        // The order here is the index EVENT_ENABLE_REPLAY_CAMERA takes. The first camera closes
        // from 4 m to 1.2 m before the head pin; the second goes from 6 m to 2 m while sinking
        // from 2.6 m to 1.6 m.
        const Flight flights[] = {
            {"ReplayCamera0",
             {1.1f, 0.35f, R::HeadPinDistance - 4.0f},
             {0.9f, 0.3f, R::HeadPinDistance - 1.2f}},
            {"ReplayCamera1",
             {0.0f, 2.6f, R::HeadPinDistance - 6.0f},
             {0.0f, 1.6f, R::HeadPinDistance - 2.0f}},
        };
        for (const Flight& f : flights)
        {
            SceneObject* o = FindOrMake(laneRoot, f.name);
            render::Camera* replay = Ensure<render::Camera>(*o);
            replay->fieldOfView = 40.0f;
            replay->nearClip = camera->nearClip;
            replay->farClip = camera->farClip;
            replay->background = camera->background;
            replay->depth = camera->depth + 1;
            ReplayCameraFlight* flight = Ensure<ReplayCameraFlight>(*o);
            flight->from = f.from;
            flight->to = f.to;
            flight->lookAt = positionHeadpin;
            // Places the camera at the start of its flight now, since the flight is disabled just
            // below and will not move it until a replay is shown.
            flight->Rewind();
            Ensure<ZorvoCameraShake>(*o);
            replay->SetEnabled(false);
            flight->SetEnabled(false);
            arrayReplay.emplace_back(replay);
        }
    }
    return true;
}

// ---- operations -------------------------------------------------------------------------------

bool ZorvoCameraControl::RaycastScreenToWorld(const glm::vec3& screenPosition, std::string_view layerName,
                                              glm::vec3& outPoint) const
{
    // Cleared first, so every failing return leaves zero in the output and not a stale point.
    outPoint = glm::vec3(0.0f);
    const render::Camera* camera = cameraMain.Get();
    const LanePhysics* physics = LanePhysics::Current();
    if (camera == nullptr || physics == nullptr)
        return false;
    // An unknown layer name is turned away here, before a negative number could reach the layer
    // mask.
    const int layer = physics->LayerFromName(layerName);
    if (layer < 0)
        return false;
    const render::Ray ray = camera->ScreenPointToRay(glm::vec2(screenPosition.x, screenPosition.y));
    const auto hit = physics->World().Raycast(ray.origin, ray.direction,
                                              std::numeric_limits<float>::infinity(), LayerBit(layer));
    if (!hit)
        return false;
    outPoint = hit->point;
    return true;
}

// Without a camera the result is still a usable ray, from the world origin down the lane, so
// callers need no failure check.
render::Ray ZorvoCameraControl::ScreenToWorld(const glm::vec3& screenPosition) const
{
    if (const render::Camera* camera = cameraMain.Get())
        return camera->ScreenPointToRay(glm::vec2(screenPosition.x, screenPosition.y));
    return render::Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
}

glm::vec3 ZorvoCameraControl::WorldToScreen(const glm::vec3& worldPosition) const
{
    const render::Camera* camera = cameraMain.Get();
    return camera ? camera->WorldToScreenPoint(worldPosition) : glm::vec3(0.0f);
}

// Switches whole scene objects and leaves the cameras' own enabled flags alone, so whichever of
// the main and replay cameras was showing is still the chosen one when focus returns. The other
// camera gets the opposite setting.
void ZorvoCameraControl::SetActive(bool isFocus)
{
    hasFocus = isFocus;
    if (render::Camera* camera = cameraMain.Get())
        camera->GetSceneObject().SetActive(isFocus);
    for (const Handle<render::Camera>& replay : arrayReplay)
        if (render::Camera* c = replay.Get())
            c->GetSceneObject().SetActive(isFocus);
    if (render::Camera* other = cameraOther.Get())
        other->GetSceneObject().SetActive(!isFocus);
}

// States call this on their way out so that the next one starts with no behaviour pulling the rig.
// Shake, spin roll and field of view are not included and carry on across the change.
void ZorvoCameraControl::DisableAll()
{
    DisableFollow();
    DisableLookAt();
    DisableZoom();
    DisableLookDirection();
    DisablePosition();
    DisableLookPosition();
}

// The direction argument is ignored; the view always looks along +z, down the lane.
void ZorvoCameraControl::EnableLookPosition(const glm::vec3& position, const glm::vec3& /*direction*/,
                                            float distance, float height)
{
    if (ZorvoCameraLookPosition* b = cameraLookPosition.Get())
    {
        b->isActive = true;
        b->lookPosition = position;
        b->lookDirection = glm::vec3(0.0f, 0.0f, 1.0f);
        b->lookDistance = distance;
        b->lookHeight = height;
    }
}

// A null target amounts to DisableZoom(), as the target is what switches the zoom on.
void ZorvoCameraControl::EnableZoom(SceneObject* target, float targetSize, float lerpSpeed)
{
    if (ZorvoCameraZoom* b = cameraZoom.Get())
    {
        b->target = target;
        b->targetSize = targetSize;
        b->lerpSpeed = lerpSpeed;
    }
}

// The target and direction arguments are ignored: it follows targetTransform, starting along +z. A
// caller that wants another direction must write it to the behaviour afterwards, as
// RoutineFollowShot() does. The centre line is the head pin's x.
void ZorvoCameraControl::EnableFollow(SceneObject* /*target*/, const glm::vec3& /*direction*/, float distance,
                                      float height, bool isCenterLineFollow)
{
    if (ZorvoCameraFollow* b = cameraFollow.Get())
    {
        b->followDistance = distance;
        b->followHeight = height;
        b->followDirection = glm::vec3(0.0f, 0.0f, 1.0f);
        b->target = targetTransform;
        b->centerLineX = positionHeadpin.x;
        b->isCeneterLineFollow = isCenterLineFollow;
    }
}

// A zero vector here means off, so a caller has to pass a real direction.
void ZorvoCameraControl::EnableLookDirection(const glm::vec3& direction)
{
    if (ZorvoCameraLookDirection* b = cameraLookDirection.Get())
        b->direction = direction;
}

void ZorvoCameraControl::EnablePosition(const glm::vec3& inPosition)
{
    if (ZorvoCameraPosition* b = cameraPosition.Get())
        b->targetPosition = inPosition;
}

void ZorvoCameraControl::EnableLookAt()
{
    if (ZorvoCameraLookAt* b = cameraLookAt.Get())
        b->target = targetTransform;
}

void ZorvoCameraControl::DisableFollow()
{
    if (ZorvoCameraFollow* b = cameraFollow.Get())
        b->target.Reset();
}

void ZorvoCameraControl::DisableLookPosition()
{
    if (ZorvoCameraLookPosition* b = cameraLookPosition.Get())
        b->isActive = false;
}

void ZorvoCameraControl::DisableLookAt()
{
    if (ZorvoCameraLookAt* b = cameraLookAt.Get())
        b->target.Reset();
}

void ZorvoCameraControl::DisableZoom()
{
    if (ZorvoCameraZoom* b = cameraZoom.Get())
        b->target.Reset();
}

void ZorvoCameraControl::DisableLookDirection()
{
    if (ZorvoCameraLookDirection* b = cameraLookDirection.Get())
        b->direction = glm::vec3(0.0f);
}

void ZorvoCameraControl::DisablePosition()
{
    if (ZorvoCameraPosition* b = cameraPosition.Get())
        b->targetPosition = ZorvoCameraPosition::kNoTarget;
}

// Level unit direction from the ball to the head pin. A ball 0.3 m to the +x side and 0.4 m short
// of the pin gives (-0.6, 0, 0.8). With no target, or a ball level with the pin at the same spot,
// it gives zero, since a zero vector cannot be normalised.
glm::vec3 ZorvoCameraControl::GetTargetToHeadpin() const
{
    const SceneObject* target = targetTransform.Get();
    if (target == nullptr)
        return glm::vec3(0.0f);
    glm::vec3 d = positionHeadpin - target->GetTransform().GetPosition();
    d.y = 0.0f;
    return glm::dot(d, d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f);
}

// The replay cameras carry their own shake components outside the rig, so they are reset
// separately.
void ZorvoCameraControl::InitShakeCamera()
{
    if (SceneObject* shake = transfromShake.Get())
        if (ZorvoCameraShake* s = shake->GetComponent<ZorvoCameraShake>())
            s->Initialize();
    for (const Handle<render::Camera>& replay : arrayReplay)
        if (render::Camera* c = replay.Get())
            if (ZorvoCameraShake* s = c->GetSceneObject().GetComponent<ZorvoCameraShake>())
                s->Initialize();
}

void ZorvoCameraControl::TweenFieldOfView(float to, float duration)
{
    render::Camera* camera = cameraMain.Get();
    if (camera == nullptr)
        return;
    // Two tweens writing the same field would fight, so the running one is dropped; the new one
    // starts from the present value, which keeps the picture from jumping.
    m_fovTween.Kill();
    // The callback runs on later ticks, when the camera may be gone, so it holds a handle and
    // checks it each time.
    Handle<render::Camera> held = camera;
    m_fovTween = tween::Float(
        camera->fieldOfView, to, duration,
        [held](float fov)
        {
            if (render::Camera* c = held.Get())
                c->fieldOfView = fov;
        },
        &camera->GetSceneObject());
}

// The way out when a state loses its ball. The next routine is started here, so the caller has to
// co_return at once, or two state routines would run together.
void ZorvoCameraControl::GoWait()
{
    SetNextState(State::WAIT);
    NextState();
}

// ---- bus ------------------------------------------------------------------------------------------

void ZorvoCameraControl::EVENT_CAMERA_STATE(State inState)
{
    // Only the state is changed. The routine now running sees it at its next check, cleans up and
    // starts the new one, so calling NextState() here would leave two running.
    SetNextState(inState);
}

void ZorvoCameraControl::EVENT_RPM_CURRENT(int inRPM)
{
    const ZorvoSOCameraConfig& c = Config();
    // The sign is turned round and the angle is capped. If the maximum were 400 rpm and 10
    // degrees, 200 rpm would give -5 and 900 rpm would give -10. A zero maximum gives no roll. The
    // angle is only stored until the spin rotation is started.
    const float ratio =
        c.maxCameraZRotateSpinRPM != 0.0f ? static_cast<float>(inRPM) / c.maxCameraZRotateSpinRPM : 0.0f;
    targetCameraAngleFromRPM = -std::clamp(ratio, -1.0f, 1.0f) * c.maxCameraZRotateSpinAngle;
}

void ZorvoCameraControl::EVENT_START_CAMERA_ROTATE_FROM_SPIN()
{
    SceneObject* spin = transfromSpinRotate.Get();
    // The test goes by the numeric order of the state enum: anything before SHOOT_E gets no roll.
    // Reordering the enum changes which views may roll.
    if (static_cast<int>(m_State) < static_cast<int>(State::SHOOT_E) || spin == nullptr)
        return;
    m_spinTween.Kill();
    Handle<SceneObject> held = spin;
    // A roll about the view axis from none to the target angle (degrees), easing in.
    m_spinTween = tween::Float(
                      0.0f, targetCameraAngleFromRPM, Config().durationCameraZRotate,
                      [held](float degrees)
                      {
                          if (SceneObject* o = held.Get())
                              o->GetTransform().SetLocalRotation(
                                  glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
                      },
                      spin)
                      .SetEase(tween::Ease::InQuad);
}

void ZorvoCameraControl::EVENT_BALL_SENSOR_TRIGGER_ENTER(ZorvoBallSensorKind kind)
{
    const int state = static_cast<int>(m_State);
    // Each sensor ends only its own views: the plain one SHOOT_N, the close-up one the range from
    // SHOOT_E to SHOOT_ES in enum order. Any other pairing is ignored, so a late crossing cannot
    // pull a waiting or aiming view to the pins.
    if ((kind == ZorvoBallSensorKind::CAMERA_FOLLOW_END && m_State == State::SHOOT_N) ||
        (kind == ZorvoBallSensorKind::CAMERA_FOLLOW_END_CLOSEUP &&
         state >= static_cast<int>(State::SHOOT_E) && state <= static_cast<int>(State::SHOOT_ES)))
        SetNextState(State::HIT);
}

void ZorvoCameraControl::EVENT_HIT_PIN(ZorvoPin* pin)
{
    // Pins shake the view only on a full-power roll. The main view answers to pin 1 alone, while a
    // replay camera that is showing answers to every pin hit.
    if (pin == nullptr || !IsFullPowerRoll())
        return;
    if (pin->pinNo == 1)
        if (SceneObject* shake = transfromShake.Get())
            if (ZorvoCameraShake* s = shake->GetComponent<ZorvoCameraShake>())
                s->Shake(kHeadPinShake);
    for (const Handle<render::Camera>& replay : arrayReplay)
        if (render::Camera* c = replay.Get(); c != nullptr && c->IsEnabled())
            if (ZorvoCameraShake* s = c->GetSceneObject().GetComponent<ZorvoCameraShake>())
                s->Shake(kReplayPinShake);
}

void ZorvoCameraControl::EVENT_ENABLE_REPLAY_CAMERA(bool inEnable, int cameraIndex)
{
    // The index matters only when switching on. A bad one returns before any camera is touched, so
    // the present view stays; switching off accepts any index.
    if (inEnable && (cameraIndex < 0 || cameraIndex >= static_cast<int>(arrayReplay.size())))
    {
        LogMgr::Instance().LogWarning("Replay camera " + std::to_string(cameraIndex) +
                                      " does not exist; kept the view");
        return;
    }
    // All replay cameras and flights go off first, so at most one is showing after the call.
    for (const Handle<render::Camera>& replay : arrayReplay)
        if (render::Camera* c = replay.Get())
        {
            c->SetEnabled(false);
            if (ReplayCameraFlight* flight = c->GetSceneObject().GetComponent<ReplayCameraFlight>())
                flight->SetEnabled(false);
        }
    if (inEnable)
        if (render::Camera* c = arrayReplay[static_cast<size_t>(cameraIndex)].Get())
        {
            c->SetEnabled(true);
            if (ReplayCameraFlight* flight = c->GetSceneObject().GetComponent<ReplayCameraFlight>())
            {
                // Rewound before it is enabled, so a second showing begins at the start of the
                // flight and not at the pose where the last one stopped.
                flight->Rewind();
                flight->SetEnabled(true);
            }
        }
    // The main camera is always the reverse of the replay, which also brings it back when the
    // replay is switched off.
    if (render::Camera* main = cameraMain.Get())
        main->SetEnabled(!inEnable);
}

// ---- states -----------------------------------------------------------------------------------------

Routine ZorvoCameraControl::PREFARE_STATE()
{
    // Undoes what the last shot left on the rig, the lens, the roll and the shake, then idles
    // until another state is raised.
    if (SceneObject* rig = transformMain.Get())
    {
        rig->GetTransform().SetPosition(positionInitial);
        rig->GetTransform().SetRotation(rotateInitial);
    }
    // The tween has to go before the field of view is set, or its next tick would overwrite the
    // value. The roll below needs the same order.
    m_fovTween.Kill();
    if (render::Camera* camera = cameraMain.Get())
        camera->fieldOfView = fovInitialValue;
    targetCameraAngleFromRPM = 0.0f;
    m_spinTween.Kill();
    if (SceneObject* spin = transfromSpinRotate.Get())
        spin->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    InitShakeCamera();
    while (m_State == State::PREFARE)
        co_await NextTick{};
    NextState();
}

Routine ZorvoCameraControl::READY_STATE()
{
    const ZorvoSOCameraConfig& c = Config();
    // The lane's ball waits behind its control point until the bowler takes it; the aiming views
    // stand back by that much more, so the waiting ball is in the picture and the view does not
    // jump forward under the bowler's finger while aiming.
    m_fWaitDepth = 0.0f;
    // With the control point at z 0.5 and the ball waiting at z -0.3 the depth is 0.8 m. A ball at
    // or ahead of the control point gives 0, so the view never moves closer than the configured
    // distance.
    if (const SceneObject* target = targetTransform.Get())
        m_fWaitDepth = std::max(0.0f, controlPosition.z - target->GetTransform().GetPosition().z);
    // Uses AimDistance(), so it must come after the wait depth is worked out.
    EnableLookPosition(controlPosition, glm::vec3(0.0f, 0.0f, 1.0f), AimDistance(), c.followHeightControl);
    // The view of the new ball is taken at once: easing in from the last shot would slide the ball
    // away under a finger that is already reaching for it.
    if (SceneObject* rig = transformMain.Get())
        rig->GetTransform().SetPosition(
            glm::vec3(controlPosition.x, c.followHeightControl, controlPosition.z - AimDistance()));
    while (m_State == State::READY)
        co_await NextTick{};
    DisableAll();
    NextState();
}

Routine ZorvoCameraControl::CONTROL_MOVE_STATE()
{
    const ZorvoSOCameraConfig& c = Config();
    // The offset tilts the view before the vector is normalised: an offset of -0.75 would give (0,
    // -0.6, 0.8).
    EnableLookDirection(glm::normalize(glm::vec3(0.0f, 0.0f, 1.0f) + kUp * controlCameraOffetY));
    EnableLookPosition(controlPosition, glm::vec3(0.0f, 0.0f, 1.0f), AimDistance(), c.followHeightControl);
    while (m_State == State::CONTROL_MOVE)
    {
        const SceneObject* target = targetTransform.Get();
        if (target == nullptr)
        {
            GoWait();
            co_return;
        }
        // Only x is taken from the ball. Height and depth stay at the control point, so the view
        // slides sideways with the ball and does not move along the lane.
        if (ZorvoCameraLookPosition* b = cameraLookPosition.Get())
            b->lookPosition =
                glm::vec3(target->GetTransform().GetPosition().x, controlPosition.y, controlPosition.z);
        co_await NextTick{};
    }
    DisableAll();
    NextState();
}

// The wait depth is measured in READY_STATE and kept through moving and spinning, so all three
// aiming views stand equally far back. A configured 3 m and a depth of 0.8 m give 3.8 m.
float ZorvoCameraControl::AimDistance() const
{
    return Config().controlDistance + m_fWaitDepth;
}

Routine ZorvoCameraControl::CONTROL_SPIN_STATE()
{
    const render::Camera* camera = cameraMain.Get();
    // Remembered before the zoom starts, so that leaving this state can return to the same value.
    // In the tutorial the zoom is skipped and the closing tween has nothing to change.
    const float fovBefore = camera ? camera->fieldOfView : fovInitialValue;
    if (!MyGlobals::IsQemTutorial())
        TweenFieldOfView(fovBefore - kSpinZoomDegrees, kSpinZoomTime);
    // Aiming starts straight down the lane, whatever direction the last ball was given.
    arrowDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    while (m_State == State::CONTROL_SPIN)
    {
        if (TargetLost())
        {
            GoWait();
            co_return;
        }
        // Set again on every tick because the arrow direction and the shoot position can change
        // while the bowler aims.
        EnableLookDirection(glm::normalize(arrowDirection + kUp * controlCameraOffetY));
        // The rig stands behind the shoot position, against the arrow, so it swings round that
        // point as the aim turns. The arrow direction has to be of unit length, or the distance
        // would scale with it.
        EnablePosition(shootPosition - arrowDirection * AimDistance());
        co_await NextTick{};
    }
    TweenFieldOfView(fovBefore, kSpinZoomTime);
    DisableAll();
    NextState();
}

Routine ZorvoCameraControl::SHOOT_READY_STATE()
{
    SetNextState(State::SHOOT_EPS);
    co_await NextTick{};
    NextState();
}

Routine ZorvoCameraControl::SHOOT_EPS_STATE()
{
    const ZorvoSOCameraConfig& c = Config();
    SceneObject* target = targetTransform.Get();
    // The camera is not made to follow here: it stays where it is, turns after the ball and lets
    // the zoom keep the ball framed.
    EnableLookAt();
    EnableZoom(target, c.followZoomOutTargetSizeEPS, c.followZoomOutLerpSpeedEPS);
    const ZorvoBall* ball = target ? target->GetComponent<ZorvoBall>() : nullptr;
    const bool bounce = ball != nullptr && ball->m_eBallType == eBALL_TYPE::BOUNCE;
    // Gives the squared distance, so the thresholds it is compared with are squared metres: a
    // setting of 9 is reached at 3 m. The target is used unchecked, so TargetLost() has to be
    // tested first in the same tick.
    const auto distanceSq = [this]() -> float
    {
        const SceneObject* t = targetTransform.Get();
        return SquaredDistance(GetSceneObject().GetTransform().GetPosition(),
                               t->GetTransform().GetPosition());
    };
    // 1: until the ball has left the zoom-out distance; the state is not looked at meanwhile.
    for (;;)
    {
        if (TargetLost())
        {
            GoWait();
            co_return;
        }
        if (distanceSq() > c.followZoomOutDistanceEPS)
            break;
        co_await NextTick{};
    }
    // 2: until the zoom-in distance; a PREFARE raised meanwhile ends the shot at once.
    const float zoomIn = c.followZoomInDistanceEPS * (bounce ? 0.6f : 1.0f);
    for (;;)
    {
        if (TargetLost())
        {
            GoWait();
            co_return;
        }
        // For a bounce ball the 0.6 applies to the squared distance, so the step comes at about
        // 0.77 of the usual distance.
        if (distanceSq() > zoomIn)
        {
            // A bounce ball keeps the wider zoom-out framing from the start of the shot.
            if (!bounce)
                EnableZoom(targetTransform.Get(), c.followZoomInTargetSizeEPS, c.followZoomInLerpSpeedEPS);
            break;
        }
        if (m_State == State::PREFARE)
        {
            NextState();
            co_return;
        }
        co_await NextTick{};
    }
    // 3: holds the ball framed until the lane moves on.
    while (m_State == State::SHOOT_EPS)
    {
        if (TargetLost())
        {
            GoWait();
            co_return;
        }
        co_await NextTick{};
    }
    // If the state already changed during the earlier phases, the holding loop is skipped and the
    // shot ends here at once.
    DisableAll();
    NextState();
}

Routine ZorvoCameraControl::HIT_STATE()
{
    while (m_State == State::HIT)
    {
        if (TargetLost())
        {
            GoWait();
            co_return;
        }
        if (SceneObject* rig = transformMain.Get())
        {
            Transform& t = rig->GetTransform();
            // The rig keeps its place and only turns towards the head pin. The length test below
            // guards against a rig standing exactly on it, where there is no direction to look in.
            const glm::vec3 to = positionHeadpin - t.GetPosition();
            if (glm::dot(to, to) > 0.0f)
                t.SetRotation(cameramath::Lerp(t.GetRotation(), cameramath::LookRotation(to),
                                               Time::FixedDeltaTime() * kHitTurnSpeed));
        }
        // Steps with the physics so that the wait matches the fixed time used in the turn. With a
        // 0.02 s step and a speed of 5, each step would cover a tenth of the angle left, fast at
        // first and then settling.
        co_await WaitFixedUpdate{};
    }
    // Started on the way out and not awaited, so the lens eases back while the next state is
    // already running.
    TweenFieldOfView(fovInitialValue, kHitFovRestoreTime);
    NextState();
}

// Touches nothing on the rig, so the view is left as the previous state set it until an event
// raises another state.
Routine ZorvoCameraControl::WAIT_STATE()
{
    while (m_State == State::WAIT)
        co_await NextTick{};
    NextState();
}

// ---- shots nothing enters (SHOOT_READY always goes on to SHOOT_EPS) ------------------------------------

Routine ZorvoCameraControl::SHOOT_ZOOM_STATE()
{
    EnableLookAt();
    EnableZoom(targetTransform.Get(), 2.5f, 5.0f);
    while (m_State == State::SHOOT_ZOOM)
        co_await WaitFixedUpdate{};
    DisableAll();
    NextState();
}

// The common body of the four follow views. SHOOT_ES keeps to the lane's centre line, with no
// look-at and a fixed +z direction; the others look at the ball and follow it along its line to
// the head pin. A start distance of zero or less follows from the first tick.
Routine ZorvoCameraControl::RoutineFollowShot(State state, float distance, float height, float startDistance)
{
    const bool centreLine = state == State::SHOOT_ES;
    if (!centreLine)
        EnableLookAt();
    bool following = startDistance <= 0.0f;
    if (following)
        EnableFollow(targetTransform.Get(), glm::vec3(0.0f, 0.0f, 1.0f), distance, height, centreLine);
    while (m_State == state)
    {
        const SceneObject* target = targetTransform.Get();
        if (target == nullptr)
        {
            GoWait();
            co_return;
        }
        // Until the ball is this far off, the camera only turns after it. Unlike in
        // SHOOT_EPS_STATE() this is a plain distance in metres, not a squared one.
        if (!following && glm::distance(GetSceneObject().GetTransform().GetPosition(),
                                        target->GetTransform().GetPosition()) > startDistance)
        {
            following = true;
            EnableFollow(targetTransform.Get(), glm::vec3(0.0f, 0.0f, 1.0f), distance, height, false);
        }
        // Runs after EnableFollow(), which sets +z, so the line to the head pin replaces that
        // within the same tick and is then kept up to date as the ball hooks.
        if (!centreLine)
            if (ZorvoCameraFollow* f = cameraFollow.Get())
                f->followDirection = GetTargetToHeadpin();
        co_await NextTick{};
    }
    DisableAll();
    NextState();
}

Routine ZorvoCameraControl::SHOOT_N_STATE()
{
    // Not a coroutine itself: it hands back the shared routine, with the settings read once when
    // the state is entered.
    return RoutineFollowShot(State::SHOOT_N, Config().followDistance, Config().followHeightShoot, 0.0f);
}

Routine ZorvoCameraControl::SHOOT_E_STATE()
{
    return RoutineFollowShot(State::SHOOT_E, Config().followDistanceE, Config().followHeightShootE, 0.0f);
}

Routine ZorvoCameraControl::SHOOT_EP_STATE()
{
    // The only view that passes a start distance, so it alone can let the ball run ahead before
    // following.
    return RoutineFollowShot(State::SHOOT_EP, Config().followDistanceEP, Config().followHeightShootEP,
                             Config().followStartDistanceEP);
}

Routine ZorvoCameraControl::SHOOT_ES_STATE()
{
    return RoutineFollowShot(State::SHOOT_ES, Config().followDistanceES, Config().followHeightShootES, 0.0f);
}
} // namespace zorvo
