#pragma once
// The app's three scenes and what ties the shell to the rest of the game.
//
//   "01.logo"      the game's name on the backdrop; SceneMgr leaves for the title after kLogoSeconds
//   "01.title"     the table load (ZorvoApplication), the loading bar (TitleSceneMgr) with its
//                  percentage, the version and a line saying what the title waits for, and the
//                  connection-failed panel; it starts the network session's sign-in
//                  (NetSession::StartFromTitle), and the lobby scene comes in when the session has
//                  connected and joined the lobby (its events, on the bus)
//   "02.main new"  the lobby: the screen canvas, the popup canvas with the popup manager and the
//                  shell's popups, the lobby itself (LobbyScene: its screen state machine, blocks,
//                  dialogs and loading screen; the options button is on its title bar)
//
// Register() adds the three builders to the host's runtime and fills the shell's hooks (texts from
// the string table, the way back to the title, the table load). The default run still starts its
// game directly (the play mode); the boot flow starts with StartBoot(). Main thread.

namespace zorvo
{
class GameHost;
class Scene;

class BootScenes
{
public:
    BootScenes() = delete;

    static constexpr float kLogoSeconds = 1.5f;

    static void Register(GameHost& host);
    // Loads the logo scene (the first scene of a run).
    static void StartBoot();

    static void BuildLogo(GameHost& host);
    static void BuildTitle(GameHost& host);
    static void BuildLobby(GameHost& host, Scene& scene);
};
} // namespace zorvo
