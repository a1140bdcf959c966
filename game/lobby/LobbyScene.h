#pragma once
// Puts the lobby into the lobby scene: the screen state machine (LobbyMgr) and the blocks it shows and
// hides, each with its appear control:
//   - the backgrounds (home, result, match) switched by the lobby's background requests;
//   - the home block (the centre, with the start buttons until the stage carousel comes);
//   - the title bar (the player's card) and the bottom menu, kept at the top and the bottom;
//   - the channel block (the stage screen: for now a heading and the way home);
//   - the loading screen (its own canvas over the dialogs);
//   - the dialog canvas (matching, game and training results) and the challenge canvases, made by the
//     lobby's states from their builders;
//   - the game objects a match needs and the in-game display of each game (LobbyGameDisplay).
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class LobbyMgr;
class PopupMgr;
class SceneObject;
class ZorvoUIPlay;
namespace ui
{
class Image;
class Text;
} // namespace ui

class LobbyScene
{
public:
    LobbyScene() = delete;
    static constexpr const char* kLoadingCanvas = "Canvas_Loading";
    static constexpr int kLoadingSortingOrder = 9; // over the dialogs (8), under the popups (10)

    // Builds the lobby under canvas (the lobby scene's main canvas); popups, when given, is the popup
    // layer whose buttons wait while the lobby is between screens.
    static LobbyMgr* Build(SceneObject& canvas, PopupMgr* popups);
};

// The in-game display of the running game: made when a game starts loading (or at an offline start,
// before the game's first events) and removed when the lobby is back home or on the stage screen.
class LobbyGameDisplay : public Component
{
    ZORVO_CLASS(LobbyGameDisplay, Component)

public:
    static constexpr int kUiMain = 0, kUiLoad = 2, kUiChannel = 3;
    // Makes the display now unless it exists (no-op without a lobby).
    static void Ensure();
    ZorvoUIPlay* Display() const { return m_hud.Get(); }

    void EVENT_UI_STATE(int inState);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<LobbyGameDisplay> current;
    Handle<ZorvoUIPlay> m_hud;
};
} // namespace zorvo
