#include "game/host/PlayScreens.h"

#include "engine/core/Object.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/MatchLobby.h"

namespace zorvo
{
namespace
{
Handle<ZorvoUIPlay> s_hud;

void EnsureHud()
{
    if (s_hud.Get() == nullptr)
        s_hud = HudBuilder::Build();
}
} // namespace

// The display comes after the lobby's objects (it reads the players' data when it is shown) and
// before the game's first frame (its first events).
ZorvoGameMaster* PlayScreens::StartTraining()
{
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    EnsureHud();
    return master;
}

ZorvoGameMaster* PlayScreens::StartPractice()
{
    ZorvoGameMaster* master = MatchLobby::StartPractice();
    EnsureHud();
    return master;
}

ZorvoUIPlay* PlayScreens::Hud()
{
    return s_hud.Get();
}
} // namespace zorvo
