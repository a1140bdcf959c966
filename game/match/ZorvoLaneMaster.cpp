/*
 * Runs one bowling lane as a state machine: bus events and the game master's mode calls set the
 * next state, and the running routine notices, announces its exit and calls NextState, which picks
 * a routine by state and mode. It keeps the bowlers by turn and the current ball with its shadow,
 * and adds its helpers (arrow, cameras, preview, recorder) to its own object when absent. The
 * alley comes later: BindLane sets laneRoot, through which the pins and lane info are reached.
 * InitSpinState and ExitSpinState bracket the aiming, and RestoreRestPhysics puts the clock,
 * simulation and ball collisions back.
 */
#include "game/match/ZorvoLaneMaster.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/props/ShadowProjectorCtrl.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/lane/view/ZorvoGuideLed.h"
#include "game/lane/view/ZorvoSimmulateBall.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoPlayerLocal.h"
#include "game/match/ZorvoReplayManager.h"
#include "game/match/ZorvoRollRecord.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/match/items/ItemBoxMgr.h"
#include "game/match/items/PalletCtrl.h"

#include <cmath>

namespace zorvo
{

namespace
{
// The ball events the lane raises to its own root only.
constexpr std::string_view kLaneLocalEvents[] = {"EVENT_HIT_GUTTER", "EVENT_HIT_BASEMENT_BALL",
                                                 "EVENT_BALL_SENSOR_TRIGGER_ENTER",
                                                 "EVENT_HIT_DECK_BACKBOARD"};
constexpr std::string_view kIgnoredByBall[] = {"pin", "deck", "ball_sensor", "floor_gutter_check",
                                               "floor_gutter"};
constexpr int kBallMoveLayer = 16; // when the lane has not named one

// The surfaces the touch rays land on over the approach: "ball_move" (sideways placing) and
// "ball_spin" (the pull), flat tops at the ball's centre height. Ray targets only: they touch
// nothing.
void EnsureAimSurfaces(SceneObject& root, float topY)
{
    LanePhysics& physics = LanePhysics::Ensure();
    PhysicsWorld& world = physics.World();
    // The fallback number is given only when no layer bears the name yet, so a layer the project
    // has already named is kept.
    if (world.LayerFromName("ball_move") < 0)
        world.SetLayerName(kBallMoveLayer, "ball_move");
    for (const char* name : {"ball_move", "ball_spin"})
    {
        const int layer = world.LayerFromName(name);
        for (int other = 0; other < 32; ++other)
            world.SetIgnoreLayerCollision(layer, other);
        const std::string objectName = std::string("AimSurface_") + name;
        // A surface made by an earlier call is kept with its old height, so repeated calls add no
        // duplicates.
        if (root.FindChild(objectName) != nullptr)
            continue;
        SceneObject* surface = SceneObject::Create(objectName, &root);
        surface->SetLayer(layer);
        // The centre sits 0.01 below topY, which is the box's own half height, so the top face
        // that the rays hit lies at topY itself.
        surface->GetTransform().SetLocalPosition({0.0f, topY - 0.01f, -3.0f});
        Collider* c = surface->AddComponent<Collider>();
        c->SetTrigger(true);
        c->SetShape(CollisionShape::Box({2.5f, 0.01f, 3.5f}));
    }
}
} // namespace

// Order matters in here: the helper components are made first, then wired with callbacks that look
// up the ball and bowler when they are called, so a changed ball or turn needs no new wiring.
void ZorvoLaneMaster::Awake()
{
    // The class's handlers are registered against this object, except the four lane-local ones.
    // Those are raised at the alley's root, which is not known yet; RegisterLaneEvents adds them
    // once BindLane has found it.
    for (const HandlerEntry& h : StaticClass().OwnHandlers())
    {
        bool local = false;
        for (const auto name : kLaneLocalEvents)
            local = local || h.name == name;
        if (!local)
            WyEventListener::AddListener(h.name, h.name, this, &GetSceneObject());
    }
    if (GetSceneObject().GetComponent<ZorvoFrameManager>() == nullptr)
        GetSceneObject().AddComponent<ZorvoFrameManager>();
    if (GetSceneObject().GetComponent<ZorvoShootArrow>() == nullptr)
    {
        auto* made = GetSceneObject().AddComponent<ZorvoShootArrow>();
        made->Build();
        // The aiming scope lies on the floor under the held ball, with the arrow.
        if (SceneObject* root = made->transformRoot.Get())
        {
            PalletCtrl* pallet = PalletCtrl::Make(root);
            // The offset cancels the arrow's lift and the ball's radius, which leaves the scope
            // 0.004 above the floor.
            pallet->GetTransform().SetLocalPosition(
                {0.0f, -ZorvoShootArrow::kArrowLift - LaneRegulation::BallRadius + 0.004f, 0.0f});
            made->m_scriptPallet = pallet;
        }
    }
    if (GetSceneObject().GetComponent<ZorvoCameraControl>() == nullptr)
        GetSceneObject().AddComponent<ZorvoCameraControl>();
    if (GetSceneObject().GetComponent<ZorvoGuideLed>() == nullptr)
        GetSceneObject().AddComponent<ZorvoGuideLed>();
    if (GetSceneObject().GetComponent<ZorvoSimmulateBall>() == nullptr)
    {
        ZorvoSimmulateBall* preview = GetSceneObject().AddComponent<ZorvoSimmulateBall>();
        preview->heldBall = [this] { return GetBall(); };
        // True only when the other side is bowling, net data exists and the rival's profile is an
        // AI.
        preview->isRemoteTurnOfServerRival = [this]
        { return !IsLocalTurn() && ZorvoNetData::Static != nullptr && ZorvoNetData::PROFILE_RIVAL().IsAI(); };
    }
    ZorvoShootArrow* arrow = GetArrow();
    arrow->activeBall = [this]() -> const ZorvoBall*
    {
        ZorvoPlayer* p = ActivePlayer();
        return p ? p->GetBallScript() : nullptr;
    };
    arrow->isTutorialMode = [this] { return IsTutorial(); };
    auto* replay = GetSceneObject().GetComponent<ZorvoReplayManager>();
    if (replay == nullptr)
        replay = GetSceneObject().AddComponent<ZorvoReplayManager>();
    // The rack is recorded with the ball.
    replay->extraRecordables = [this]
    {
        // Collected afresh at each call, because the rack changes between rolls; pins that are
        // gone or have no body are left out.
        std::vector<std::pair<Component*, Rigidbody*>> bodies;
        if (const ZorvoPinManager* pins = NetPinManager())
            for (const Handle<ZorvoPin>& h : pins->arrayPin)
                if (ZorvoPin* pin = h.Get(); pin != nullptr && pin->GetRigidbody() != nullptr)
                    bodies.emplace_back(pin, pin->GetRigidbody());
        return bodies;
    };
    // A template path already set is respected; the default fills in only an empty one.
    if (m_templateItemBoxMgr.empty())
        m_templateItemBoxMgr = ItemBoxMgr::kTemplatePath;
    ZorvoRollRecord::Load();
    // The query registered below captures nothing and goes through Static, so it answers false
    // once OnDestroy has cleared it.
    Static = this;
    // The game is in the guided tutorial while the lane plays it (a registration while the lane lives,
    // listed in game/host/HookWiring.cpp).
    MyGlobals::SetGameModeTutorialQuery([] { return Static != nullptr && Static->IsTutorial(); });
}

// The first NextState has to be called by hand, as no routine is running yet to do it.
void ZorvoLaneMaster::Start()
{
    SetNextState(State::NONE);
    NextState();
}

// The time scale and the simulation switch are shared with the rest of the game, so they are put
// back before this object goes.
void ZorvoLaneMaster::OnDestroy()
{
    RestoreRestPhysics();
    WyEventListener::RemoveListener(this);
    // Another lane master may have taken Static over in the meantime, and its entry must not be
    // cleared.
    if (Static == this)
        Static = nullptr;
}

// The root is the target of these listeners, so the events reach this lane only when they are
// raised at its own alley.
void ZorvoLaneMaster::RegisterLaneEvents(SceneObject* root)
{
    for (const auto name : kLaneLocalEvents)
        WyEventListener::AddListener(name, name, this, root);
}

SceneObject* ZorvoLaneMaster::BindLane(SceneObject* root)
{
    // Without a root given, the loaded scenes are searched in order and the first root holding a
    // ZorvoLaneInfo wins; once one is found the inner loop's condition stops further searching.
    if (root == nullptr)
        for (Scene* scene : Runtime::Current().GetLoadedScenes())
            for (size_t i = 0; root == nullptr && scene->GetRoot(i) != nullptr; ++i)
                if (auto* info = scene->GetRoot(i)->GetComponentInChildren<ZorvoLaneInfo>())
                    root = &info->GetSceneObject();
    // Loading binds the lane twice, from the game master's LOAD_STATE and from
    // EVENT_LOAD_CLUB_DONE. Returning early for the same root keeps the lane events from being
    // registered a second time.
    if (root == nullptr || root == laneRoot.Get())
        return root;
    laneRoot = root;
    RegisterLaneEvents(root);
    if (ZorvoLaneInfo* info = root->GetComponent<ZorvoLaneInfo>())
    {
        // A ball already waiting at the spawn point is the scene's showcase; the lane spawns its own.
        if (SceneObject* spawn = info->transformBallSpawn.Get())
        {
            std::vector<ZorvoBall*> waiting;
            spawn->GetComponentsInChildren<ZorvoBall>(waiting, true);
            // The lane's own ball may hang under the same spawn point, so it is spared.
            for (ZorvoBall* ball : waiting)
                if (ball != scriptBall.Get())
                    SceneObject::Destroy(&ball->GetSceneObject());
        }
        // The aiming surfaces take the height of the control point; without one, the centre height
        // of a ball resting on a floor at 0, which is its radius.
        const SceneObject* control = info->transformBallControl.Get();
        EnsureAimSurfaces(*root,
                          control ? control->GetTransform().GetPosition().y : LaneRegulation::BallRadius);
        if (auto* cameras = GetSceneObject().GetComponent<ZorvoCameraControl>())
            cameras->BindLane(root);
        if (auto* preview = GetSceneObject().GetComponent<ZorvoSimmulateBall>())
            preview->BindLane(root);
        if (auto* leds = GetSceneObject().GetComponent<ZorvoGuideLed>())
            leds->Build(root);
    }
    return root;
}

// Null before BindLane has found an alley, as is GetPinManager, so callers test the result.
ZorvoLaneInfo* ZorvoLaneMaster::GetLaneInfo() const
{
    SceneObject* root = laneRoot.Get();
    return root ? root->GetComponent<ZorvoLaneInfo>() : nullptr;
}

ZorvoPinManager* ZorvoLaneMaster::GetPinManager() const
{
    SceneObject* root = laneRoot.Get();
    return root ? root->GetComponent<ZorvoPinManager>() : nullptr;
}

ZorvoShootArrow* ZorvoLaneMaster::GetArrow() const
{
    return GetSceneObject().GetComponent<ZorvoShootArrow>();
}

ZorvoFrameManager* ZorvoLaneMaster::GetFrameManager() const
{
    return GetSceneObject().GetComponent<ZorvoFrameManager>();
}

SceneObject* ZorvoLaneMaster::LaneObject() const
{
    return &GetSceneObject();
}

// Addressed to this lane's own object rather than broadcast to every listener.
void ZorvoLaneMaster::CameraShot(int shot)
{
    WyEventListener::BroadcastToTarget("EVENT_CAMERA_STATE", LaneObject(), {shot});
}

// ---- modes ------------------------------------------------------------------------------------

template <class T>
T* ZorvoLaneMaster::AddPlayer(int turn, int firstBall, int secondBall, int pin, bool setPin)
{
    T* player = GetSceneObject().AddComponent<T>();
    player->SetBowlID(eBALL_SEQUENCE::FIRST, firstBall);
    player->SetBowlID(eBALL_SEQUENCE::SECOND, secondBall);
    // With setPin false the pin argument is ignored and the bowler keeps its own pinId.
    if (setPin)
        player->pinId = pin;
    // A bowler already at this turn is dropped from the map but not destroyed; IDLE_STATE sweeps
    // the components by type, so it goes then.
    dicPlayer[turn] = player;
    return player;
}

// Without net data the fixed ball and pin ids stand, so training also works with no profile
// loaded. The mode is set before the state changes, because NextState builds the routine name from
// both.
void ZorvoLaneMaster::PlayModeTraining()
{
    int first = 10001, second = 10002, pin = kDefaultPinId;
    if (ZorvoNetData::Static != nullptr)
    {
        const auto& profile = ZorvoNetData::PROFILE();
        first = profile.invenBowl.GetFirstBowlID();
        second = profile.invenBowl.GetSecondBowlID();
        pin = profile.invenPin.GetEquipedPinID();
    }
    AddPlayer<ZorvoPlayerLocal>(0, first, second, pin, true);
    modeGame = Mode::TRAIN;
    SetNextState(State::PREFARE_GAME);
}

// The local bowler takes turn 0 and the AI turn 1, the two turns ActivePlayer knows. The AI's
// balls are fixed, while the local bowler's come from the profile when there is one.
void ZorvoLaneMaster::PlayModePvsAI()
{
    int first = 10001, second = 10002;
    if (ZorvoNetData::Static != nullptr)
    {
        first = ZorvoNetData::PROFILE().invenBowl.GetFirstBowlID();
        second = ZorvoNetData::PROFILE().invenBowl.GetSecondBowlID();
    }
    AddPlayer<ZorvoPlayerLocal>(0, first, second, 0, false);
    AddPlayer<ZorvoPlayerAI>(1, 10001, 10002, 0, false);
    modeGame = Mode::SINGLE;
    SetNextState(State::PREFARE_GAME);
}

void ZorvoLaneMaster::PlayModeTutorial()
{
    // The tutorial bowler belongs to the tutorial; the touch bowler stands in for it until then.
    AddPlayer<ZorvoPlayerLocal>(0, kTutorialBallId, 10002, kDefaultPinId, true)->type =
        ZorvoPlayer::Type::TUTORIAL;
    modeGame = Mode::TUTORIAL;
    SetNextState(State::PREFARE_GAME);
}

// Adds no bowlers, unlike the three calls above; only the mode and the next state are set.
void ZorvoLaneMaster::PlayMode(Mode mode)
{
    modeGame = mode;
    SetNextState(State::PREFARE_GAME);
}

bool ZorvoLaneMaster::IsMultiPlay() const
{
    return modeGame == Mode::PVP || modeGame == Mode::STRIKE || modeGame == Mode::SPARE ||
           modeGame == Mode::TOURNAMENT || IsDeathMatchMode;
}

// Leaves out STRIKE and SPARE, which IsMultiPlay counts: in SPARE mode that one is true and this
// one false. A death match counts as both, whatever modeGame says.
bool ZorvoLaneMaster::IsMultiPlayTogether() const
{
    return modeGame == Mode::PVP || modeGame == Mode::TOURNAMENT || IsDeathMatchMode;
}

bool ZorvoLaneMaster::IsEventMode() const
{
    return modeGame == Mode::STRIKE || modeGame == Mode::SPARE || modeGame == Mode::TOURNAMENT;
}

// isActive also decides whether InitSpinState stops the automatic simulation and whether the scope
// and guide light events are sent.
void ZorvoLaneMaster::SetLaneActive(bool active)
{
    isActive = active;
    if (ZorvoShootArrow* arrow = GetArrow())
        arrow->SetActiveImage(active);
}

// ---- routine selection ----------------------------------------------------------------------

void ZorvoLaneMaster::NextState()
{
    // A routine made for the mode goes before the general one: ROLL in TRAIN first looks for
    // ROLL_STATE_TRAIN and falls back to the state's plain routine when the class has none.
    std::string name = std::string(EnumName(m_State)) + "_STATE_" + std::string(EnumName(modeGame));
    if (!HasRoutine(name))
        name = RoutineName(m_State);
    // Remembered so that EVENT_FORCE_GAME_END can stop exactly this routine.
    startedMethod = name;
    if (HasRoutine(name))
        StartRoutine(std::string_view(name));
    else
        wiring::NoteStateWithoutRoutine(GetClass().GetName(), name);
}

// ---- bowlers ----------------------------------------------------------------------------------

ZorvoPlayer* ZorvoLaneMaster::ActivePlayer()
{
    // There are two turns, 0 and 1, so a turn counted up to 2 wraps to 0 here. The lookup
    // therefore changes turnCurrent, and code that reads the turn straight after counting up may
    // still see 2.
    if (turnCurrent > 1)
        turnCurrent = 0;
    const auto it = dicPlayer.find(turnCurrent);
    return it == dicPlayer.end() ? nullptr : it->second.Get();
}

void ZorvoLaneMaster::SetStatePlayerActive(ZorvoPlayer::State state)
{
    if (ZorvoPlayer* p = ActivePlayer())
        p->SetNextState(state);
}

ZorvoPlayer::State ZorvoLaneMaster::GetStatePlayerActive()
{
    ZorvoPlayer* p = ActivePlayer();
    return p ? p->GetState() : ZorvoPlayer::State::NONE;
}

// Clears the bowlers listed by turn and the network components; handles whose object has already
// gone are skipped.
void ZorvoLaneMaster::DestroyPlayers()
{
    for (auto& [turn, player] : dicPlayer)
        if (ZorvoPlayer* p = player.Get())
            SceneObject::Destroy(p);
    dicPlayer.clear();
    for (const Handle<Component>& c : netSyncComponents)
        if (Component* component = c.Get())
            SceneObject::Destroy(component);
    netSyncComponents.clear();
}

// ---- ball -------------------------------------------------------------------------------------

bool ZorvoLaneMaster::InstantiateBowl()
{
    // The ball is the one the bowler holds for the current sequence, first or second; with no
    // bowler for the turn nothing is spawned.
    ZorvoPlayer* player = ActivePlayer();
    return player != nullptr && SpawnBall(player->GetBowlID(m_eCurSequence), false);
}

bool ZorvoLaneMaster::InstantiateBowl_Tutorial()
{
    return ActivePlayer() != nullptr && SpawnBall(kTutorialBallId, true);
}

// The callers have checked that there is an active bowler, which is used below without a test. A
// ball already on the lane is not removed here, so it has to be destroyed beforehand.
bool ZorvoLaneMaster::SpawnBall(int id, bool tutorial)
{
    ZorvoPlayer* player = ActivePlayer();
    auto* resources = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey);
    SceneObject* object = resources ? resources->InstantiateBall(id, nullptr) : nullptr;
    ZorvoBall* ball = object ? object->GetComponent<ZorvoBall>() : nullptr;
    // An object without a ball component is of no use and is destroyed again; scriptBall, the
    // camera target and the bowler stay as they were.
    if (ball == nullptr)
    {
        LogMgr::Instance().LogWarning("No ball template for ball " + std::to_string(id) +
                                      "; nothing spawned");
        if (object != nullptr)
            SceneObject::Destroy(object);
        return false;
    }
    scriptBall = ball;
    if (auto* cameras = GetSceneObject().GetComponent<ZorvoCameraControl>())
        cameras->SetCameraTarget(object);
    ball->EnableCollide(true);
    ball->EnableRenderer(true);
    // Kinematic, so that gravity does not pull the waiting ball off the spawn point.
    ball->SetKinematic(true);
    SceneObject* spawn = transfromBallSpawn.Get();
    if (spawn != nullptr)
        object->SetParent(spawn, false);
    // Set after the parenting, so that zero means the spawn point itself; without a spawn point it
    // is the world origin.
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    object->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (tutorial)
        ball->ApplyBowlStat_Tutorial(id);
    else
        ball->ApplyBowlStat(id, player->PlayerType() == ZorvoPlayer::Type::LOCAL);
    ball->ActivateAdditionalEffects(true);
    player->SetBallScript(ball);

    // A shadow still alive is moved to the new ball. DestroyBall removes it with the old ball, so
    // the next spawn makes a new one.
    if (auto* shadow =
            m_objShadowProjector.Get() ? m_objShadowProjector->GetComponent<ShadowProjectorCtrl>() : nullptr)
        shadow->ResetPositionAndTarget(object);
    else
    {
        // Made on the floor under a ball at rest: that offset is kept from every ball it follows.
        ShadowProjectorCtrl* made =
            ShadowProjectorCtrl::Make(spawn, {0.0f, -LaneRegulation::BallRadius + kShadowLift, 0.0f});
        made->SetTarget(object);
        m_objShadowProjector = &made->GetSceneObject();
    }
    // For the replay recorder: the ball and its body.
    WyEventListener::BroadcastToTarget("EVENT_REGISTER_TO_RECORD", LaneObject(),
                                       {ball, ball->GetRigidbody()});
    return true;
}

SceneObject* ZorvoLaneMaster::GetBall() const
{
    ZorvoBall* ball = scriptBall.Get();
    return ball ? &ball->GetSceneObject() : nullptr;
}

// The two handles are cleared as well, so GetBall answers null at once; a ball or shadow that is
// already gone is passed over.
void ZorvoLaneMaster::DestroyBall()
{
    if (SceneObject* ball = GetBall())
        SceneObject::Destroy(ball);
    scriptBall = nullptr;
    if (SceneObject* shadow = m_objShadowProjector.Get())
        SceneObject::Destroy(shadow);
    m_objShadowProjector = nullptr;
}

void ZorvoLaneMaster::EVENT_INSTANTIATE_FOR_CHANGE_BOWL(int ballId)
{
    // Zero stands for no earlier ball, in which case the new one stays at the spawn point.
    glm::vec3 remembered(0.0f);
    if (ZorvoBall* ball = scriptBall.Get())
    {
        remembered = ball->GetPosition();
        DestroyBall();
    }
    // The new id has to be stored before InstantiateBowl, which reads it back from the bowler.
    if (ZorvoPlayer* player = ActivePlayer())
        player->SetBowlID(m_eCurSequence, ballId);
    if (InstantiateBowl() && remembered != glm::vec3(0.0f))
        scriptBall->SetPosition(remembered);
}

// Used in pairs: InitSpinState switches these collisions off for the aiming and RestoreRestPhysics
// switches them on again. A layer the world does not know is skipped.
void ZorvoLaneMaster::IgnoreBallCollision(bool ignore)
{
    LanePhysics* physics = LanePhysics::Current();
    if (physics == nullptr)
        return;
    const int ball = physics->LayerFromName("ball");
    for (const auto name : kIgnoredByBall)
        if (const int other = physics->LayerFromName(name); ball >= 0 && other >= 0)
            physics->World().SetIgnoreLayerCollision(ball, other, ignore);
}

void ZorvoLaneMaster::SaveRestPhysics()
{
    // Only the first call after a restore saves. A second aiming phase in between would otherwise
    // store a time scale that has already been changed as the one to go back to.
    if (m_restSaved)
        return;
    m_restSaved = true;
    timeScaleAtRest = Runtime::Current().GetClock().GetTimeScale();
}

void ZorvoLaneMaster::RestoreRestPhysics()
{
    // OnDestroy also comes through here, possibly when the runtime has already been torn down.
    if (!Runtime::HasCurrent())
        return;
    // The time scale goes back only if one was saved, while simulation and collisions are reset in
    // any case, so this may be called at any time.
    if (m_restSaved)
        Runtime::Current().GetClock().SetTimeScale(timeScaleAtRest);
    m_restSaved = false;
    if (LanePhysics* physics = LanePhysics::Current())
        physics->SetAutoSimulation(true);
    IgnoreBallCollision(false);
}

void ZorvoLaneMaster::InitSpinState()
{
    // Has to come before anything alters the clock or the simulation.
    SaveRestPhysics();
    LanePhysics* physics = LanePhysics::Current();
    if (isActive && physics)
        physics->SetAutoSimulation(false);
    if (ZorvoShootArrow* arrow = GetArrow())
        arrow->SetActive(true);
    if (ZorvoPinManager* pins = GetPinManager())
    {
        pins->ClearHit();
        pins->EnablePinCollider(false);
        pins->EnablePinColliderSim(true);
    }
    // With these layers ignored, the ball can be moved about for aiming without touching pins,
    // deck or sensors.
    IgnoreBallCollision(true);
    if (ZorvoSimmulateBall* preview = GetSceneObject().GetComponent<ZorvoSimmulateBall>())
        if (const ZorvoPlayer* p = ActivePlayer())
            preview->EnableSimmulation(true, rollPosition, p->GetBowlID(m_eCurSequence));
    if (isActive)
    {
        WyEventListener::Broadcast("EVENT_GM_SCOPE_ENABLE", {true});
        // The guide lights go dark only while the rival bowls in a versus, tournament or death
        // match game: PVP with LOCAL_TURN clear sends false, whereas STRIKE and SPARE send true on
        // every turn.
        const bool dark = (modeGame == Mode::PVP || modeGame == Mode::TOURNAMENT || IsDeathMatchMode) &&
                          !GetPVPFlag(PVP_FLAG::LOCAL_TURN);
        WyEventListener::Broadcast("EVENT_GUIDE_LED_ACTIVE", {!dark});
    }
    if (ZorvoBall* ball = scriptBall.Get())
        ball->EnableShake(true);
}

// Takes back the scope, lights, shake, arrow and preview. The simulation switch and the ignored
// collisions stay as InitSpinState left them until RestoreRestPhysics runs.
void ZorvoLaneMaster::ExitSpinState()
{
    if (isActive)
    {
        WyEventListener::Broadcast("EVENT_GM_SCOPE_ENABLE", {false});
        WyEventListener::Broadcast("EVENT_GUIDE_LED_ACTIVE", {false});
    }
    if (ZorvoBall* ball = scriptBall.Get())
        ball->EnableShake(false);
    if (ZorvoShootArrow* arrow = GetArrow())
        arrow->SetActive(false);
    if (ZorvoSimmulateBall* preview = GetSceneObject().GetComponent<ZorvoSimmulateBall>())
        if (const ZorvoPlayer* p = ActivePlayer())
            preview->EnableSimmulation(false, glm::vec3(0.0f), p->GetBowlID(m_eCurSequence));
}

void ZorvoLaneMaster::StopPreview()
{
    if (ZorvoSimmulateBall* preview = GetSceneObject().GetComponent<ZorvoSimmulateBall>())
        preview->StopSimmulation();
}

ItemBoxMgr* ZorvoLaneMaster::MakeItemBoxes()
{
    // One set of boxes exists at a time, so the old one goes before the new one is made.
    if (ItemBoxMgr* old = m_scriptItemBoxMgr.Get())
        SceneObject::Destroy(&old->GetSceneObject());
    m_scriptItemBoxMgr = nullptr;
    SceneObject* parent = laneRoot.Get();
    Runtime& runtime = Runtime::Current();
    SceneObject* made = !m_templateItemBoxMgr.empty() && runtime.HasTemplate(m_templateItemBoxMgr)
                            ? runtime.Instantiate(m_templateItemBoxMgr, parent)
                            : nullptr;
    ItemBoxMgr* boxes = made ? made->GetComponentInChildren<ItemBoxMgr>(true) : nullptr;
    // A missing template, or one without an ItemBoxMgr inside, falls back to boxes built in code;
    // the unusable instance is destroyed. Initialize then runs for either kind.
    if (boxes == nullptr)
    {
        if (made != nullptr)
            SceneObject::Destroy(made);
        boxes = ItemBoxMgr::Make(parent);
    }
    boxes->Initialize();
    m_scriptItemBoxMgr = boxes;
    return boxes;
}

void ZorvoLaneMaster::UpdateArrowOnSpin()
{
    ZorvoPlayer* p = ActivePlayer();
    ZorvoShootArrow* arrow = GetArrow();
    if (p == nullptr || arrow == nullptr)
        return;
    // The direction is set first, because the event and the preview below read the resulting
    // direction back from the arrow.
    arrow->SetArrowCoordDirection(p->arrowCoordinateDirection, 4.0f);
    arrow->SetColor(p->dragPowerRatio);
    arrow->SetDragPower(p->dragPowerRatio, p->SpinZRatio());
    arrow->UpdateArrowBlink(p->dragPowerRatio);
    WyEventListener::BroadcastToTarget("EVENT_SET_ARROW_DIRECTION", LaneObject(),
                                       {arrow->GetArrowDirectionExactly()});
    // The trajectory preview of the exact shot (the rival's aim draws none).
    ZorvoSimmulateBall* preview = GetSceneObject().GetComponent<ZorvoSimmulateBall>();
    if (preview == nullptr || (IsPVPOrDeathMatch() && !IsLocalTurn()))
        return;
    const glm::vec3 v = arrow->GetArrowDirectionExactly() * p->ballSpeedCalculated;
    glm::vec3 input = p->GetInputPosition();
    if (IsMultiPlaySingle() && input == glm::vec3(0.0f))
        input = (v + p->angularVelocityRoll) * p->arrowCoordinateDirection;
    preview->SimmulateStepByStep(input, v, ZorvoBall::HandSpin(p->angularVelocityRoll, v), p->dragPowerRatio,
                                 false);
}

void ZorvoLaneMaster::UpdateShakeOnSpin()
{
    ZorvoPlayer* p = ActivePlayer();
    if (p == nullptr)
        return;
    if (ZorvoShootArrow* arrow = GetArrow())
        arrow->UpdateShake(p->dragPowerRatio);
    // The shake grows with the pull: a ratio of 0.5 gives an amplitude of 0.003, a full pull
    // 0.006.
    if (ZorvoBall* ball = scriptBall.Get())
        ball->SetShakeParam(ZorvoGlobal::Lerp(0.0f, 0.006f, p->dragPowerRatio), 75.0f);
}

int ZorvoLaneMaster::CalculateRPM()
{
    const ZorvoPlayer* p = ActivePlayer();
    if (p == nullptr)
        return 0;
    // Turns radians per second into turns per minute by way of degrees. A spin of 10 gives 572.96
    // degrees per second, or 95.49 turns per minute, and returns 95; truncation goes towards zero,
    // so -10 gives -95.
    return static_cast<int>(std::trunc(p->angularVelocityRoll.z * 57.29578f * 60.0f / 360.0f));
}

void ZorvoLaneMaster::ReportRollResultClassic()
{
    ZorvoFrameManager* frames = GetFrameManager();
    ZorvoPinManager* pins = GetPinManager();
    if (frames == nullptr || pins == nullptr)
        return;
    const int dead = pins->CountDeadFromRoll();
    // The roll must be registered before WriteRollResult, which marks the roll just taken and does
    // nothing after a refusal.
    if (const auto refusal = frames->RegisterRollClassic(turnCurrent, dead))
        LogMgr::Instance().LogWarning("Roll not scored: " + *refusal);
    // A gutter counts only when no pin fell: with isGutter set and 3 pins down, false is passed
    // and the roll is scored by its pins.
    frames->WriteRollResult(turnCurrent, dead == 0 ? isGutter : false);
}

void ZorvoLaneMaster::ForceGoBackToReadyState()
{
    WyEventListener::Broadcast("EVENT_GM_STATE_EXIT", {m_PrevState});
    SetNextState(State::CONTROL_READY);
    // The state changes in any case; the ball goes back only when both it and the spawn point
    // exist.
    if (ZorvoBall* ball = scriptBall.Get())
        if (SceneObject* spawn = transfromBallSpawn.Get())
            ball->SetPosition(spawn->GetTransform().GetPosition());
}

void ZorvoLaneMaster::IncreaseSpareCount()
{
    ++m_iSpareCount;
    WyEventListener::Broadcast("EVENT_SPARE_COUNT_CHANGED", {m_iSpareCount});
}

// ---- bus --------------------------------------------------------------------------------------

void ZorvoLaneMaster::EVENT_LOAD_CLUB_DONE()
{
    // Bound before the state changes, so that the next routine finds the pins and lane info.
    // Networked games then wait for the game start, while local ones go straight to the frame.
    BindLane();
    if (IsMultiPlay())
        SetNextState(State::WAIT_GAME_START);
    else
        SetNextState(State::PREFARE_FRAME);
}

void ZorvoLaneMaster::EVENT_FORCE_GAME_END()
{
    DestroyBall();
    if (ZorvoPinManager* pins = GetPinManager())
        pins->ClearPin();
    DestroyPlayers();
    WyEventListener::Broadcast("EVENT_TURN_DISPLAY_DEACTIVATE");
    WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", LaneObject(), {false, 0});
    CameraShot(kShotPrefare);
    WyEventListener::Broadcast("EVENT_TIME_CHECK_END", {false});
    WyEventListener::Broadcast("EVENT_NET_GAME_WAIT_RIVAL", {false});
    // The current routine may be suspended in the middle of a wait and would carry on with bowlers
    // and a ball that no longer exist. Once it is stopped nobody reacts to SetNextState, which is
    // why NextState is called directly at the end.
    if (!startedMethod.empty())
        StopRoutine(std::string_view(startedMethod));
    ExitSpinState();
    RestoreRestPhysics();
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    SetNextState(State::IDLE);
    NextState();
}

void ZorvoLaneMaster::EVENT_HIT_PIN(ZorvoPin* /*pin*/)
{
    // The first pin hit moves the state to HIT, so the hits that follow in the same roll are
    // ignored and the pin count check is raised once.
    if (m_State != State::ROLL)
        return;
    SetNextState(State::HIT);
    const ZorvoPlayer* p = ActivePlayer();
    WyEventListener::Broadcast("EVENT_CHECK_HIT_PIN_COUNT", {p ? p->dragPowerRatio : 0.0f});
}

void ZorvoLaneMaster::EVENT_HIT_GUTTER()
{
    // Compares by the order of the State enum: a gutter counts up to and including ROLL and is
    // ignored in later states. Moving or inserting states changes what is accepted here.
    if (static_cast<int>(m_State) > static_cast<int>(State::ROLL))
        return;
    isGutter = true;
    EnvironmentSoundMgr::Instance().PlaySound(eSOUND_ENVIRONMENT::GUTTER, false);
}

void ZorvoLaneMaster::EVENT_HIT_BASEMENT_BALL(SceneObject* /*object*/)
{
    // A ball that reaches the basement without touching a pin still has to end ROLL; after a hit
    // the state has already moved on and only the flag is set.
    if (m_State == State::ROLL)
        SetNextState(State::HIT);
    isBallDead = true;
}

void ZorvoLaneMaster::EVENT_HIT_DECK_BACKBOARD(SceneObject* /*object*/)
{
    isBallDead = true;
}

void ZorvoLaneMaster::EVENT_BALL_SENSOR_TRIGGER_ENTER(ZorvoBallSensorKind kind)
{
    if (m_State != State::ROLL)
        return;
    // Two sensors matter during the roll: one starts the replay recording, the other moves on to
    // HIT once the ball has passed the pins, even if it struck none.
    if (kind == ZorvoBallSensorKind::ETC_RECORD_START)
        WyEventListener::BroadcastToTarget("EVENT_START_RECORD", LaneObject(), {8.0f});
    else if (kind == ZorvoBallSensorKind::ETC_PASSED_PIN)
        SetNextState(State::HIT);
}

void ZorvoLaneMaster::EVENT_TUTORIAL_WRONG_RELEASE(int /*errorType*/)
{
    // A second wrong release restarts the one second delay instead of leaving two resets pending.
    StopRoutine(std::string_view("RoutineDelayedReset"));
    StartRoutine(RoutineDelayedReset(1.0f), "RoutineDelayedReset");
}

// ---- waits --------------------------------------------------------------------------------------

Routine ZorvoLaneMaster::RoutineWaitScaled(float time)
{
    // Slow motion stretches this wait, as it adds up scaled frame time.
    for (float t = 0.0f; t < time; t += Runtime::Current().GetClock().DeltaTime())
        co_await NextTick{};
}

Routine ZorvoLaneMaster::RoutineWaitUnscaled(float time)
{
    // Goes by real time, so it still ends while the time scale is 0.
    for (float t = 0.0f; t < time; t += Runtime::Current().GetClock().UnscaledDeltaTime())
        co_await NextTick{};
}

void ZorvoLaneMaster::Enter()
{
    WyEventListener::Broadcast("EVENT_GM_STATE_ENTER", {m_State});
}

void ZorvoLaneMaster::Exit()
{
    // By the time a routine leaves its loop m_State is already the next state, so the state being
    // left is m_PrevState.
    WyEventListener::Broadcast("EVENT_GM_STATE_EXIT", {m_PrevState});
}

Routine ZorvoLaneMaster::NONE_STATE()
{
    Enter();
    while (m_State == State::NONE)
        co_await NextTick{};
    Exit();
    NextState();
}

Routine ZorvoLaneMaster::IDLE_STATE()
{
    Enter();
    // Goes by component type rather than by dicPlayer, which also catches bowlers whose map entry
    // was replaced.
    for (ZorvoPlayer* p : GetSceneObject().GetComponents<ZorvoPlayer>())
        SceneObject::Destroy(p);
    dicPlayer.clear();
    // The timers run as routines of their own and would go on counting after the game has ended.
    for (const char* timer : {"RoutineTimeCheck", "RoutineTimeCheckPVP", "RoutineTimeCheckSPARE"})
        StopRoutine(std::string_view(timer));
    RestoreRestPhysics();
    // The mode is kept in a death match, where the game master's ON_GAME_STATE sets PVP itself
    // after a short wait.
    if (!IsDeathMatchMode)
        modeGame = Mode::END;
    while (m_State == State::IDLE)
        co_await NextTick{};
    Exit();
    NextState();
}
} // namespace zorvo
