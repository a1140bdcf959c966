#pragma once
// The full-screen dialogs of a 1-vs-1 game and what opens them: one canvas ("Canvas_Dialog", over the
// heads-up display and under the popups) with the dialog queue, the matching and game-result dialogs
// and the input-blocking overlay, plus this component, which plays the lobby's part for them until the
// lobby's own screen manager does:
//
//   match-making starts (EVENT_NET_GO_MATCH)   the lobby's MATCH state is raised (EVENT_UI_STATE 4)
//   entering MATCH / leaving it                 the queue opens / closes the matching dialog (not
//                                               over a challenge's waiting room, which takes it)
//   entering RESULT (5) outside training        1 s later the queue opens the game result (the
//                                               training result is the event-mode flow's)
//   the result dialog open                      the lobby counts as RESULT for the back key until the
//                                               dialog has closed, whatever state came since
//
// Build() adds everything to the active scene (the lobby's) once; the back key's screen hooks are
// filled when nobody has filled them. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zorvo
{
class SceneObject;
class ZorvoUIDialogGameResult;
class ZorvoUIDialogMatching;

class GameDialogs : public Component
{
    ZORVO_CLASS(GameDialogs, Component)

public:
    static constexpr const char* kCanvasName = "Canvas_Dialog";
    static constexpr int kSortingOrder = 8; // over the display (5), under the popups (10)
    // The lobby's screen states. looked up by value: keep as written
    static constexpr int kUiMain = 0, kUiLoad = 2, kUiMatch = 4, kUiResult = 5, kUiStrike = 6, kUiSpare = 8;
    static constexpr float kResultDelay = 1.0f; // s

    // Builds the canvas with the dialogs once (again after the canvas is gone); returns its glue.
    static GameDialogs* Build(SceneObject* parent = nullptr);
    // The glue built last, while its canvas lives (null before or after).
    static GameDialogs* Instance();
    // Each dialog's layout, under parent (for Build and the tests).
    static ZorvoUIDialogMatching* BuildMatching(SceneObject& parent);
    static ZorvoUIDialogGameResult* BuildGameResult(SceneObject& parent);

    // The lobby's screen state as the back key sees it.
    int LobbyState() const;

    // Handlers. looked up by name: keep as written
    void EVENT_UI_STATE(int inState);
    void EVENT_NET_GO_MATCH();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine OpenResultLater();
    int m_state = kUiMain;
    bool m_bMatching = false; // the matching dialog was asked for
    RoutineHandle m_result;
};
} // namespace zorvo
