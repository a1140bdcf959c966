// The personal store and its refresh, purchases, equipping, upgrades and the side-view ad coin.

#include "game/codec/ZorvoPacket.h"
#include "server/Secrets.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyDb.h"
#include "server/economy/EconomyTables.h"
#include "server/economy/SignedToken.h"

#include <array>
#include <random>

namespace zorvo::server
{
using namespace economy;
using ZorvoSocket::ZorvoPacket;

namespace
{
// Counted in seconds from the moment the offers were last drawn, not from fixed hours of the day:
// CurrentStore compares it with refreshedAt, and StoreMap turns it into the time left.
constexpr int64_t kStorePeriod = 8 * 3600; // a free refresh of the offers
// Both the charge in RefreshStore and the price shown by StoreMap use this step times (paid + 1),
// so the two formulas must change together or the client shows a price it isn't charged.
constexpr int64_t kRefreshGoldStep = 10;   // a paid refresh costs 10, 20, 30... gold in one period
constexpr int64_t kStoreAdsPerDay = 3;
constexpr int64_t kAdCoin = 50;
// Counts grants, not coins: 5 grants of kAdCoin = 50 come to at most 250 coins a day.
constexpr int64_t kAdCoinsPerDay = 5;
// Cards and gold of an offer by the ball's rarity.
constexpr std::array<int64_t, 5> kOfferCards{10, 5, 2, 1, 1};
// Indexed by the same clamped rarity as kOfferCards, so both arrays need an entry for 0 to 4.
// Rarity 2, for example, gives 2 cards for 40 gold.
constexpr std::array<int64_t, 5> kOfferGold{10, 20, 40, 80, 160};

// One slot of the store. The gold is the price of the whole slot, not of one card, since BuyBowl
// charges it once for all qty cards. A qty of 0 marks a slot that is sold or was never filled.
struct Offer
{
    int64_t item = 0, gold = 0, qty = 0;
};

// Draws the offers by shuffling a copy of the open balls and taking the first three, so no list
// entry is drawn twice. With fewer than three open balls the remaining slots stay all zero, and
// BuyBowl can't match them because it asks for qty > 0.
std::array<Offer, 3> PickOffers(const EconomyTables& tables)
{
    std::array<Offer, 3> offers{};
    std::vector<int32_t> balls = tables.openBalls;
    std::mt19937_64 rng(std::random_device{}());
    std::shuffle(balls.begin(), balls.end(), rng);
    for (size_t i = 0; i < offers.size() && i < balls.size(); ++i)
    {
        const BowlLevelRow* row = tables.Bowl(balls[i], 1);
        // A ball without a level 1 row counts as rarity 0, and the clamp keeps any table value
        // inside the two price arrays: a rarity of 7 is priced as 4.
        const size_t rare = static_cast<size_t>(std::clamp(row ? row->rare : 0, 0, 4));
        offers[i] = Offer{balls[i], kOfferGold[rare], kOfferCards[rare]};
    }
    return offers;
}

// Writes the whole row, so the caller must pass the values it wants to keep as well as the changed
// ones. After a purchase or a paid refresh that means handing back the old refreshedAt, or the
// free refresh would move.
void WriteOffers(Db& db, int64_t account, const std::array<Offer, 3>& o, int64_t refreshedAt, int64_t paid)
{
    SQLite::Statement q(
        db, "INSERT OR REPLACE INTO user_stores (account_idx, item1, item1_gold, item1_qty, item2, "
            "item2_gold, item2_qty, item3, item3_gold, item3_qty, refreshed_at, paid_refreshes) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, account);
    // Parameter 1 is the account. The three offers then take 2 to 10 in the column order of the
    // INSERT, which leaves 11 and 12 for the two values bound after the loop.
    int index = 2;
    for (const Offer& offer : o)
    {
        q.bind(index++, offer.item);
        q.bind(index++, offer.gold);
        q.bind(index++, offer.qty);
    }
    q.bind(11, refreshedAt);
    q.bind(12, paid);
    q.exec();
}

// The stored row in memory. The value-initialized form, with empty offers and zero counters, also
// serves UserStore and RefreshStore as the answer when the request fails.
struct StoreRowState
{
    std::array<Offer, 3> offers{};
    int64_t refreshedAt = 0;
    int64_t paid = 0;
};

// Gives the row as it was saved, without looking at its age, and nullopt for an account that has
// none yet. CurrentStore decides whether the result is still valid.
std::optional<StoreRowState> ReadStore(Db& db, int64_t account)
{
    SQLite::Statement q(
        db, "SELECT item1, item1_gold, item1_qty, item2, item2_gold, item2_qty, item3, item3_gold, "
            "item3_qty, refreshed_at, paid_refreshes FROM user_stores WHERE account_idx = ?");
    q.bind(1, account);
    if (!q.executeStep())
        return std::nullopt;
    StoreRowState s;
    // Offer i starts at column i * 3, so the second offer reads columns 3, 4 and 5. The time and
    // the paid count follow at 9 and 10.
    for (int i = 0; i < 3; ++i)
        s.offers[i] = Offer{q.getColumn(i * 3).getInt64(), q.getColumn(i * 3 + 1).getInt64(),
                            q.getColumn(i * 3 + 2).getInt64()};
    s.refreshedAt = q.getColumn(9).getInt64();
    s.paid = q.getColumn(10).getInt64();
    return s;
}

// The store as it stands now: new offers when there are none or the period has passed.
StoreRowState CurrentStore(Db& db, const EconomyTables& tables, int64_t account, int64_t now)
{
    // The period ends exactly at refreshedAt + 28800: offers drawn at 100000 still stand at 128799
    // and are replaced at 128800. The new period starts at now rather than at the old end, and its
    // paid count is back to 0, so the next paid refresh costs 10 again.
    auto state = ReadStore(db, account);
    if (!state || now >= state->refreshedAt + kStorePeriod)
    {
        state = StoreRowState{PickOffers(tables), now, 0};
        WriteOffers(db, account, state->offers, now, 0);
    }
    return *state;
}

// Builds the store part of the answers. The keys are added in groups, first the three items, then
// their gold, then their quantities, and the three loops keep that order.
MsgValue StoreMap(const StoreRowState& s, int64_t now)
{
    MsgValue::Map m;
    for (int i = 0; i < 3; ++i)
        m.emplace_back("item" + std::to_string(i + 1), U(s.offers[i].item));
    for (int i = 0; i < 3; ++i)
        m.emplace_back("item" + std::to_string(i + 1) + "_gold", U(s.offers[i].gold));
    for (int i = 0; i < 3; ++i)
        m.emplace_back("item" + std::to_string(i + 1) + "_qty", U(s.offers[i].qty));
    // Despite its key this is not a date but the number of seconds until the next free refresh.
    m.emplace_back("reflash_date", MsgValue::Float32(static_cast<float>(s.refreshedAt + kStorePeriod - now)));
    m.emplace_back("reflash_cnt", U(s.paid));
    // The price of the next paid refresh, not of the last one: after two paid refreshes it shows
    // 10 * 3 = 30.
    m.emplace_back("reflash_gold", U(kRefreshGoldStep * (s.paid + 1)));
    return MsgValue(std::move(m));
}

MsgValue ResOnly(ZorvoPacket answer, int32_t code)
{
    return Answer(Cmd(answer), {{"res", ResValue(code)}});
}
} // namespace

// Can write as well as read, because CurrentStore saves new offers when the old ones have run out.
// The caller therefore has to be inside a database run that may change data.
net::MsgValue Economy::StoreRecord(Db& db, int64_t account, int64_t now)
{
    return StoreMap(CurrentStore(db, m_tables, account, now), now);
}

// The answer carries no result code. An account without a wallet gets the empty store prepared
// before the run.
Economy::Messages Economy::UserStore(int64_t account)
{
    const int64_t now = m_now();
    MsgValue store = StoreMap(StoreRowState{}, now);
    Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            EnsureStarter(db, account);
            store = StoreRecord(db, account, now);
            return OK;
        });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_USER_STORE), {{"store", store}})};
}

// Replaces the three offers before the free refresh is due, paid either with a watched ad or with
// gold. The period itself is not restarted, so the free refresh still comes at its old time. On
// failure the answer holds the empty store, not the player's current one.
Economy::Messages Economy::RefreshStore(int64_t account, const net::MsgValue* data)
{
    const int64_t now = m_now();
    bool ad = false;
    MsgValue store = StoreMap(StoreRowState{}, now);
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("ad", ad); }))
        code = Run(
            [&](Db& db)
            {
                if (!WalletIn(db, account))
                    return FAILED;
                // Must come before the price is worked out: if the period has just passed, this
                // resets the paid count, and the player is charged 10 gold instead of the higher
                // price of the old period.
                StoreRowState state = CurrentStore(db, m_tables, account, now);
                if (ad)
                {
                    // The count is read before it is raised, so counts 0, 1 and 2 pass and the
                    // fourth ad refresh of the day fails. An ad refresh leaves state.paid alone
                    // and so doesn't make the next gold refresh dearer.
                    if (DailyCount(db, account, "store-ad", DayOf(now)) >= kStoreAdsPerDay)
                        return FAILED;
                    BumpDaily(db, account, "store-ad", DayOf(now));
                }
                else
                {
                    Change pay;
                    pay.account = account;
                    pay.goldDelta = -kRefreshGoldStep * (state.paid + 1);
                    // The offers are drawn and saved only after the payment went through; any
                    // other code goes back to the client as it is.
                    if (const int32_t paid = CodeOf(m_store.ApplyIn(pay)); paid != OK)
                        return paid;
                    ++state.paid;
                }
                state.offers = PickOffers(m_tables);
                WriteOffers(db, account, state.offers, state.refreshedAt, state.paid);
                store = StoreMap(state, now);
                return OK;
            });
    return {
        Answer(Cmd(ZorvoPacket::AK_LOBBY_USER_STORE_REFLASH), {{"res", ResValue(code)}, {"store", store}})};
}

// Sells one slot of the player's own store. The client names the ball, not the slot or the price;
// both come from the saved offers, so a price sent by a client has no effect.
Economy::Messages Economy::BuyBowl(int64_t account, const net::MsgValue* data)
{
    int32_t item = 0;
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("item", item); }))
        code = Run(
            [&](Db& db)
            {
                if (!WalletIn(db, account))
                    return FAILED;
                EnsureStarter(db, account);
                const int64_t now = m_now();
                // Offers are looked up as they stand now. If the period ran out while the player
                // was looking at the store, they are redrawn here, and a ball that is no longer
                // among them ends in OUT_OF_USER_STORE.
                StoreRowState state = CurrentStore(db, m_tables, account, now);
                auto offer = std::find_if(state.offers.begin(), state.offers.end(),
                                          [&](const Offer& o) { return o.item == item && o.qty > 0; });
                if (offer == state.offers.end())
                    return OUT_OF_USER_STORE;
                Change buy;
                buy.account = account;
                buy.goldDelta = -offer->gold;
                // The level is left unset for a ball the player already has, so that more cards
                // don't touch its level. Only a first purchase sets it, to 1.
                ItemDelta cards{"BO", item, offer->qty, std::nullopt, std::nullopt};
                if (!ItemIn(db, account, "BO", item))
                    cards.level = 1;
                buy.items.push_back(cards);
                if (const int32_t paid = CodeOf(m_store.ApplyIn(buy)); paid != OK)
                    return paid;
                // The iterator points into state.offers, so this changes the state that is written
                // back on the next line.
                offer->qty = 0; // sold: a repeated request finds no offer and pays nothing
                WriteOffers(db, account, state.offers, state.refreshedAt, state.paid);
                return OK;
            });
    return {ResOnly(ZorvoPacket::AK_LOBBY_BUY_BOWL, code)};
}

// Sells a set of pins from the fixed store table. The row is checked before the run starts: it
// must be visible, be of type PI, name a known pin and hold a positive quantity.
Economy::Messages Economy::BuyPins(int64_t account, const net::MsgValue* data)
{
    int32_t storeId = 0;
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("item", storeId); }))
    {
        const StoreRow* row = m_tables.Store(storeId);
        if (row && row->visible && row->itemType == "PI" && m_tables.Pin(row->itemId) && row->qty > 0)
            code = Run(
                [&](Db& db)
                {
                    if (!WalletIn(db, account))
                        return FAILED;
                    EnsureStarter(db, account);
                    // A player holds at most kMaxPinsPerKind of a kind; a set that would pass it is
                    // not sold (the client checks first; this holds for any client).
                    if (const auto owned = ItemIn(db, account, "PI", row->itemId);
                        owned && owned->qty + row->qty > kMaxPinsPerKind)
                        return FAILED;
                    // Price and pins travel in one Change, so a single ApplyIn call decides on
                    // both and its code becomes the answer.
                    Change buy;
                    buy.account = account;
                    buy.goldDelta = -row->gold;
                    buy.coinDelta = -row->coin;
                    buy.items.push_back({"PI", row->itemId, row->qty, std::nullopt, std::nullopt});
                    return CodeOf(m_store.ApplyIn(buy));
                });
    }
    return {ResOnly(ZorvoPacket::AK_LOBBY_BUY_PINS, code)};
}

// Sells coins, gold, pins or chests from the store table, for money with a signed receipt or for
// gold and coins. The lambda first settles the payment, then collects the goods in the same Change
// and applies them. Chest contents go out as an extra message behind the answer.
Economy::Messages Economy::BuyItem(int64_t account, const net::MsgValue* data)
{
    std::string type;
    int32_t storeId = 0;
    std::string receipt;
    int32_t code = FAILED;
    Messages pushes;
    const bool read = ReadRequest(data,
                                  [&](const net::MsgFieldReader& in)
                                  {
                                      in.Read("type", type);
                                      in.Read("item", storeId);
                                      in.Read("receipt", receipt);
                                  });
    // The type sent by the client must agree with the row's own type. What is given afterwards
    // depends on the row alone.
    const StoreRow* row = read ? m_tables.Store(storeId) : nullptr;
    if (row && row->visible && row->itemType == type && row->qty > 0)
    {
        const int64_t now = m_now();
        code = Run(
            [&](Db& db)
            {
                // This list lives outside the lambda, so it is emptied first; should the body be
                // run again, the chest message would otherwise be in it twice.
                pushes.clear();
                if (!WalletIn(db, account))
                    return FAILED;
                EnsureStarter(db, account);
                Change buy;
                buy.account = account;
                if (row->cash > 0)
                {
                    // Bought with money: only a receipt that the store stand-in signed for this row's
                    // product counts, and only once.
                    const auto fields = VerifyToken(m_settings.receiptKey, receipt);
                    // The first field of the token has to name this row's product. A row with an
                    // empty product id is refused outright, since an empty field in a token would
                    // otherwise match it.
                    if (!fields || fields->first != row->productId || row->productId.empty())
                        return INVALID_RECEIPT;
                    // The receipt is remembered by its hash, which is the key for finding a second
                    // use.
                    const std::string hash = Sha256Hex(receipt);
                    SQLite::Statement used(db, "SELECT account_idx FROM receipts WHERE receipt_hash = ?");
                    used.bind(1, hash);
                    // The same account sending its receipt again gets OK but no goods, and no
                    // chest message because pushes is still empty. That lets a client repeat a
                    // request whose answer was lost. From another account the receipt is invalid.
                    if (used.executeStep())
                        return used.getColumn(0).getInt64() == account ? OK : INVALID_RECEIPT;
                    SQLite::Statement keep(
                        db, "INSERT INTO receipts (receipt_hash, account_idx, store_id, used_at) "
                            "VALUES (?, ?, ?, ?)");
                    keep.bind(1, hash);
                    keep.bind(2, account);
                    keep.bind(3, storeId);
                    keep.bind(4, now);
                    keep.exec();
                }
                else
                {
                    buy.goldDelta = -row->gold;
                    buy.coinDelta = -row->coin;
                    if (const int32_t paid = CodeOf(m_store.ApplyIn(buy)); paid != OK)
                        return paid;
                    // The price has been taken by now. Without this reset the second ApplyIn below
                    // would charge it again together with the goods.
                    buy.goldDelta = buy.coinDelta = 0;
                }
                if (row->itemType == "CO")
                    buy.coinDelta = row->qty;
                else if (row->itemType == "GO")
                    buy.goldDelta = row->qty;
                else if (row->itemType == "PI" && m_tables.Pin(row->itemId))
                    buy.items.push_back({"PI", row->itemId, row->qty, std::nullopt, std::nullopt});
                else if (row->itemType == "CH" && m_tables.Chest(row->itemId))
                {
                    MsgValue::Array groups;
                    // A row with quantity 3 rolls the chest three times. The rolls add up in buy,
                    // while each one also gets its own group in the message, so the client can
                    // show the chests one by one.
                    for (int64_t i = 0; i < row->qty; ++i)
                    {
                        const MsgValue items =
                            RollChest(db, account, row->itemId, buy.items, buy.coinDelta, buy.goldDelta);
                        groups.emplace_back(
                            MsgValue::Map{{"rare", I(m_tables.Chest(row->itemId)->rare)}, {"items", items}});
                    }
                    pushes.push_back(Answer(Cmd(ZorvoPacket::NT_REWARD_ID),
                                            {{"id", U(9)}, {"items", MsgValue(std::move(groups))}}));
                }
                else
                    return FAILED;
                return CodeOf(m_store.ApplyIn(Capped(db, buy, kMaxCoin, kMaxGold)));
            });
    }
    Messages out{
        Answer(Cmd(ZorvoPacket::AK_LOBBY_BUY_ITEM), {{"res", ResValue(code)}, {"storeid", U(storeId)}})};
    // The chest message follows the answer, and only after a successful purchase; a failed one
    // must not announce items that weren't given.
    if (code == OK)
        out.insert(out.end(), pushes.begin(), pushes.end());
    return out;
}

// Puts an owned ball into slot 1 or 2; an equip value of 0 means the ball is in neither. Other
// slot numbers are refused before the database is touched, and the answer then carries the zeroed
// record.
Economy::Messages Economy::EquipBowl(int64_t account, const net::MsgValue* data)
{
    int32_t bowl = 0, equip = 0;
    MsgValue record = ItemRecord("BO", 0, 0, 0, 0, 0);
    int32_t code = FAILED;
    if (ReadRequest(data,
                    [&](const net::MsgFieldReader& in)
                    {
                        in.Read("bowl", bowl);
                        in.Read("equip", equip);
                    }) &&
        (equip == 1 || equip == 2))
        code = Run(
            [&](Db& db)
            {
                EnsureStarter(db, account);
                const auto owned = ItemIn(db, account, "BO", bowl);
                if (!owned)
                    return FAILED;
                // Maps slot 1 to 2 and slot 2 to 1.
                const int32_t other = 3 - equip;
                // A ball in the other slot moves into this one: the ball that held this slot takes its
                // place (a swap), so neither slot is ever empty or doubled.
                SQLite::Statement move(
                    db, "UPDATE items SET equip = ? WHERE account_idx = ? AND item_type = 'BO' "
                        "AND equip = ? AND item_id <> ?");
                // Say A is in slot 1 and B in slot 2, and A is put into 2: B gets slot 1 here,
                // then A gets slot 2 below. If A came from neither slot, B goes to 0 instead. If A
                // is already in the requested slot, the item_id condition leaves it out of this
                // update.
                move.bind(1, owned->equip == other ? other : 0);
                move.bind(2, account);
                move.bind(3, equip);
                move.bind(4, bowl);
                move.exec();
                SQLite::Statement set(
                    db, "UPDATE items SET equip = ? WHERE account_idx = ? AND item_type = 'BO' AND "
                        "item_id = ?");
                set.bind(1, equip);
                set.bind(2, account);
                set.bind(3, bowl);
                set.exec();
                // The count is passed twice because the record holds it before and after the
                // action, and equipping uses no cards. UpgradeBowl passes two different values
                // here.
                record = ItemRecord("BO", bowl, owned->level, owned->qty, owned->qty, equip);
                return OK;
            });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_EQUIP_BOWL), {{"res", ResValue(code)}, {"bowl", record}})};
}

// Makes one owned pin kind the equipped one. The pin must be in the tables, and the player must
// have at least one left.
Economy::Messages Economy::EquipPins(int64_t account, const net::MsgValue* data)
{
    int32_t pin = 0;
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("item", pin); }) && m_tables.Pin(pin))
        code = Run(
            [&](Db& db)
            {
                EnsureStarter(db, account);
                const auto owned = ItemIn(db, account, "PI", pin);
                // Pin 30001 is the exception: it can be equipped with a count of 0, though the
                // player still needs a row for it.
                if (!owned || (owned->qty <= 0 && pin != 30001))
                    return FAILED;
                // One statement sets the chosen pin to 1 and the player's other pins to 0, so
                // there is no moment with two equipped or none.
                SQLite::Statement clear(db,
                                        "UPDATE items SET equip = CASE WHEN item_id = ? THEN 1 ELSE 0 END "
                                        "WHERE account_idx = ? AND item_type = 'PI'");
                clear.bind(1, pin);
                clear.bind(2, account);
                clear.exec();
                return OK;
            });
    return {ResOnly(ZorvoPacket::AK_LOBBY_EQUIP_PINS, code)};
}

// Raises a ball by one level for cards and coins. The table row of the current level holds the
// cost of the step to the next one.
Economy::Messages Economy::UpgradeBowl(int64_t account, const net::MsgValue* data)
{
    int32_t bowl = 0;
    MsgValue record = ItemRecord("BO", 0, 0, 0, 0, 0);
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("bowl", bowl); }))
        code = Run(
            [&](Db& db)
            {
                EnsureStarter(db, account);
                const auto owned = ItemIn(db, account, "BO", bowl);
                if (!owned)
                    return FAILED;
                // A stored level below 1 is treated as 1, so such a ball goes to level 2 with its
                // first upgrade.
                const int32_t level = std::max(owned->level, 1);
                const BowlLevelRow* row = m_tables.Bowl(bowl, level);
                // Refuses a ball at its highest level, a row without a card cost, and a player
                // with too few cards. With 12 cards and an upNum of 10 the upgrade passes and
                // leaves 2.
                if (!row || level >= m_tables.MaxLevel(bowl) || row->upNum <= 0 || owned->qty < row->upNum)
                    return FAILED;
                Change up;
                up.account = account;
                up.coinDelta = -row->upPrice;
                up.items.push_back({"BO", bowl, -row->upNum, level + 1, std::nullopt});
                if (const int32_t paid = CodeOf(m_store.ApplyIn(up)); paid != OK)
                    return paid;
                record = ItemRecord("BO", bowl, level + 1, owned->qty, owned->qty - row->upNum, owned->equip);
                return OK;
            });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_UPGRADE_BOWL), {{"res", ResValue(code)}, {"bowl", record}})};
}

// Grants the coins for one watched ad, up to the daily limit, which is counted apart from the
// store's ad refreshes.
Economy::Messages Economy::AdCoin(int64_t account)
{
    int64_t granted = 0;
    const int64_t day = DayOf(m_now());
    const int32_t code = Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account) || DailyCount(db, account, "ad-coin", day) >= kAdCoinsPerDay)
                return FAILED;
            BumpDaily(db, account, "ad-coin", day);
            Change grant;
            grant.account = account;
            grant.coinDelta = kAdCoin;
            grant = Capped(db, grant, kMaxCoin, kMaxGold);
            // Taken after the cap, so the answer names what was really granted: if the cap leaves
            // 20 of the 50 coins, the client is told 20. The ad counts towards the day's limit
            // either way.
            granted = grant.coinDelta;
            return CodeOf(m_store.ApplyIn(grant));
        });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_SIDEVIEW_AD_COIN),
                   {{"res", ResValue(code)}, {"coin", U(code == OK ? granted : 0)}})};
}
} // namespace zorvo::server
