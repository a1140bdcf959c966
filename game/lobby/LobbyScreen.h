#pragma once
// The lobby's screen until its own screens are built: a title band, the player's card (name, tour,
// stars, coins and gold from the data model, refreshed when the server's profile arrives) and the
// PLAY button, which starts the practice game against the computer rival (TRAINING: the ten-frame
// training game). It shows while the lobby is on its main or stage screen and hides during a game.
//
// Build() puts it into the lobby scene with the game objects a match needs (MatchLobby). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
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

    // Fills the player's card from the data model.
    void Refresh();
    void OnClickPlay();
    void OnClickTraining();

    void EVENT_REFRESH_PROFILE();
    void EVENT_NET_ENTER_LOBBY();
    void EVENT_UI_STATE(int inState);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartOffline(const char* button);
    Handle<ZorvoUIPlay> m_hud; // the display of the running game
};
} // namespace zorvo
