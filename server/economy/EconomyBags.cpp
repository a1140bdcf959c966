// The free bag, the victory bag and the five slot bags.
//
// Slot states: EMPTY 0, LOCKED 1 (a bag waits for its unlock to be started), UNLOCKING 2 (its timer
// runs; READY once it has run out), READY 3, OFFERED 4 (a bag offered after a game, taken for coins or
// left). One slot unlocks at a time. Gold opens a locked or unlocking bag at once for a price that
// shrinks with the time left; a watched ad takes 30 minutes off a running timer, three times a bag.

#include "game/codec/ZorvoPacket.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyDb.h"
#include "server/economy/EconomyTables.h"

#include <random>

namespace zorvo::server
{
using namespace economy;
using ZorvoSocket::ZorvoPacket;

namespace
{
constexpr int64_t kFreePeriod = 4 * 3600; // one free bag every four hours
constexpr int64_t kFreeMax = 2;           // free bags kept at most
constexpr int64_t kFreeGold = 10;         // the extra free bag for gold
constexpr int64_t kFreeAdsPerDay = 3;
constexpr int64_t kVicGoal = 10; // wins for the victory bag
constexpr int64_t kAdSeconds = 1800;
constexpr int64_t kAdsPerBag = 3;
constexpr int64_t kOfferCoinPerGold = 50; // an offered bag costs its open price in gold times this in coins
constexpr int32_t kFreeRewardRow = 7;     // the reward rows naming the free and the victory bag
constexpr int32_t kVictoryRewardRow = 8;

// These numbers are stored in chest_slots.status and sent as slot_status, so renumbering them
// would change what saved rows and clients mean by them.
enum Slot : int32_t
{
    EMPTY = 0,
    LOCKED = 1,
    UNLOCKING = 2,
    READY = 3,
    OFFERED = 4,
};

// A default SlotRow is an empty slot, which is why assigning SlotRow{} clears one. unlockAt is a
// point in time, not a duration, and is set when the unlock starts; coinPrice is above zero only
// for an offered bag.
struct SlotRow
{
    int32_t status = EMPTY;
    int32_t chestId = 0;
    int64_t unlockAt = 0;
    int64_t ads = 0;
    int64_t coinPrice = 0;
};

// freeAt is the second at which the next free bag comes back; it matters while fewer than kFreeMax
// are kept.
struct ChestState
{
    int64_t freeCnt = 0, freeAt = 0, vicCnt = 0;
    std::array<SlotRow, 5> slots{};
};

// Brings the stored bags up to `now` in memory only; the result is kept when a caller passes it to
// WriteChest. EnsureChest must have run first: with no chests row freeAt stays 0, and the catch-up
// below would hand out the full stock of free bags.
ChestState ReadChest(Db& db, int64_t account, int64_t now)
{
    ChestState s;
    SQLite::Statement q(db, "SELECT free_cnt, free_at, vic_cnt FROM chests WHERE account_idx = ?");
    q.bind(1, account);
    if (q.executeStep())
    {
        s.freeCnt = q.getColumn(0).getInt64();
        s.freeAt = q.getColumn(1).getInt64();
        s.vicCnt = q.getColumn(2).getInt64();
    }
    // Free bags come back one per period while fewer than the most are kept.
    while (s.freeCnt < kFreeMax && now >= s.freeAt)
    {
        // With 0 bags, freeAt 1000 and now 16000, the first round gives bag 1 and moves freeAt to
        // 15400, the second gives bag 2 and moves it to 29800. Stepping from freeAt rather than
        // from now keeps the part of a period already waited.
        ++s.freeCnt;
        s.freeAt += kFreePeriod;
    }
    // A full stock does not collect time: OpenFreeBox starts a whole new period when a bag leaves
    // it, and ChestMap sends 0 as the waiting time.
    if (s.freeCnt >= kFreeMax)
        s.freeAt = std::max(s.freeAt, now);
    SQLite::Statement slots(
        db, "SELECT slot, status, chest_id, unlock_at, ads, coin_price FROM chest_slots WHERE "
            "account_idx = ?");
    slots.bind(1, account);
    while (slots.executeStep())
    {
        // The clamp keeps a stored slot number outside 0 to 4 from indexing past the array. The
        // columns below must stay in the order of SlotRow's fields, since the row is filled by
        // position.
        SlotRow& row = s.slots[static_cast<size_t>(std::clamp(slots.getColumn(0).getInt(), 0, 4))];
        row = SlotRow{slots.getColumn(1).getInt(), slots.getColumn(2).getInt(), slots.getColumn(3).getInt64(),
                      slots.getColumn(4).getInt64(), slots.getColumn(5).getInt64()};
        // A timer that has run out becomes READY here, at the moment of reading, so no background
        // job has to finish unlocks.
        if (row.status == UNLOCKING && now >= row.unlockAt)
            row.status = READY;
    }
    return s;
}

// Writes the whole state back, all five slots included. The state must therefore come from a
// ReadChest in the same transaction, or it would overwrite changes made in between. REPLACE
// deletes the old row first, so a column added to these tables must be added here too or it falls
// back to its default.
void WriteChest(Db& db, int64_t account, const ChestState& s)
{
    SQLite::Statement q(
        db, "INSERT OR REPLACE INTO chests (account_idx, free_cnt, free_at, vic_cnt) VALUES (?, ?, ?, ?)");
    q.bind(1, account);
    q.bind(2, s.freeCnt);
    q.bind(3, s.freeAt);
    q.bind(4, s.vicCnt);
    q.exec();
    for (int i = 0; i < 5; ++i)
    {
        const SlotRow& r = s.slots[static_cast<size_t>(i)];
        SQLite::Statement w(
            db, "INSERT OR REPLACE INTO chest_slots (account_idx, slot, status, chest_id, unlock_at, "
                "ads, coin_price) VALUES (?, ?, ?, ?, ?, ?, ?)");
        w.bind(1, account);
        w.bind(2, i);
        w.bind(3, r.status);
        w.bind(4, r.chestId);
        w.bind(5, r.unlockAt);
        w.bind(6, r.ads);
        w.bind(7, r.coinPrice);
        w.exec();
    }
}

// Seconds left and the gold to open at once.
std::pair<int64_t, int64_t> SlotTimeAndGold(const SlotRow& r, const ChestRow* chest, int64_t now)
{
    // An empty slot or a bag id the tables do not know has no time and no price.
    if (!chest)
        return {0, 0};
    switch (r.status)
    {
    // The timer has not started, so the full time and the full price stand, with at least 1 gold.
    case LOCKED:
    case OFFERED:
        return {chest->timeSec, std::max<int64_t>(1, chest->openGold)};
    case UNLOCKING:
    {
        // The price falls in proportion to the time left and is rounded up. A bag of 12 gold and
        // 10800 seconds costs 4 gold with 3600 seconds left and 5 with 3601. The check on timeSec
        // avoids a division by zero.
        const int64_t left = std::max<int64_t>(0, r.unlockAt - now);
        const int64_t gold =
            chest->timeSec > 0 ? (chest->openGold * left + chest->timeSec - 1) / chest->timeSec : 0;
        // Opening a bag early costs at least 1 gold, even in the last second or for a bag without
        // a time.
        return {left, std::max<int64_t>(1, gold)};
    }
    // EMPTY and READY: nothing to wait for and nothing to pay.
    default:
        return {0, 0};
    }
}

// Builds the "chest" record of the answers. Times go out as seconds left, so the client's clock
// does not matter, and they stay small enough for a Float32, which is exact for whole numbers up
// to 16 777 216 and would round seconds since the epoch.
MsgValue ChestMap(const ChestState& s, const EconomyTables& tables, int64_t now)
{
    const RewardRow* freeRow = tables.Reward(kFreeRewardRow);
    MsgValue::Map m{
        {"free_cnt", U(s.freeCnt)},
        {"free_time", MsgValue::Float32(static_cast<float>(s.freeCnt >= kFreeMax ? 0 : s.freeAt - now))},
        {"free_gold", U(kFreeGold)},
        {"free_id", U(freeRow ? freeRow->itemId : 0)},
        {"vic_cnt", U(s.vicCnt)}};
    // The map is appended to, so these separate loops group the keys: every status, then every id,
    // time, gold price and ad count.
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_status" + std::to_string(i), U(s.slots[static_cast<size_t>(i)].status));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_id" + std::to_string(i), U(s.slots[static_cast<size_t>(i)].chestId));
    std::array<std::pair<int64_t, int64_t>, 5> tg{};
    // Stays 0 when no slot holds an offered bag.
    int64_t offerCoin = 0;
    for (size_t i = 0; i < 5; ++i)
    {
        tg[i] = SlotTimeAndGold(s.slots[i], tables.Chest(s.slots[i].chestId), now);
        if (s.slots[i].status == OFFERED)
            offerCoin = s.slots[i].coinPrice;
    }
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_time" + std::to_string(i),
                       MsgValue::Float32(static_cast<float>(tg[static_cast<size_t>(i)].first)));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_gold" + std::to_string(i), U(tg[static_cast<size_t>(i)].second));
    // The wire has one coin price: the offered bag's, wherever it waits.
    m.emplace_back("slot_coin0", U(offerCoin));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_ad" + std::to_string(i), U(s.slots[static_cast<size_t>(i)].ads));
    return MsgValue(std::move(m));
}
} // namespace

// Gives a new account one free bag, with the next due in four hours. OR IGNORE leaves an existing
// row as it is, so this can run before every read.
void Economy::EnsureChest(Db& db, int64_t account, int64_t now)
{
    SQLite::Statement q(
        db, "INSERT OR IGNORE INTO chests (account_idx, free_cnt, free_at, vic_cnt) VALUES (?, 1, ?, 0)");
    q.bind(1, account);
    q.bind(2, now + kFreePeriod);
    q.exec();
}

// Used after a refusal, once the refused Run has ended, because it starts a transaction of its
// own. For an unknown account the answer keeps the blank record built first.
net::MsgValue Economy::CurrentChest(int64_t account)
{
    const int64_t now = m_now();
    MsgValue chest = ChestMap(ChestState{}, m_tables, now);
    Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            chest = ChestRecord(db, account, now); // keeps a new player's first bag and its timer
            return OK;
        });
    return chest;
}

net::MsgValue Economy::ChestRecord(Db& db, int64_t account, int64_t now)
{
    EnsureChest(db, account, now);
    return ChestMap(ReadChest(db, account, now), m_tables, now);
}

// Works out a bag's content and adds it to grants, coin and gold without writing anything; the
// caller caps the sums and applies them in the same transaction.
net::MsgValue Economy::RollChest(Db& db, int64_t account, int32_t chestId, std::vector<ItemDelta>& grants,
                                 int64_t& coin, int64_t& gold)
{
    MsgValue::Array items;
    const ChestRow* chest = m_tables.Chest(chestId);
    // An unknown bag id yields an empty list and leaves the caller's sums untouched.
    if (!chest)
        return MsgValue(std::move(items));
    // Rarity and tour are forced into range before they are multiplied. Rarity 2 on tour 3 gives
    // (2 + 1) * 100 * 3 = 900 coins, then 4 gold and 6 cards of one ball.
    const int64_t rare = std::clamp(chest->rare, 0, 4);
    const int64_t tour = std::max(chest->tour, 1);
    const int64_t coins = (rare + 1) * 100 * tour;
    coin += coins;
    items.push_back(ItemRecord("CO", 0, 0, 0, coins, 0));
    if (rare >= 2)
    {
        gold += rare * 2;
        items.push_back(ItemRecord("GO", 0, 0, 0, rare * 2, 0));
    }
    // A ball can come out when it is open and its level 1 row belongs to the bag's tour or an
    // earlier one; a ball without a level 1 row is left out.
    std::vector<int32_t> balls;
    for (int32_t id : m_tables.openBalls)
        if (const BowlLevelRow* row = m_tables.Bowl(id, 1); row && row->tour <= tour)
            balls.push_back(id);
    // With no ball to choose from the bag holds coins and perhaps gold. The check also protects
    // the draw below, where size() - 1 would wrap around for an empty list.
    if (!balls.empty())
    {
        // The generator is local to the call, so rooms on different strands share no random state.
        // The distribution includes both ends, hence size() - 1.
        std::mt19937_64 rng(std::random_device{}());
        const int32_t ball = balls[std::uniform_int_distribution<size_t>(0, balls.size() - 1)(rng)];
        const int64_t cards = (rare + 1) * 2;
        ItemDelta delta{"BO", ball, cards, std::nullopt, std::nullopt};
        // An earlier entry in grants is not in the store yet, so ItemIn alone would take the same
        // ball for a new one twice.
        const bool pending =
            std::any_of(grants.begin(), grants.end(),
                        [&](const ItemDelta& d) { return d.itemType == "BO" && d.itemId == ball; });
        // The level is set only for a ball new to the account. For an owned ball it stays unset,
        // so the change adds cards and names no level that could replace an upgraded one.
        if (!pending && !ItemIn(db, account, "BO", ball))
            delta.level = 1;
        grants.push_back(delta);
        items.push_back(ItemRecord("BO", ball, 1, 0, cards, 0));
    }
    return MsgValue(std::move(items));
}

// Opens the free bag in one of three ways: by a watched ad, for gold, or from the stock. Only the
// last one lowers freeCnt. Payment, daily count, content and bag state share one Run, so a refusal
// at any step undoes the earlier ones.
Economy::Messages Economy::OpenFreeBox(int64_t account, const net::MsgValue* data)
{
    bool ad = false, gold = false;
    const int64_t now = m_now();
    MsgValue chest = ChestMap(ChestState{}, m_tables, now), items = MsgValue::EmptyArray();
    int32_t code = FAILED;
    if (ReadRequest(data,
                    [&](const net::MsgFieldReader& in)
                    {
                        in.Read("ad", ad);
                        in.Read("gold", gold);
                    }) &&
        !(ad && gold))
        code = Run(
            [&](Db& db)
            {
                if (!WalletIn(db, account))
                    return FAILED;
                EnsureStarter(db, account);
                EnsureChest(db, account, now);
                ChestState state = ReadChest(db, account, now);
                Change open;
                open.account = account;
                if (ad)
                {
                    // The ad limit counts per UTC day, since DayOf divides seconds since the epoch
                    // by whole days.
                    if (DailyCount(db, account, "free-ad", DayOf(now)) >= kFreeAdsPerDay)
                        return OUT_OF_FREEBOX;
                    BumpDaily(db, account, "free-ad", DayOf(now));
                }
                else if (gold)
                    open.goldDelta = -kFreeGold;
                else
                {
                    if (state.freeCnt <= 0)
                        return OUT_OF_FREEBOX;
                    // The new period must be set before the count drops, while the stock still
                    // shows as full. From 2 bags, the first opening starts the four hours; opening
                    // the second right after leaves that timer running.
                    if (state.freeCnt >= kFreeMax)
                        state.freeAt = now + kFreePeriod;
                    --state.freeCnt;
                }
                // The price is applied on its own, before the content is known. Joined into one
                // change, gold from the bag could pay for opening it. For an ad or a stocked bag
                // this change is empty.
                if (const int32_t paid = CodeOf(m_store.ApplyIn(open)); paid != OK)
                    return paid;
                const RewardRow* row = m_tables.Reward(kFreeRewardRow);
                Change grant;
                grant.account = account;
                items = RollChest(db, account, row ? row->itemId : 0, grant.items, grant.coinDelta,
                                  grant.goldDelta);
                WriteChest(db, account, state);
                chest = ChestMap(state, m_tables, now);
                return CodeOf(m_store.ApplyIn(Capped(db, grant, kMaxCoin, kMaxGold)));
            });
    // The work may have filled items and chest before a later step failed, so both are replaced by
    // what really stands.
    if (code != OK)
    {
        items = MsgValue::EmptyArray();
        chest = CurrentChest(account);
    }
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_OPEN_FREEBOX),
                   {{"res", ResValue(code)}, {"chest", chest}, {"items", items}})};
}

Economy::Messages Economy::OpenVicBox(int64_t account)
{
    const int64_t now = m_now();
    MsgValue chest = ChestMap(ChestState{}, m_tables, now), items = MsgValue::EmptyArray();
    const int32_t code = Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            EnsureStarter(db, account);
            EnsureChest(db, account, now);
            ChestState state = ReadChest(db, account, now);
            if (state.vicCnt < kVicGoal)
                return OUT_OF_VICBOX;
            // AddGameBags stops counting at kVicGoal, so at most one victory bag waits and this
            // brings the count back to 0.
            state.vicCnt -= kVicGoal;
            const RewardRow* row = m_tables.Reward(kVictoryRewardRow);
            Change grant;
            grant.account = account;
            items =
                RollChest(db, account, row ? row->itemId : 0, grant.items, grant.coinDelta, grant.goldDelta);
            WriteChest(db, account, state);
            chest = ChestMap(state, m_tables, now);
            return CodeOf(m_store.ApplyIn(Capped(db, grant, kMaxCoin, kMaxGold)));
        });
    if (code != OK)
    {
        items = MsgValue::EmptyArray();
        chest = CurrentChest(account);
    }
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_OPEN_VICBOX),
                   {{"res", ResValue(code)}, {"chest", chest}, {"items", items}})};
}

// Answers the five slot requests. The switch checks the slot's state, edits it in memory and fills
// `change`; the shared steps after it apply the change and write the slots. A case that returns
// early leaves the store as it was.
Economy::Messages Economy::SlotBox(int64_t account, uint16_t cmd, const net::MsgValue* data)
{
    const auto command = static_cast<ZorvoPacket>(cmd);
    const int64_t now = m_now();
    uint32_t slot = 0;
    bool gold = false;
    MsgValue chest = ChestMap(ChestState{}, m_tables, now), items = MsgValue::EmptyArray();
    int32_t code = FAILED;
    const bool read = ReadRequest(data,
                                  [&](const net::MsgFieldReader& in)
                                  {
                                      in.Read("slot", slot);
                                      // Only the open request is asked for "gold"; reading it for
                                      // the others would refuse them when the key is missing.
                                      if (command == ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX)
                                          in.Read("gold", gold);
                                  });
    // slot is unsigned, so this one test covers the whole range before it is used as an index.
    if (read && slot < 5)
        code = Run(
            [&](Db& db)
            {
                if (!WalletIn(db, account))
                    return FAILED;
                EnsureStarter(db, account);
                EnsureChest(db, account, now);
                ChestState state = ReadChest(db, account, now);
                SlotRow& row = state.slots[slot];
                // May be null, so the cases that use the table row check it first.
                const ChestRow* table = m_tables.Chest(row.chestId);
                Change change;
                change.account = account;
                switch (command)
                {
                case ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX:
                    // ReadChest has already turned finished timers into READY, so only a timer
                    // that still runs blocks another unlock.
                    if (row.status != LOCKED || !table ||
                        std::any_of(state.slots.begin(), state.slots.end(),
                                    [](const SlotRow& r) { return r.status == UNLOCKING; }))
                        return OUT_OF_SLOTBOX;
                    row.status = UNLOCKING;
                    row.unlockAt = now + table->timeSec;
                    break;
                case ZorvoPacket::RQ_LOBBY_AD_SLOTBOX:
                    if (row.status != UNLOCKING || row.ads >= kAdsPerBag)
                        return OUT_OF_SLOTBOX;
                    // With 2000 seconds left, one ad leaves 200 and a second one ends the wait.
                    // The bag turns READY at once, so this answer already shows it.
                    row.unlockAt -= kAdSeconds;
                    ++row.ads;
                    if (now >= row.unlockAt)
                        row.status = READY;
                    break;
                case ZorvoPacket::RQ_LOBBY_BUY_SLOTBOX:
                    if (row.status != OFFERED)
                        return OUT_OF_SLOTBOX;
                    // Charges the price stored when the bag was offered, not one from today's
                    // tables. If the coins are refused after the switch, nothing is written and
                    // the slot stays OFFERED.
                    change.coinDelta = -row.coinPrice;
                    row.status = LOCKED;
                    row.coinPrice = 0;
                    break;
                case ZorvoPacket::RQ_LOBBY_DROP_SLOTBOX:
                    // A bag whose timer was started, or that is ready, cannot be dropped. Dropping
                    // gives nothing back.
                    if (row.status != OFFERED && row.status != LOCKED)
                        return OUT_OF_SLOTBOX;
                    row = SlotRow{};
                    break;
                default: // open
                {
                    // A ready bag opens without charge even when the request says gold; gold
                    // matters only for a bag still locked or unlocking.
                    const bool ready = row.status == READY;
                    const bool early = gold && (row.status == LOCKED || row.status == UNLOCKING);
                    if (!table || (!ready && !early))
                        return OUT_OF_SLOTBOX;
                    if (early)
                        change.goldDelta = -SlotTimeAndGold(row, table, now).second;
                    if (const int32_t paid = CodeOf(m_store.ApplyIn(change)); paid != OK)
                        return paid;
                    // The price has been taken, so the change starts afresh for the content.
                    // Without this the shared ApplyIn below would charge the price a second time.
                    change = Change{};
                    change.account = account;
                    items =
                        RollChest(db, account, row.chestId, change.items, change.coinDelta, change.goldDelta);
                    change = Capped(db, change, kMaxCoin, kMaxGold);
                    // The slot is cleared after the roll, which still needs row.chestId.
                    row = SlotRow{};
                    break;
                }
                }
                if (const int32_t applied = CodeOf(m_store.ApplyIn(change)); applied != OK)
                    return applied;
                WriteChest(db, account, state);
                chest = ChestMap(state, m_tables, now);
                return OK;
            });
    if (code != OK)
    {
        items = MsgValue::EmptyArray();
        chest = CurrentChest(account);
    }
    // Relies on each slot request's answer having the next command number in ZorvoPacket.
    const int32_t answer = cmd + 1;
    if (command == ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX)
        return {
            Answer(answer, {{"res", ResValue(code)}, {"chest", chest}, {"items", items}, {"slot", U(slot)}})};
    return {Answer(answer, {{"res", ResValue(code)}, {"chest", chest}, {"slot", U(slot)}})};
}
} // namespace zorvo::server

namespace zorvo::server
{
// Runs inside the transaction of RecordPlayedGame, which has already turned away a game reported
// twice.
void Economy::AddGameBags(Db& db, const PlayedGame& game, int64_t now)
{
    EnsureChest(db, game.account, now);
    ChestState state = ReadChest(db, game.account, now);
    // Wins stop at 10 until the victory bag is opened; further wins are not saved up for the next
    // one.
    if (game.won)
        state.vicCnt = std::min(state.vicCnt + 1, kVicGoal);
    const auto place = [&](int32_t chestId, int32_t status)
    {
        const ChestRow* chest = m_tables.Chest(chestId);
        if (!chest)
            return;
        for (SlotRow& row : state.slots)
            if (row.status == EMPTY)
            {
                // Takes the first empty slot. An offered bag gets its coin price now: an open
                // price of 12 gold makes 12 * 50 = 600 coins. It holds the slot until it is bought
                // or dropped.
                row = SlotRow{status, chestId, 0, 0,
                              status == OFFERED ? chest->openGold * kOfferCoinPerGold : 0};
                return;
            }
        // Every slot is taken: the bag is not kept (the player sees the full slots before a game).
    };
    // The won bag is placed before the offered one, so it gets the slot when only one is free.
    if (game.chestId)
        place(game.chestId, LOCKED);
    if (game.offeredChestId)
        place(game.offeredChestId, OFFERED);
    WriteChest(db, game.account, state);
}
} // namespace zorvo::server
