#pragma once
// Holders of the server tables in the client data model: each stores the rows it is given and
// answers the rest of the game's lookups. ZorvoNetData owns one of each for the whole run.
//
// Every reconnect saves every table again, so each saver replaces what an earlier save stored:
// lists, maps and the shop's per-kind lists hold exactly the rows of the last save (within one save
// the first row of a repeated key wins). Lookups that find nothing give a null Value, 0 or null.
// Main thread only.

#include "engine/core/Value.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoSocketTables.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::netdata
{
class StageInfo
{
public:
    void SaveStageInfo(std::vector<ZorvoSocket::AlleyData> rows) { m_arrStageData = std::move(rows); }
    void SaveOpenStageInfo(std::vector<ZorvoSocket::AlleyID> ids) { m_arrOpenStageID = std::move(ids); }

    void SetSelectedStageID(int id) { m_iSelectedStageID = id; }
    // The tutorial stage while MyGlobals::TutorialStep is 1 or less.
    int GetSelectedStageID() const;
    // The alley id of the iIndex-th row whose open is 1 (from 0); 10001 past the end.
    int GetStageID(int iIndex) const;
    // Int, float, string or std::vector<int> (OIL_ZONE) as the selector says; null for an unknown stage.
    Value GetStageInfo(int iStageID, eALLEY_DATA eDataType) const;
    // NAME_FRONT: the part before the first '/' without trailing blanks; NAME_BACK: the second part
    // without leading blanks, "" without '/'.
    static std::string GetStageName(std::string_view name, eALLEY_DATA eDataType);
    void SetDeathMatchSceneID(int id) { m_iDeathMatchSceneID = id; }
    std::string GetDeathMatchSceneName() const;
    void SetOilzoneType(int type) { m_iSecectedOilzoneType = type; }
    int GetOilzoneType() const { return m_iSecectedOilzoneType; }
    // A kind drawn uniformly from the stage's oil zones; 1 when it has none or is unknown.
    int GetRandomOilzoneType(int iStageID) const;
    int GetTotalStageCount() const;
    int GetUnlockStageCount() const; // rows whose unlock_star is at most the player's stars
    int GetTourPerBetCoin(int tour) const;

    std::vector<ZorvoSocket::AlleyData> m_arrStageData;
    std::vector<ZorvoSocket::AlleyID> m_arrOpenStageID;
    int m_iSelectedStageID = 10001;
    int m_iSecectedOilzoneType = 0;
    int m_iDeathMatchSceneID = 10001;

private:
    const ZorvoSocket::AlleyData* Find(int iStageID) const;
};

class PinShop
{
public:
    void SavePinTableInfo(std::vector<ZorvoSocket::ItemsPins> rows);
    void SavePinShopInfo(const std::vector<ZorvoSocket::Store>& offers);

    int GetPinID(int iIndex) const; // 0 past the end
    int GetTotalShopPinCount() const { return static_cast<int>(m_listPinItem.size()); }
    // The string-table text whose id is the pin id.
    std::string GetPinName(int iPinID) const;
    std::optional<std::string> GetPinIconName(int iPinID) const;
    int GetWinBonus(int iPinID) const;
    int GetLoseBonus(int iPinID) const;
    // The pin's offers in offer order. The list is reused: the next call overwrites it.
    const std::vector<ZorvoSocket::Store>& GetPinSalesVariation(int iPinID);

    std::vector<ZorvoSocket::Store> m_listStorePins;
    std::vector<ZorvoSocket::ItemsPins> m_listTablePins;
    std::map<int, ZorvoSocket::ItemsPins> m_dicTablePins;
    std::vector<int> m_listPinItem;
    std::vector<ZorvoSocket::Store> m_listVariations;
};

class Shop
{
public:
    // Keeps all rows, and the visible ones by kind; then hands the pin offers to pinShop.
    void SaveStoreTableInfo(std::vector<ZorvoSocket::Store> rows, PinShop& pinShop);
    // The list of "PI", "GO", "CO" or "CH"; every row (invisible ones included) for anything else.
    const std::vector<ZorvoSocket::Store>& GetStoreData(std::string_view itemType) const;

    std::vector<ZorvoSocket::Store> m_listTotalStoreDB;
    std::vector<ZorvoSocket::Store> m_listStorePins, m_listStoreChest, m_listStoreGold, m_listStoreCoin;
};

class Ball_Shop
{
public:
    void SaveBowlTable(const std::vector<ZorvoSocket::BallInfo>& rows);
    // Int, float or string as the selector says; null when the ball or level is unknown, or ENTITY.
    Value GetBowlInfo(int iBowlID, int iLevel, eBALL_DATA eDataType) const;
    const ZorvoSocket::BallInfo* GetRow(int iBowlID, int iLevel) const;
    // The highest level the ball has a row for (rows whose level is above 0); 1 for an unknown ball.
    int GetBowlMaxLevel(int iBowlID) const;

    std::map<int, std::map<int, ZorvoSocket::BallInfo>> m_dicTotalBallInfo;
};

class ConsumeItem
{
public:
    void SaveConsumeItemTable(std::vector<ZorvoSocket::ItemsConsume> rows)
    {
        m_arrConsumeItems = std::move(rows);
    }
    int GetConsumeItemPrice(int itemID) const; // gold; 0 when unknown
    std::optional<std::vector<ZorvoSocket::ItemsConsume>> m_arrConsumeItems;
};

class AchievementClient
{
public:
    void SaveAchievementTableInfo(std::vector<ZorvoSocket::Achievement> rows);
    std::vector<ZorvoSocket::Achievement> m_listTableAchievement;
    std::map<uint32_t, ZorvoSocket::UserAchievement>
        m_dicUserAchievement; // filled by the achievements screen
    std::map<int, ZorvoSocket::Achievement> m_dicTableAchievement;
};

class MissiontClient
{
public:
    void SaveMissionTableInfo(std::vector<ZorvoSocket::Mission> rows);
    std::vector<ZorvoSocket::Mission> m_listTableMission;
    std::map<int, ZorvoSocket::Mission> m_dicTableMission;
};

class EventInfo
{
public:
    // Replaces the events; asks for each distinct event's reward steps
    // (EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST) and then raises EVENT_NET_RECEIVE_ALLEY_INFO.
    void SaveEventInfo(std::vector<ZorvoSocket::MetaEvent> events);
    // Keyed by the first step's event id; a list for a known id is ignored.
    void SaveEventRewardInfo(std::vector<ZorvoSocket::MetaEventReward> steps);

    std::vector<uint32_t> GetEventIDList() const;
    bool IsOpen(ZorvoSocket::EVENT_TYPE eEventType) const;
    int64_t GetEventTime(ZorvoSocket::EVENT_TYPE eEventType, bool bStartTime) const;
    const std::vector<ZorvoSocket::MetaEventReward>* GetEventRewardInfo(eEVENT_ID eEventID) const;

    std::vector<uint32_t> listEventID;
    std::vector<ZorvoSocket::MetaEvent> listEventInfo;
    std::map<uint32_t, std::vector<ZorvoSocket::MetaEventReward>> m_dicEventReward;
};

class Reward
{
public:
    void SaveRewardTableInfo(const std::vector<ZorvoSocket::Reward>& rows);
    std::map<int, ZorvoSocket::Reward> m_dicTableReward;
};

class Chest
{
public:
    void SaveRewardTableInfo(const std::vector<ZorvoSocket::Chest>& rows);
    const ZorvoSocket::Chest* GetChestInfo(int chestId) const;
    const std::map<int, ZorvoSocket::Chest>* GetTourPerChestInfo(int tour) const;

    std::map<int, ZorvoSocket::Chest> m_dicTableChest;
    std::map<int, std::map<int, ZorvoSocket::Chest>> m_dicTourPerChest;
};

class LeagueClient
{
public:
    // Sorted by league number, highest first.
    void SaveLeagueTableInfo(std::vector<ZorvoSocket::League> rows);
    std::vector<ZorvoSocket::League> m_listTableLeague;
    std::map<int, ZorvoSocket::League> m_dicTableLeague;
};
} // namespace zorvo::netdata
