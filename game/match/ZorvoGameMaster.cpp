/*
 * Carries the player from the lobby through loading into a game and back, as four state routines.
 * The event handlers do little more than tell the lane master its mode and call SetNextState; the
 * routine then running sees m_State change, does its closing work and calls NextState to start the
 * routine of the new state. LOAD_STATE picks ON_GAME itself once the alley is in. The name of the
 * loaded alley is kept in m_strLoadedSceneName, because ON_GAME_STATE unloads by it much later.
 */
#include "game/match/ZorvoGameMaster.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/OilZoneMgr.h"
#include "game/lane/ZorvoLaneCollider.h"
#include "game/match/AlleyLook.h"
#include "game/match/ZorvoLaneMaster.h"

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoGameMaster,
    ZORVO_HANDLER(EVENT_UI_BUTTON_PLAY_TRANINING)
    ZORVO_HANDLER(EVENT_UI_BUTTON_PLAY_PVAI)
    ZORVO_HANDLER(EVENT_TUTORIAL_ENTER_MATCH)
    ZORVO_HANDLER(EVENT_TUTORIAL_ENTER_STAGE)
    ZORVO_HANDLER(EVENT_NET_LOAD_GAME_SCENE)
    ZORVO_HANDLER(EVENT_NET_LOAD_GAME_MODE)
    ZORVO_HANDLER(EVENT_NET_LOAD_STRIKE_MODE)
    ZORVO_HANDLER(EVENT_NET_LOAD_SPARE_MODE)
    ZORVO_HANDLER(EVENT_NET_LOAD_DEATH_MATCH_SCENE)
    ZORVO_HANDLER(EVENT_UI_BUTTON_CHANNEL)
    ZORVO_HANDLER(EVENT_UI_BUTTON_MATCHING_CANCEL)
    ZORVO_HANDLER(EVENT_GOTO_IDLE)
    ZORVO_HANDLER(EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(CHANNEL_STATE)
    ZORVO_ROUTINE(LOAD_STATE)
    ZORVO_ROUTINE(ON_GAME_STATE))
// clang-format on

namespace
{
using LM = ZorvoLaneMaster;

void Raise(std::string_view name, const ValueList& args = {})
{
    WyEventListener::Broadcast(name, args);
}

// Yields a null Value when there is no net data, so callers test the kind before they read it and
// keep their own default otherwise.
Value StageValue(int stage, eALLEY_DATA what)
{
    return ZorvoNetData::Static ? ZorvoNetData::STAGE_INFO().GetStageInfo(stage, what) : Value();
}
} // namespace

// Listening and the registry entry begin here and are both undone in OnDestroy.
void ZorvoGameMaster::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    WyShareObject::Set(kRegistryKey, this);
    BGMSoundMgr::Instance().PlaySound(eSOUND_BGM::LOBBY, true);
}

// No routine is running yet that could react to SetNextState, so NextState is called by hand to
// start IDLE_STATE. The handlers skip the lane while laneActive is null but still change the
// state.
void ZorvoGameMaster::Start()
{
    if (!arrayGM.empty())
        laneActive = arrayGM[0];
    SetNextState(State::IDLE);
    NextState();
    IsStarted = true;
}

void ZorvoGameMaster::OnDestroy()
{
    IsStarted = false;
    WyEventListener::RemoveListener(this);
    WyShareObject::Remove(kRegistryKey, this);
}

std::string ZorvoGameMaster::DefaultAlleyScene()
{
    return "alley_01"; // looked up by name: keep as written
}

std::string ZorvoGameMaster::CheckedSceneName(const std::string& name)
{
    // An empty or unregistered name falls through to the warning and the default alley, so
    // LOAD_STATE can pass on whatever it found.
    if (!name.empty() && Runtime::Current().HasSceneBuilder(name))
        return name;
    LogMgr::Instance().LogWarning("Stage names no packaged alley scene; using " + DefaultAlleyScene());
    return DefaultAlleyScene();
}

// ---- handlers ---------------------------------------------------------------------------------

void ZorvoGameMaster::EVENT_UI_BUTTON_PLAY_TRANINING()
{
    if (LM* lane = Lane())
        lane->PlayModeTraining();
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_UI_BUTTON_PLAY_PVAI()
{
    if (LM* lane = Lane())
        lane->PlayModePvsAI();
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_TUTORIAL_ENTER_MATCH()
{
    // Only the mode is set and the match screen shown; loading waits for
    // EVENT_TUTORIAL_ENTER_STAGE.
    if (LM* lane = Lane())
        lane->PlayModeTutorial();
    Raise("EVENT_UI_STATE", {kUiMatch});
}

void ZorvoGameMaster::EVENT_TUTORIAL_ENTER_STAGE()
{
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_NET_LOAD_GAME_SCENE()
{
    if (LM* lane = Lane())
        lane->PlayMode(LM::Mode::PVP);
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_NET_LOAD_GAME_MODE(int mode)
{
    // The number is clamped before the cast so that it stays within the enum: -1 becomes 0, and a
    // value past the end becomes END.
    if (LM* lane = Lane())
        lane->PlayMode(static_cast<LM::Mode>(std::clamp(mode, 0, static_cast<int>(LM::Mode::END))));
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_NET_LOAD_STRIKE_MODE()
{
    EVENT_NET_LOAD_GAME_MODE(static_cast<int>(LM::Mode::STRIKE));
}

void ZorvoGameMaster::EVENT_NET_LOAD_SPARE_MODE()
{
    EVENT_NET_LOAD_GAME_MODE(static_cast<int>(LM::Mode::SPARE));
}

void ZorvoGameMaster::EVENT_NET_LOAD_DEATH_MATCH_SCENE()
{
    // No mode is passed to the lane here; LOAD_STATE goes by the lane's IsDeathMatchMode, which
    // must be set by then.
    SetNextState(State::LOAD);
}

void ZorvoGameMaster::EVENT_UI_BUTTON_CHANNEL()
{
    SetNextState(State::CHANNEL);
    Raise("EVENT_UI_STATE", {kUiChannel});
}

void ZorvoGameMaster::EVENT_UI_BUTTON_MATCHING_CANCEL()
{
    EVENT_UI_BUTTON_CHANNEL();
}

void ZorvoGameMaster::EVENT_GOTO_IDLE()
{
    SetNextState(State::IDLE);
}

void ZorvoGameMaster::EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN()
{
    m_bPassLobbyMain = true;
    SetNextState(State::IDLE);
}

// ---- routines ---------------------------------------------------------------------------------

Routine ZorvoGameMaster::WaitScaled(float seconds)
{
    // Counts game time, so a slowed clock lengthens the wait and a time scale of 0 holds it; zero
    // seconds returns without a tick.
    for (float t = 0.0f; t < seconds; t += Runtime::Current().GetClock().DeltaTime())
        co_await NextTick{};
}

Routine ZorvoGameMaster::IDLE_STATE()
{
    // The flag works once: it skips the lobby main screen for this entry and is cleared, so the
    // next idle shows the screen again.
    if (m_bPassLobbyMain)
        m_bPassLobbyMain = false;
    else
        Raise("EVENT_UI_STATE", {kUiMain});
    while (m_State == State::IDLE)
        co_await NextTick{};
    NextState();
}

Routine ZorvoGameMaster::CHANNEL_STATE()
{
    while (m_State == State::CHANNEL)
        co_await NextTick{};
    NextState();
}

Routine ZorvoGameMaster::LOAD_STATE()
{
    Raise("EVENT_UI_STATE", {kUiLoad});
    BGMSoundMgr::Instance().ReduceVolumn();
    EnvironmentSoundMgr::Instance().PlayDefaultSoundImmediate();
    co_await WaitScaled(1.0f);

    const int stage = ZorvoNetData::Static ? ZorvoNetData::STAGE_INFO().GetSelectedStageID() : 10001;
    LM* lane = Lane();
    const bool networked = lane && (lane->modeGame == LM::Mode::PVP || lane->modeGame == LM::Mode::STRIKE ||
                                    lane->modeGame == LM::Mode::SPARE ||
                                    lane->modeGame == LM::Mode::TOURNAMENT || lane->IsDeathMatchMode);
    // Networked games take their frame count from the stage table. A missing, non-integer or
    // non-positive entry leaves frameTotal as it was.
    if (networked && LM::Static)
    {
        const Value frames = StageValue(stage, eALLEY_DATA::FRAME);
        if (frames.GetKind() == Value::Kind::Int && frames.AsInt() > 0)
            LM::Static->frameTotal = static_cast<int>(frames.AsInt());
    }

    // A death match has its own scene name; otherwise the stage's is used. Anything but a string
    // leaves the name empty, which CheckedSceneName turns into the default alley.
    std::string scene;
    if (lane && lane->IsDeathMatchMode && ZorvoNetData::Static)
        scene = ZorvoNetData::STAGE_INFO().GetDeathMatchSceneName();
    else if (const Value v = StageValue(stage, eALLEY_DATA::SCENE_NAME); v.GetKind() == Value::Kind::String)
        scene = v.AsString();
    m_strLoadedSceneName = CheckedSceneName(scene);
    if (Scene* alley = Runtime::Current().LoadScene(m_strLoadedSceneName, LoadSceneMode::Additive))
        AlleyLook::Dress(m_strLoadedSceneName, *alley);
    const float loaderProgress = 1.0f; // scenes build in one go

    // The lane of the new alley: its friction and oil come from the stage.
    if (lane)
        if (SceneObject* root = lane->BindLane())
        {
            if (auto* oil = root->GetComponentInChildren<OilZoneMgr>())
            {
                // The table may hold the friction as a whole number or a float, so both kinds are
                // read; a null keeps the collider's own value.
                if (auto* floor = root->GetComponentInChildren<ZorvoLaneCollider>())
                    if (const Value dry = StageValue(stage, eALLEY_DATA::DRY_FRICTION); !dry.IsNull())
                        floor->SetDryFriction(dry.GetKind() == Value::Kind::Int
                                                  ? static_cast<float>(dry.AsInt())
                                                  : dry.AsFloat());
                // Training and the tutorial draw a random pattern for the stage, other modes take
                // the stored one, and without net data type 1 is used.
                const bool local = lane->modeGame == LM::Mode::TRAIN || lane->modeGame == LM::Mode::TUTORIAL;
                int type = 1;
                if (ZorvoNetData::Static)
                    type = local ? ZorvoNetData::STAGE_INFO().GetRandomOilzoneType(stage)
                                 : ZorvoNetData::STAGE_INFO().GetOilzoneType();
                oil->ActivateOilzone(type);
            }
        }

    float p = 0.0f;
    while (m_State == State::LOAD && p < 0.99f)
    {
        // Each tick closes a share of the gap that grows with the frame time. At 0.02 s the share
        // is 0.1, giving 0.1, 0.19, 0.271 and so on; the 44th tick passes 0.99 and is snapped to
        // 1, which the curve alone would only creep towards. The clamp stops a frame longer than
        // 0.2 s from overshooting.
        p = p +
            (loaderProgress - p) * std::clamp(Runtime::Current().GetClock().DeltaTime() * 5.0f, 0.0f, 1.0f);
        if (p >= 0.99f)
            p = 1.0f;
        loadingProgress = p;
        Raise("EVENT_LOADING_PROGRESS", {p});
        co_await NextTick{};
    }
    loadingProgress = p;
    Raise("EVENT_LOADING_PROGRESS", {p});
    co_await WaitScaled(1.0f);
    SetNextState(State::ON_GAME);
    NextState();
}

Routine ZorvoGameMaster::ON_GAME_STATE()
{
    LM* lane = Lane();
    // The lane is made active before EVENT_LOAD_CLUB_DONE sends its master onwards, because the
    // aiming code there acts on isActive.
    if (lane)
        lane->SetLaneActive(true);
    const int stage = ZorvoNetData::Static ? ZorvoNetData::STAGE_INFO().GetSelectedStageID() : 10001;
    if (const Value music = StageValue(stage, eALLEY_DATA::BGM); music.GetKind() == Value::Kind::String)
    {
        // Only a clip that is packaged plays; anything else leaves the music as it is.
        if (platform::Assets::ResolveNamed(BGMSoundMgr::kFolder, music.AsString(), {".ogg", ".wav"},
                                           "stage music"))
            BGMSoundMgr::Instance().PlayBGMSound(music.AsString(), true);
    }
    BGMSoundMgr::Instance().RecoverVolumn();
    Raise("EVENT_UI_STATE", {kUiPlay});
    Raise("EVENT_LOAD_CLUB_DONE");
    while (m_State == State::ON_GAME)
        co_await NextTick{};
    // Read again, because the lane may have gone during the ticks spent in the game.
    lane = Lane();
    if (lane && lane->IsDeathMatchMode)
    {
        // After a death match the lane goes on to a versus game instead of resting. The short wait
        // lets its IDLE_STATE clear the bowlers before the mode and PREFARE_GAME are set.
        lane->SetNextState(LM::State::IDLE);
        co_await WaitScaled(0.1f);
        lane->modeGame = LM::Mode::PVP;
        lane->SetNextState(LM::State::PREFARE_GAME);
    }
    else if (lane)
    {
        lane->SetLaneActive(false);
        lane->SetNextState(LM::State::IDLE);
    }
    BGMSoundMgr::Instance().PlaySound(eSOUND_BGM::LOBBY, true);
    co_await UnloadClubScene(m_strLoadedSceneName);
    NextState();
}

// The name is taken by value, so the routine keeps its own copy while it is suspended.
Routine ZorvoGameMaster::UnloadClubScene(std::string name)
{
    Runtime::Current().UnloadScene(name);
    co_await NextTick{};
}
} // namespace zorvo
