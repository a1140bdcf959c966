#pragma once
// The small enumerations the lobby's network answers pass to the screens. The notice kinds and
// positions are the shell's (one definition for every layer).

#include "game/core/eCENTER_NOTI.h"

namespace zorvo
{
enum class eREWARD_BAG_TYPE : int
{
    FREE = 0,
    VICTORY = 1,
    SLOT = 2,
    STORE = 3,
    LEAGUE = 4,
    SPARE = 5,
};

// The lobby's bottom-menu items (and the icon kinds of its indicator and selection background).
enum class eMAIN_MENU : int
{
    BALL = 0,
    TUNE = 1,
    HOME = 2,
    PIN = 3,
    SHOP = 4,
    INDICATOR = 5,
    SELECTED_BG = 6,
    NONE = 7, // no item selected: the channel screen
};

// The text id the ad-coin notice is formatted with (the currency's name).
inline constexpr int kCoinTextId = 10042;
} // namespace zorvo
