#pragma once
// Builds the event-mode screens in code with the screen-builder kit:
//   - the spare challenge's canvas ("Canvas_SpareMode": SpareModeMgr with the rules panel "Rule",
//     the waiting room "WaitingRoom" and the result panel "Result" under "Root");
//   - the strike challenge's canvas ("Canvas_StrikeMode", the same panels for StrikeModeMgr);
//   - the training result dialog ("Canvas_TrainResult": TrainModeResultMgr with its "Root");
//   - the spare challenge's clock and next-reward preview inside the heads-up display.
// Every part is an ordinary widget found by name. The canvases are made inactive-free: the caller
// shows them (the spare and strike canvases through their Initialize). Main thread only.

namespace zorvo
{
class SceneObject;
class SpareModeMgr;
class StrikeModeMgr;
class TrainModeResultMgr;
class ZorvoUIPlay;

class EventModeScreens
{
public:
    EventModeScreens() = delete;

    static constexpr const char* kSpareCanvas = "Canvas_SpareMode";
    static constexpr const char* kStrikeCanvas = "Canvas_StrikeMode";
    static constexpr const char* kTrainCanvas = "Canvas_TrainResult";
    static constexpr int kSortingOrder = 8; // over the lobby and the display, under the popups
    static constexpr float kPanelSeconds = 0.25f;

    // Each under parent (a root of the active scene when null).
    static SpareModeMgr* BuildSpare(SceneObject* parent = nullptr);
    static StrikeModeMgr* BuildStrike(SceneObject* parent = nullptr);
    static TrainModeResultMgr* BuildTrainResult(SceneObject* parent = nullptr);
    // The spare clock and the next-reward preview in the display's spare widgets; the lane master's
    // spare turn timer reads the clock.
    static void BuildSpareHudWidgets(ZorvoUIPlay& hud);
};
} // namespace zorvo
