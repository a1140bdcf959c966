/*
 * Runs the lobby's screens as a chain of coroutines, one for each state, each started by NextState
 * at the end of the one before. Events write the wanted state into m_State; the running routine
 * polls it every tick, hides its own blocks, waits out its exit time and hands over, so m_State is
 * the request and LobbyState the state actually entered. The blocks, the loading screen and the
 * templates have to be wired before Awake, which hides what it finds and connects the back key to
 * the static flags. A state routine that ended without NextState would stop the chain.
 */
#include "game/lobby/LobbyMgr.h"

#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/ZorvoUIDialogBase.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(LobbyMgr,
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_NET_LEAVE_LOBBY)
    ZORVO_HANDLER(EVENT_TUTORIAL_ENTER)
    ZORVO_HANDLER(EVENT_POPUP_OPEN_QUIT_GAME)
    ZORVO_ROUTINE(MAIN_STATE)
    ZORVO_ROUTINE(PLAY_STATE)
    ZORVO_ROUTINE(LOAD_STATE)
    ZORVO_ROUTINE(CHANNEL_STATE)
    ZORVO_ROUTINE(MATCH_STATE)
    ZORVO_ROUTINE(RESULT_STATE)
    ZORVO_ROUTINE(STRIKE_STATE)
    ZORVO_ROUTINE(STRIKE_RESULT_STATE)
    ZORVO_ROUTINE(SPARE_STATE)
    ZORVO_ROUTINE(SPARE_RESULT_STATE)
    ZORVO_ROUTINE(TutorialEntry))
// clang-format on

namespace
{
void Raise(std::string_view name, const ValueList& args = {})
{
    WyEventListener::Broadcast(name, args);
}

void QueueDialog(const char* name, ZorvoUIDialogBase::Type type)
{
    Raise(name, {type});
}

// The component behind a handle while it lives (a canvas released by its own exit counts as gone).
template <class T> T* Alive(const Handle<T>& h)
{
    // A handle can still return a component already marked destroyed, so both tests are needed.
    // ChallengeState relies on the null to know that a canvas has to be made again.
    T* c = h.Get();
    return c != nullptr && !c->IsDestroyed() ? c : nullptr;
}

// A canvas made from a template is moved under the given parent (null: a root of the lobby's own
// scene, which stays loaded, whichever scene is active at the time).
template <class T> T* MadeUnder(T* made, SceneObject* parent)
{
    if (made != nullptr)
        made->GetSceneObject().SetParent(parent, false);
    return made;
}
} // namespace

// The flag itself is a static of UIAppearCtrl_Lobby; this pair forwards to it, so code that
// includes only LobbyMgr.h can read and clear it.
bool LobbyMgr::LobbyAppearDone()
{
    return UIAppearCtrl_Lobby::LobbyAppearDone;
}

void LobbyMgr::SetLobbyAppearDone(bool done)
{
    UIAppearCtrl_Lobby::LobbyAppearDone = done;
}

LobbyMgr* LobbyMgr::Current()
{
    return WyShareObject::Get<LobbyMgr>(kShareKey);
}

void LobbyMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    WyShareObject::Set(kShareKey, this);
    // The callbacks installed below capture nothing and read only statics, so they can still be
    // called after this object is destroyed.
    BackButtonMgr& back = BackButtonMgr::Instance();
    back.Initialize();
    // An open 1-vs-1 result keeps the back key on its exit whatever state the lobby has moved on to:
    // the home waits behind it.
    back.screen.lobbyState = []
    { return static_cast<int>(ZorvoUIDialogGameResult::IsActivate ? State::RESULT : LobbyState); };
    back.screen.menuState = [] { return MenuState; };
    back.screen.isMatchComplete = [] { return ZorvoUIDialogMatching::IsMatchComplete; };
    back.screen.isModeLoading = [] { return SpareModeMgr::Loading; };
    // The flag is static: a true left by an earlier lobby scene would end TutorialEntry's wait
    // before this home has shown.
    SetLobbyAppearDone(false);
    // The home block and the ball showcase are not in this list; LobbyScene::Build hides those two
    // itself before wiring them.
    for (const Handle<UIAppearCtrl>& h : {m_scriptTitle, m_scriptMenu, m_scriptPlay, m_scriptChannel})
        if (UIAppearCtrl* block = h.Get())
            block->DisableImmediate();
    if (SceneObject* load = m_objLoad.Get())
        load->SetActive(false);
    if (SceneObject* popups = m_objPopupMgr.Get())
        popups->SetActive(true);
}

void LobbyMgr::Start()
{
    // A request recorded between Awake and Start is overwritten here: the lobby begins at MAIN in
    // every case.
    SetNextState(State::MAIN);
    LobbyState = State::MAIN;
    NextState();
}

void LobbyMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    WyShareObject::Remove(kShareKey, this);
}

// ---- operations --------------------------------------------------------------------------------

void LobbyMgr::SetVSync(int count)
{
    VSyncCount = count;
    if (applyVSyncCount)
        applyVSyncCount(count);
}

void LobbyMgr::Appear(UIAppearCtrl* block)
{
    // Null stands for a block that was not wired, so the routines pass their handles' Get()
    // straight in without a test of their own.
    if (block != nullptr)
        block->Appear();
}

void LobbyMgr::Disappear(UIAppearCtrl* block)
{
    if (block != nullptr)
        block->Disappear(true, false);
}

void LobbyMgr::SetBackground(int kind, float delay)
{
    // The integer goes out as an eBACKGROUND value, so the kBackground constants have to keep that
    // enum's numbering.
    Raise("EVENT_UI_ACTIVATE_BACKGROUND", {static_cast<eBACKGROUND>(kind), delay});
}

void LobbyMgr::ForceActivateLoadDialogue(bool bActivate)
{
    if (bActivate)
    {
        if (SceneObject* load = m_objLoad.Get())
            load->SetActive(true);
        return;
    }
    // The screen is not switched off here, it still needs time to fill; MAIN_STATE therefore waits
    // kLoadingCompleteWait after this call before it shows the home.
    Raise("EVENT_LOADING_PROGRESS_FULL");
}

void LobbyMgr::ActivateOutgameUI(bool bActivate)
{
    // Hiding covers only the title bar and the menu. The home block and the ball showcase are
    // taken down by MAIN_STATE's exit and by ChallengeState, so a new way out of the home must
    // hide them too.
    if (!bActivate)
    {
        Disappear(m_scriptTitle.Get());
        Disappear(m_scriptMenu.Get());
        return;
    }
    if (SceneObject* popups = m_objPopupMgr.Get())
        popups->SetActive(true);
    Appear(m_scriptMain.Get());
    if (UIAppearCtrl* ballCam = m_LobbyBallCam.Get())
        ballCam->DelayedAppear(1.0f);
    Appear(m_scriptTitle.Get());
    Appear(m_scriptMenu.Get());
}

// ---- handlers ------------------------------------------------------------------------------------

void LobbyMgr::EVENT_UI_STATE(int inState)
{
    // END has no routine and nothing else is a state: either would leave the lobby without one.
    if (inState < 0 || inState >= static_cast<int>(State::END))
    {
        LogMgr::Instance().LogWarningFormat("LobbyMgr: screen state {} ignored", inState);
        return;
    }
    // Only m_State changes here. With STRIKE asked for at home, m_State is STRIKE at once while
    // LobbyState stays MAIN through the 1 s exit. Asking for the state already running restarts
    // nothing, since its loop just goes on.
    SetNextState(static_cast<State>(inState));
}

void LobbyMgr::EVENT_NET_ENTER_LOBBY()
{
    m_bNetLobbyEntered = true;
}

void LobbyMgr::EVENT_NET_LEAVE_LOBBY()
{
    // MAIN_STATE looks at this only before it shows the home, so leaving the room while the home
    // is up hides nothing; the next entry to MAIN waits.
    m_bNetLobbyEntered = false;
}

void LobbyMgr::EVENT_TUTORIAL_ENTER()
{
    // A repeated event restarts the entry from its first wait. Two entries side by side would each
    // raise the match event.
    if (m_tutorial.IsValid())
        StopRoutine(m_tutorial);
    m_tutorial = StartRoutine(TutorialEntry(), "TutorialEntry");
}

void LobbyMgr::EVENT_POPUP_OPEN_QUIT_GAME()
{
    // A second back key while the question is up asks nothing more.
    if (!BackButtonMgr::Instance().IsPopupOpen(ePOPUP::EXIT_GAME))
        Raise("EVENT_UI_OPEN_POPUP", {ePOPUP::EXIT_GAME});
}

// ---- state routines ------------------------------------------------------------------------------

Routine LobbyMgr::MAIN_STATE()
{
    LobbyState = State::MAIN;
    SetVSync(2);
    IsTransitioning = true;
    // Hidden until the session is in the lobby room and no 1-vs-1 result is still on screen; requests
    // made meanwhile are looked at only once the home has shown.
    while (!m_bNetLobbyEntered || ZorvoUIDialogGameResult::IsActivate)
        co_await NextTick{};
    // The extra 0.5 s is spent only when a loading screen is on. At the first start Awake has
    // switched it off, so the home follows as soon as the wait above ends.
    if (SceneObject* load = m_objLoad.Get(); load && load->ActiveSelf())
    {
        ForceActivateLoadDialogue(false);
        co_await WaitSeconds{kLoadingCompleteWait};
    }
    ActivateOutgameUI(true);
    SetBackground(kBackgroundHome, 0.5f);
    m_bIsMain = true;
    IsTransitioning = false;
    // Needed for a spare challenge given up before its game loaded (SPARE, MATCH, MAIN): that path
    // never reaches the exit of LOAD_STATE, which clears the flag otherwise.
    SpareModeMgr::Loading = false;

    // If a request was recorded during the waits above, this loop ends on its first test, and the
    // home starts to leave in the same frame in which it was shown.
    while (m_State == State::MAIN)
        co_await NextTick{};

    m_bIsMain = false;
    IsTransitioning = true;
    Disappear(m_scriptMain.Get());
    Disappear(m_LobbyBallCam.Get());
    // Decided by the request as it stands now. If it changes during the wait below, the next entry
    // puts the bars right: LOAD, PLAY, MATCH and the challenges hide them, MAIN and CHANNEL show
    // them.
    if (m_State == State::STRIKE || m_State == State::SPARE || MyGlobals::IsQemTutorial())
        ActivateOutgameUI(false);
    co_await WaitSeconds{kMainExitWait};
    NextState();
}

Routine LobbyMgr::LOAD_STATE()
{
    LobbyState = State::LOAD;
    SetBackground(kBackgroundNone, 1.0f);
    if (SceneObject* load = m_objLoad.Get())
        load->SetActive(true);
    ActivateOutgameUI(false);
    // The coming game's pin weights follow the selected stage's tour.
    if (ZorvoNetData::Static != nullptr)
    {
        const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
        // The lookup returns a Value that need not be an integer; with any other kind the index
        // keeps what the previous game left in it.
        const Value tour = stages.GetStageInfo(stages.GetSelectedStageID(), eALLEY_DATA::TOUR);
        if (tour.GetKind() == Value::Kind::Int)
            ZorvoPinManager::IndexPinWeight = static_cast<int>(tour.AsInt());
    }

    while (m_State == State::LOAD)
        co_await NextTick{};

    if (SceneObject* load = m_objLoad.Get())
        load->SetActive(false);
    SpareModeMgr::Loading = false;
    NextState();
}

Routine LobbyMgr::PLAY_STATE()
{
    LobbyState = State::PLAY;
    // The divider stays at 1 through the results, stage screen or challenge that follow, until
    // MAIN_STATE asks for 2 again.
    SetVSync(1);
    ActivateOutgameUI(false);
    if (UIAppearCtrl* play = m_scriptPlay.Get())
    {
        // Switching off first makes the next line a real activation even if the block was still
        // active from an earlier game.
        play->GetSceneObject().SetActive(false);
        play->GetSceneObject().SetActive(true);
        play->Appear(true);
    }
    SetBackground(kBackgroundNone, 1.0f);

    while (m_State == State::PLAY)
        co_await NextTick{};

    Disappear(m_scriptPlay.Get());
    NextState();
}

Routine LobbyMgr::CHANNEL_STATE()
{
    LobbyState = State::CHANNEL;
    Appear(m_scriptChannel.Get());
    Appear(m_scriptTitle.Get());
    Appear(m_scriptMenu.Get());
    IsTransitioning = false;
    SetBackground(kBackgroundMatch, 0.0f);
    // Raised last, so listeners find the blocks already told to appear and IsTransitioning off.
    Raise("EVENT_UI_CHANNEL_STATE_ENTERED");

    while (m_State == State::CHANNEL)
        co_await NextTick{};

    Disappear(m_scriptChannel.Get());
    // Back home the title bar and the menu stay on screen.
    if (m_State != State::MAIN)
    {
        Disappear(m_scriptTitle.Get());
        Disappear(m_scriptMenu.Get());
        IsTransitioning = true;
    }
    // The request may still change here. With MAIN first and LOAD 0.2 s later, the title bar and
    // the menu stay up until LOAD_STATE hides them at 0.5 s.
    co_await WaitSeconds{kChannelExitWait};
    NextState();
}

Routine LobbyMgr::MATCH_STATE()
{
    LobbyState = State::MATCH;
    QueueDialog("EVENT_UI_DIALOG_ACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    SetBackground(kBackgroundMatch, MyGlobals::IsQemTutorial() ? 0.0f : 0.5f);
    ActivateOutgameUI(false);

    while (m_State == State::MATCH)
        co_await NextTick{};

    co_await WaitSeconds{kMatchExitWait};
    // The close goes out before NextState because the next entry runs in the same frame: if MATCH
    // has been asked for again, its new dialog is queued after this close, not before it.
    QueueDialog("EVENT_UI_DIALOG_DEACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    NextState();
}

Routine LobbyMgr::RESULT_STATE()
{
    LobbyState = State::RESULT;
    // A request at 0.4 s does not cut this short: the dialog is queued at 1 s, the loop below ends
    // at once and the next state starts at 2 s. The dialog type is also chosen only after this
    // wait.
    co_await WaitSeconds{kResultWait};
    // Queued even when the lobby has been asked to move on meanwhile: the game's result is shown.
    QueueDialog("EVENT_UI_DIALOG_ACTIVATE", hud::IsTrain() ? ZorvoUIDialogBase::Type::TRAIN_RESULT
                                                           : ZorvoUIDialogBase::Type::GAME_RESULT);
    SetBackground(kBackgroundResult, 0.0f);

    while (m_State == State::RESULT)
        co_await NextTick{};

    co_await WaitSeconds{kResultWait};
    NextState();
}

Routine LobbyMgr::ResultOfChallenge(State own)
{
    // No dialog is queued and nothing is waited for before the background, so a request already
    // present at entry starts the next state 1 s later. The argument must be the state being
    // entered, or the loop ends on its first test.
    LobbyState = own;
    SetBackground(kBackgroundResult, 0.0f);
    while (m_State == own)
        co_await NextTick{};
    co_await WaitSeconds{kResultWait};
    NextState();
}

Routine LobbyMgr::STRIKE_RESULT_STATE()
{
    // A plain function, not a coroutine: it hands back the shared routine and gives the state the
    // name under which its routine is looked up.
    return ResultOfChallenge(State::STRIKE_RESULT);
}

Routine LobbyMgr::SPARE_RESULT_STATE()
{
    return ResultOfChallenge(State::SPARE_RESULT);
}

Routine LobbyMgr::STRIKE_STATE()
{
    return ChallengeState(true);
}

Routine LobbyMgr::SPARE_STATE()
{
    return ChallengeState(false);
}

Routine LobbyMgr::ChallengeState(bool strike)
{
    const State own = strike ? State::STRIKE : State::SPARE;
    LobbyState = own;
    // A loading screen a retry left on fills and hides.
    if (!strike)
        ForceActivateLoadDialogue(false);
    // A challenge can follow states other than MAIN, so it hides all four blocks itself and does
    // not count on the previous exit.
    Disappear(m_scriptMain.Get());
    Disappear(m_LobbyBallCam.Get());
    Disappear(m_scriptTitle.Get());
    Disappear(m_scriptMenu.Get());
    IsTransitioning = true;

    // The canvas is made on the first visit (and again after it was released) and opened each time.
    SceneObject* parent = m_transRootInstantiate.Get();
    if (strike)
    {
        // A live canvas from an earlier visit is reused. Without a template the state still runs
        // and answers requests, only with no canvas.
        if (Alive(m_scriptStrikeModeMgr) == nullptr && m_strikeTemplate)
            m_scriptStrikeModeMgr = MadeUnder(m_strikeTemplate(&GetSceneObject()), parent);
        if (StrikeModeMgr* mgr = Alive(m_scriptStrikeModeMgr))
        {
            mgr->GetSceneObject().SetActive(true);
            mgr->Initialize();
        }
    }
    else
    {
        if (Alive(m_scriptSpareModeMgr) == nullptr && m_spareTemplate)
            m_scriptSpareModeMgr = MadeUnder(m_spareTemplate(&GetSceneObject()), parent);
        if (SpareModeMgr* mgr = Alive(m_scriptSpareModeMgr))
        {
            mgr->GetSceneObject().SetActive(true);
            mgr->Initialize();
        }
    }
    SetBackground(kBackgroundMatch, 0.0f);

    while (true)
    {
        // This is the only way round the loop. Each path below calls NextState once and returns,
        // so exactly one state follows.
        if (m_State == own)
        {
            co_await NextTick{};
            continue;
        }
        if (m_State == State::MATCH)
        {
            // The challenge's game is being entered: its waiting room stays until the game loads.
            if (!strike)
                SpareModeMgr::Loading = true;
            // MATCH is waited out here, so MATCH_STATE does not start: no matching dialog is
            // queued and LobbyState stays on the challenge. For STRIKE, MATCH, LOAD the load-done
            // event goes out when LOAD is seen, then come 0.3 s, the background change and
            // LOAD_STATE. Any other request ends the wait the same way.
            while (m_State == State::MATCH)
                co_await NextTick{};
            Raise(strike ? "EVENT_STRIKE_MODE_LOAD_DONE" : "EVENT_SPARE_MODE_LOAD_DONE");
            co_await WaitSeconds{kEventGameStartWait};
            SetBackground(kBackgroundNone, 0.0f);
            NextState();
            co_return;
        }
        if (m_State == State::CHANNEL)
        {
            // Back to the stages: the canvas goes; the next visit makes a new one.
            if (strike)
            {
                // The canvas may already have been released by its own exit, hence Alive. The
                // handle is cleared in both cases, which sends the next visit to the template.
                if (StrikeModeMgr* mgr = Alive(m_scriptStrikeModeMgr))
                    mgr->ReleaseCanvas();
                m_scriptStrikeModeMgr.Reset();
            }
            else
            {
                if (SpareModeMgr* mgr = Alive(m_scriptSpareModeMgr))
                    mgr->ReleaseCanvas();
                m_scriptSpareModeMgr.Reset();
            }
        }
        NextState();
        co_return;
    }
}

Routine LobbyMgr::TutorialEntry()
{
    IsTransitioning = true;
    // Either flag is enough: m_bIsMain turns true in the frame the home is told to appear,
    // LobbyAppearDone about a second later. With the home already up, the loop is skipped.
    while (!m_bIsMain && !LobbyAppearDone())
        co_await NextTick{};
    co_await WaitSeconds{kTutorialWait};
    // Both flags are dropped while m_State may still be MAIN, so an entry started after this waits
    // until the home is shown again.
    SetLobbyAppearDone(false);
    m_bIsMain = false;
    Raise("EVENT_TUTORIAL_ENTER_MATCH");
    co_await WaitSeconds{kTutorialWait};
    Raise("EVENT_UI_PREVENT_INPUT", {false});
    IsTransitioning = false;
}
} // namespace zorvo
