#pragma once
// The older screen state machine of the out-game interface: switches the root panels (main screen, top
// bar, bottom menu, loading screen, match screen, channel panel or stage carousel, result background) by
// the screen state announced with EVENT_UI_STATE. The numbers are the lobby's screen states.
//
//   state    entry                                                 exit
//   MAIN     main, top bar (+ experience group), menu (main root)   -
//            on; result background off
//   PLAY     match screen on; result background off                 match screen off
//   LOAD     loading on; top bar, main, menu off; background on     loading off
//   CHANNEL  channel panel (else carousel) on; top bar (+ stars);   channel panel (else carousel) off
//            menu (other root) on; background on
//   MATCH    EVENT_UI_DIALOG_ACTIVATE(MATCHING); main, top bar,     EVENT_UI_DIALOG_DEACTIVATE(MATCHING)
//            menu off; background on
//   RESULT   EVENT_UI_DIALOG_ACTIVATE(GAME_RESULT); background on   EVENT_UI_DIALOG_DEACTIVATE(GAME_RESULT)
//
// A state without a routine (END and anything above it) is ignored: the running state goes on, so a
// stray lobby state never stops the panels from switching. Every panel may be absent.
// The panels' own calls (the match screen's Initialize, the top bar's EnableExp / EnableStar, the menu's
// Activate) are hooks the scene fills in, since those panels live in the lobby's code. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyState.h"

#include <functional>

namespace zorvo
{
ZORVO_ENUM(ZorvoUIManager_State, MAIN, PLAY, LOAD, CHANNEL, MATCH, RESULT, END)

class ZorvoUIManager : public WyState<ZorvoUIManager_State>
{
    ZORVO_CLASS(ZorvoUIManager, WyState<ZorvoUIManager_State>)

public:
    using State = ZorvoUIManager_State;

    Handle<SceneObject> m_objBG_Home; // not used
    Handle<SceneObject> m_objBG_Result;
    Handle<SceneObject> uiMain;
    Handle<SceneObject> uiMainTitle;
    Handle<SceneObject> uiMainMenu;
    Handle<SceneObject> uiLoad;
    Handle<SceneObject> uiPlay;
    Handle<SceneObject> uiChannel;
    Handle<SceneObject> uiChannelMgr;

    std::function<void()> playInitialize;       // ZorvoUIPlay.Initialize
    std::function<void()> titleEnableExp;       // ZorvoUIMainTitle.EnableExp
    std::function<void()> titleEnableStar;      // ZorvoUIMainTitle.EnableStar
    std::function<void(bool)> mainMenuActivate; // UIMainMenuMgr.Activate

    void EVENT_UI_STATE(int inState);

    Routine MAIN_STATE();
    Routine PLAY_STATE();
    Routine LOAD_STATE();
    Routine CHANNEL_STATE();
    Routine MATCH_STATE();
    Routine RESULT_STATE();

    // Switches the panels on once so they initialise before they are first shown, then off again.
    // Called by Awake; the hooks must be set before (or call it again after setting them).
    void PreparePanels();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
} // namespace zorvo
