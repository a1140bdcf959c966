/*
 * Rolls a copy of the ball through a private copy of the lane and turns its path into dots, lines,
 * arrows and broadcasts. EnableSimmulation comes first in a pull: it makes the preview balls when
 * the ball id changed, copies the lane and forgets the last run. SimmulateStepByStep then stores
 * the aim, unless a run is going, and starts RoutineSimulate, which may end at once, reuse the
 * last path or roll a new one over several fixed updates. isSimmulating keeps runs from
 * overlapping; arrayDot and listSimPosition carry the path from the rolling loop to the display.
 */
#include "game/lane/view/ZorvoSimmulateBall.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "engine/render/LineRenderer.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneCollider.h"
#include "game/lane/view/PreviewWorld.h"
#include "game/lane/view/TweenGuideArrow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoSimmulateBall,
    ZORVO_HANDLER(EVENT_ON_USE_SHOES_ITEM))
// clang-format on

namespace
{
constexpr float kDotScale = 2.0f;    // the guide dots read at the far end of the lane
constexpr float kCoreRadius = 0.02f; // the ball's oil-sensing core, when the ball has none of its own

// Every collider on the ball and below it off or on (the preview's copies never touch the lane).
void EnableColliders(SceneObject& ball, bool on)
{
    std::vector<Collider*> colliders;
    ball.GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        c->SetEnabled(on);
}

// Takes the inner radius of the first collider on the BallCore layer that has a shape, so the copy
// senses oil with the same core as the ball it stands for.
float CoreRadius(const SceneObject& ball)
{
    std::vector<Collider*> colliders;
    ball.GetComponentsInChildren<Collider>(colliders, true);
    for (const Collider* c : colliders)
        if (c->GetSceneObject().GetLayer() == LaneLayer::BallCore && c->Shape())
            return c->Shape()->InnerRadius();
    return kCoreRadius;
}

render::LineRenderer* MakeLine(SceneObject& parent, const char* name, float width, const glm::vec4& colour)
{
    SceneObject* o = SceneObject::Create(name, &parent);
    o->SetLayer(LaneLayer::Dot);
    auto* line = o->AddComponent<render::LineRenderer>();
    line->startWidth = line->endWidth = width;
    line->startColor = colour;
    line->endColor = glm::vec4(colour.r, colour.g, colour.b, colour.a * 0.35f);
    // Lines start hidden: a finished run shows the two guide lines, RoutineBallToBall the third.
    o->SetActive(false);
    return line;
}
} // namespace

ZorvoSimmulateBall::ZorvoSimmulateBall() : m_preview(std::make_unique<PreviewWorld>()) {}
// Defaulted here and not in the header, because the unique_ptr can only delete PreviewWorld where
// its full type is known.
ZorvoSimmulateBall::~ZorvoSimmulateBall() = default;

void ZorvoSimmulateBall::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    m_fBallRadius = 0.1075f;
    m_fSimSpeed = 4;
    m_fSimTurmLineRenderer = 6;
    m_fSimTurmDot = 6;
    m_fSimTurmFixedUpdate = 10;
}

void ZorvoSimmulateBall::Start()
{
    MakeDots();
}

void ZorvoSimmulateBall::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void ZorvoSimmulateBall::BindLane(SceneObject* laneRoot)
{
    m_laneRoot = laneRoot;
    MakeDots();
}

// Start and BindLane both call this, in either order. The null tests make the second call leave
// existing dots and lines alone, so they stay under whichever parent was known at the first call.
void ZorvoSimmulateBall::MakeDots()
{
    SceneObject* parent = m_laneRoot.Get() ? m_laneRoot.Get() : &GetSceneObject();
    if (arrayDot[0].Get() == nullptr)
    {
        auto* resources = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey);
        SceneObject* guide = SceneObject::Create("Guide", parent);
        for (Handle<SceneObject>& slot : arrayDot)
        {
            SceneObject* dot = resources ? resources->InstantiateDotForGuide() : nullptr;
            if (dot == nullptr)
                dot = SceneObject::Create("dot");
            dot->SetParent(guide, true);
            dot->GetTransform().SetLocalScale(glm::vec3(kDotScale));
            if (dot->GetComponent<TweenGuideArrow>() == nullptr)
                dot->AddComponent<TweenGuideArrow>();
            dot->SetActive(false);
            slot = dot;
        }
    }
    if (m_LineRenderer.Get() == nullptr)
    {
        m_LineRenderer = MakeLine(*parent, "GuideLine", 0.022f, glm::vec4(0.45f, 0.95f, 1.0f, 0.8f));
        m_LineRenderer2 = MakeLine(*parent, "GuideLineOutline", 0.04f, glm::vec4(0.05f, 0.25f, 0.4f, 0.45f));
        m_LineRenderer_BallToBall =
            MakeLine(*parent, "BallToBall", 0.012f, glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
    }
}

// Switches the preview on or off for a pull. The order matters: the balls must exist before
// CopyLane, which takes the sim ball's collider, and any run in progress is dropped at the end.
void ZorvoSimmulateBall::EnableSimmulation(bool inEnable, const glm::vec3& inPosition, int bowlId)
{
    // Only switching on needs focus; switching off goes through regardless, so a guide already on
    // show can still be cleared.
    if (inEnable && !hasFocus)
        return;
    if (bowlId != equipBowlId)
        InstantiateBall(bowlId);
    if (MyGlobals::UseSmoothGuide && m_LineRenderer.Get() != nullptr)
    {
        if (!inEnable)
            for (auto* line : {m_LineRenderer.Get(), m_LineRenderer2.Get()})
                if (line != nullptr)
                    line->GetSceneObject().SetActive(false);
        // At most one of these routines is left waiting, so a quick on and off cannot finish in
        // the wrong order.
        StopRoutine(std::string_view("RoutineGuideArrowActivate"));
        StartRoutine(RoutineGuideArrowActivate(inEnable), "RoutineGuideArrowActivate");
    }
    // Unseen, the preview balls are still made (their bodies are part of the lane's world, which so
    // holds the same bodies either way), but no lane is copied and nothing is rolled.
    if (inEnable && Shown())
        CopyLane();
    if (ZorvoBall* sim = scriptBallForSim.Get())
    {
        sim->SetPosition(inPosition);
        m_vSavedPosition = inPosition;
    }
    if (ZorvoBall* marker = scriptBallForDisplay.Get())
    {
        marker->EnableRenderer(inEnable);
        marker->ActivateAdditionalEffects(false);
    }
    if (!inEnable)
        for (const Handle<SceneObject>& dot : arrayDot)
            if (SceneObject* d = dot.Get())
                if (TweenGuideArrow* arrow = d->GetComponent<TweenGuideArrow>())
                    arrow->ActivateArrow(false, 0.0f);
    // A stopped routine never reaches ResetSimBall, so the flag is cleared by hand; left set, it
    // would make SimmulateStepByStep refuse every later run. The last run is forgotten too, since
    // its path belongs to an earlier copy of the lane.
    StopRoutine(m_run);
    isSimmulating = false;
    m_lastRunKnown = false;
}

// Does nothing unless the lane root, the physics and a sim ball with a collider are all there; the
// preview then stays as it was. Build comes before SetBall because the ball is put into the world
// that Build has just made.
void ZorvoSimmulateBall::CopyLane()
{
    // The lane as it stands for this pull: pins, oil and all.
    SceneObject* root = m_laneRoot.Get();
    LanePhysics* physics = LanePhysics::Current();
    ZorvoBall* sim = scriptBallForSim.Get();
    if (root != nullptr && physics != nullptr && sim != nullptr && sim->GetCollider() != nullptr)
    {
        m_preview->Build(*root, physics->World(), LaneLayer::BallSim, LaneLayer::BallCore);
        const ZorvoLaneCollider* floor = ZorvoLaneCollider::Current();
        m_preview->SetBall(*sim->GetCollider(), CoreRadius(sim->GetSceneObject()),
                           floor ? floor->DryFriction() : 0.0f, sim->m_eBallType == eBALL_TYPE::BOUNCE);
    }
}

// Replaces both preview balls. Without a resource manager it returns with the old balls gone and
// equipBowlId unchanged, so EnableSimmulation tries again while the ids differ.
void ZorvoSimmulateBall::InstantiateBall(int bowlId)
{
    for (Handle<ZorvoBall>* old : {&scriptBallForSim, &scriptBallForDisplay})
    {
        if (ZorvoBall* b = old->Get())
            SceneObject::Destroy(&b->GetSceneObject());
        // Cleared at once, so that no later step picks up the old ball even when no new one can be
        // made.
        old->Reset();
    }
    auto* resources = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey);
    if (resources == nullptr)
        return;
    SceneObject* parent = m_laneRoot.Get() ? m_laneRoot.Get() : &GetSceneObject();
    auto make = [&](const char* name) -> ZorvoBall*
    {
        SceneObject* o = resources->InstantiateBall(bowlId, nullptr);
        ZorvoBall* ball = o ? o->GetComponent<ZorvoBall>() : nullptr;
        // An object without a ZorvoBall is of no use here and is destroyed, so it does not linger
        // in the scene.
        if (ball == nullptr)
        {
            if (o != nullptr)
                SceneObject::Destroy(o);
            return nullptr;
        }
        o->SetName(name);
        o->SetParent(parent, true);
        ball->ApplyBowlStat(bowlId, true);
        // Kinematic and without colliders, the copies neither fall nor knock into the real pins
        // and ball; the rolling itself is done by PreviewWorld.
        ball->SetKinematic(true);
        EnableColliders(*o, false);
        // Both start unseen. EnableSimmulation later shows the marker only; the sim ball stays
        // hidden.
        ball->EnableRenderer(false);
        ball->ActivateAdditionalEffects(false);
        return ball;
    };
    if (ZorvoBall* sim = make("Ball For Sim"))
    {
        // Only the collider's own object changes layer here, so a core on the BallCore layer below
        // it keeps the layer by which CoreRadius finds it.
        if (Collider* c = sim->GetCollider())
            c->GetSceneObject().SetLayer(LaneLayer::BallSim);
        scriptBallForSim = sim;
    }
    if (ZorvoBall* marker = make("Ball For Display"))
    {
        marker->SetSpinMode();
        marker->GetSceneObject().SetLayerRecursively(LaneLayer::Dot);
        scriptBallForDisplay = marker;
    }
    equipBowlId = bowlId;
}

void ZorvoSimmulateBall::SimmulateStepByStep(const glm::vec3& vInputPos, const glm::vec3& inVelocity,
                                             const glm::vec3& inAngularVelocity, float inPower, bool isSave)
{
    // Returning before SetConfig matters: the run in progress keeps the velocities and input it
    // was started with.
    if (!Shown() || isSimmulating)
        return;
    SetConfig(vInputPos, inVelocity, inAngularVelocity, inPower, isSave);
    StopRoutine(m_run);
    m_run = StartRoutine(RoutineSimulate(), "RoutineSimulate");
}

void ZorvoSimmulateBall::SetConfig(const glm::vec3& vInputPos, const glm::vec3& inVelocity,
                                   const glm::vec3& inAngularVelocity, float inPower, bool isSave)
{
    m_vInputPos = vInputPos;
    velocity = inVelocity;
    angularVelocity = inAngularVelocity;
    powerRatio = inPower;
    // Lifting this above zero also releases RoutineGuideArrowActivate, which waits for the first
    // aim to arrive.
    guideLength = constMaxDot;
    timeInterval = constSimulateStepRatio;
    saveSimulate = isSave;
    colorCurrent = ZorvoConfig::GetColorFromDragPower(inPower);
}

bool ZorvoSimmulateBall::Shown() const
{
    return hasFocus && Runtime::Current().FramesSeen();
}

// Leaves isSimmulating as it is, so after a run cut short no new one starts until
// EnableSimmulation clears the flag.
void ZorvoSimmulateBall::StopSimmulation()
{
    StopRoutine(m_run);
}

// Compares squared lengths: a move of 0.12 gives 0.0144, over the 0.01 limit, while 0.05 gives
// 0.0025 and is ignored. m_vInputPosPrev only advances when a run goes ahead, so a slow drift adds
// up until it counts as a move.
bool ZorvoSimmulateBall::CheckReSimulateNeed()
{
    const glm::vec3 d = m_vInputPosPrev - m_vInputPos;
    if (glm::dot(d, d) > kRerunDistanceSq)
    {
        // Stopping the old hold first restarts the full second; otherwise the earlier routine
        // would clear m_bNeedResimulate too soon.
        StopRoutine(std::string_view("RoutineHoldResimulate"));
        StartRoutine(RoutineHoldResimulate(), "RoutineHoldResimulate");
        return true;
    }
    return false;
}

Routine ZorvoSimmulateBall::RoutineHoldResimulate()
{
    m_bNeedResimulate = true;
    for (float t = 0.0f; t < kRerunHold; t += Time::DeltaTime())
        co_await NextTick{};
    m_bNeedResimulate = false;
}

// An unset hook counts as not being the rival's turn, so the shoes alone then decide.
bool ZorvoSimmulateBall::ShoesLineAllowed() const
{
    return m_bShoesUsed && !(isRemoteTurnOfServerRival && isRemoteTurnOfServerRival());
}

void ZorvoSimmulateBall::ResetSimBall()
{
    if (ZorvoBall* sim = scriptBallForSim.Get())
    {
        sim->SetPosition(m_vSavedPosition);
        sim->SetRotation(m_qSavedRotation);
    }
    isSimmulating = false;
}

// Tells whether the last path can stand for this run. With the shoes in use the answer is no,
// because the pin probe has to be made again.
bool ZorvoSimmulateBall::SameAsLastRun(const RunInput& run) const
{
    if (!m_lastRunKnown || m_bShoesUsed)
        return false;
    // A held hand's release still wanders by a few millionths from frame to frame (the pull is
    // read through the shaking ball's plane): within a hundred-thousandth of each value, the paths
    // part by less than a millimetre at the pins. A sign that differs (+0 and -0 too) rolls again.
    constexpr float kSameWithin = 1e-5f;
    // Flattens the four vectors and the rotation into 16 floats (4 x 3 + 4), so one loop applies
    // the same rule to each.
    const auto values = [](const RunInput& r)
    {
        return std::array<float, 16>{
            r.input.x,           r.input.y,    r.input.z,           r.velocity.x,
            r.velocity.y,        r.velocity.z, r.angularVelocity.x, r.angularVelocity.y,
            r.angularVelocity.z, r.position.x, r.position.y,        r.position.z,
            r.rotation.w,        r.rotation.x, r.rotation.y,        r.rotation.z};
    };
    const std::array<float, 16> a = values(run), b = values(m_lastRun);
    // The tolerance scales with the larger value: around 10 it is 0.0001, so 10 and 10.00005 match
    // but 10 and 10.0002 do not. Two zeros of the same sign match, as their difference does not
    // exceed a tolerance of zero.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::signbit(a[i]) != std::signbit(b[i]) ||
            std::fabs(a[i] - b[i]) > kSameWithin * std::max(std::fabs(a[i]), std::fabs(b[i])))
            return false;
    return true;
}

// One run from check to display. It leaves early when the input has rested past the hold, when
// there is no ball to roll, or when the last path still holds; otherwise it rolls, waits for the
// end of the frame and then shows the result.
Routine ZorvoSimmulateBall::RoutineSimulate()
{
    // Test the rerun rule first: it also restarts the hold while the input moves.
    const bool moved = CheckReSimulateNeed();
    if (!moved && !m_bNeedResimulate)
        co_return;
    ZorvoBall* sim = scriptBallForSim.Get();
    if (sim == nullptr || !m_preview->HasBall())
        co_return;
    // The release is noted before anything moves, both to compare with the last run and to be kept
    // as the last run at the end.
    RunInput run{};
    run.input = m_vInputPos;
    run.velocity = velocity;
    run.angularVelocity = angularVelocity;
    run.position = sim->GetSceneObject().GetTransform().GetPosition();
    run.rotation = sim->GetSceneObject().GetTransform().GetRotation();
    if (SameAsLastRun(run))
    {
        // The dots, lines and arrows already show this path.
        m_vInputPosPrev = m_vInputPos;
        // Sent again although the path is unchanged, so listeners still hear of every run that
        // finishes.
        WyEventListener::Broadcast("EVENT_GUIDE_LED_SIM_POSITION", {listSimPosition});
        ++m_finishedRuns;
        co_return;
    }
    m_lastRunKnown = false; // until this run finishes (a stopped one leaves its dots half moved)
    isSimmulating = true;
    int dotCount = 0;
    m_vSavedPosition = run.position;
    m_qSavedRotation = run.rotation;
    // A run that reached the rack knocked the copy's pins about: roll this one on a fresh copy, so
    // every run meets the pins as they stand on the lane.
    if (m_preview->RackDisturbed())
        CopyLane();
    // Has to follow CopyLane, which puts a new ball into the preview world; a launch made before
    // it would be lost.
    m_preview->Launch(m_vSavedPosition, m_qSavedRotation, velocity, angularVelocity);
    if (ZorvoBall* marker = scriptBallForDisplay.Get())
        marker->SetPosition(m_vSavedPosition);
    m_vInputPosPrev = m_vInputPos;
    listSimPosition.clear();
    const float fixedStep = LanePhysics::kFixedStep;
    // Local copies keep the rhythm of this run fixed, even if the public fields change while it
    // waits between batches.
    const int simSpeed = m_fSimSpeed, lineEvery = m_fSimTurmLineRenderer, batch = m_fSimTurmFixedUpdate;
    int dotEvery = m_fSimTurmDot;
    const int denseDotEvery = m_fSimTurmDot / 2;
    bool probeTargetSet = false;
    m_vPosRaycastStart = m_vSavedPosition;
    // n counts preview steps. With a dot every 6 steps the fortieth falls at n = 234, so a run
    // takes at most 235 preview steps, or 940 lane steps, at the default settings. SetConfig's
    // guideLength of 40 also keeps dotCount inside arrayDot.
    for (int n = 0; dotCount < guideLength; ++n)
    {
        // One preview step: SimSpeed fixed steps of the lane's own length.
        for (int s = 0; s < simSpeed; ++s)
            m_preview->Step(fixedStep);
        m_laneSteps += simSpeed;
        const glm::vec3 p = m_preview->BallPosition();
        if (p.z > kDenseDotsZ)
            dotEvery = denseDotEvery;
        // Brackets the depth of 17.3 m: with points at 17.1 and then 17.4, the probe starts at the
        // first and aims at the second. Later points leave both alone.
        if (p.z < kProbeStartZ)
            m_vPosRaycastStart = p;
        else if (!probeTargetSet)
        {
            m_vPosRaycastTarget = p;
            probeTargetSet = true;
        }
        // Tested after the probe points are taken, so a point past the end can still serve as the
        // probe's target.
        if (p.z > kRunEndZ)
            break;
        // A ball with no floor under it has left the lane, so the path ends there. Probing every
        // fifth step spares the cost of a query each time.
        if (n % constDotDrawInterval == 0 && !m_preview->FloorBelow(p))
            break;
        if (n % dotEvery == 0)
        {
            if (SceneObject* dot = arrayDot[static_cast<size_t>(dotCount)].Get())
                dot->GetTransform().SetPosition(p);
            // Counted even when the slot holds no object, so that a dot's index keeps its place
            // along the path.
            ++dotCount;
        }
        if (n % lineEvery == 0 && (p.z < kLineEndZ || ShoesLineAllowed()))
            listSimPosition.emplace_back(p.x, kLineHeight, p.z);
        if (n % batch == 0)
            co_await WaitFixedUpdate{};
    }
    if (m_bShoesUsed)
    {
        // The probe needs a point on each side of the depth. A run that ended earlier has no
        // target, so any pins still highlighted are switched off instead.
        if (probeTargetSet)
            CheckPinCollision2(m_vPosRaycastStart, m_vPosRaycastTarget);
        else
            WyEventListener::Broadcast("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF");
    }
    m_placedDots = dotCount;
    co_await WaitEndOfFrame{};

    if (MyGlobals::UseSmoothGuide && m_LineRenderer.Get() != nullptr)
    {
        for (auto* line : {m_LineRenderer.Get(), m_LineRenderer2.Get()})
            if (line != nullptr)
            {
                line->GetSceneObject().SetActive(true);
                line->positions = listSimPosition;
            }
        const TweenGuideArrow* first =
            arrayDot[0].Get() ? arrayDot[0]->GetComponent<TweenGuideArrow>() : nullptr;
        // Each arrow is given the first one's elapsed time, so they share one clock and a new run
        // carries on from it instead of starting at zero.
        const float elapsed = first ? first->GetElased() : 0.0f;
        // An arrow points from its dot to the next, so the last dot gets none: 12 dots make 11
        // arrows.
        for (int i = 0; i + 1 < dotCount; ++i)
        {
            SceneObject* dot = arrayDot[static_cast<size_t>(i)].Get();
            SceneObject* next = arrayDot[static_cast<size_t>(i + 1)].Get();
            if (dot == nullptr || next == nullptr)
                continue;
            if (TweenGuideArrow* arrow = dot->GetComponent<TweenGuideArrow>())
            {
                arrow->ActivateArrow(true, elapsed);
                arrow->UpdateGuideArrow(dot->GetTransform().GetPosition(), next->GetTransform().GetPosition(),
                                        1.0f, m_bShoesUsed);
            }
        }
    }
    // Now the index of the last dot, which has no arrow. With 12 dots it is 11, and slots 11 to 39
    // are switched off, clearing what a longer path left behind. With one dot or none, the arrows
    // stay as they are.
    --dotCount;
    if (dotCount >= 1)
        for (int i = dotCount; i < constMaxDot; ++i)
            if (SceneObject* dot = arrayDot[static_cast<size_t>(i)].Get();
                dot != nullptr && dot->ActiveSelf())
                if (TweenGuideArrow* arrow = dot->GetComponent<TweenGuideArrow>())
                    arrow->ActivateArrow(false, 0.0f);
    WyEventListener::Broadcast("EVENT_GUIDE_LED_SIM_POSITION", {listSimPosition});
    // Clears isSimmulating, which lets the next aiming frame start a run.
    ResetSimBall();
    // Stores the release noted at the start, not the fields, since SetConfig may have changed
    // those during the waits.
    m_lastRun = run;
    m_lastRunKnown = true;
    ++m_finishedRuns;
}

void ZorvoSimmulateBall::CheckPinCollision2(const glm::vec3& vPosRayStart, const glm::vec3& vPosRayTarget)
{
    const std::vector<int> pins = m_preview->PinsAlong(vPosRayStart, vPosRayTarget, BallRadius());
    if (pins.empty())
    {
        WyEventListener::Broadcast("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF");
        return;
    }
    listPinCollideWithSimBall.clear();
    // Pin numbers count from 1 and the list from 0: pin 7 is sent as 6.
    if (hasFocus)
        for (const int pinNo : pins)
            listPinCollideWithSimBall.push_back(pinNo - 1);
    WyEventListener::Broadcast("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", {listPinCollideWithSimBall});
}

// Waits for the first SetConfig in both directions, then starts or stops the line between the held
// ball and the marker.
Routine ZorvoSimmulateBall::RoutineGuideArrowActivate(bool inEnable)
{
    while (guideLength <= 0)
        co_await NextTick{};
    if (inEnable)
    {
        StopRoutine(std::string_view("RoutineBallToBall"));
        StartRoutine(RoutineBallToBall(), "RoutineBallToBall");
    }
    else
    {
        listSimPosition.clear();
        listPosition_BallToBall.clear();
        StopRoutine(std::string_view("RoutineBallToBall"));
        if (render::LineRenderer* line = m_LineRenderer_BallToBall.Get())
            line->GetSceneObject().SetActive(false);
    }
}

Routine ZorvoSimmulateBall::RoutineBallToBall()
{
    Handle<SceneObject> held;
    // Asks again every frame until the hook yields a ball; an unset hook counts as no ball yet.
    while ((held = heldBall ? heldBall() : nullptr).Get() == nullptr)
        co_await NextTick{};
    render::LineRenderer* line = m_LineRenderer_BallToBall.Get();
    if (line != nullptr)
        line->GetSceneObject().SetActive(true);
    while (held.Get() != nullptr)
    {
        co_await WaitEndOfFrame{};
        const SceneObject* ball = held.Get();
        const ZorvoBall* marker = scriptBallForDisplay.Get();
        // Everything is looked up again after the wait, because the ball, the marker or the line
        // may have been destroyed meanwhile. Any one missing ends the routine.
        if (ball == nullptr || marker == nullptr || (line = m_LineRenderer_BallToBall.Get()) == nullptr)
            break;
        listPosition_BallToBall = {ball->GetTransform().GetPosition(), marker->GetPosition()};
        line->positions = listPosition_BallToBall;
        co_await NextTick{};
    }
}
} // namespace zorvo
