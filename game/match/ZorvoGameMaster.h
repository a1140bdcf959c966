#pragma once
// Turns lobby and server events into a game on the lane: tells the lane master which mode to play,
// loads the stage's alley scene additively (with a smoothed progress that reaches 1), applies the
// stage's dry friction and oil pattern, activates the lane and tells the lane master the alley is
// in (EVENT_LOAD_CLUB_DONE); at the end it puts the lane back to rest and unloads the alley.
//
// A component of the lobby scene, shared as "GAME_MASTER". States IDLE (the lobby), CHANNEL (the
// stage carousel), LOAD and ON_GAME; routines "<STATE>_STATE". Scene and music names from the
// server's stage table are used only when they name a packaged scene or clip; otherwise the first
// alley and no stage music. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/WyState.h"

#include <string>
#include <vector>

namespace zorvo
{
class ZorvoLaneMaster;

// looked up by name: keep as written (routine names)
ZORVO_ENUM(ZorvoGameMasterState, IDLE, CHANNEL, LOAD, UNLOAD, ON_GAME, END)

class ZorvoGameMaster : public WyState<ZorvoGameMasterState>
{
    ZORVO_CLASS(ZorvoGameMaster, WyState<ZorvoGameMasterState>)

public:
    using State = ZorvoGameMasterState;
    static constexpr const char* kRegistryKey = "GAME_MASTER"; // looked up by name: keep as written
    // LobbyMgr.State values raised with EVENT_UI_STATE.
    static constexpr int kUiMain = 0, kUiPlay = 1, kUiLoad = 2, kUiChannel = 3, kUiMatch = 4;

    std::vector<Handle<ZorvoLaneMaster>> arrayGM;
    Handle<ZorvoLaneMaster> laneActive;
    std::string m_strLoadedSceneName;
    static inline bool IsStarted = false;
    bool m_bPassLobbyMain = false;
    float loadingProgress = 0.0f; // the shown value of the last EVENT_LOADING_PROGRESS

    // The alley scene to load when the stage names none that is packaged.
    static std::string DefaultAlleyScene();
    // The stage's scene name when it names a registered scene, else the default alley.
    static std::string CheckedSceneName(const std::string& name);

    void EVENT_UI_BUTTON_PLAY_TRANINING();
    void EVENT_UI_BUTTON_PLAY_PVAI();
    void EVENT_TUTORIAL_ENTER_MATCH();
    void EVENT_TUTORIAL_ENTER_STAGE();
    void EVENT_NET_LOAD_GAME_SCENE();
    void EVENT_NET_LOAD_GAME_MODE(int mode);
    void EVENT_NET_LOAD_STRIKE_MODE();
    void EVENT_NET_LOAD_SPARE_MODE();
    void EVENT_NET_LOAD_DEATH_MATCH_SCENE();
    void EVENT_UI_BUTTON_CHANNEL();
    void EVENT_UI_BUTTON_MATCHING_CANCEL();
    void EVENT_GOTO_IDLE();
    void EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN();

    Routine IDLE_STATE();
    Routine CHANNEL_STATE();
    Routine LOAD_STATE();
    Routine ON_GAME_STATE();
    Routine UnloadClubScene(std::string name);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ZorvoLaneMaster* Lane() const { return laneActive.Get(); }
    Routine WaitScaled(float seconds);
};
} // namespace zorvo
