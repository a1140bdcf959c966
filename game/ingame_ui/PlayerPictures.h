#pragma once
// The players' pictures and flags as the in-game screens ask for them. The profile-picture manager
// of the lobby's screens installs the two hooks when it exists; until then the stand-ins answer at
// once: the default picture for me, the computer's picture for a computer rival (practice and
// tutorial) or the default one, raised as EVENT_UI_SET_PLAYER_PICTURE / EVENT_UI_SET_RIVAL_PICTURE
// (a ZorvoSprite), and the flag of the profile's country. Main thread only.

#include "game/core/ZorvoResourceManager.h"

#include <functional>
#include <string>

namespace zorvo
{
struct PlayerPictures
{
    // Picture events raised. looked up by name: keep as written
    static constexpr const char* kPlayerEvent = "EVENT_UI_SET_PLAYER_PICTURE";
    static constexpr const char* kRivalEvent = "EVENT_UI_SET_RIVAL_PICTURE";

    static inline std::function<void(bool bIsMine)> setPlayerPicture;
    static inline std::function<ZorvoSprite(bool bIsMine)> getPlayerFlag;

    // Resolves my or the rival's picture; the answer comes as the picture event.
    static void SetPlayerPicture(bool bIsMine);
    static ZorvoSprite GetPlayerFlag(bool bIsMine);

    // A player's name as the screens show it: "Guest" for a player without one, as the lobby does.
    static constexpr const char* kUnnamed = "Guest";
    static std::string ShownName(const std::string& name)
    {
        return name.empty() ? std::string(kUnnamed) : name;
    }
};
} // namespace zorvo
