#pragma once
// Small enumerations shared by the data model and its readers (lane, lobby, shop). Values are fixed:
// screens and tables use the numbers.

#include <cstdint>

namespace zorvo
{
// Ball kind.
enum class eBALL_TYPE : int
{
    STRAIGHT = 0,
    POWER = 1,
    BOUNCE = 2,
};

// Ball class.
enum class eBALL_CLASS : int
{
    BLUE = 0,
    YELLOW = 1,
    PINK = 2,
};

// Equip slot of a ball.
enum class eBALL_SEQUENCE : int
{
    FIRST = 0,
    SECOND = 1,
};

// Selectors of StageInfo::GetStageInfo.
enum class eALLEY_DATA : int
{
    NAME_FRONT = 0,
    NAME_BACK = 1,
    OIL_ZONE = 2,
    DRY_FRICTION = 3,
    BET_MONEY = 4,
    WIN_MONEY = 5,
    WIN_TROPHY = 6,
    LOSE_TROPHY = 7,
    MAX_TROPHY = 8,
    UNLOCK_TROPHY = 9,
    FRAME = 10,
    MATCH_TIME = 11,
    TURN_TIME = 12,
    SCENE_NAME = 13,
    BGM = 14,
    DESCRIPTION = 15,
    TOUR = 16,
};

// Selectors of Ball_Shop::GetBowlInfo.
enum class eBALL_DATA : int
{
    ID = 0,
    ENTITY = 1,
    LEVEL = 2,
    NAME = 3,
    TOUR = 4,
    RARE = 5,
    LBS = 6,
    POWER_MIN = 7,
    POWER_MAX = 8,
    CURVE_MIN = 9,
    CURVE_MAX = 10,
    UPGRADE_COST = 11,
    UPGRADE_NUM = 12,
    TYPE = 13,
    ARROW_ANGLE_MIN = 14,
    ARROW_ANGLE_MAX = 15,
    ARROW_TIME_MIN = 16,
    ARROW_TIME_MAX = 17,
};

// Event ids the client knows by number.
enum class eEVENT_ID : uint32_t
{
    SPARE = 10001,
};

// Outcome of the last match for the player.
enum class eGAME_RESULT : int
{
    WIN = 0,
    LOSE = 1,
    DRAW = 2,
    END = 3,
};
} // namespace zorvo
