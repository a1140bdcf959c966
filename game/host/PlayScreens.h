#pragma once
// The offline games with their in-game screens, as the window starts them until the lobby does:
// the lane master's objects and the game master (MatchLobby), and the heads-up display over the lane
// (HudBuilder), which must exist before the game's first events. Main thread only.

namespace zorvo
{
class ZorvoGameMaster;
class ZorvoUIPlay;

class PlayScreens
{
public:
    PlayScreens() = delete;

    // A training game (ten frames) or a practice game against the computer rival, with the HUD.
    static ZorvoGameMaster* StartTraining();
    static ZorvoGameMaster* StartPractice();
    // The HUD of the game last started here (null before, or once it is gone).
    static ZorvoUIPlay* Hud();
};
} // namespace zorvo
