#pragma once
// The lobby side of a game, built in code: the data model with the packaged server tables and the
// resource manager (each when none exists), the lane-master
// object (lane master, frame manager, aim arrow) and the game master that loads the alleys over it.
// What the default run starts a training game with until the lobby screens exist.

namespace zorvo
{
class ZorvoGameMaster;

class MatchLobby
{
public:
    MatchLobby() = delete;

    // Builds the objects in the active scene; the game master starts on the next frame.
    static ZorvoGameMaster* Build();
    // Build(), then a training game on the first tour's alley (stage 10001), asked for once every
    // object has started.
    static ZorvoGameMaster* StartTraining();
    // The same with a practice game against the computer rival.
    static ZorvoGameMaster* StartPractice();

private:
    static ZorvoGameMaster* StartOffline(const char* button);
};
} // namespace zorvo
