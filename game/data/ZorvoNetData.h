#pragma once
// The client's copy of what the game server has told it: the player's and the current opponent's
// profiles, the server tables (ZorvoNetTables.h) and the stake, scores and results of the current
// match. One instance, a component that lives for the whole run; Static refers to it from its
// creation on, and readers use the class-wide accessors. The server is the authority: the network
// session and the table service overwrite the model, the screens read it. Main thread only.

#include "engine/core/Component.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoNetTables.h"
#include "game/data/ZorvoProfile.h"
#include "game/data/ZorvoSocketMessages.h"

#include <optional>

namespace zorvo
{
class ZorvoNetData : public Component
{
    ZORVO_CLASS(ZorvoNetData, Component)

public:
    using Profile = netdata::Profile;
    using Bowl = netdata::Bowl;
    using Pin = netdata::Pin;
    using InventoryBowl = netdata::InventoryBowl;
    using InventoryPin = netdata::InventoryPin;
    using StageInfo = netdata::StageInfo;
    using Shop = netdata::Shop;
    using PinShop = netdata::PinShop;
    using Ball_Shop = netdata::Ball_Shop;
    using ConsumeItem = netdata::ConsumeItem;
    using AchievementClient = netdata::AchievementClient;
    using MissiontClient = netdata::MissiontClient;
    using EventInfo = netdata::EventInfo;
    using Reward = netdata::Reward;
    using Chest = netdata::Chest;
    using LeagueClient = netdata::LeagueClient;

    // Registers Static and applies the player's defaults.
    ZorvoNetData();
    ~ZorvoNetData() override;

    static inline ZorvoNetData* Static = nullptr;

    // Class-wide accessors; valid while Static is set.
    static Profile& PROFILE() { return Static->profile; }
    static Profile& PROFILE_RIVAL() { return Static->profileRival; }
    static StageInfo& STAGE_INFO() { return Static->stageInfo; }
    static Shop& SHOP_INFO() { return Static->shop; }
    static PinShop& PINSHOP_INFO() { return Static->pinShop; }
    static Ball_Shop& BALL_INFO() { return Static->ballShopItems; }
    static ConsumeItem& CONSUME_ITEM() { return Static->ConsumeItems; }
    static AchievementClient& ACHIEVEMENTCLIENT_INFO() { return Static->achievementClient; }
    static MissiontClient& MISSIONCLIENT_INFO() { return Static->missionClient; }
    static EventInfo& EVENT_INFO() { return Static->eventInfo; }
    static Reward& REWARD_INFO() { return Static->reward; }
    static Chest& CHEST_INFO() { return Static->chest; }
    static LeagueClient& LEAGUECLIENT_INFO() { return Static->league; }

    // The player becomes "Guest" with zero exp, level, stars, rank, gold and coins.
    void SetDefaultInven();

    // A game begins: the results, running totals and item-box bonuses of the game before belong to
    // that game alone (a practice game's end must not show the last online game's records).
    void ForgetGameResults();

    // The game-end text of the player: "win" WIN; "lose" and "giveup" LOSE; anything else DRAW.
    static eGAME_RESULT GameResultFromText(std::string_view text);

    Profile profile;
    Profile profileRival;
    bool loginFirstTime = false;
    bool serverConnected = false;
    int scoreMine = 0, scoreRival = 0;
    uint32_t BonusScoreMine = 0, BonusScoreRival = 0;
    std::optional<ZorvoSocket::MatchDealInfo> matchDealInfo;
    std::optional<ZorvoSocket::GamePlayResult> gameResultMine, gameResultRival;
    eGAME_RESULT gameResult = eGAME_RESULT::WIN;

    StageInfo stageInfo;
    Shop shop;
    PinShop pinShop;
    Ball_Shop ballShopItems;
    ConsumeItem ConsumeItems;
    AchievementClient achievementClient;
    MissiontClient missionClient;
    EventInfo eventInfo;
    Reward reward;
    Chest chest;
    LeagueClient league;
};
} // namespace zorvo
