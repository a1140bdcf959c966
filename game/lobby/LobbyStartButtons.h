#pragma once
// The home block's start buttons until the stage carousel takes their place: 1 VS 1 with the tour
// stage it plays, PLAY (the practice game against the computer rival) and TRAINING (the ten-frame
// training game), with a status line.
//
// The 1 VS 1 button waits for the server's profile (EVENT_REFRESH_PLAYER_INFO, the user-info answer or
// push): until the player's coins are known it stays disabled and a click does nothing, so nobody is
// told "Not enough coins." for coins that have not arrived yet.
//
// The 1-vs-1 stage is the one the stage carousel first focuses: the highest open tour stage whose
// entry fee is below the player's coins, else the first. A player who cannot pay that stage's fee
// is told so ("Not enough coins.") and stays in the lobby; otherwise the stage is selected, the lobby
// is asked for MATCH, and once it has opened its matching dialog EVENT_NET_GO_MATCH starts
// match-making on the stage (online only; at once when there is no lobby manager).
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
    // Runs on the lobby manager (this block hides meanwhile).
    static Routine GoMatchOnceMatching();
    bool m_bProfileArrived = false; // the server's user information has been read
};
} // namespace zorvo
