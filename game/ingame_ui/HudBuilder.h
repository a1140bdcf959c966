#pragma once
// Builds the in-match heads-up display in code with the screen-builder kit: one canvas
// ("Canvas_Play") carrying ZorvoUIPlay and the running totals, with the player cards at the top,
// the banners and notices above the pins, the pin diagram and best-score box at the sides, the
// bottom panel at the bottom corners, the score boards and the game-result banner. Nothing is placed
// over the lower middle of the frame, where the player takes and pulls the ball and watches the
// aiming arrow.
//
// Every part is an ordinary widget found by name (the paths are the names below). The canvas starts
// active and listens from its creation. Main thread only.

namespace zorvo
{
class SceneObject;
class ZorvoUIPlay;

class HudBuilder
{
public:
    HudBuilder() = delete;

    static constexpr const char* kCanvasName = "Canvas_Play";
    static constexpr int kSortingOrder = 5; // over the lane, under the popups

    // The display under parent (a root of the active scene when null); returns its HUD component.
    static ZorvoUIPlay* Build(SceneObject* parent = nullptr);

    // Pieces, each under parent; what Build puts together.
    static void BuildCards(ZorvoUIPlay& hud, SceneObject& canvas);
    static void BuildBanners(ZorvoUIPlay& hud, SceneObject& canvas);
    static void BuildBoards(ZorvoUIPlay& hud, SceneObject& canvas);
    static void BuildEventModeWidgets(ZorvoUIPlay& hud, SceneObject& canvas);
    // The chat and pause panels, the centre notice line and the bonus-time notice; their hooks in
    // hud.parts are filled.
    static void BuildChatPauseNotices(ZorvoUIPlay& hud, SceneObject& canvas);
    // The tool tips and the pin-box tip, the oil-zone button's on/off and overlay, the pull arrows.
    static void BuildAids(ZorvoUIPlay& hud, SceneObject& canvas);
    // Once everything lets presses through: the open panels block the lane behind them again.
    static void BlockPressesBehindPanels(SceneObject& canvas);
};
} // namespace zorvo
