#pragma once
// The small enumerations the lobby's network answers pass to the screens. Values are fixed: an
// eCENTER_NOTI member's value is the string-table id of its text.

namespace zorvo
{
// looked up by value in the string table: keep the numbers as written
enum class eCENTER_NOTI : int
{
    REWARD_AQUIRED = 50412,
    STORE_CARD_REFRESH_COMPLETED = 50427,
    RETENTION_EXCEEDED = 50428,
    PURCHASE_COMPLETED = 60010,
};

enum class eNOTI_POSITION : int
{
    CENTER = 0,
    TOP = 1,
};

enum class eREWARD_BAG_TYPE : int
{
    FREE = 0,
    VICTORY = 1,
    SLOT = 2,
    STORE = 3,
    LEAGUE = 4,
    SPARE = 5,
};

enum class eMAIN_MENU : int
{
    BALL = 0,
};

// The text id the ad-coin notice is formatted with (the currency's name).
inline constexpr int kCoinTextId = 10042;
} // namespace zorvo
