#pragma once
// The lobby's screen until its own screens are built: a title band, the player's card (name, tour,
// stars, coins and gold from the data model, refreshed when the server's profile arrives), the
// 1 VS 1 button with the tour stage it plays, the PLAY button, which starts the practice game
// against the computer rival, and TRAINING (the ten-frame training game). It shows while the lobby
// is on its main or stage screen, stays under the matching dialog while a rival is sought, and hides
// during a game. The in-game display is built when a game starts loading (offline: at the click).
//
// The 1 VS 1 button waits for the server's profile (EVENT_REFRESH_PLAYER_INFO, the user-info answer or
// push): until the player's coins are known it stays disabled and a click does nothing, so nobody is
// told "Not enough coins." for coins that have not arrived yet.
//
// The 1-vs-1 stage is the one the stage carousel first focuses: the highest open tour stage whose
// entry fee is below the player's coins, else the first. A player who cannot pay that stage's fee
// is told so ("Not enough coins.") and stays in the lobby; otherwise the stage is selected and
// EVENT_NET_GO_MATCH starts match-making on it (online only).
//
// Build() puts it into the lobby scene with the game objects a match needs (MatchLobby). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace zorvo
{
class ZorvoUIPlay;

class LobbyScreen : public Component
{
    ZORVO_CLASS(LobbyScreen, Component)

public:
    // Builds the screen under canvas, and the game and lane masters beside it.
    static LobbyScreen* Build(SceneObject& canvas);

    Handle<SceneObject> m_objRoot;
    Handle<ui::Text> m_textName, m_textTour, m_textStars, m_textCoins, m_textGold, m_textStatus;
    Handle<ui::Text> m_textMatchStage;
    Handle<ui::Button> m_buttonMatch, m_buttonPlay, m_buttonTraining;

    // Fills the player's card from the data model.
    void Refresh();
    void OnClickMatch();
    void OnClickPlay();
    void OnClickTraining();
    // The stage the 1 VS 1 button plays (see above); 0 without the server's stage table.
    static int MatchStage();

    void EVENT_REFRESH_PROFILE();
    void EVENT_REFRESH_PLAYER_INFO();
    void EVENT_NET_ENTER_LOBBY();
    void EVENT_UI_STATE(int inState);
    void EVENT_NOT_ENOUGH_COIN();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartOffline(const char* button);
    void BuildHud();
    Handle<ZorvoUIPlay> m_hud;      // the display of the running game
    bool m_bProfileArrived = false; // the server's user information has been read
};
} // namespace zorvo
