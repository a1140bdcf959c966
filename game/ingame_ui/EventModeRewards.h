#pragma once
// What the spare and strike screens share: the event's reward tiers and how a tier's prizes are laid
// out (coin, then gold, then a reward bag, in at most two places), the icons they are drawn with,
// texts by string-table id with a format argument, and the lobby's loading-screen hook.
//
// Tiers are the server's event reward list, taken as ordered by ascending score (spares needed); its
// last entry is the top tier. A bag of rarity r is drawn with bag grade r - 1 (C..S: AMATEUR..MASTER);
// rarity D has no bag grade (-1) and so no bag icon. Pure functions apart from the hook; main thread.

#include "engine/core/Value.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::eventmode
{
// The lobby's screen states this flow switches to (LobbyMgr.State).
inline constexpr int kUiChannel = 3, kUiMatch = 4, kUiStrike = 6, kUiSpare = 8;
inline constexpr int kRankTypeSpare = 2, kRankTypeStrike = 3; // ZorvoSocket::RANK_TYPE
inline constexpr int kTextNotEnoughCoin = 10229;              // looked up by the string table
inline constexpr int kBagNameIDBase = 11005;                  // bag name of rarity r: 11005 + r

// Reward icon names (the lobby's reward icon table). looked up by name: keep as written
inline constexpr const char* IconName_Coin = "Inapp_Cash1";
inline constexpr const char* IconName_Gold = "Inapp_Goldbar1";
inline constexpr std::array<const char*, 5> IconName_Bag = {"Amateur bag", "Professional bag", "Expert bag",
                                                            "Master bag", "Legend bag"};

// The bag names by rarity (string 11005 + rarity) for runs without the string table.
inline constexpr std::array<const char*, 6> BagNames = {"Rookie Bag", "Amateur Bag", "Professional Bag",
                                                        "Expert Bag", "Master Bag",  "Legend Bag"};
// The name of a rarity's bag: string 11005 + rarity, "" for none.
std::string BagNameOf(ZorvoSocket::RARE_TYPE rare);

enum class RewardKind
{
    Coin,
    Gold,
    Bag,
};

// The kinds a tier shows, in display order coin, gold, bag (all three when it pays all three). A bag
// without a grade (rarity D) is left out: there is no bag to draw or open.
std::vector<RewardKind> KindsOf(const ZorvoSocket::MetaEventReward& reward);
// The bag grade (0 AMATEUR .. 4 REGEND) of a rarity, or -1 when it has none (NONE, D).
int BagGradeOf(ZorvoSocket::RARE_TYPE rare);
// The icon of one kind of a tier; "" for a bag without a grade.
std::string IconNameOf(RewardKind kind, const ZorvoSocket::MetaEventReward& reward);
// The amount shown for coin or gold, as a plain integer ("" for a bag).
std::string AmountOf(RewardKind kind, const ZorvoSocket::MetaEventReward& reward);

// The tier reached with `count` successes: the last tier whose score is at most count; none below
// the first.
std::optional<ZorvoSocket::MetaEventReward>
TierReached(const std::vector<ZorvoSocket::MetaEventReward>& tiers, uint32_t count);
// The next tier to aim at after `count` successes: the first whose score is above count.
std::optional<ZorvoSocket::MetaEventReward> NextTier(const std::vector<ZorvoSocket::MetaEventReward>& tiers,
                                                     uint32_t count);

// The spare event's tiers from the data model (empty without one).
std::vector<ZorvoSocket::MetaEventReward> SpareTiers();

// The string table's text of id formatted with args; fallbackFormat without a table text. A text
// that cannot be formatted is shown as it is.
std::string FormatText(int id, const std::string& fallbackFormat, const ValueList& args);

// Shows the lobby's loading screen (LobbyMgr.ForceActivateLoadDialogue); the lobby sets the hook
// when it exists, and without one nothing happens.
struct LobbyHooks
{
    static inline std::function<void(bool)> forceActivateLoadDialogue;
    static void ForceActivateLoadDialogue(bool on);
};
} // namespace zorvo::eventmode
