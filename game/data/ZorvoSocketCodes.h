#pragma once
// Item-type codes and the small enumerations that type server record fields. The codes travel on the
// wire and in tables as exact, case-sensitive two-letter strings ("co" is not a coin).

#include <string_view>

namespace zorvo::ZorvoSocket
{
struct ITEM_TYPE
{
    static constexpr std::string_view COIN = "CO";
    static constexpr std::string_view GOLD = "GO";
    static constexpr std::string_view STAR = "ST";
    static constexpr std::string_view BOWL = "BO";
    static constexpr std::string_view PIN = "PI";
    static constexpr std::string_view SHOES = "SH";
    static constexpr std::string_view GLOVE = "GL";
    static constexpr std::string_view CHEST = "CH";
    static constexpr std::string_view BOWN_RND = "BR";
    static constexpr std::string_view PIN_RND = "PR";
    static constexpr std::string_view CONSUME_RND = "CR";
    static constexpr std::string_view PIN_BONUS = "SC";

    // True when code is one of the twelve codes above.
    static bool IsKnown(std::string_view code);
};

// Rarity of a bag or reward.
enum class RARE_TYPE : int
{
    NONE = -1,
    D = 0,
    C = 1,
    B = 2,
    A = 3,
    S = 4,
};

// Source of a reward.
enum class REWARD_TYPE : int
{
    NONE = 0,
    FREEBOX = 1,
    VICBOX = 2,
    SLOTBOX = 3,
    ACHIEVEMENT = 4,
    REGIST = 5,
    STRIKE = 6,
    SPARE = 7,
    TUTORIAL = 8,
    STORE = 9,
    INBOX = 10,
    MISSION = 11,
};

// Kind of a timed event.
enum class EVENT_TYPE : int
{
    NONE = 0,
    SPARE = 1,
    STRIKE = 2,
};

// Kind of a ranking.
enum class RANK_TYPE : int
{
    LEAGUE = 0,
    STAR = 1,
    SPARE = 2,
    STRIKE = 3,
    NONE = 999,
};

// Scoring rule of an alley.
enum class AlleyRule : int
{
    CLASSIC = 0,
    CURRENTFRAME = 1,
    DEATHMATCH = 2,
};

// Stake rule of an alley.
enum class AlleyBetType : int
{
    NORMAL = 0,
    ASK_AND_DOUBLE = 1,
};

inline bool ITEM_TYPE::IsKnown(std::string_view code)
{
    for (const std::string_view known :
         {COIN, GOLD, STAR, BOWL, PIN, SHOES, GLOVE, CHEST, BOWN_RND, PIN_RND, CONSUME_RND, PIN_BONUS})
        if (code == known)
            return true;
    return false;
}
} // namespace zorvo::ZorvoSocket
