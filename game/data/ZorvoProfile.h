#pragma once
// A player's profile in the client data model: identity, currencies, counters, balls and pins.
// ZorvoNetData holds two, the player's and the current opponent's; the network session writes them
// from server records and the screens read them. The model enforces no currency cap (the screens
// that add rewards use CurrencyCaps.h). Main thread only.

#include "game/data/DataEnums.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::netdata
{
// One owned ball.
struct Bowl
{
    Bowl() = default;
    // The kind comes from the server ball table's level-1 row; STRAIGHT when the table lacks the ball.
    Bowl(int iBowlId, int iLevel, uint32_t uiAmount, uint32_t uiEquip);

    int m_iBowlId = 0;
    int m_iLevel = 0;
    uint32_t m_uiAmount = 0; // cards held
    uint32_t m_uiEquip = 0;  // 0 none, 1 first slot, 2 second slot
    eBALL_TYPE m_eBowlType = eBALL_TYPE::STRAIGHT;
    int remainToUnlock = 0;
    DateTime recentUsed = MinDateTime();
};

// One owned pin set.
struct Pin
{
    Pin() = default;
    Pin(int iPinID, uint32_t uiAmount) : m_iPinID(iPinID), m_uiAmount(uiAmount) {}

    int m_iPinID = 0;
    uint32_t m_uiAmount = 0;
    DateTime recentUsed = MinDateTime();
};

class InventoryBowl
{
public:
    static constexpr int kBagCount = 4;

    // Owned balls.
    const Bowl* GetBowl(int iBowlID) const; // the first with that id, or null
    Bowl* GetBowl(int iBowlID);
    void AddBowl(Bowl newBowl) { m_listBowl.push_back(std::move(newBowl)); }
    const std::vector<Bowl>& GetBowlList() const { return m_listBowl; }
    int GetBowlLevel(int iBowlID) const; // clamped to 1..10; 1 when not owned
    void SetBowlLevel(int iBowlID, int iLevel);
    uint32_t GetBowlCardAmount(int iBowlID) const;
    // For a ball not owned, adds it at level 1, not equipped.
    void SetBowlCardAmount(int iBowlID, uint32_t uiAmount);
    void ApplyPlayedGame();

    // Equip slots.
    int GetFirstBowlID() const { return m_arrEquipID[0]; }
    int GetSecondBowlID() const { return m_arrEquipID[1]; }
    int GetBowlID(eBALL_SEQUENCE eSequence) const;
    void SetFirstBowlID(int iBowlID) { SetBowlID(eBALL_SEQUENCE::FIRST, iBowlID); }
    void SetSecondBowlID(int iBowlID) { SetBowlID(eBALL_SEQUENCE::SECOND, iBowlID); }
    void SetBowlID(eBALL_SEQUENCE eSequence, int iBowlID);
    bool IsBasicFirst(int iBowlID) const;
    bool IsBasicSecond(int iBowlID) const;

    // Bags. Until SaveBagInfo has run there is no bag: queries give false, 0, null or -1 and the push
    // and pop operations fail.
    int SelectedBagIndex() const { return m_iSelectedBagIndex; }
    void SaveBagInfo();
    bool IsBagOpen(int index) const;
    bool IsEachBagHasAtLeastTwoBowl() const;
    int GetIndexOfBagWhichContainsAtLeastTwoBowl() const;
    const std::vector<Bowl>* GetBowlListInBag(int iBagIndex) const; // null when empty or absent
    int GetBagBowlCount(int iBagIndex) const;
    float GetBagBowlWeight(int iBagIndex) const; // pounds
    bool PushBowlInToBag(int iBowlID);
    bool PopBowlFromBag(int iBowlID);

    std::array<int, 2> m_arrEquipID{10001, 10002};
    std::vector<int> m_listBasicBowlID;
    std::vector<Bowl> m_listBowl;
    bool IsUpdradable = false;
    int UpdradableCount = 0;
    bool m_bIsMine = false; // the player's own inventory (not the opponent's)

    std::vector<bool> m_listBagOpenCondition;
    std::vector<Bowl> m_listBowlInBag1, m_listBowlInBag2, m_listBowlInBag3, m_listBowlInBag4;
    bool m_bBagsSaved = false; // the four bag lists are in use once SaveBagInfo has run
    int m_iSelectedBagIndex = 0;
    std::array<int, kBagCount> m_arrBagCapacity{3, 4, 6, 8};
    std::array<float, kBagCount> m_arrBagMaxWeight{25, 35, 55, 75}; // pounds

private:
    const std::vector<Bowl>* Bag(int index) const;
    std::vector<Bowl>* Bag(int index);
};

class InventoryPin
{
public:
    int GetEquipedPinID() const { return m_iEquipID; }
    void SetEquipedPinID(int iID) { m_iEquipID = iID; }
    uint32_t GetPinAmount(int iPinID) const;
    void WriteInventory(const ZorvoSocket::UserPins& inData);

    int m_iEquipID = 30001; // MyGlobals::DefaultPinID
    std::vector<Pin> m_listPin;
};

class Profile
{
public:
    int64_t star() const { return m_star; }
    void star(int64_t value) { m_star = value; }
    int64_t gold() const { return m_gold; }
    void gold(int64_t value) { m_gold = value; }
    int64_t coin() const { return m_coin; }
    void coin(int64_t value) { m_coin = value; }
    int64_t tour() const { return m_tour; }
    void tour(int64_t value) { m_tour = value; }

    void WriteProfile(const ZorvoSocket::UserInfo& userInfo);
    // Rebuilds the ball and pin lists from the items; raises EVENT_UI_UPGRADABLE_BOWL_EXIST.
    void WriteInventory(const std::vector<ZorvoSocket::UserItem>& listItem);
    void WriteAlleyInfo(std::vector<ZorvoSocket::UserAlley> listAlley)
    {
        listAlleyParticipateInfo = std::move(listAlley);
    }
    void WriteRankInfo(const ZorvoSocket::UserRank& rankInfo) { rank = rankInfo.rank; }

    bool IsAI() const { return remote; }
    uint32_t GetTrophyOfEachAlley(int iAlley) const;
    bool IsParticipated(int iAlley) const;
    uint32_t GetAlleyPlayCnt(int iAlley) const;
    int GetOpenStageCount() const { return static_cast<int>(m_tour); }
    int GetTotalStarCount() const { return static_cast<int>(m_star); }
    std::string ToString() const;

    std::string id;
    std::string name; // at most MyGlobals::NicNameMaxLength characters
    std::string pic_url;
    std::string country;
    uint32_t league = 0;
    int level = 0;
    int64_t rank = 0;
    int64_t exp = 0;
    uint32_t all_coin = 0;
    uint32_t win = 0, lose = 0;
    int elo = 0;
    uint32_t trophy = 0;
    int DoubleMode_BetMoney = 0;
    int iChest_Rare = 0;
    uint32_t play_count = 0;
    float win_ratio = 0.0f;
    uint32_t spare_count = 0, strike_count = 0, double_count = 0, turky_count = 0;
    uint32_t win_straight = 0;
    uint32_t four_cnt = 0, five_cnt = 0, six_cnt = 0, seven_cnt = 0, eight_cnt = 0, nine_cnt = 0,
             perfect_cnt = 0;
    bool remote = false;
    std::optional<std::vector<ZorvoSocket::UserAlley>> listAlleyParticipateInfo; // absent until user info
    std::vector<ZorvoSocket::UserItem> m_listInventory;
    InventoryBowl invenBowl;
    InventoryPin invenPin;

private:
    const ZorvoSocket::UserAlley* FindAlley(int iAlley) const;

    int64_t m_star = 0;
    int64_t m_gold = 0;
    int64_t m_coin = 0; // up to MyGlobals::MaxCoin (9 999 999 999), hence 64 bits
    int64_t m_tour = 0;
};

// Ids below 10100 are the basic balls.
constexpr bool IsBasicBowl(int iBowlID)
{
    return iBowlID < 10100;
}
} // namespace zorvo::netdata
