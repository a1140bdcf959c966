#pragma once
// The lobby scene's screen state machine. The lobby scene stays loaded for the whole run and the
// alleys load over it, so home, loading, playing, results and the challenge canvases are states of
// this one component, not scene changes. It decides which out-of-game blocks show (home block, title
// bar, bottom menu, ball showcase, channel screen, in-game block, loading screen, the strike and
// spare canvases), which background the background canvas shows, when the matching and result
// dialogs are queued, and the display's refresh divider. It plays no part in the game itself.
//
// Requests arrive as EVENT_UI_STATE(state) from anyone (game master, lane master, carousel, banners,
// waiting rooms, result screens); the handler only records the request (SetNextState). The routine of
// the running state notices it, runs its exit steps (some wait) and then starts the routine of the
// state requested at that moment, which runs its entry steps in the same frame. Several requests
// between two looks collapse into the last; a request made during an exit wait decides what follows.
//
//   MAIN        LobbyState MAIN, refresh divider 2, IsTransitioning on; waits (ignoring requests) for
//               the lobby room (EVENT_NET_ENTER_LOBBY) and for no open 1-vs-1 result dialog; a
//               loading screen still on is completed and hidden, 0.5 s; then the home shows
//               (ActivateOutgameUI(true), background HOME after 0.5 s, m_bIsMain, IsTransitioning
//               off, SpareModeMgr::Loading off). Exit: m_bIsMain and IsTransitioning; home block and
//               ball showcase disappear, title bar and menu too when going to a challenge or in the
//               tutorial; 1 s.
//   LOAD        background NONE after 1 s, loading screen on, out-of-game blocks away, the pin
//               weights of the selected stage's tour. Exit at once: loading screen off.
//   PLAY        refresh divider 1, out-of-game blocks away, the in-game block appears, background
//               NONE after 1 s. Exit at once: in-game block disappears.
//   CHANNEL     channel block, title bar and menu appear, IsTransitioning off, background MATCH,
//               EVENT_UI_CHANNEL_STATE_ENTERED. Exit: channel block disappears; title bar and menu
//               too (and IsTransitioning on) unless going to MAIN; 0.5 s.
//   MATCH       the matching dialog is queued, background MATCH after 0.5 s (0 s in the tutorial).
//               Exit: 0.5 s, then the shown dialog is closed.
//   RESULT      1 s, then (whatever was requested meanwhile) the training or the game result dialog
//               is queued, background RESULT. Exit: 1 s.
//   STRIKE/SPARE_RESULT  background RESULT. Exit: 1 s.
//   STRIKE/SPARE         the home, title bar and menu go; the challenge canvas is made once (from its
//               template) and initialised on each entry; background MATCH. Then: MATCH means the game
//               is being entered (for the spare one SpareModeMgr::Loading is set) - when something
//               else follows, the load-done event, 0.3 s, background NONE; CHANNEL releases the
//               canvas; anything else hands over at once and keeps the canvas. The spare entry first
//               completes a loading screen left on by a retry.
//
// The tutorial entry (EVENT_TUTORIAL_ENTER) runs beside the states: it waits for the home to have
// shown, 1 s, starts the tutorial's match, and 1 s later lifts the input block.
//
// The statics survive a return to the title and a new lobby scene; a new LobbyMgr resets only
// LobbyAppearDone. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/WyState.h"

#include <functional>

namespace zorvo
{
class SceneObject;
class SpareModeMgr;
class StrikeModeMgr;
class UIAppearCtrl;

// looked up by name: keep as written
ZORVO_ENUM(LobbyMgrState, MAIN, PLAY, LOAD, CHANNEL, MATCH, RESULT, STRIKE, STRIKE_RESULT, SPARE,
           SPARE_RESULT, END)

class LobbyMgr : public WyState<LobbyMgrState>
{
    ZORVO_CLASS(LobbyMgr, WyState<LobbyMgrState>)

public:
    using State = LobbyMgrState;
    static constexpr const char* kShareKey = "LobbyMgr"; // looked up by name: keep as written
    static constexpr int kMenuHome = 2;                  // the bottom menu's home item
    // The waits, in seconds of game time.
    static constexpr float kMainExitWait = 1.0f, kLoadingCompleteWait = 0.5f, kChannelExitWait = 0.5f,
                           kMatchExitWait = 0.5f, kResultWait = 1.0f, kEventGameStartWait = 0.3f,
                           kTutorialWait = 1.0f;
    // The background kinds of EVENT_UI_ACTIVATE_BACKGROUND.
    static constexpr int kBackgroundHome = 0, kBackgroundResult = 1, kBackgroundMatch = 2,
                         kBackgroundNone = 3;

    // Where the lobby stands (kept for the whole run).
    static inline bool IsTransitioning = false;
    static inline State LobbyState = State::MAIN;
    static inline int MenuState = 0; // eMAIN_MENU, written by the bottom menu
    static inline bool m_bIsMain = false;
    // The refresh divider last asked for (2 at home, 1 in a game); 0 before any.
    static inline int VSyncCount = 0;
    // Applies a refresh divider to the display (set by the display code; unset: only recorded).
    static inline std::function<void(int)> applyVSyncCount;

    static State GetLobbyState() { return LobbyState; }
    static bool IsPlayState() { return LobbyState == State::PLAY; }
    static bool IsResultState()
    {
        return LobbyState == State::RESULT || LobbyState == State::STRIKE_RESULT ||
               LobbyState == State::SPARE_RESULT;
    }
    static int GetMenuState() { return MenuState; }
    // The home block's appearance flag (true from a second after it appears until it disappears).
    static bool LobbyAppearDone();
    static void SetLobbyAppearDone(bool done);

    // The lobby scene's manager (null when there is none).
    static LobbyMgr* Current();

    // The blocks; every one may be unset (its steps are skipped).
    Handle<UIAppearCtrl> m_scriptMain; // the home block, a UIAppearCtrl_Lobby
    Handle<UIAppearCtrl> m_scriptTitle;
    Handle<UIAppearCtrl> m_scriptMenu;
    Handle<UIAppearCtrl> m_LobbyBallCam;
    Handle<UIAppearCtrl> m_scriptPlay;
    Handle<UIAppearCtrl> m_scriptChannel;
    Handle<SceneObject> m_transRootInstantiate; // parent of the challenge canvases
    Handle<StrikeModeMgr> m_scriptStrikeModeMgr;
    std::function<StrikeModeMgr*(SceneObject* parent)> m_strikeTemplate; // unset: no canvas
    Handle<SpareModeMgr> m_scriptSpareModeMgr;
    std::function<SpareModeMgr*(SceneObject* parent)> m_spareTemplate;
    Handle<SceneObject> m_objLoad;
    Handle<SceneObject> m_objPopupMgr;
    bool m_bNetLobbyEntered = false;

    // true: the loading screen on at once; false: EVENT_LOADING_PROGRESS_FULL (it fills and hides).
    void ForceActivateLoadDialogue(bool bActivate);
    void ActivateOutgameUI(bool bActivate);

    // Handlers. looked up by name: keep as written
    void EVENT_UI_STATE(int inState);
    void EVENT_NET_ENTER_LOBBY();
    void EVENT_NET_LEAVE_LOBBY();
    void EVENT_TUTORIAL_ENTER();
    void EVENT_POPUP_OPEN_QUIT_GAME();

    // The state routines. looked up by name: keep as written
    Routine MAIN_STATE();
    Routine PLAY_STATE();
    Routine LOAD_STATE();
    Routine CHANNEL_STATE();
    Routine MATCH_STATE();
    Routine RESULT_STATE();
    Routine STRIKE_STATE();
    Routine STRIKE_RESULT_STATE();
    Routine SPARE_STATE();
    Routine SPARE_RESULT_STATE();
    Routine TutorialEntry();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SetVSync(int count);
    static void Disappear(UIAppearCtrl* block);
    static void Appear(UIAppearCtrl* block);
    void SetBackground(int kind, float delay);
    // The challenge states' shared steps: kStrike selects the strike canvas, else the spare one.
    Routine ChallengeState(bool strike);
    Routine ResultOfChallenge(State own);
    RoutineHandle m_tutorial;
};
} // namespace zorvo
