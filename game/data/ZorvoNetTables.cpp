/*
 * Stores the rows of the server tables and builds from them the lists and maps that the lookups
 * read, so a table has to be saved before a lookup can find a row in it. Stage and ball lookups
 * share a pattern: find the row, then return the column named by a selector as a Value. Two savers
 * reach further: the store table passes its visible pin offers on to the pin shop, and the events
 * raise data events that request their reward steps. Pointers to rows lead into the stored tables
 * and do not outlive the next save of that table.
 */
#include "game/data/ZorvoNetTables.h"

#include "engine/platform/GameRandom.h"
#include "game/core/MyGlobals.h"
#include "game/data/DataEvents.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"

#include <algorithm>
#include <random>

namespace zorvo::netdata
{
namespace
{
// Draws from the game's one generator, so a seeded run repeats.
std::mt19937& Random()
{
    return platform::GameRandom::Engine();
}

std::string_view TrimStart(std::string_view s)
{
    // std::isspace is undefined for negative values, which a plain char can give for non-ASCII
    // bytes, hence the cast here and in TrimEnd.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimEnd(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Gathers the row's seven zone columns in column order, leaving out those at 0 or below. Repeats
// stay: 2, 0, 3, 0, 0, 0, 2 becomes {2, 3, 2}.
std::vector<int> OilZones(const ZorvoSocket::AlleyData& row)
{
    std::vector<int> zones;
    for (const int zone : {row.oil_zone1, row.oil_zone2, row.oil_zone3, row.oil_zone4, row.oil_zone5,
                           row.oil_zone6, row.oil_zone7})
        if (zone > 0)
            zones.push_back(zone);
    return zones;
}
} // namespace

// --- StageInfo ---

const ZorvoSocket::AlleyData* StageInfo::Find(int iStageID) const
{
    for (const ZorvoSocket::AlleyData& row : m_arrStageData)
        if (row.alley_id == iStageID)
            return &row;
    return nullptr;
}

int StageInfo::GetSelectedStageID() const
{
    return MyGlobals::TutorialStep > 1 ? m_iSelectedStageID : MyGlobals::TutorialStageID;
}

int StageInfo::GetStageID(int iIndex) const
{
    // Starts at -1 so that the first open row brings the count to 0. With open values 0, 1, 1 and
    // iIndex 1, the count goes -1, 0, 1 and the third row's id is returned.
    int count = -1;
    for (const ZorvoSocket::AlleyData& row : m_arrStageData)
    {
        if (row.open == 1)
            ++count;
        // From index 0 up, a match can only happen on the open row that has just raised the count,
        // because the method returns at once.
        if (count == iIndex)
            return row.alley_id;
    }
    return MyGlobals::AlleyLosAngelesID;
}

std::string StageInfo::GetStageName(std::string_view name, eALLEY_DATA eDataType)
{
    // Without a slash this is npos, and substr(0, npos) then makes the front part the whole name.
    const size_t slash = name.find('/');
    if (eDataType == eALLEY_DATA::NAME_FRONT)
        return std::string(TrimEnd(name.substr(0, slash)));
    if (eDataType == eALLEY_DATA::NAME_BACK && slash != std::string_view::npos)
    {
        std::string_view back = name.substr(slash + 1);
        // The back part ends at a second slash, if there is one. "Alpha / Beta/Gamma" gives
        // "Alpha" as front and "Beta" as back. Blanks at the end of the back part are kept.
        back = back.substr(0, back.find('/'));
        return std::string(TrimStart(back));
    }
    return {};
}

Value StageInfo::GetStageInfo(int iStageID, eALLEY_DATA eDataType) const
{
    const ZorvoSocket::AlleyData* row = Find(iStageID);
    // An unknown stage gives a null Value, so callers must check the kind before they read it as a
    // number or string.
    if (row == nullptr)
        return {};
    // The switch has no default: a selector without a case falls through to the null Value at the
    // end. Each column keeps its own type, so changing a field's type in the row also changes the
    // kind callers receive.
    switch (eDataType)
    {
    case eALLEY_DATA::NAME_FRONT:
    case eALLEY_DATA::NAME_BACK:
        return GetStageName(row->name, eDataType);
    case eALLEY_DATA::OIL_ZONE:
        return Value(OilZones(*row));
    case eALLEY_DATA::DRY_FRICTION:
        return row->dry_zone;
    case eALLEY_DATA::BET_MONEY:
        return row->bet_coin;
    case eALLEY_DATA::WIN_MONEY:
        return row->win_coin;
    case eALLEY_DATA::WIN_TROPHY:
        return row->win_star;
    case eALLEY_DATA::LOSE_TROPHY:
        return row->lose_star;
    case eALLEY_DATA::MAX_TROPHY:
        return row->max_star;
    case eALLEY_DATA::UNLOCK_TROPHY:
        return row->unlock_star;
    case eALLEY_DATA::FRAME:
        return row->frame;
    case eALLEY_DATA::MATCH_TIME:
        return row->match_time;
    case eALLEY_DATA::TURN_TIME:
        return row->turn_time;
    case eALLEY_DATA::TOUR:
        return row->tour;
    case eALLEY_DATA::SCENE_NAME:
        return row->scene;
    case eALLEY_DATA::BGM:
        return row->bgm;
    case eALLEY_DATA::DESCRIPTION:
        return row->description;
    }
    return {};
}

std::string StageInfo::GetDeathMatchSceneName() const
{
    const Value scene = GetStageInfo(m_iDeathMatchSceneID, eALLEY_DATA::SCENE_NAME);
    // An unknown death match stage yields a null Value here, which must not be read as a string;
    // the caller gets an empty name instead.
    return scene.GetKind() == Value::Kind::String ? scene.AsString() : std::string();
}

int StageInfo::GetRandomOilzoneType(int iStageID) const
{
    const ZorvoSocket::AlleyData* row = Find(iStageID);
    if (row == nullptr)
        return 1;
    const std::vector<int> zones = OilZones(*row);
    // Must come before the distribution is built: with no zones, size() - 1 would wrap to the
    // largest size_t and the pick would index outside the list.
    if (zones.empty())
        return 1;
    // Both bounds are inclusive. A zone listed twice is twice as likely, so {2, 3, 2} gives 2 in
    // two draws out of three.
    std::uniform_int_distribution<size_t> pick(0, zones.size() - 1);
    return zones[pick(Random())];
}

int StageInfo::GetTotalStageCount() const
{
    return static_cast<int>(std::count_if(m_arrStageData.begin(), m_arrStageData.end(),
                                          [](const ZorvoSocket::AlleyData& row) { return row.open == 1; }));
}

int StageInfo::GetUnlockStageCount() const
{
    // Without a data model the player counts as having 0 stars, which still unlocks the rows that
    // ask for none.
    const int64_t stars = ZorvoNetData::Static != nullptr ? ZorvoNetData::Static->profile.star() : 0;
    // The open flag plays no part here, so closed rows count too and the result can exceed
    // GetTotalStageCount.
    return static_cast<int>(std::count_if(m_arrStageData.begin(), m_arrStageData.end(),
                                          [stars](const ZorvoSocket::AlleyData& row)
                                          { return row.unlock_star <= stars; }));
}

// Uses the first row of the tour, open or not; later rows of the same tour with another bet are
// not looked at. An unknown tour gives 0.
int StageInfo::GetTourPerBetCoin(int tour) const
{
    for (const ZorvoSocket::AlleyData& row : m_arrStageData)
        if (row.tour == tour)
            return row.bet_coin;
    return 0;
}

// --- Shop and PinShop ---

void Shop::SaveStoreTableInfo(std::vector<ZorvoSocket::Store> rows, PinShop& pinShop)
{
    // The full table keeps invisible rows and rows of other item types, which enter none of the
    // lists by kind.
    m_listTotalStoreDB = std::move(rows);
    // Replaced, not appended: every reconnect saves the table again.
    m_listStorePins.clear();
    m_listStoreGold.clear();
    m_listStoreCoin.clear();
    m_listStoreChest.clear();
    for (const ZorvoSocket::Store& row : m_listTotalStoreDB)
    {
        if (!row.visible)
            continue;
        if (row.item_type == ZorvoSocket::ITEM_TYPE::PIN)
            m_listStorePins.push_back(row);
        else if (row.item_type == ZorvoSocket::ITEM_TYPE::GOLD)
            m_listStoreGold.push_back(row);
        else if (row.item_type == ZorvoSocket::ITEM_TYPE::COIN)
            m_listStoreCoin.push_back(row);
        else if (row.item_type == ZorvoSocket::ITEM_TYPE::CHEST)
            m_listStoreChest.push_back(row);
    }
    // Must follow the loop, since the pin shop copies the list as it stands now. Only visible pin
    // offers get there.
    pinShop.SavePinShopInfo(m_listStorePins);
}

const std::vector<ZorvoSocket::Store>& Shop::GetStoreData(std::string_view itemType) const
{
    if (itemType == ZorvoSocket::ITEM_TYPE::PIN)
        return m_listStorePins;
    if (itemType == ZorvoSocket::ITEM_TYPE::GOLD)
        return m_listStoreGold;
    if (itemType == ZorvoSocket::ITEM_TYPE::COIN)
        return m_listStoreCoin;
    if (itemType == ZorvoSocket::ITEM_TYPE::CHEST)
        return m_listStoreChest;
    return m_listTotalStoreDB;
}

// Several offers may sell the same pin. All offers are kept, while m_listPinItem takes each pin id
// once, in order of first appearance: offers for pins 7, 7, 9 give {7, 9}, so GetPinID(1) is 9 and
// the pin count is 2.
void PinShop::SavePinShopInfo(const std::vector<ZorvoSocket::Store>& offers)
{
    m_listStorePins = offers;
    m_listPinItem.clear();
    for (const ZorvoSocket::Store& offer : offers)
        if (std::find(m_listPinItem.begin(), m_listPinItem.end(), offer.item_id) == m_listPinItem.end())
            m_listPinItem.push_back(offer.item_id);
}

void PinShop::SavePinTableInfo(std::vector<ZorvoSocket::ItemsPins> rows)
{
    m_listTablePins = std::move(rows);
    m_dicTablePins.clear();
    // emplace leaves an existing key alone, so the map has the first row of a repeated pin id
    // while the list still has all of them.
    for (const ZorvoSocket::ItemsPins& row : m_listTablePins)
        m_dicTablePins.emplace(row.pin_id, row);
}

int PinShop::GetPinID(int iIndex) const
{
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    return iIndex >= 0 && static_cast<size_t>(iIndex) < m_listPinItem.size()
               ? m_listPinItem[static_cast<size_t>(iIndex)]
               : 0;
}

std::string PinShop::GetPinName(int iPinID) const
{
    return ZorvoTableManager::Static != nullptr ? ZorvoTableManager::Static->GetString(iPinID)
                                                : std::string();
}

// An empty optional means the pin is not in the table, which sets it apart from a pin whose name
// is empty.
std::optional<std::string> PinShop::GetPinIconName(int iPinID) const
{
    const auto it = m_dicTablePins.find(iPinID);
    return it == m_dicTablePins.end() ? std::nullopt : std::optional<std::string>(it->second.name);
}

int PinShop::GetWinBonus(int iPinID) const
{
    const auto it = m_dicTablePins.find(iPinID);
    return it == m_dicTablePins.end() ? 0 : it->second.win_bonus;
}

int PinShop::GetLoseBonus(int iPinID) const
{
    const auto it = m_dicTablePins.find(iPinID);
    return it == m_dicTablePins.end() ? 0 : it->second.lose_bonus;
}

// Fills one shared member list, so the results for two pins cannot be held side by side: after a
// call for pin 7 and one for pin 9, both references show pin 9. An unknown pin gives an empty
// list.
const std::vector<ZorvoSocket::Store>& PinShop::GetPinSalesVariation(int iPinID)
{
    m_listVariations.clear();
    for (const ZorvoSocket::Store& offer : m_listStorePins)
        if (offer.item_id == iPinID)
            m_listVariations.push_back(offer);
    return m_listVariations;
}

// --- Ball_Shop ---

void Ball_Shop::SaveBowlTable(const std::vector<ZorvoSocket::BallInfo>& rows)
{
    m_dicTotalBallInfo.clear();
    // The outer index creates the ball's level map on its first row; emplace then keeps the first
    // row for each level of that ball.
    for (const ZorvoSocket::BallInfo& row : rows)
        m_dicTotalBallInfo[row.bowl_id].emplace(row.level, row);
}

// Uses find at both steps, so asking for an unknown ball or level does not add empty entries. The
// pointer is valid until SaveBowlTable clears the map.
const ZorvoSocket::BallInfo* Ball_Shop::GetRow(int iBowlID, int iLevel) const
{
    const auto ball = m_dicTotalBallInfo.find(iBowlID);
    if (ball == m_dicTotalBallInfo.end())
        return nullptr;
    const auto level = ball->second.find(iLevel);
    return level == ball->second.end() ? nullptr : &level->second;
}

Value Ball_Shop::GetBowlInfo(int iBowlID, int iLevel, eBALL_DATA eDataType) const
{
    const ZorvoSocket::BallInfo* row = GetRow(iBowlID, iLevel);
    if (row == nullptr)
        return {};
    switch (eDataType)
    {
    case eBALL_DATA::ID:
        return row->bowl_id;
    case eBALL_DATA::LEVEL:
        return row->level;
    case eBALL_DATA::TOUR:
        return row->tour;
    case eBALL_DATA::RARE:
        return row->rare;
    case eBALL_DATA::UPGRADE_COST:
        return row->up_price;
    case eBALL_DATA::UPGRADE_NUM:
        return row->up_num;
    case eBALL_DATA::TYPE:
        return row->type;
    case eBALL_DATA::LBS:
        return row->lbs;
    case eBALL_DATA::POWER_MIN:
        return row->power_min;
    case eBALL_DATA::POWER_MAX:
        return row->power_max;
    case eBALL_DATA::CURVE_MIN:
        return row->curve_min;
    case eBALL_DATA::CURVE_MAX:
        return row->curve_max;
    case eBALL_DATA::ARROW_ANGLE_MIN:
        return row->arrow_angle_min;
    case eBALL_DATA::ARROW_ANGLE_MAX:
        return row->arrow_angle_max;
    // The ARROW_TIME selectors read the row's arrow_speed columns.
    case eBALL_DATA::ARROW_TIME_MIN:
        return row->arrow_speed_min;
    case eBALL_DATA::ARROW_TIME_MAX:
        return row->arrow_speed_max;
    case eBALL_DATA::NAME:
        return row->name;
    case eBALL_DATA::ENTITY:
        return {};
    }
    return {};
}

int Ball_Shop::GetBowlMaxLevel(int iBowlID) const
{
    const auto ball = m_dicTotalBallInfo.find(iBowlID);
    if (ball == m_dicTotalBallInfo.end())
        return 1;
    // The highest level with a real row, whether or not the table starts at level 0.
    int maxLevel = 0;
    // Level 0 rows are skipped: levels 0, 1, 2 and 3 give 3.
    for (const auto& [level, row] : ball->second)
        if (row.level > 0)
            maxLevel = std::max(maxLevel, level);
    // A ball whose only row is level 0 still reports 1, the same as an unknown ball.
    return std::max(maxLevel, 1);
}

// --- ConsumeItem, achievements, missions ---

int ConsumeItem::GetConsumeItemPrice(int itemID) const
{
    // The list stays unset until the first save, and then every price is 0, just as for an unknown
    // item.
    if (!m_arrConsumeItems)
        return 0;
    for (const ZorvoSocket::ItemsConsume& row : *m_arrConsumeItems)
        if (row.consume_id == itemID)
            return row.gold;
    return 0;
}

// Replaces the table only; the player's own progress in m_dicUserAchievement is left as it is.
void AchievementClient::SaveAchievementTableInfo(std::vector<ZorvoSocket::Achievement> rows)
{
    m_listTableAchievement = std::move(rows);
    m_dicTableAchievement.clear();
    for (const ZorvoSocket::Achievement& row : m_listTableAchievement)
        m_dicTableAchievement.emplace(row.ach_id, row);
}

void MissiontClient::SaveMissionTableInfo(std::vector<ZorvoSocket::Mission> rows)
{
    m_listTableMission = std::move(rows);
    m_dicTableMission.clear();
    for (const ZorvoSocket::Mission& row : m_listTableMission)
        m_dicTableMission.emplace(row.mis_id, row);
}

// --- EventInfo ---

void EventInfo::SaveEventInfo(std::vector<ZorvoSocket::MetaEvent> events)
{
    listEventInfo = std::move(events);
    listEventID.clear();
    // The stored rewards have to go before new ones are requested, because SaveEventRewardInfo
    // ignores a list for an id it already holds and the old steps would stay.
    m_dicEventReward.clear();
    // The loop walks listEventInfo while raising events, so nothing reached from here may replace
    // that list.
    for (const ZorvoSocket::MetaEvent& event : listEventInfo)
    {
        // The same event id can occur in several rows; its reward steps are requested once. Ids 4,
        // 4, 6 lead to two requests.
        if (std::find(listEventID.begin(), listEventID.end(), event.event_id) != listEventID.end())
            continue;
        listEventID.push_back(event.event_id);
        RaiseDataEvent(EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST, {event.event_id});
    }
    // Raised once after all the requests, and also when the event list is empty.
    RaiseDataEvent(EVENT_NET_RECEIVE_ALLEY_INFO);
}

void EventInfo::SaveEventRewardInfo(std::vector<ZorvoSocket::MetaEventReward> steps)
{
    // The id comes from the first step, so an empty list cannot be assigned to an event and is
    // dropped.
    if (steps.empty())
        return;
    // Copied out before the list is moved into the map, after which steps may be empty.
    const uint32_t id = steps.front().event_id;
    m_dicEventReward.emplace(id, std::move(steps));
}

std::vector<uint32_t> EventInfo::GetEventIDList() const
{
    // The forced spare event stands in only while no events are stored; one real event is enough
    // to switch it off.
    if (listEventID.empty() && MyGlobals::ForceOpenSpareMode)
        return {static_cast<uint32_t>(eEVENT_ID::SPARE)};
    return listEventID;
}

bool EventInfo::IsOpen(ZorvoSocket::EVENT_TYPE eEventType) const
{
    // With no events stored, the global switch answers for every event type alike.
    if (listEventInfo.empty())
        return MyGlobals::ForceOpenSpareMode;
    // An event is open once its start_seconds has come down to 0 or below: 30 is still closed, 0
    // is open. end_seconds is not consulted, and one matching event is enough.
    return std::any_of(listEventInfo.begin(), listEventInfo.end(),
                       [eEventType](const ZorvoSocket::MetaEvent& e)
                       { return e.event_type == eEventType && e.start_seconds <= 0; });
}

int64_t EventInfo::GetEventTime(ZorvoSocket::EVENT_TYPE eEventType, bool bStartTime) const
{
    // In forced mode the start and end times are the same fixed value, whatever the type.
    if (listEventInfo.empty())
        return MyGlobals::ForceOpenSpareMode ? 10000 : 0;
    // Takes the first event of the type, in stored order. A result of 0 can therefore mean that
    // there is none or that the stored time is 0.
    for (const ZorvoSocket::MetaEvent& event : listEventInfo)
        if (event.event_type == eEventType)
            return bStartTime ? event.start_seconds : event.end_seconds;
    return 0;
}

const std::vector<ZorvoSocket::MetaEventReward>* EventInfo::GetEventRewardInfo(eEVENT_ID eEventID) const
{
    const auto it = m_dicEventReward.find(static_cast<uint32_t>(eEventID));
    return it == m_dicEventReward.end() ? nullptr : &it->second;
}

// --- Reward, Chest, LeagueClient ---

void Reward::SaveRewardTableInfo(const std::vector<ZorvoSocket::Reward>& rows)
{
    m_dicTableReward.clear();
    for (const ZorvoSocket::Reward& row : rows)
        m_dicTableReward.emplace(row.reward_id, row);
}

void Chest::SaveRewardTableInfo(const std::vector<ZorvoSocket::Chest>& rows)
{
    m_dicTableChest.clear();
    m_dicTourPerChest.clear();
    for (const ZorvoSocket::Chest& row : rows)
    {
        m_dicTableChest.emplace(row.chest_id, row);
        // Repeated chest ids are settled per tour here but over the whole table above. If chest 5
        // comes first in tour 1 and again in tour 2, GetChestInfo(5) returns the tour 1 row, while
        // tour 2 still lists its own chest 5.
        m_dicTourPerChest[row.tour].emplace(row.chest_id, row);
    }
}

const ZorvoSocket::Chest* Chest::GetChestInfo(int chestId) const
{
    const auto it = m_dicTableChest.find(chestId);
    return it == m_dicTableChest.end() ? nullptr : &it->second;
}

// Null means that no chest row names this tour; a tour gets its map only together with its first
// chest.
const std::map<int, ZorvoSocket::Chest>* Chest::GetTourPerChestInfo(int tour) const
{
    const auto it = m_dicTourPerChest.find(tour);
    return it == m_dicTourPerChest.end() ? nullptr : &it->second;
}

void LeagueClient::SaveLeagueTableInfo(std::vector<ZorvoSocket::League> rows)
{
    m_listTableLeague = std::move(rows);
    m_dicTableLeague.clear();
    // Filled in arrival order, before the sort. Since the sort is stable, the first list entry of
    // a repeated league is the same row the map holds.
    for (const ZorvoSocket::League& row : m_listTableLeague)
        m_dicTableLeague.emplace(row.league, row);
    std::stable_sort(m_listTableLeague.begin(), m_listTableLeague.end(),
                     [](const ZorvoSocket::League& a, const ZorvoSocket::League& b)
                     { return a.league > b.league; });
}
} // namespace zorvo::netdata
