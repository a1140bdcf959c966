#pragma once
// The back key (Escape on the desktop) and the stack of open popups.
//
// Each frame in which Escape is released, and only when the tutorial is complete (preference
// "TutorialComplete" non-zero), the input is allowed and no input blocker is up: with a popup open the
// top one is popped and closed by the back key; otherwise the action that fits the lobby's screen state:
//
//   MATCH (4)                 EVENT_MATCH_CANCEL, unless the match is complete or the tutorial step < 2
//   STRIKE (6) / SPARE (8)    EVENT_MODE_CLOSE_WAITING_ROOM, unless the mode is still loading
//   CHANNEL (3)               EVENT_UI_MENU_GO_HOME, then EVENT_GOTO_IDLE
//   MAIN (0)                  EVENT_POPUP_OPEN_QUIT_GAME on the home tab (2), else EVENT_UI_MENU_GO_HOME
//   PLAY (1)                  EVENT_POPUP_CLOSE_CHALLENGE_OVER while that panel shows, else
//                             EVENT_UI_PAUSE_POPUP_ACTIVATE
//   RESULT (5), STRIKE_RESULT (7), SPARE_RESULT (9)   EVENT_GAME_RESULT_EXIT
//   LOAD (2), END (10), others                        nothing
//
// After a popup was closed or an event raised, the key is ignored for m_fInputDelay seconds of game time.
// The screen facts live in the lobby and the match code, above this folder: they reach the manager
// through the `screen` hooks, which the lobby fills in (absent hooks read as MAIN / home tab / false).
// Made on first use and kept across scene loads. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ePOPUP.h"

#include <functional>
#include <vector>

namespace zorvo
{
class PopupCtrl;

class BackButtonMgr : public Component
{
    ZORVO_CLASS(BackButtonMgr, Component)

public:
    struct Screen
    {
        std::function<int()> lobbyState;       // LobbyMgr.GetLobbyState
        std::function<int()> menuState;        // LobbyMgr.GetMenuState (HOME is 2)
        std::function<bool()> isMatchComplete; // ZorvoUIDialogMatching.IsMatchComplete
        std::function<bool()> isModeLoading;   // SpareModeMgr.Loading
    };

    static Handle<BackButtonMgr> instance;
    static BackButtonMgr& Instance();

    bool IsQuitPopupOpen = false;
    int m_iPopupDepth = 0; // not used
    bool m_bInputAllowed = true;
    float m_fInputDelay = 0.3f;
    std::vector<Handle<PopupCtrl>> m_stackPopupCtrl; // opening order, the most recent last
    int m_eLobbyState = 0;                           // stored, not read
    bool Popup_ChallengeOverActivated = false;
    Screen screen;

    // Registers the EVENT_ handlers and empties the stack (the lobby calls it when it is created).
    void Initialize();
    void Popup_Push(PopupCtrl* popup);
    void Popup_Pop();
    void Popup_Pop_Ignore_Order(ePOPUP eType);
    // Removes this very popup's entry, wherever it lies.
    void Popup_Remove(const PopupCtrl* popup);
    void Popup_PopAndClose();
    bool IsPopupOpen(ePOPUP eType) const;
    void StartDelay();
    void EVENT_UI_STATE(int inState);

    // What one released back key does; Update calls it when Escape was released this frame.
    void OnBackKey();

protected:
    void Awake() override;
    void Update() override;

private:
    bool ActByScreen();
    Routine InputDelay();
    RoutineHandle m_delay;
};
} // namespace zorvo
