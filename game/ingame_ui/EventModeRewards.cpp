/*
 * Works out what a reward tier shows and which tier a success count has reached. KindsOf picks the
 * prizes to draw, and IconNameOf and AmountOf then give the picture and the number for each; all
 * bag decisions go through BagGradeOf, so a bag is listed exactly when it has an icon. Texts and
 * tiers come from the table and data singletons, with a fallback or an empty list when those do
 * not exist.
 */
#include "game/ingame_ui/EventModeRewards.h"

#include "game/data/DataEnums.h"
#include "game/data/WyTextFormat.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"

namespace zorvo::eventmode
{
using ZorvoSocket::MetaEventReward;

std::vector<RewardKind> KindsOf(const MetaEventReward& reward)
{
    std::vector<RewardKind> kinds;
    if (reward.coin != 0)
        kinds.push_back(RewardKind::Coin);
    if (reward.gold != 0)
        kinds.push_back(RewardKind::Gold);
    if (BagGradeOf(reward.rare) >= 0)
        kinds.push_back(RewardKind::Bag);
    return kinds;
}

int BagGradeOf(ZorvoSocket::RARE_TYPE rare)
{
    // Rarity 1 gives grade 0 and rarity 5 gives grade 4; rarity 0 (-1) and rarity 6 (5, past the
    // five icons) both end as -1.
    const int grade = static_cast<int>(rare) - 1;
    return grade >= 0 && grade < static_cast<int>(IconName_Bag.size()) ? grade : -1;
}

std::string IconNameOf(RewardKind kind, const MetaEventReward& reward)
{
    switch (kind)
    {
    case RewardKind::Coin:
        return IconName_Coin;
    case RewardKind::Gold:
        return IconName_Gold;
    case RewardKind::Bag:
        break;
    }
    const int grade = BagGradeOf(reward.rare);
    return grade < 0 ? std::string() : IconName_Bag[static_cast<size_t>(grade)];
}

std::string AmountOf(RewardKind kind, const MetaEventReward& reward)
{
    if (kind == RewardKind::Coin)
        return std::to_string(reward.coin);
    if (kind == RewardKind::Gold)
        return std::to_string(reward.gold);
    return {};
}

std::string BagNameOf(ZorvoSocket::RARE_TYPE rare)
{
    const int r = static_cast<int>(rare);
    // One rarity wider than the grades: rarity 0 has a name, string 11005, although it has no
    // icon.
    if (r < 0 || r >= static_cast<int>(BagNames.size()))
        return {};
    std::string name;
    if (ZorvoTableManager::Static != nullptr)
        name = ZorvoTableManager::Static->GetString(kBagNameIDBase + r); // "/n" is a line break already
    return name.empty() ? BagNames[static_cast<size_t>(r)] : name;
}

std::optional<MetaEventReward> TierReached(const std::vector<MetaEventReward>& tiers, uint32_t count)
{
    // Walks from the top tier down, so the first match is the highest. With scores 3, 6, 10 and a
    // count of 7, 10 is passed over and 6 returned; a count of 2 gives none.
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it)
        if (it->score <= count)
            return *it;
    return std::nullopt;
}

std::optional<MetaEventReward> NextTier(const std::vector<MetaEventReward>& tiers, uint32_t count)
{
    // With scores 3, 6, 10, a count of 6 gives 10, as an equal score is already reached; a count
    // of 10 gives none.
    for (const MetaEventReward& tier : tiers)
        if (tier.score > count)
            return tier;
    return std::nullopt;
}

namespace
{
std::vector<MetaEventReward> TiersOf(eEVENT_ID event)
{
    if (ZorvoNetData::Static == nullptr)
        return {};
    const std::vector<MetaEventReward>* list = ZorvoNetData::EVENT_INFO().GetEventRewardInfo(event);
    return list ? *list : std::vector<MetaEventReward>{};
}
} // namespace

std::vector<MetaEventReward> SpareTiers()
{
    return TiersOf(eEVENT_ID::SPARE);
}

std::string FormatText(int id, const std::string& fallbackFormat, const ValueList& args)
{
    std::string format;
    if (id > 0 && ZorvoTableManager::Static != nullptr)
        format = ZorvoTableManager::Static->GetString(id);
    if (format.empty())
        format = fallbackFormat;
    return FormatComposite(format, args).value_or(format);
}

void LobbyHooks::ForceActivateLoadDialogue(bool on)
{
    if (forceActivateLoadDialogue)
        forceActivateLoadDialogue(on);
}
} // namespace zorvo::eventmode
