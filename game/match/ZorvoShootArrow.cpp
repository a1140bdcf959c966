/*
 * Builds, swings and colours the aiming arrow, whose whole motion is one local z angle with 180 as
 * dead centre. Build has to come first, since the other methods reach the scene objects through
 * handles and skip those that don't resolve. SetDragPower sets the width and timing, SetActive
 * starts the swing, and the swing coroutine runs sweeps that write the angle and shorten the arrow
 * away from the centre. After-images and centre flashes are small components that fade and hide
 * themselves; the arrow pools them and reuses one once its in-use flag is clear.
 */
#include "game/match/ZorvoShootArrow.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShakeObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/items/PalletCtrl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(AfterImageCtrl, )
ZORVO_CLASS_INFO(TargetBoardEffectCtrl, )
ZORVO_CLASS_INFO(ZorvoShootArrow,
    ZORVO_HANDLER(EVENT_ON_USE_GLOVE_ITEM)
    ZORVO_HANDLER(EVENT_UI_ARROW_STOP))
// clang-format on

namespace
{
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kHalfPi = 1.5707964f;
// The swinging arrow's fixed local x and y angles: its up axis lies in the lane plane, along the
// root's forward at local z 180, and its forward points down.
constexpr float kBaseX = 90.0f;
constexpr float kBaseY = 180.0f;

float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}

std::shared_ptr<const render::MeshData> FlatBox()
{
    // One mesh is shared by the flat views; their sizes come from the transform scale in AddFlat.
    static const auto mesh = std::make_shared<render::MeshData>(render::meshes::Box(glm::vec3(1.0f)));
    return mesh;
}

// A flat box in the owner's local x-y plane, centred at `centre`, with its own material.
render::MeshRenderer* AddFlat(SceneObject& owner, const glm::vec3& centre, const glm::vec2& size,
                              const glm::vec4& colour)
{
    SceneObject* view = SceneObject::Create("View", &owner);
    view->GetTransform().SetLocalPosition(centre);
    view->GetTransform().SetLocalScale(glm::vec3(size.x, size.y, 0.004f));
    auto* renderer = view->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(FlatBox());
    render::Material& m = renderer->GetMaterial();
    m.color = colour;
    m.blend = render::BlendMode::Alpha;
    m.lit = false;
    m.doubleSided = true;
    return renderer;
}

// Switches the renderers, not the object, so this kind of hiding is independent of the active
// state that ShowArrowObjects sets. A null object is skipped, so callers can pass an unresolved
// handle straight in.
void SetRendererColour(SceneObject* object, const glm::vec4& colour, bool shown)
{
    if (object == nullptr)
        return;
    std::vector<render::MeshRenderer*> renderers;
    object->GetComponentsInChildren<render::MeshRenderer>(renderers, true);
    for (auto* r : renderers)
    {
        r->GetMaterial().color = colour;
        r->SetEnabled(shown);
    }
}

float WrapDegrees(float a)
{
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330, while 390 becomes 30.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
} // namespace

// ---- after-image ------------------------------------------------------------------------------

void AfterImageCtrl::SetRotation(const glm::quat& rotation, const glm::vec3& scale)
{
    GetTransform().SetRotation(rotation);
    GetTransform().SetLocalScale(scale);
}

void AfterImageCtrl::Activate(bool bActivate)
{
    // A fade cut short never reaches its own reset, so the flag is cleared here as well; otherwise
    // the pool would treat this image as busy for good.
    StopAllRoutines();
    GetSceneObject().SetActive(bActivate);
    m_bOnUse = false;
    if (bActivate)
        StartRoutine(RoutineFade(), "RoutineFade");
}

void AfterImageCtrl::ApplyColor()
{
    SetRendererColour(&GetSceneObject(), colorCurrent, true);
}

Routine AfterImageCtrl::RoutineFade()
{
    m_bOnUse = true;
    colorCurrent = m_colorStart;
    ApplyColor();
    float e = 0.0f;
    while (true)
    {
        co_await WaitFixedUpdate{};
        e += Runtime::Current().GetClock().GetFixedDeltaTime();
        // A lifetime of 0 goes straight to the end colour instead of dividing by zero. With a
        // lifetime of 0.4, the fade is a quarter done at 0.1.
        const float t = m_fLifeTime > 0.0f ? std::clamp(e / m_fLifeTime, 0.0f, 1.0f) : 1.0f;
        colorCurrent = m_colorStart + (m_colorEnd - m_colorStart) * t;
        ApplyColor();
        if (e >= m_fLifeTime)
            break;
    }
    colorCurrent = m_colorEnd;
    // Cleared before the object goes inactive, so the image already counts as free when it
    // disappears.
    m_bOnUse = false;
    GetSceneObject().SetActive(false);
}

// ---- centre flash -----------------------------------------------------------------------------

void TargetBoardEffectCtrl::Activate(bool bActivate, float fDragRatio)
{
    // Same order as for the after-image: stop the old run, clear the flag it may have left set,
    // then start afresh.
    StopAllRoutines();
    m_bOnUse = false;
    GetSceneObject().SetActive(bActivate);
    if (bActivate)
        StartRoutine(RoutineFlash(fDragRatio), "RoutineFlash");
}

Routine TargetBoardEffectCtrl::RoutineFlash(float fDragRatio)
{
    m_bOnUse = true;
    // Harder drags flash more briefly: 1 s at ratio 0, 0.65 s at 0.5 and 0.3 s at 1.
    const float d = ZorvoGlobal::Lerp(1.0f, 0.3f, fDragRatio);
    float e = 0.0f;
    while (e < d)
    {
        alpha = 1.0f - e / d;
        SetRendererColour(&GetSceneObject(), glm::vec4(1.0f, 1.0f, 1.0f, alpha), true);
        co_await NextTick{};
        e += FrameTime();
    }
    alpha = 0.0f;
    m_bOnUse = false;
    GetSceneObject().SetActive(false);
}

// ---- the arrow --------------------------------------------------------------------------------

void ZorvoShootArrow::Build()
{
    SceneObject& lane = GetSceneObject();
    SceneObject* root = SceneObject::Create("ArrowRoot", &lane);
    transformRoot = root;
    // Up axis along the root's forward at local z 180; forward points down.
    SceneObject* direction = SceneObject::Create("ArrowDirection", root);
    direction->GetTransform().SetLocalEulerAngles({kBaseX, kBaseY, 180.0f});
    direction->AddComponent<WyShakeObject>()->SetParam(0.0f, 75.0f);
    transformDirection = direction;
    SceneObject* arrow = SceneObject::Create("Arrow", direction);
    // The box is centred at y 0.5 with length 1, so its base sits at the arrow's origin. Scaling
    // the parent in y therefore moves the tip and leaves the base in place.
    AddFlat(*arrow, {0.0f, 0.5f, 0.0f}, {0.035f, 1.0f}, arrowColor);
    m_transArrow = arrow;
    SceneObject* board = SceneObject::Create("ArrowBoard", root);
    // Turning 90 degrees about x lays the board's up axis along the root's forward, the reference
    // AngleBetweenArrow measures against.
    board->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    AddFlat(*board, {0.0f, 1.12f, 0.0f}, {0.32f, 0.05f}, boardColor);
    transformDirectionBackground = board;
    SceneObject* images = SceneObject::Create("ArrowAfterImages", root);
    m_objAfterImageParent = images;
    SceneObject* particle = SceneObject::Create("GloveParticle", root);
    AddFlat(*particle, {0.0f, 0.0f, 0.0f}, {0.12f, 0.12f}, {1.0f, 0.85f, 0.3f, 0.6f});
    particle->SetActive(false);
    m_objParticle = particle;
    // Has to follow the assignments above, because both calls reach the new objects through those
    // handles.
    SetLocalAngle(180.0f);
    UpdateArrowLength();
    root->SetActive(false);
}

void ZorvoShootArrow::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoShootArrow::OnEnable()
{
    doneControlArrowRemote = false;
    StopAllRoutines();
    // In the slow condition, sweep time and hold time are multiplied by this: a sweep of 1.2 s
    // takes 2.4 s.
    m_fGloveItemSpeedRatio = 2.0f;
}

void ZorvoShootArrow::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void ZorvoShootArrow::SetActive(bool isActive)
{
    if (SceneObject* root = transformRoot.Get())
        root->SetActive(isActive);
    if (isActive)
    {
        // The tutorial takes precedence over the ball type, and having no ball counts as a
        // straight one.
        const ZorvoBall* ball = activeBall ? activeBall() : nullptr;
        if (isTutorialMode && isTutorialMode())
            m_fExactAngle = kExactAngleTutorial;
        else if (ball != nullptr && ball->m_eBallType != eBALL_TYPE::STRAIGHT)
            m_fExactAngle = kExactAnglePowerBounce;
        else
            m_fExactAngle = kExactAngleStraight;
        // A swing still running is ended first, or two coroutines would write the same angle in
        // turn.
        StopRoutine(m_swing);
        m_swing = StartRoutine(RoutineSwing(), "RoutineSwing");
    }
    else
        StopRoutine(m_swing);

    // Showing the arrow with the glove in use adds the particle and the trail and returns early.
    // Hiding it, or showing it without the glove, falls through to the cleanup, so no image or
    // flash lingers from before.
    if (isActive && m_bGloveUsed)
    {
        if (SceneObject* p = m_objParticle.Get())
            p->SetActive(true);
        StopRoutine(m_afterImage);
        m_afterImage = StartRoutine(RoutineAfterImage(), "RoutineAfterImage");
        return;
    }
    if (SceneObject* p = m_objParticle.Get())
        p->SetActive(false);
    StopRoutine(m_afterImage);
    for (auto& image : m_listAfterImage)
        if (AfterImageCtrl* a = image.Get())
            a->Activate(false);
    for (auto& flash : m_listTargetBoardEffect)
        if (TargetBoardEffectCtrl* f = flash.Get())
            f->Activate(false, 0.0f);
}

void ZorvoShootArrow::SetActiveImage(bool isFocus)
{
    // Remembered in a field because later colour changes and board flashes also go through
    // ApplyLooks and would otherwise show a hidden arrow again.
    imagesShown = isFocus;
    ApplyLooks();
}

void ZorvoShootArrow::SetPosition(const glm::vec3& inPosition)
{
    if (SceneObject* root = transformRoot.Get())
        root->GetTransform().SetPosition(inPosition + kArrowLift * glm::vec3(0.0f, 1.0f, 0.0f));
}

void ZorvoShootArrow::SetArrowCoordDirection(float angleAccum, float maxArrowRotateAngle)
{
    SceneObject* root = transformRoot.Get();
    if (root == nullptr)
        return;
    // Inputs up to 0.1 are a dead zone, and full yaw is reached at 2.0, as 1.9 * 1.0526316 * 0.5
    // is 1. With a maximum of 30 degrees, an input of 0.5 gives 0.4 * 0.526 = 0.21, so about 6.3
    // degrees.
    const float t = std::max(std::fabs(angleAccum) - 0.1f, 0.0f) * 1.0526316f * 0.5f;
    float yaw = 0.0f;
    if (angleAccum > 0.0f)
        yaw = maxArrowRotateAngle * std::min(t, 1.0f);
    else if (angleAccum < 0.0f)
        yaw = -maxArrowRotateAngle * std::min(t, 1.0f);
    // Read back first so that only the yaw changes and the root keeps its other two angles.
    glm::vec3 euler = root->GetTransform().GetLocalEulerAngles();
    euler.y = yaw;
    root->GetTransform().SetLocalEulerAngles(euler);
}

void ZorvoShootArrow::SetDragPower(float inPower, float inSpinRatio)
{
    const float p = inPower;
    if (PalletCtrl* pallet = m_scriptPallet.Get())
    {
        pallet->SetColor(p);
        pallet->SetPowerAndRotation(p, inSpinRatio);
    }
    // Time the arrow rests at each end of a sweep: 0.1 s without power, 0.075 s at 0.25 and 0.05 s
    // at full power. Negative power is raised to 0 for the root.
    m_fMaintainDuration = ZorvoGlobal::Lerp(0.1f, 0.05f, std::sqrt(std::max(p, 0.0f)));
    // With a ball at hand, m_fDuration is set afresh on each call, so the slow factor at the end
    // multiplies the ball's own time and doesn't pile up.
    if (const ZorvoBall* ball = activeBall ? activeBall() : nullptr)
    {
        m_fMinAngle = ball->ArrowAngleMin;
        m_fMaxAngle = ball->ArrowAngleMax;
        m_fDuration = ball->ArrowTimeMax;
        m_fDurationMin = ball->ArrowTimeMin;
        m_fDurationMax = ball->ArrowTimeMax;
    }
    // More power swings wider: limits of 10 and 30 degrees give 20 at half power.
    m_fCurMaxAngle = ZorvoGlobal::Lerp(m_fMinAngle, m_fMaxAngle, p);
    // A ball without a shortest sweep time keeps the nominal speed (no division by zero).
    m_fElasedMulRatio =
        m_fDurationMin > 0.0f ? ZorvoGlobal::Lerp(1.0f, m_fDurationMax / m_fDurationMin, p) : 1.0f;
    if (IsSlowCondition())
        m_fDuration *= m_fGloveItemSpeedRatio;
}

void ZorvoShootArrow::SetColor(float dragRatio)
{
    const glm::vec4 c = ZorvoConfig::GetColorFromDragPower(dragRatio);
    // The arrow keeps its own alpha, which RoutineSwing sets; the alpha of the power colour is
    // ignored.
    arrowColor = glm::vec4(c.r, c.g, c.b, arrowColor.a);
    ApplyLooks();
}

void ZorvoShootArrow::UpdateShake(float shakeAmount)
{
    SceneObject* root = transformRoot.Get();
    if (root == nullptr)
        return;
    if (auto* shake = root->GetComponentInChildren<WyShakeObject>(true))
        shake->SetParam(ZorvoGlobal::Lerp(0.0f, 0.002f, shakeAmount), 75.0f);
}

void ZorvoShootArrow::UpdateArrowBlink(float dragRatio)
{
    // The arrow stays within the blink angle for several frames, so the second test keeps one pass
    // from restarting the flash on each of them.
    if (AngleBetweenArrow() >= kBlinkAngle || IsBoardFlashing())
        return;
    // Stronger drags shorten the flash: a ratio of 0.2 is capped at 1 s, 0.5 gives 0.85 s and 1
    // gives 0.35 s.
    m_boardFlash =
        StartRoutine(RoutineBoardFlash(std::clamp(1.35f - dragRatio, 0.35f, 1.0f)), "RoutineBoardFlash");
    if (TargetBoardEffectCtrl* flash = GetTargetBoardEffect())
        flash->Activate(true, dragRatio);
}

bool ZorvoShootArrow::IsBoardFlashing() const
{
    return IsRoutineRunning(m_boardFlash);
}

bool ZorvoShootArrow::IsSwinging() const
{
    return IsRoutineRunning(m_swing);
}

float ZorvoShootArrow::AngleBetweenArrow() const
{
    const SceneObject* d = transformDirection.Get();
    const SceneObject* b = transformDirectionBackground.Get();
    if (d == nullptr || b == nullptr)
        return 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float c =
        std::clamp(glm::dot(glm::normalize(d->GetTransform().Up()), glm::normalize(b->GetTransform().Up())),
                   -1.0f, 1.0f);
    return std::acos(c) / kDegToRad;
}

// The direction the swinging arrow shows at this moment; GetArrowDirectionExactly gives the root's
// aim, which the swing doesn't affect.
glm::vec3 ZorvoShootArrow::GetArrowDirection() const
{
    const SceneObject* d = transformDirection.Get();
    return d ? glm::normalize(d->GetTransform().Up()) : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 ZorvoShootArrow::GetArrowDirectionExactly() const
{
    const SceneObject* r = transformRoot.Get();
    return r ? glm::normalize(r->GetTransform().Forward()) : glm::vec3(0.0f, 0.0f, 1.0f);
}

void ZorvoShootArrow::SetArrowDirection(const glm::vec3& dir)
{
    // Looking one unit down with the up axis along dir is the base orientation turned about local
    // z, whose up axis in the root's frame is (sin a, 0, -cos a).
    const SceneObject* root = transformRoot.Get();
    if (root == nullptr || glm::length(dir) == 0.0f)
        return;
    // Taken into the root's frame, so the root's own yaw drops out and the angle is relative to
    // the aim.
    const glm::vec3 local = root->GetTransform().InverseTransformDirection(glm::normalize(dir));
    // A direction straight along the root's y axis has no angle in the swing plane, so the arrow
    // stays where it is.
    if (local.x == 0.0f && local.z == 0.0f)
        return;
    // Local (0, 0, 1) gives atan2(0, -1), so 180 and dead centre; equal parts of x and z give 135.
    SetLocalAngle(std::atan2(local.x, -local.z) / kDegToRad);
    UpdateArrowLength();
}

void ZorvoShootArrow::SetArrowDirectionRemote(const glm::vec3& dir)
{
    // Stopped first, since the next frame of a running sweep would overwrite the direction.
    StopRoutine(m_swing);
    SetArrowDirection(dir);
}

void ZorvoShootArrow::EnableRotation(bool /*isEnable*/)
{
    StopRoutine(m_swing);
}

void ZorvoShootArrow::ControlRemoteArrowDirection(const glm::vec3& dir)
{
    StartRoutine(RoutineRemote(dir), "RoutineRemote");
}

bool ZorvoShootArrow::IsSlowCondition() const
{
    return m_bGloveUsed || (isTutorialMode && isTutorialMode());
}

float ZorvoShootArrow::GetMaintainDuration() const
{
    // Worked out on each call, so a hold already under way in RoutineSwing follows a change of the
    // slow condition.
    return IsSlowCondition() ? m_fMaintainDuration * m_fGloveItemSpeedRatio : m_fMaintainDuration;
}

float ZorvoShootArrow::GetLocalAngle() const
{
    return m_fLocalAngle;
}

void ZorvoShootArrow::SetLocalAngle(float angle)
{
    // The wrapped angle is kept in a field because Euler angles read back from a rotation may come
    // out as a different but equal triple.
    m_fLocalAngle = WrapDegrees(angle);
    if (SceneObject* d = transformDirection.Get())
        d->GetTransform().SetLocalEulerAngles({kBaseX, kBaseY, m_fLocalAngle});
}

void ZorvoShootArrow::UpdateArrowLength()
{
    // Full length at the centre, shrinking to either side: 20 degrees off gives sin(48), about
    // 0.74, and near 42.9 degrees the length reaches 0.
    const float delta = std::fabs(WrapDegrees(GetLocalAngle()) - 180.0f);
    const float length =
        m_fScaleAngleZero * std::clamp(std::sin((90.0f - 2.1f * delta) * kDegToRad), 0.0f, 1.0f);
    for (SceneObject* a : {m_transArrow.Get(), m_transArrowShadow.Get()})
        if (a != nullptr)
            a->GetTransform().SetLocalScale({1.0f, length, 1.0f});
}

void ZorvoShootArrow::ApplyLooks()
{
    SetRendererColour(m_transArrow.Get(), arrowColor, imagesShown);
    SetRendererColour(m_transArrowShadow.Get(), glm::vec4(0.0f, 0.0f, 0.0f, arrowColor.a * 0.4f),
                      imagesShown);
    SetRendererColour(transformDirectionBackground.Get(), boardColor, imagesShown);
}

void ZorvoShootArrow::ShowArrowObjects(bool show)
{
    for (SceneObject* a : {m_transArrow.Get(), m_transArrowShadow.Get()})
        if (a != nullptr)
            a->SetActive(show);
}

// One leg from side to side. With a maximum of 20, the outward leg goes from 160 through 180 to
// 200 and the return leg goes back. The results come out through references because the coroutine
// returns no value; they refer to locals of RoutineSwing, which waits here and so keeps them
// alive.
Routine ZorvoShootArrow::RoutineSweep(bool outward, bool& sideFlag, bool& frozen)
{
    float e = 0.0f, e2 = 0.0f;
    // The return leg starts from the angle actually reached, as frame times rarely land exactly on
    // the end, so the arrow doesn't jump.
    const float s0 = outward ? 180.0f - m_fCurMaxAngle : GetLocalAngle();
    if (outward)
        sideFlag = true;
    bool secondHalf = false;
    while (e < m_fDuration)
    {
        // Sweep time runs faster than frame time as power grows: with a longest time of 1.2 s and
        // a shortest of 0.6 s, full power runs at double speed.
        const float k = m_fElasedMulRatio;
        e += FrameTime() * k;
        const float h = m_fDuration / 2.0f;
        const float s = std::sin(e / h * kHalfPi);
        float w = 0.0f, from = s0;
        if (e < h)
            w = e / h;
        else
        {
            // Taken once per leg, on the first frame past the middle, which is when the arrow
            // crosses the centre.
            if (!secondHalf)
            {
                secondHalf = true;
                if (outward)
                {
                    sideFlag = false;
                    ++CountAimCenter;
                }
                else if (!sideFlag)
                {
                    sideFlag = true;
                    ++CountAimCenter;
                    // The outward crossing makes the count 1 and the return makes it 2, so in
                    // these tutorial steps the arrow stops dead centre on its first way back.
                    const bool tutorialHold = MyGlobals::IsQemTutorial() && tutorialSequence &&
                                              tutorialSequence() <= 11 && CountAimCenter > 1;
                    if (tutorialHold)
                    {
                        SetLocalAngle(180.0f);
                        UpdateArrowLength();
                        WyEventListener::Broadcast("EVENT_TUTORIAL_SHOW_RELEASE", {true});
                        frozen = true;
                        co_return;
                    }
                }
            }
            e2 += FrameTime() * k;
            w = 1.0f - e2 / h;
            from = outward ? 180.0f + m_fCurMaxAngle : 180.0f - m_fCurMaxAngle;
        }
        // Both s and w climb from 0 to 1 in the first half and fall back in the second, so the
        // product is 1 at the centre. A quarter into the leg from 160 it is 0.707 * 0.5, giving
        // about 167; the arrow is slowest near the ends.
        SetLocalAngle(ZorvoGlobal::Lerp(from, 180.0f, s * w));
        UpdateArrowLength();
        co_await NextTick{};
    }
}

Routine ZorvoShootArrow::RoutineSwing()
{
    // Reset per swing, so the tutorial hold counts crossings since this showing.
    CountAimCenter = 0;
    bool sideFlag = false;
    arrowColor.a = 1.0f;
    ApplyLooks();
    bool first = true;
    while (true)
    {
        const ZorvoBall* ball = activeBall ? activeBall() : nullptr;
        if (ball == nullptr || !ball->HasArrowFactor())
        {
            SetLocalAngle(180.0f);
            UpdateArrowLength();
            co_await NextTick{};
        }
        if (first)
        {
            // Hidden until the next fixed step, so the angle left by an earlier swing isn't seen
            // before the first sweep sets its own.
            ShowArrowObjects(false);
            first = false;
        }
        co_await WaitFixedUpdate{};
        ShowArrowObjects(true);
        bool frozen = false;
        co_await RoutineSweep(true, sideFlag, frozen);
        for (float e = 0.0f; e < GetMaintainDuration(); e += FrameTime())
            co_await NextTick{};
        co_await RoutineSweep(false, sideFlag, frozen);
        // Tested after the return leg because the outward leg never sets it. Ending here leaves
        // the arrow at the centre, and IsSwinging() turns false.
        if (frozen)
            co_return;
        for (float e = 0.0f; e < GetMaintainDuration(); e += FrameTime())
            co_await NextTick{};
    }
}

Routine ZorvoShootArrow::RoutineBoardFlash(float duration)
{
    const glm::vec4 from(1.0f), to(0.0f, 0.0f, 0.0f, 0.5f);
    for (float e = 0.0f; e < duration; e += FrameTime())
    {
        boardColor = from + (to - from) * (e / duration);
        ApplyLooks();
        co_await NextTick{};
    }
    // The loop ends before the ratio reaches 1, so the resting colour is set outright.
    boardColor = to;
    ApplyLooks();
}

// Takes the first flash not in use and creates another only when all are busy, so the pool grows
// to the largest number needed at once.
TargetBoardEffectCtrl* ZorvoShootArrow::GetTargetBoardEffect()
{
    for (auto& f : m_listTargetBoardEffect)
        if (TargetBoardEffectCtrl* flash = f.Get(); flash != nullptr && !flash->m_bOnUse)
            return flash;
    SceneObject* board = transformDirectionBackground.Get();
    if (board == nullptr)
        return nullptr;
    SceneObject* object = SceneObject::Create("CentreFlash", board);
    // Raised by 0.001 so its faces don't coincide with the board's, and fully transparent until
    // RoutineFlash gives it a colour.
    AddFlat(*object, {0.0f, 1.12f, 0.001f}, {0.4f, 0.08f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto* flash = object->AddComponent<TargetBoardEffectCtrl>();
    object->SetActive(false);
    m_listTargetBoardEffect.emplace_back(flash);
    return flash;
}

// The same pooling as for the flashes, but under a parent that doesn't turn with the swing, so a
// placed image stays behind while the arrow moves on.
AfterImageCtrl* ZorvoShootArrow::GetAfterImage()
{
    for (auto& a : m_listAfterImage)
        if (AfterImageCtrl* image = a.Get(); image != nullptr && !image->m_bOnUse)
            return image;
    SceneObject* parent = m_objAfterImageParent.Get();
    if (parent == nullptr)
        return nullptr;
    SceneObject* object = SceneObject::Create("AfterImage", parent);
    AddFlat(*object, {0.0f, 0.5f, 0.0f}, {0.035f, 1.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto* image = object->AddComponent<AfterImageCtrl>();
    object->SetActive(false);
    m_listAfterImage.emplace_back(image);
    return image;
}

Routine ZorvoShootArrow::RoutineAfterImage()
{
    int count = 0;
    while (true)
    {
        // With a delay of 2, the first image appears after three fixed steps and another follows
        // every third step.
        if (count > m_iAfterImageDelayFrame)
        {
            count = 0;
            const SceneObject* d = transformDirection.Get();
            const SceneObject* a = m_transArrow.Get();
            if (AfterImageCtrl* image = GetAfterImage(); image != nullptr && d != nullptr && a != nullptr)
            {
                image->GetTransform().SetPosition(d->GetTransform().GetPosition());
                // The arrow's present scale is copied too, so the image has the length the arrow
                // had at that angle.
                image->SetRotation(d->GetTransform().GetRotation(), a->GetTransform().GetLocalScale());
                image->Activate(true);
            }
        }
        ++count;
        co_await WaitFixedUpdate{};
    }
}

// The direction is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine ZorvoShootArrow::RoutineRemote(glm::vec3 dir)
{
    doneControlArrowRemote = false;
    const glm::vec3 target = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 previous(0.0f);
    float elapsed = 0.0f;
    int crossings = 0;
    while (true)
    {
        // The sign of y tells on which side of the target the arrow is; a flip between two frames
        // means it has just passed it. The zero start value keeps the first frame from counting.
        const glm::vec3 x = glm::cross(GetArrowDirection(), target);
        if (previous.y * x.y < 0.0f)
            ++crossings;
        // The arrow swings on until it meets the target, so the final snap is small; after 2
        // seconds it is set there anyway.
        if (elapsed > 2.0f || crossings >= 1)
        {
            EnableRotation(false);
            SetArrowDirection(target);
            // Raised last, so whoever polls it finds the arrow already at its final direction.
            doneControlArrowRemote = true;
            co_return;
        }
        previous = x;
        elapsed += FrameTime();
        co_await NextTick{};
    }
}
} // namespace zorvo
