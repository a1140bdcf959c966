/*
 * Keeps a player's values, bowls, bags and pins as the server reports them and answers questions
 * about them. Profile rebuilds the bowl and pin lists from one item list and then announces
 * whether a bowl can be upgraded. Ball types, weights and upgrade amounts come from the ball table
 * in ZorvoNetData, so that table has to be saved before an inventory is written. Bags hold copies
 * of owned bowls, are filled through the selected bag index and read as absent until SaveBagInfo
 * has run.
 */
#include "game/data/ZorvoProfile.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyUtil.h"
#include "game/data/DataEvents.h"
#include "game/data/ZorvoNetData.h"

#include <algorithm>
#include <fmt/format.h>

namespace zorvo::netdata
{
namespace
{
// A value of the server ball table, when the data model and the row exist.
Value BallValue(int iBowlID, int iLevel, eBALL_DATA data)
{
    if (ZorvoNetData::Static == nullptr)
        return {};
    return ZorvoNetData::Static->ballShopItems.GetBowlInfo(iBowlID, iLevel, data);
}

float BallLbs(int iBowlID, int iLevel)
{
    const Value lbs = BallValue(iBowlID, iLevel, eBALL_DATA::LBS);
    // A ball without a table row weighs 0, so it adds nothing to a bag's weight.
    return lbs.GetKind() == Value::Kind::Float ? lbs.AsFloat() : 0.0f;
}
} // namespace

Bowl::Bowl(int iBowlId, int iLevel, uint32_t uiAmount, uint32_t uiEquip)
    : m_iBowlId(iBowlId), m_iLevel(iLevel), m_uiAmount(uiAmount), m_uiEquip(uiEquip)
{
    // The type is read from the level 1 row whatever level the bowl has. Without that row, or with
    // a value outside 0 to 2, m_eBowlType keeps its initial value.
    const Value type = BallValue(iBowlId, 1, eBALL_DATA::TYPE);
    if (type.GetKind() == Value::Kind::Int && type.AsInt() >= 0 && type.AsInt() <= 2)
        m_eBowlType = static_cast<eBALL_TYPE>(type.AsInt());
}

const Bowl* InventoryBowl::GetBowl(int iBowlID) const
{
    const auto it = std::find_if(m_listBowl.begin(), m_listBowl.end(),
                                 [iBowlID](const Bowl& b) { return b.m_iBowlId == iBowlID; });
    // Points into m_listBowl, so adding bowls or rewriting the inventory can invalidate it.
    return it == m_listBowl.end() ? nullptr : &*it;
}

Bowl* InventoryBowl::GetBowl(int iBowlID)
{
    // Shares the const search; casting const away is valid because this object is itself not const
    // here.
    return const_cast<Bowl*>(static_cast<const InventoryBowl*>(this)->GetBowl(iBowlID));
}

int InventoryBowl::GetBowlLevel(int iBowlID) const
{
    const Bowl* bowl = GetBowl(iBowlID);
    // The level is limited on reading, not on writing: a stored 0 reads as 1 and a stored 14 as
    // 10. A bowl the player does not own reads as level 1.
    return bowl == nullptr ? 1 : std::clamp(bowl->m_iLevel, 1, 10);
}

void InventoryBowl::SetBowlLevel(int iBowlID, int iLevel)
{
    if (Bowl* bowl = GetBowl(iBowlID))
        bowl->m_iLevel = iLevel;
}

uint32_t InventoryBowl::GetBowlCardAmount(int iBowlID) const
{
    const Bowl* bowl = GetBowl(iBowlID);
    return bowl == nullptr ? 0 : bowl->m_uiAmount;
}

void InventoryBowl::SetBowlCardAmount(int iBowlID, uint32_t uiAmount)
{
    // Cards for a bowl not yet owned add it at level 1, unequipped, whereas SetBowlLevel ignores
    // an unknown bowl.
    if (Bowl* bowl = GetBowl(iBowlID))
        bowl->m_uiAmount = uiAmount;
    else
        AddBowl(Bowl(iBowlID, 1, uiAmount, 0));
}

void InventoryBowl::ApplyPlayedGame()
{
    for (Bowl& bowl : m_listBowl)
        if (bowl.remainToUnlock > 0)
            --bowl.remainToUnlock;
}

int InventoryBowl::GetBowlID(eBALL_SEQUENCE eSequence) const
{
    // Any sequence other than SECOND means the first slot, here and in SetBowlID.
    return eSequence == eBALL_SEQUENCE::SECOND ? m_arrEquipID[1] : m_arrEquipID[0];
}

void InventoryBowl::SetBowlID(eBALL_SEQUENCE eSequence, int iBowlID)
{
    m_arrEquipID[eSequence == eBALL_SEQUENCE::SECOND ? 1 : 0] = iBowlID;
}

bool InventoryBowl::IsBasicFirst(int iBowlID) const
{
    return !m_listBasicBowlID.empty() && m_listBasicBowlID[0] == iBowlID;
}

bool InventoryBowl::IsBasicSecond(int iBowlID) const
{
    return m_listBasicBowlID.size() >= 2 && m_listBasicBowlID[1] == iBowlID;
}

void InventoryBowl::SaveBagInfo()
{
    // Only the first bag starts open. The bags' contents are not touched.
    m_listBagOpenCondition = {true, false, false, false};
    m_bBagsSaved = true;
}

const std::vector<Bowl>* InventoryBowl::Bag(int index) const
{
    if (!m_bBagsSaved || index < 0 || index >= kBagCount)
        return nullptr;
    switch (index)
    {
    case 0:
        return &m_listBowlInBag1;
    case 1:
        return &m_listBowlInBag2;
    case 2:
        return &m_listBowlInBag3;
    // The range check leaves only index 3 for this case while kBagCount is 4; a larger count would
    // send the further indexes to the fourth bag as well.
    default:
        return &m_listBowlInBag4;
    }
}

std::vector<Bowl>* InventoryBowl::Bag(int index)
{
    return const_cast<std::vector<Bowl>*>(static_cast<const InventoryBowl*>(this)->Bag(index));
}

bool InventoryBowl::IsBagOpen(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_listBagOpenCondition.size() &&
           m_listBagOpenCondition[static_cast<size_t>(index)];
}

bool InventoryBowl::IsEachBagHasAtLeastTwoBowl() const
{
    if (!m_bBagsSaved)
        return false;
    for (int i = 0; i < kBagCount; ++i)
        if (IsBagOpen(i) && GetBagBowlCount(i) < 2)
            return false;
    return true;
}

int InventoryBowl::GetIndexOfBagWhichContainsAtLeastTwoBowl() const
{
    // Searches from the last bag down, so the highest open bag with two bowls wins; -1 means there
    // is none.
    for (int i = kBagCount - 1; i >= 0; --i)
        if (IsBagOpen(i) && GetBagBowlCount(i) >= 2)
            return i;
    return -1;
}

const std::vector<Bowl>* InventoryBowl::GetBowlListInBag(int iBagIndex) const
{
    const std::vector<Bowl>* bag = Bag(iBagIndex);
    // An empty bag gives null, just like an absent one, so a returned list has at least one bowl.
    return bag != nullptr && !bag->empty() ? bag : nullptr;
}

int InventoryBowl::GetBagBowlCount(int iBagIndex) const
{
    const std::vector<Bowl>* bag = Bag(iBagIndex);
    return bag == nullptr ? 0 : static_cast<int>(bag->size());
}

float InventoryBowl::GetBagBowlWeight(int iBagIndex) const
{
    const std::vector<Bowl>* bag = Bag(iBagIndex);
    if (bag == nullptr)
        return 0.0f;
    float total = 0.0f;
    // The weight follows the level in the inventory, not the one in the bag's copy, so an upgrade
    // made after packing counts at once.
    for (const Bowl& bowl : *bag)
        total += BallLbs(bowl.m_iBowlId, GetBowlLevel(bowl.m_iBowlId));
    return total;
}

bool InventoryBowl::PushBowlInToBag(int iBowlID)
{
    std::vector<Bowl>* bag = Bag(m_iSelectedBagIndex);
    const Bowl* owned = GetBowl(iBowlID);
    if (bag == nullptr || owned == nullptr)
        return false;
    // The cast is sound only after the check above, since Bag gives null for a negative index.
    const size_t index = static_cast<size_t>(m_iSelectedBagIndex);
    // Counts the new bowl in: with a capacity of 3, a third bowl fits and a fourth is refused.
    if (static_cast<int>(bag->size()) + 1 > m_arrBagCapacity[index])
        return false;
    const float weight = GetBagBowlWeight(m_iSelectedBagIndex) + BallLbs(iBowlID, GetBowlLevel(iBowlID));
    // Reaching the limit exactly is allowed: 20 plus 10 fits a maximum of 30.
    if (weight > m_arrBagMaxWeight[index])
        return false;
    // Stores a copy; later changes to the owned bowl's level or cards do not reach it.
    bag->push_back(*owned);
    return true;
}

bool InventoryBowl::PopBowlFromBag(int iBowlID)
{
    std::vector<Bowl>* bag = Bag(m_iSelectedBagIndex);
    if (bag == nullptr)
        return false;
    const auto it =
        std::find_if(bag->begin(), bag->end(), [iBowlID](const Bowl& b) { return b.m_iBowlId == iBowlID; });
    if (it == bag->end())
        return false;
    // Removes one entry, the first with this id.
    bag->erase(it);
    return true;
}

uint32_t InventoryPin::GetPinAmount(int iPinID) const
{
    for (const Pin& pin : m_listPin)
        if (pin.m_iPinID == iPinID)
            return pin.m_uiAmount;
    return 0;
}

void InventoryPin::WriteInventory(const ZorvoSocket::UserPins& inData)
{
    m_iEquipID = inData.equip;
    m_listPin.clear();
    for (const ZorvoSocket::PinsItem& item : inData.pins)
        m_listPin.emplace_back(item.id, item.qty);
}

void Profile::WriteProfile(const ZorvoSocket::UserInfo& userInfo)
{
    id = userInfo.account_id;
    all_coin = userInfo.all_coin;
    // The name is cut to the game's limit on the way in, so readers of the profile get the
    // shortened one.
    name = WyUtil::TruncateString(userInfo.name, MyGlobals::NicNameMaxLength);
    league = userInfo.league;
    star(userInfo.star);
    gold(userInfo.gold);
    coin(userInfo.coin);
    win = userInfo.win_cnt;
    lose = userInfo.lose_cnt;
    elo = userInfo.elo;
    tour(userInfo.tour);
    country = userInfo.country;
    pic_url = userInfo.pic_url;
    play_count = userInfo.play_cnt;
    win_ratio = userInfo.win_ratio;
    win_straight = userInfo.win_straight;
    spare_count = userInfo.spare_cnt;
    strike_count = userInfo.strike_cnt;
    double_count = userInfo.double_cnt;
    turky_count = userInfo.turky_cnt;
    four_cnt = userInfo.four_cnt;
    five_cnt = userInfo.five_cnt;
    six_cnt = userInfo.six_cnt;
    seven_cnt = userInfo.seven_cnt;
    eight_cnt = userInfo.eight_cnt;
    nine_cnt = userInfo.nine_cnt;
    perfect_cnt = userInfo.perfect_cnt;
    remote = userInfo.remote;
}

void Profile::WriteInventory(const std::vector<ZorvoSocket::UserItem>& listItem)
{
    // The lists and upgrade totals start afresh, or each write would add to the last. The equipped
    // ids are not cleared and change only when the new list marks an equipped item.
    invenBowl.m_listBasicBowlID.clear();
    invenBowl.m_listBowl.clear();
    invenBowl.IsUpdradable = false;
    invenBowl.UpdradableCount = 0;
    invenPin.m_listPin.clear();

    for (const ZorvoSocket::UserItem& item : listItem)
    {
        if (item.item_type == ZorvoSocket::ITEM_TYPE::BOWL)
        {
            invenBowl.AddBowl(Bowl(item.item_id, item.item_level, item.item_qty, item.item_equip));
            if (item.item_equip == 1)
                invenBowl.SetFirstBowlID(item.item_id);
            else if (item.item_equip == 2)
                invenBowl.SetSecondBowlID(item.item_id);
            // Basic bowls are listed in the order they arrive, which decides IsBasicFirst and
            // IsBasicSecond, and they never count as upgradable.
            if (IsBasicBowl(item.item_id))
                invenBowl.m_listBasicBowlID.push_back(item.item_id);
            else
            {
                const Value upNum = BallValue(item.item_id, item.item_level, eBALL_DATA::UPGRADE_NUM);
                // With 10 cards needed, 10 in hand count and 9 do not. A missing row or a need of
                // 0 means no upgrade. The quantity is widened so that a large unsigned value
                // cannot turn negative.
                if (upNum.GetKind() == Value::Kind::Int && upNum.AsInt() > 0 &&
                    static_cast<int64_t>(item.item_qty) >= upNum.AsInt())
                {
                    invenBowl.IsUpdradable = true;
                    ++invenBowl.UpdradableCount;
                }
            }
        }
        else if (item.item_type == ZorvoSocket::ITEM_TYPE::PIN)
        {
            invenPin.m_listPin.emplace_back(item.item_id, item.item_qty);
            if (item.item_equip == 1)
                invenPin.m_iEquipID = item.item_id;
        }
    }
    // Raised once after the whole list, with false as well as true, so listeners also learn that
    // no upgrade is left.
    RaiseDataEvent(EVENT_UI_UPGRADABLE_BOWL_EXIST, {invenBowl.IsUpdradable});
}

const ZorvoSocket::UserAlley* Profile::FindAlley(int iAlley) const
{
    // A list that was never set reads like one without the alley: not participated, 0 stars and 0
    // plays.
    if (!listAlleyParticipateInfo)
        return nullptr;
    for (const ZorvoSocket::UserAlley& alley : *listAlleyParticipateInfo)
        if (alley.alley == iAlley)
            return &alley;
    return nullptr;
}

uint32_t Profile::GetTrophyOfEachAlley(int iAlley) const
{
    const ZorvoSocket::UserAlley* alley = FindAlley(iAlley);
    return alley == nullptr ? 0 : alley->star;
}

bool Profile::IsParticipated(int iAlley) const
{
    // Having a row is what counts, even if its play count is 0.
    return FindAlley(iAlley) != nullptr;
}

uint32_t Profile::GetAlleyPlayCnt(int iAlley) const
{
    const ZorvoSocket::UserAlley* alley = FindAlley(iAlley);
    return alley == nullptr ? 0 : alley->play_cnt;
}

std::string Profile::ToString() const
{
    return fmt::format("id-{}, name-{}, star-{} , gold-{}, coind-{}", id, name, m_star, m_gold, m_coin);
}
} // namespace zorvo::netdata
