#pragma once
// The home block's start buttons: 1 VS 1 (to the stage carousel, with the stage it will first focus),
// PLAY (the practice game against the computer rival) and TRAINING (the ten-frame training game), with
// a status line.
//
// The 1 VS 1 button waits for the server's profile (EVENT_REFRESH_PLAYER_INFO, the user-info answer or
// push): until the player's coins are known it stays disabled and a click does nothing, so the stage
// cards never show fees against coins that have not arrived yet. Then it opens the stage carousel
// (EVENT_UI_BUTTON_CHANNEL: the game master and the lobby go to their channel state), where the
// player picks the stage and starts the match.
//
// While the lobby is matching, the buttons are still. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace zorvo
{
class LobbyStartButtons : public Component
{
    ZORVO_CLASS(LobbyStartButtons, Component)

public:
    // Builds the buttons and the status line under slot (a widget of the home block).
    static LobbyStartButtons* Build(SceneObject& slot);
    Handle<ui::Text> m_textStatus, m_textMatchStage;
    Handle<ui::Button> m_buttonMatch, m_buttonPlay, m_buttonTraining;

    // Fills the status and the 1 VS 1 line from the data model.
    void Refresh();
    void OnClickMatch();
    void OnClickPlay();
    void OnClickTraining();
    // The stage the carousel will first focus; 0 without the server's stage table.
    static int MatchStage();

    void EVENT_REFRESH_PROFILE();
    void EVENT_REFRESH_PLAYER_INFO();
    void EVENT_NET_ENTER_LOBBY();
    void EVENT_UI_STATE(int inState);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartOffline(const char* button);
    bool m_bProfileArrived = false; // the server's user information has been read
};
} // namespace zorvo
