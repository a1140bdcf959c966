#pragma once
// The lobby economy on the server: everything a player buys, equips, upgrades, opens, earns and
// receives in the lobby, and the standings built from played games.
//
// Handle() answers one lobby request of a signed-in account: the personal store and its refresh,
// purchases (balls, pin sets, store rows, in-app gold whose receipt must verify under the server's
// key), equipping and upgrading balls, the free bag, the victory bag and the five slot bags with
// their timers, gold, ad and coin shortcuts, the side-view ad coin, missions and achievements with
// their rewards, the events and their reward steps, the world, friend, event and league rankings,
// mail with items and expiry, and sign-in links. RecordPlayedGame() is how the game rooms report a
// finished game; SendMail() is how the server gives a player something by mail.
//
// Every change to a balance or an item is one store transaction, checked against the tables (price,
// level, ownership, state) before anything is written, so it happens whole or not at all. Requests a
// client may repeat are idempotent by state: a sold offer, an opened bag, a taken mail, a rewarded
// mission and a used receipt give nothing twice. Refusals carry their result codes (OUT_OF_COIN 41,
// OUT_OF_GOLD 42, OUT_OF_FREEBOX 43, OUT_OF_VICBOX 44, OUT_OF_SLOTBOX 45, OUT_OF_USER_STORE 46,
// INVALID_RECEIPT 90, FAILED 30 for anything else). Every statement binds its values.
//
// Thread-safe: all state is in the store; calls may come from any room's strand.

#include "game/codec/MsgValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace SQLite
{
class Database;
}

namespace zorvo::server
{
class Store;
class EconomyTables;
struct ItemDelta;
struct GoalRow;

struct EconomySettings
{
    // Key of the desktop store stand-in's receipts (SignedToken.h); empty refuses every receipt.
    std::string receiptKey;
    // Key of the sign-in links' tokens; empty refuses every link.
    std::string linkKey;
    // When the event schedule's second 0 is (seconds since the epoch).
    int64_t eventEpoch = 0;
};

// What a game room reports of one finished game of one player.
struct PlayedGame
{
    int64_t account = 0;
    std::string key; // unique per game and player; a game reported twice counts once
    int64_t seconds = 0;
    bool won = false;
    int32_t strikes = 0, spares = 0, turkeys = 0;
    bool perfect = false;
    int64_t starsWon = 0;       // league points
    int32_t eventType = 0;      // 1 spare challenge, 2 strike challenge, 0 none
    int64_t eventScore = 0;     // the challenge's score (best kept)
    int32_t chestId = 0;        // a bag won into a slot (0: none)
    int32_t offeredChestId = 0; // a bag offered for coins after the game (0: none)
};

// One mail to put into an inbox.
struct Mail
{
    std::string sender;
    uint32_t titleId = 0;
    std::string title, content;
    struct Attachment
    {
        std::string itemType;
        int32_t itemId = 0;
        int64_t count = 0;
    };
    std::vector<Attachment> items; // at most three
    int64_t lifetimeSeconds = 7 * 24 * 3600;
};

class Economy
{
public:
    // Balance caps, as the game's (coins 9 999 999 999, gold 50 000 000): grants stop at them.
    static constexpr int64_t kMaxCoin = 9'999'999'999;
    static constexpr int64_t kMaxGold = 50'000'000;

    // `now` gives seconds since the epoch (tests pass a fake clock).
    Economy(Store& store, const EconomyTables& tables, EconomySettings settings,
            std::function<int64_t()> now);

    // The messages to send back to the player (the answer first, then any push) for a lobby request;
    // nothing when `cmd` is not one of the economy's. `data` may be null or malformed (refused).
    std::optional<std::vector<net::MsgValue>> Handle(int64_t account, uint16_t cmd,
                                                     const net::MsgValue* data);

    // Counts a finished game once per key; the pushes for the player (NT_ACHIEVEMENT_ID,
    // NT_MISSION_ID) when goals were reached by it.
    std::vector<net::MsgValue> RecordPlayedGame(const PlayedGame& game);

    // Puts a mail into the account's inbox; its id, or 0 when refused (unknown account, more than
    // three items, an unknown item code).
    int64_t SendMail(int64_t account, const Mail& mail);

    // The answers' result codes.
    static constexpr int64_t kMaxPinsPerKind = 100; // pins of one kind a purchase may reach
    static constexpr int32_t OK = 20;
    static constexpr int32_t FAILED = 30;
    static constexpr int32_t OUT_OF_COIN = 41;
    static constexpr int32_t OUT_OF_GOLD = 42;
    static constexpr int32_t OUT_OF_FREEBOX = 43;
    static constexpr int32_t OUT_OF_VICBOX = 44;
    static constexpr int32_t OUT_OF_SLOTBOX = 45;
    static constexpr int32_t OUT_OF_USER_STORE = 46;
    static constexpr int32_t INVALID_RECEIPT = 90;

private:
    using Db = SQLite::Database;
    using Messages = std::vector<net::MsgValue>;

    // Runs `work` in one transaction; it commits only when work gives OK. FAILED when a statement
    // failed.
    int32_t Run(const std::function<int32_t(Db&)>& work);
    void EnsureStarter(Db& db, int64_t account);

    // Store, purchases, equip, upgrade, ad coin (EconomyShop.cpp).
    Messages UserStore(int64_t account);
    Messages RefreshStore(int64_t account, const net::MsgValue* data);
    Messages BuyBowl(int64_t account, const net::MsgValue* data);
    Messages BuyPins(int64_t account, const net::MsgValue* data);
    Messages BuyItem(int64_t account, const net::MsgValue* data);
    Messages EquipBowl(int64_t account, const net::MsgValue* data);
    Messages EquipPins(int64_t account, const net::MsgValue* data);
    Messages UpgradeBowl(int64_t account, const net::MsgValue* data);
    Messages AdCoin(int64_t account);
    net::MsgValue StoreRecord(Db& db, int64_t account, int64_t now);

    // Bags (EconomyBags.cpp).
    Messages OpenFreeBox(int64_t account, const net::MsgValue* data);
    Messages OpenVicBox(int64_t account);
    Messages SlotBox(int64_t account, uint16_t cmd, const net::MsgValue* data);
    net::MsgValue ChestRecord(Db& db, int64_t account, int64_t now);
    // The bags as they stand (for the answer of a refused request).
    net::MsgValue CurrentChest(int64_t account);
    // The content of a bag, granted into `grants`; the answer's items list.
    net::MsgValue RollChest(Db& db, int64_t account, int32_t chestId, std::vector<ItemDelta>& grants,
                            int64_t& coin, int64_t& gold);
    void EnsureChest(Db& db, int64_t account, int64_t now);
    // A played game's wins toward the victory bag and its won and offered bags.
    void AddGameBags(Db& db, const PlayedGame& game, int64_t now);

    // Missions, achievements, events (EconomyProgress.cpp).
    Messages MissionList(int64_t account);
    Messages MissionReward(int64_t account, const net::MsgValue* data);
    Messages MissionComplete(int64_t account, const net::MsgValue* data);
    Messages AchievementList(int64_t account);
    Messages AchievementReward(int64_t account, const net::MsgValue* data);
    Messages EventList();
    Messages EventRewardList(const net::MsgValue* data);
    net::MsgValue GoalRecord(Db& db, int64_t account, const GoalRow& goal, bool mission, int64_t now);
    int64_t GoalCount(Db& db, int64_t account, const GoalRow& goal, bool mission, int64_t now);

    // Rankings, league, mail, links (EconomySocial.cpp).
    Messages Rank(int64_t account, const net::MsgValue* data);
    Messages RankList(int64_t account, const net::MsgValue* data);
    Messages FriendRankList(int64_t account, const net::MsgValue* data);
    Messages League(int64_t account);
    Messages InboxList(int64_t account);
    Messages InboxGet(int64_t account, const net::MsgValue* data);
    Messages AuthRegist(int64_t account, const net::MsgValue* data);
    Messages AuthExist(const net::MsgValue* data);
    Messages AuthList(int64_t account);
    void CloseSeasons(Db& db, int64_t season);
    int64_t JoinLeague(Db& db, int64_t account, int64_t season);

    Store& m_store;
    const EconomyTables& m_tables;
    const EconomySettings m_settings;
    std::function<int64_t()> m_now;
};
} // namespace zorvo::server
