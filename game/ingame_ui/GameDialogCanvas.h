#pragma once
// The full-screen dialogs of the lobby: one canvas ("Canvas_Dialog", over the heads-up display and
// under the popups) with the dialog queue (ZorvoUIDialogManager), the matching, game-result and
// training-result dialogs in it, and the input-blocking overlay the result uses. The lobby's screen
// states ask the queue for the dialogs (EVENT_UI_DIALOG_ACTIVATE / _DEACTIVATE); nothing here decides
// when.
//
// Build() adds everything to the active scene (the lobby's) once. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
class TrainModeResultMgr;
class ZorvoUIDialogGameResult;
class ZorvoUIDialogMatching;

class GameDialogCanvas : public Component
{
    ZORVO_CLASS(GameDialogCanvas, Component)

public:
    static constexpr const char* kCanvasName = "Canvas_Dialog";
    static constexpr int kSortingOrder = 8; // over the display (5), under the popups (10)

    // Builds the canvas with the dialogs once (again after the canvas is gone); returns its component.
    static GameDialogCanvas* Build(SceneObject* parent = nullptr);
    // The canvas built last, while it lives (null before or after).
    static GameDialogCanvas* Instance();
    // Each dialog's layout, under parent (for Build and the tests).
    static ZorvoUIDialogMatching* BuildMatching(SceneObject& parent);
    static ZorvoUIDialogGameResult* BuildGameResult(SceneObject& parent);

    Handle<TrainModeResultMgr> m_trainResult; // its own canvas, shown through the same queue
};
} // namespace zorvo
