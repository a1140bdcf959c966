/*
 * Routes an account's lobby, shop, ranking and account-link commands to their handlers and
 * supplies the database helpers they build on. Run puts a piece of work into one store transaction
 * and lets its result code decide: OK commits, every other code rolls back. The helpers that take
 * a Db use the connection Transact hands out, so they belong inside such work. There the store's
 * lock is already held, which is why changes go through ApplyIn and not Apply.
 */
#include "server/economy/Economy.h"

#include "game/codec/ZorvoPacket.h"
#include "server/ServerLog.h"
#include "server/economy/EconomyDb.h"
#include "server/economy/EconomyTables.h"

namespace zorvo::server
{
namespace economy
{
// AlreadyApplied, OutOfItems and NoAccount all become FAILED. A caller that wants to treat a
// repeated key as a success must look at the ChangeResult before converting it.
int32_t CodeOf(ChangeResult result)
{
    switch (result)
    {
    case ChangeResult::Applied:
        return Economy::OK;
    case ChangeResult::OutOfCoin:
        return Economy::OUT_OF_COIN;
    case ChangeResult::OutOfGold:
        return Economy::OUT_OF_GOLD;
    default:
        return Economy::FAILED;
    }
}

std::optional<Wallet> WalletIn(Db& db, int64_t account)
{
    SQLite::Statement q(db, "SELECT coin, gold, star FROM wallets WHERE account_idx = ?");
    q.bind(1, account);
    if (!q.executeStep())
        return std::nullopt;
    return Wallet{q.getColumn(0).getInt64(), q.getColumn(1).getInt64(), q.getColumn(2).getInt64()};
}

// Nothing means that no row exists. A row with a quantity of 0 is still returned, so ownership has
// to be judged by qty and not by the presence of a value.
std::optional<OwnedItem> ItemIn(Db& db, int64_t account, const std::string& type, int32_t id)
{
    SQLite::Statement q(db, "SELECT level, qty, equip FROM items WHERE account_idx = ? AND item_type = ? AND "
                            "item_id = ?");
    q.bind(1, account);
    q.bind(2, type);
    q.bind(3, id);
    if (!q.executeStep())
        return std::nullopt;
    return OwnedItem{type, id, q.getColumn(0).getInt(), q.getColumn(1).getInt64(), q.getColumn(2).getInt()};
}

// Trims gains so that they stop at the limits; costs pass unchanged. With maxCoin 1000 and 950 in
// the wallet, a gain of 100 becomes 50. With 1200 in the wallet the room is -200, which is raised
// to 0, so a balance already over the limit is kept and not cut. Apply the result in the same
// transaction, or the balance it was computed from may have changed.
Change Capped(Db& db, Change change, int64_t maxCoin, int64_t maxGold)
{
    if (const auto wallet = WalletIn(db, change.account))
    {
        if (change.coinDelta > 0)
            change.coinDelta = std::max<int64_t>(0, std::min(change.coinDelta, maxCoin - wallet->coin));
        if (change.goldDelta > 0)
            change.goldDelta = std::max<int64_t>(0, std::min(change.goldDelta, maxGold - wallet->gold));
    }
    return change;
}

// A row stored for another day does not match and counts as 0, so no job has to reset the counters
// at midnight.
int64_t DailyCount(Db& db, int64_t account, const std::string& counter, int64_t day)
{
    SQLite::Statement q(db, "SELECT cnt FROM daily_counts WHERE account_idx = ? AND counter = ? AND day = ?");
    q.bind(1, account);
    q.bind(2, counter);
    q.bind(3, day);
    return q.executeStep() ? q.getColumn(0).getInt64() : 0;
}

// The conflict key leaves out the day, so an account has one row per counter and only the last
// bumped day is remembered. The CASE reads the day as stored before this update: a row with day 10
// and count 3 becomes 4 on day 10, but restarts at 1 on day 11.
void BumpDaily(Db& db, int64_t account, const std::string& counter, int64_t day)
{
    SQLite::Statement q(db,
                        "INSERT INTO daily_counts (account_idx, counter, day, cnt) VALUES (?1, ?2, ?3, 1) "
                        "ON CONFLICT (account_idx, counter) DO UPDATE SET "
                        "cnt = CASE WHEN day = ?3 THEN cnt + 1 ELSE 1 END, day = ?3");
    q.bind(1, account);
    q.bind(2, counter);
    q.bind(3, day);
    q.exec();
}

// Packs its arguments and reads nothing from the store, so the caller has to note the earlier
// quantity before it applies a change.
MsgValue ItemRecord(const std::string& type, int32_t id, int32_t level, int64_t before, int64_t qty,
                    int32_t equip)
{
    return MsgValue(MsgValue::Map{{"item_type", MsgValue(type)},
                                  {"item_id", I(id)},
                                  {"item_level", I(level)},
                                  {"item_before_qty", U(before)},
                                  {"item_qty", U(qty)},
                                  {"item_equip", U(equip)}});
}
} // namespace economy

using ZorvoSocket::ZorvoPacket;

Economy::Economy(Store& store, const EconomyTables& tables, EconomySettings settings,
                 std::function<int64_t()> now)
    : m_store(store), m_tables(tables), m_settings(std::move(settings)), m_now(std::move(now))
{
}

int32_t Economy::Run(const std::function<int32_t(Db&)>& work)
{
    // Starting from FAILED covers a transaction that ends before work returns, for instance when a
    // statement throws.
    int32_t code = FAILED;
    const bool committed = m_store.Transact(
        [&](Db& db)
        {
            code = work(db);
            return code == OK;
        });
    // A refusal such as OUT_OF_COIN is passed on as it is. OK from work without a commit turns
    // into FAILED, so success is never reported for a change that was not stored.
    return committed ? OK : (code == OK ? FAILED : code);
}

void Economy::EnsureStarter(Db&, int64_t account)
{
    // Every player starts with the two basic balls in their slots and the classic pins in use.
    Change starter;
    starter.account = account;
    // The fixed key makes the kit a one-time grant, so this can run on each lobby command: later
    // calls find the key applied and do not reset slots the player has since changed.
    starter.key = "starter-kit";
    // The fields follow ItemDelta: type, id, quantity change, level, equip. The balls therefore
    // get level 1 and slots 1 and 2, and all three quantity changes are 0. OwnedItem has level
    // before quantity, so its order must not be copied here.
    starter.items = {{"BO", 10001, 0, 1, 1}, {"BO", 10002, 0, 1, 2}, {"PI", 30001, 0, 0, 1}};
    m_store.ApplyIn(starter);
}

// An empty optional means that no answer was made here and the caller has to deal with the
// command. That holds for unknown commands and also for the lobby ones that only prepare the
// inventory.
std::optional<std::vector<net::MsgValue>> Economy::Handle(int64_t account, uint16_t cmd,
                                                          const net::MsgValue* data)
{
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::RQ_LOBBY_ENTER:
    case ZorvoPacket::RQ_LOBBY_USER_INVENTORY:
    case ZorvoPacket::RQ_LOBBY_USER_INFO:
        // Answered by the lobby session; the starter kit is in place before it reads the inventory.
        Run(
            [&](Db& db)
            {
                // The wallet row stands for the account: without one the work fails before any
                // item is written.
                if (!economy::WalletIn(db, account))
                    return FAILED;
                EnsureStarter(db, account);
                return OK;
            });
        // Run's code is dropped, so a failed grant does not stop the lobby's answer, and the next
        // of these commands tries it again.
        return std::nullopt;
    case ZorvoPacket::RQ_LOBBY_USER_CHEST:
        return Messages{economy::Answer(static_cast<int32_t>(ZorvoPacket::AK_LOBBY_USER_CHEST),
                                        {{"chest", CurrentChest(account)}})};
    case ZorvoPacket::RQ_LOBBY_USER_STORE:
        return UserStore(account);
    case ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH:
        return RefreshStore(account, data);
    case ZorvoPacket::RQ_LOBBY_BUY_BOWL:
        return BuyBowl(account, data);
    case ZorvoPacket::RQ_LOBBY_BUY_PINS:
        return BuyPins(account, data);
    case ZorvoPacket::RQ_LOBBY_BUY_ITEM:
        return BuyItem(account, data);
    case ZorvoPacket::RQ_LOBBY_EQUIP_BOWL:
        return EquipBowl(account, data);
    case ZorvoPacket::RQ_LOBBY_EQUIP_PINS:
        return EquipPins(account, data);
    case ZorvoPacket::RQ_LOBBY_EQUIP_ITEM:
        // Nothing in the game equips other items; the command is answered, never applied.
        return Messages{economy::Answer(static_cast<int32_t>(ZorvoPacket::AK_LOBBY_EQUIP_ITEM),
                                        {{"res", ResValue(FAILED)}})};
    case ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL:
        return UpgradeBowl(account, data);
    case ZorvoPacket::RQ_LOBBY_OPEN_FREEBOX:
        return OpenFreeBox(account, data);
    case ZorvoPacket::RQ_LOBBY_OPEN_VICBOX:
        return OpenVicBox(account);
    case ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX:
    case ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX:
    case ZorvoPacket::RQ_LOBBY_AD_SLOTBOX:
    case ZorvoPacket::RQ_LOBBY_BUY_SLOTBOX:
    case ZorvoPacket::RQ_LOBBY_DROP_SLOTBOX:
        // Five commands share this handler, so cmd goes along to tell them apart.
        return SlotBox(account, cmd, data);
    case ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN:
        return AdCoin(account);
    case ZorvoPacket::RQ_LOBBY_MISSION_LIST:
        return MissionList(account);
    case ZorvoPacket::RQ_LOBBY_MISSION_REWARD:
        return MissionReward(account, data);
    case ZorvoPacket::RQ_LOBBY_MISSION_COMPLETE:
        return MissionComplete(account, data);
    case ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_LIST:
        return AchievementList(account);
    case ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD:
        return AchievementReward(account, data);
    case ZorvoPacket::RQ_LOBBY_EVENT_LIST:
        return EventList();
    case ZorvoPacket::RQ_LOBBY_EVENT_REWARD_LIST:
        return EventRewardList(data);
    case ZorvoPacket::RQ_COMMON_RANK:
        return Rank(account, data);
    case ZorvoPacket::RQ_COMMON_RANK_LIST:
        return RankList(account, data);
    case ZorvoPacket::RQ_FRIEND_RANK_LIST:
        return FriendRankList(account, data);
    case ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST:
        return League(account);
    case ZorvoPacket::RQ_LOBBY_INBOX_LIST:
        return InboxList(account);
    case ZorvoPacket::RQ_LOBBY_INBOX_GET:
        return InboxGet(account, data);
    case ZorvoPacket::RQ_AUTH_REGIST:
        return AuthRegist(account, data);
    case ZorvoPacket::RQ_AUTH_EXIST:
        return AuthExist(data);
    case ZorvoPacket::RQ_AUTH_LIST:
        return AuthList(account);
    default:
        return std::nullopt;
    }
}
} // namespace zorvo::server
