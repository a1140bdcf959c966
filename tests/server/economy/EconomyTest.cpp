// The lobby economy against its store and the shipped tables, on a clock the test moves.

#include "server/economy/SignedToken.h"
#include "tests/server/economy/EconomyFixture.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace zorvo::test
{
namespace
{
using net::IntValue;
using net::MsgValue;
using net::UIntValue;
// The test clock counts seconds, so shifts of `now` are written as multiples of this. Timers in
// the economy run out because a test adds to `now`, not because real time passes.
constexpr int64_t kHour = 3600;

// Reads a missing item as quantity 0, so an expectation on an item the player does not own fails
// with a readable number instead of dereferencing an empty optional.
int64_t ItemQty(const std::optional<server::OwnedItem>& item)
{
    return item ? item->qty : 0;
}
} // namespace

// Follows one player's store through a purchase, a paid refresh and the end of the period, with a
// second player for the refusals and the ad refreshes. The offers are read from the answer rather
// than fixed here, so the checks are relative to whatever ball and price came up.
TEST_F(EconomyTest, ThePersonalStoreSellsEachOfferOnceAndRefreshesForGoldOrForFree)
{
    // `NewPlayer` takes coins first and gold second, as the wallet checks below show. The gold
    // here has to cover the price of whichever ball is offered, plus the later refresh for 10.
    const int64_t p = NewPlayer(0, 100);
    const MsgValue store = Sub(Ask(p, ZorvoPacket::RQ_LOBBY_USER_STORE), "store");
    const int64_t ball = Num(store, "item1"), price = Num(store, "item1_gold"),
                  cards = Num(store, "item1_qty");
    ASSERT_GT(ball, 0);
    EXPECT_NE(ball, Num(store, "item2"));
    // Despite its name the field holds the seconds left, not a date. The store was asked for at
    // this same instant, so the full eight hours remain.
    EXPECT_FLOAT_EQ(net::ToFloat(*store.Find("reflash_date")), 8 * kHour);
    EXPECT_EQ(Num(store, "reflash_gold"), 10);

    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_BOWL, {{"item", IntValue(int32_t(ball))}})), 20);
    EXPECT_EQ(WalletOf(p).gold, 100 - price);
    const auto owned = ItemOf(p, "BO", int32_t(ball));
    // Must be an ASSERT: the next lines dereference the optional.
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->qty, cards);
    EXPECT_EQ(owned->level, 1);
    // A repeated purchase (a retry) finds the offer sold and pays nothing.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_BOWL, {{"item", IntValue(int32_t(ball))}})), 46);
    // An id that is not on offer gets the same answer, 46, as an offer already sold.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_BOWL, {{"item", IntValue(99999)}})), 46);
    EXPECT_EQ(WalletOf(p).gold, 100 - price);
    // A sold offer stays in its place in the store and is marked by quantity 0. That is why
    // `cards` had to be read before the purchase.
    EXPECT_EQ(Num(Sub(Ask(p, ZorvoPacket::RQ_LOBBY_USER_STORE), "store"), "item1_qty"), 0);

    // Paid refreshes cost 10, then 20 gold; one the player cannot pay changes nothing.
    const int64_t before = WalletOf(p).gold;
    // The answer already carries the state after the refresh: the counter is 1 and `reflash_gold`
    // is the price of the next refresh, 20, while the wallet lost the 10 quoted before.
    const MsgValue first = Ask(p, ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, {{"ad", MsgValue(false)}});
    EXPECT_EQ(Res(first), 20);
    EXPECT_EQ(Num(Sub(first, "store"), "reflash_cnt"), 1);
    EXPECT_EQ(Num(Sub(first, "store"), "reflash_gold"), 20);
    EXPECT_EQ(WalletOf(p).gold, before - 10);
    // With 5 gold against a first price of 10 the refresh fails with 42, the code for too little
    // gold. The same player then uses the ads, which shows that they need no gold.
    const int64_t poor = NewPlayer(0, 5);
    EXPECT_EQ(Res(Ask(poor, ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, {{"ad", MsgValue(false)}})), 42);
    EXPECT_EQ(WalletOf(poor).gold, 5);
    // Ads refresh for nothing, three times a day.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Res(Ask(poor, ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, {{"ad", MsgValue(true)}})), 20);
    // The fourth ad in a day is refused with 30, not 42: the limit is on the count, not on the
    // wallet.
    EXPECT_EQ(Res(Ask(poor, ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, {{"ad", MsgValue(true)}})), 30);
    // The period's end refreshes for free and resets the price.
    now += 8 * kHour;
    // Moving the clock and asking again is enough: the read itself brings the due refresh. The
    // counter stood at 1 for this player, so 0 proves the reset.
    EXPECT_EQ(Num(Sub(Ask(p, ZorvoPacket::RQ_LOBBY_USER_STORE), "store"), "reflash_cnt"), 0);
}

// Checks the cap from both sides. Set 402 holds 5 pins for 32 gold and set 403 holds 10, so 5 + 9
// * 10 = 95 leaves room for one more 402 but not for a 403.
TEST_F(EconomyTest, PinSetsAreSoldUpToAHundredOfAKind)
{
    const int64_t p = NewPlayer(0, 1000);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(402)}})), 20); // 5
    // ASSERT, because the sums below depend on reaching exactly 95.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(403)}})), 20); // 95
    // A set that would pass 100 is refused whole; it is not cut down to the 5 pins that still fit.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(403)}})), 30);     // 105: refused
    const int64_t gold = WalletOf(p).gold;
    // The cap is inclusive: 95 + 5 = 100 is still sold.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(402)}})), 20); // exactly 100
    EXPECT_EQ(ItemQty(ItemOf(p, "PI", 30002)), 100);
    EXPECT_EQ(WalletOf(p).gold, gold - 32);
    // At 100 there is no room left for another set of this kind, whatever its size.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(401)}})), 30);
    EXPECT_EQ(WalletOf(p).gold, gold - 32) << "a refused set costs nothing";
}

// One wallet runs through the whole test, so the amounts build on each other: 100 - 32 for pins =
// 68, - 10 for coins = 58, - 30 for the bag = 28. Changing one purchase shifts the expected values
// after it.
TEST_F(EconomyTest, StoreRowsArePaidFromTheTableAndBagsComeWithTheirRewardNotice)
{
    const int64_t p = NewPlayer(0, 100);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(402)}})), 20);
    EXPECT_EQ(ItemQty(ItemOf(p, "PI", 30002)), 5);
    EXPECT_EQ(WalletOf(p).gold, 100 - 32);

    struct Case
    {
        const char* type;
        int32_t storeId;
        int res;
        int64_t goldAfter, coinAfter;
    };
    // The order matters: the first row is the one that pays, and the refusals after it must leave
    // its 58 gold and 1000 coins as they are.
    const std::vector<Case> cases = {
        {"CO", 201, 20, 58, 1000},  // 10 gold for 1000 coins
        {"GO", 201, 30, 58, 1000},  // the row's type must match
        {"CO", 901, 30, 58, 1000},  // a row no longer sold
        {"CO", 7777, 30, 58, 1000}, // no such row
        {"CO", 204, 42, 58, 1000},  // 330 gold: out of gold, nothing taken
    };
    for (const Case& c : cases)
    {
        const MsgValue answer =
            Ask(p, ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                {{"type", MsgValue(c.type)}, {"item", IntValue(c.storeId)}, {"receipt", MsgValue("")}});
        EXPECT_EQ(Res(answer), c.res) << c.storeId;
        // The store id is echoed in refusals too, so the answer can be matched to its request.
        EXPECT_EQ(Num(answer, "storeid"), c.storeId);
        EXPECT_EQ(WalletOf(p).gold, c.goldAfter) << c.storeId;
        EXPECT_EQ(WalletOf(p).coin, c.coinAfter) << c.storeId;
    }

    // Buying a bag produces two messages, the answer and then the reward notice, so this needs
    // `AskAll` to get the whole list.
    const auto bag = AskAll(p, ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                            {{"type", MsgValue("CH")}, {"item", IntValue(101)}, {"receipt", MsgValue("")}});
    // ASSERT, since both entries are indexed below.
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(Res(*net::MessageData(bag[0])), 20);
    EXPECT_EQ(net::ReadCommand(bag[1]), 460);
    const MsgValue& notice = *net::MessageData(bag[1]);
    EXPECT_EQ(Num(notice, "id"), 9);
    // The notice names exactly what was granted.
    int64_t coins = 0;
    // The bag's content is not fixed here, so the coins are summed from the notice and compared
    // with the wallet. Entries of other types are skipped.
    for (const MsgValue& item : notice.Find("items")->AsArray()[0].Find("items")->AsArray())
        if (item.Find("item_type")->AsString() == "CO")
            coins += Num(item, "item_qty");
    EXPECT_EQ(WalletOf(p).coin, 1000 + coins);
    // The exact 28 also means that the bag itself paid out no gold.
    EXPECT_EQ(WalletOf(p).gold, 58 - 30);
}

// A receipt is a token of product, transaction and a 64-character mac, joined by '|'. It has to be
// signed with the receipt key for the product being bought, and its transaction grants gold to one
// account one time.
TEST_F(EconomyTest, InAppGoldNeedsAReceiptSignedForItsProductAndCountsOnce)
{
    const int64_t p = NewPlayer(), other = NewPlayer();
    const std::string good = server::SignToken(kReceiptKey, "zorvo.gold.60", "tx-1");
    struct Case
    {
        int64_t account;
        std::string receipt;
        int res;
        int64_t gold;
    };
    // The rows depend on their order. The bad receipts for tx-1 come before the good one, so a
    // refusal must not use up the transaction. The retry has to follow the grant: it is answered
    // 20 again while the gold stays at 60. The last row shows that a transaction already granted
    // does not count for another account.
    const std::vector<Case> cases = {
        {p, "", 90, 0},
        {p, "zorvo.gold.60|tx-1|" + std::string(64, '0'), 90, 0},              // forged mac
        {p, server::SignToken("another-key", "zorvo.gold.60", "tx-1"), 90, 0}, // signed elsewhere
        {p, server::SignToken(kReceiptKey, "zorvo.gold.330", "tx-2"), 90, 0},  // another product
        {p, good, 20, 60},
        {p, good, 20, 60}, // the client retries: answered, not granted again
        {other, good, 90, 0},
    };
    for (const Case& c : cases)
    {
        // The requests all name store row 301, so a receipt for zorvo.gold.330 fails on its
        // product although its signature is valid.
        EXPECT_EQ(
            Res(Ask(c.account, ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                    {{"type", MsgValue("GO")}, {"item", IntValue(301)}, {"receipt", MsgValue(c.receipt)}})),
            c.res)
            << c.receipt;
        EXPECT_EQ(WalletOf(c.account).gold, c.gold);
    }
}

// Covers equipping, then upgrading with and without the means to pay. An upgrade takes both cards
// and coins, and a refusal must leave both the level and the cards alone.
TEST_F(EconomyTest, EquipSwapsSlotsAndUpgradesFollowTheLevelTable)
{
    const int64_t p = NewPlayer(1000, 0);
    // A new player holds ball 10001 in slot 1 and 10002 in slot 2. Putting 10002 into slot 1 moves
    // the former holder to slot 2, so neither slot is left empty.
    const MsgValue equip =
        Ask(p, ZorvoPacket::RQ_LOBBY_EQUIP_BOWL, {{"bowl", IntValue(10002)}, {"equip", IntValue(1)}});
    EXPECT_EQ(Res(equip), 20);
    EXPECT_EQ(Num(Sub(equip, "bowl"), "item_id"), 10002);
    EXPECT_EQ(Num(Sub(equip, "bowl"), "item_equip"), 1);
    EXPECT_EQ(ItemOf(p, "BO", 10002)->equip, 1);
    EXPECT_EQ(ItemOf(p, "BO", 10001)->equip, 2) << "the two basic balls swapped slots";
    // Two refusals with the same code 30: first a ball this player was not given, then an owned
    // ball with a slot number, 3, outside the two in use.
    EXPECT_EQ(
        Res(Ask(p, ZorvoPacket::RQ_LOBBY_EQUIP_BOWL, {{"bowl", IntValue(10801)}, {"equip", IntValue(1)}})),
        30);
    EXPECT_EQ(
        Res(Ask(p, ZorvoPacket::RQ_LOBBY_EQUIP_BOWL, {{"bowl", IntValue(10001)}, {"equip", IntValue(3)}})),
        30);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_EQUIP_PINS, {{"item", IntValue(30002)}})), 30) << "not owned";
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_EQUIP_PINS, {{"item", IntValue(30001)}})), 20);

    // Level 1 of ball 10001 needs 2 cards and 20 coins.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, {{"bowl", IntValue(10001)}})), 30) << "no cards";
    // Writes the cards straight to the store, past the economy, because no request hands out a
    // chosen number of cards.
    server::Change cards;
    cards.account = p;
    cards.items = {{"BO", 10001, 3, std::nullopt, std::nullopt}};
    ASSERT_EQ(store->Apply(cards), server::ChangeResult::Applied);
    // The 3 cards pay the 2 that level 1 needs and leave 1; the coins go from 1000 to 980. The
    // quantity counts spare cards, so a starter ball begins at 0.
    const MsgValue up = Ask(p, ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, {{"bowl", IntValue(10001)}});
    EXPECT_EQ(Res(up), 20);
    EXPECT_EQ(Num(Sub(up, "bowl"), "item_level"), 2);
    EXPECT_EQ(Num(Sub(up, "bowl"), "item_qty"), 1);
    EXPECT_EQ(ItemOf(p, "BO", 10001)->level, 2);
    EXPECT_EQ(WalletOf(p).coin, 980);

    const int64_t broke = NewPlayer(0, 0);
    // Reuses the same change for the second player; account and items are both replaced, so
    // nothing of the first one carries over.
    cards.account = broke;
    cards.items = {{"BO", 10001, 10, std::nullopt, std::nullopt}};
    Ask(broke, ZorvoPacket::RQ_LOBBY_EQUIP_PINS, {{"item", IntValue(30001)}}); // the starter balls come first
    ASSERT_EQ(store->Apply(cards), server::ChangeResult::Applied);
    // Ten cards are plenty but there are no coins, which gives 41, whereas missing cards gave 30
    // above.
    EXPECT_EQ(Res(Ask(broke, ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, {{"bowl", IntValue(10001)}})), 41);
    EXPECT_EQ(ItemOf(broke, "BO", 10001)->level, 1);
    EXPECT_EQ(ItemOf(broke, "BO", 10001)->qty, 10) << "a refused upgrade takes no cards";
}

// Three separate limits: a free bag on a four-hour timer, a victory bag earned with ten wins, and
// an ad coin that can be taken five times a day.
TEST_F(EconomyTest, TheFreeBagTheVictoryBagAndTheAdCoinHaveTheirLimits)
{
    // 15 gold pays for one extra bag at 10 and leaves 5, too little for a second, so both outcomes
    // come from the same wallet.
    const int64_t p = NewPlayer(0, 15);
    const auto open = [&](bool ad, bool gold) {
        return Ask(p, ZorvoPacket::RQ_LOBBY_OPEN_FREEBOX, {{"ad", MsgValue(ad)}, {"gold", MsgValue(gold)}});
    };
    const MsgValue first = open(false, false);
    EXPECT_EQ(Res(first), 20);
    EXPECT_EQ(Num(Sub(first, "chest"), "free_cnt"), 0);
    EXPECT_FALSE(first.Find("items")->AsArray().empty());
    // 43 means that the timer has not run out; the gold route just below is independent of it.
    EXPECT_EQ(Res(open(false, false)), 43);
    EXPECT_EQ(Res(open(false, true)), 20) << "the extra bag for 10 gold";
    EXPECT_EQ(WalletOf(p).gold, 5);
    EXPECT_EQ(Res(open(false, true)), 42);
    // Asking for the ad and the gold route together is malformed and gets 30, even though this
    // player could not pay anyway.
    EXPECT_EQ(Res(open(true, true)), 30);
    now += 4 * kHour;
    EXPECT_EQ(Res(open(false, false)), 20) << "a free bag every four hours";

    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_OPEN_VICBOX)), 44);
    // The games need different ids, because a game id that was already recorded is not counted
    // again. Ten wins are what takes the answer from 44 to 20.
    for (int i = 0; i < 10; ++i)
        economy->RecordPlayedGame(server::PlayedGame{p, "win-" + std::to_string(i), 200, true});
    const MsgValue vic = Ask(p, ZorvoPacket::RQ_LOBBY_OPEN_VICBOX);
    EXPECT_EQ(Res(vic), 20);
    EXPECT_EQ(Num(Sub(vic, "chest"), "vic_cnt"), 0);
    // Opening the bag put its counter back to 0, so the next one needs new wins.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_OPEN_VICBOX)), 44);

    // Read only now, because the bags opened above may have added coins. Five ads at 50 then make
    // exactly 250.
    const int64_t coin = WalletOf(p).coin;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Num(Ask(p, ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN), "coin"), 50);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN)), 30);
    EXPECT_EQ(WalletOf(p).coin, coin + 250);
    // A full day is certain to cross a day boundary, whatever hour the test starts at.
    now += 24 * kHour;
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN)), 20);
}

// The inventory request is not answered by the economy, but passing through it still grants the
// starter kit. The order is what counts: the kit must exist before the inventory is read.
TEST_F(EconomyTest, TheBagStateIsTheEconomysAndTheStarterKitComesBeforeTheInventory)
{
    const int64_t p = NewPlayer();
    // An empty result from `Handle` means that the command belongs to someone else. It does not
    // mean that nothing happened, as the items below show.
    EXPECT_FALSE(economy->Handle(p, static_cast<uint16_t>(ZorvoPacket::RQ_LOBBY_USER_INVENTORY), nullptr))
        << "answered by the lobby session";
    ASSERT_TRUE(ItemOf(p, "BO", 10001));
    EXPECT_EQ(ItemOf(p, "BO", 10001)->equip, 1);
    EXPECT_EQ(ItemOf(p, "BO", 10002)->equip, 2);
    EXPECT_EQ(ItemOf(p, "PI", 30001)->equip, 1);

    const MsgValue first = Sub(Ask(p, ZorvoPacket::RQ_LOBBY_USER_CHEST), "chest");
    EXPECT_EQ(Num(first, "free_cnt"), 1);
    EXPECT_EQ(Num(first, "free_id"), 1010);
    now += 3600;
    // One hour after the first look, 4 h - 1 h = 3 h are left, given in seconds. Had the timer not
    // started at that look, the full four hours would still show.
    EXPECT_FLOAT_EQ(net::ToFloat(*Sub(Ask(p, ZorvoPacket::RQ_LOBBY_USER_CHEST), "chest").Find("free_time")),
                    3 * 3600)
        << "the next free bag's timer runs from the first look";
}

// Takes bags through their states, seen in `slot_status`: 0 is an empty slot, 1 a locked bag, 3
// one ready to open and 4 an offered one. A request that does not fit the state of its slot gets
// 45.
TEST_F(EconomyTest, SlotBagsUnlockOneAtATimeOnTheirTimersWithAdAndGoldShortcuts)
{
    const int64_t p = NewPlayer(10000, 100);
    // Builds the request by command: opening also carries the gold flag, while the other slot
    // requests send just the slot number.
    const auto slot = [&](ZorvoPacket cmd, uint32_t s, bool gold = false)
    {
        M data{{"slot", UIntValue(s)}};
        if (cmd == ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX)
            data.emplace_back("gold", MsgValue(gold));
        return Ask(p, cmd, std::move(data));
    };
    // 1010: amateur bag, 900 s, 6 gold; 1013: master bag, 6 h... whichever the tables say.
    economy->RecordPlayedGame(server::PlayedGame{p, "g1", 60, true, 0, 0, 0, false, 0, 0, 0, 1010});
    economy->RecordPlayedGame(server::PlayedGame{p, "g2", 60, true, 0, 0, 0, false, 0, 0, 0, 1011});
    economy->RecordPlayedGame(
        server::PlayedGame{p, "g2", 60, true, 0, 0, 0, false, 0, 0, 0, 1011}); // repeated
    economy->RecordPlayedGame(server::PlayedGame{p, "g3", 60, false, 0, 0, 0, false, 0, 0, 0, 0, 1012});
    // A refused request still shows the bags as they stand.
    const MsgValue chest = Sub(slot(ZorvoPacket::RQ_LOBBY_DROP_SLOTBOX, 4), "chest");
    EXPECT_EQ(Num(chest, "slot_status0"), 1);
    EXPECT_EQ(Num(chest, "slot_id0"), 1010);
    EXPECT_EQ(Num(chest, "slot_status1"), 1);
    EXPECT_EQ(Num(chest, "slot_status2"), 4) << "the offered bag";
    // The price of a bag in coins: 48 * 50 = 2400, the same amount that buying the offered bag
    // takes further down.
    EXPECT_EQ(Num(chest, "slot_coin0"), 48 * 50);
    EXPECT_EQ(Num(chest, "slot_status3"), 0) << "the repeated game brought nothing";

    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, 0)), 45) << "locked";
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_AD_SLOTBOX, 0)), 45) << "not unlocking";
    // Starts the 900 s timer of slot 0. While it runs, slot 1 cannot be started.
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX, 0)), 20);
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX, 1)), 45) << "one at a time";
    now += 300;
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, 0)), 45) << "600 s to go";
    // The ad takes off 1800 s with 600 s left; the rest is floored, so the bag is ready at once
    // rather than owing time.
    const MsgValue ad = slot(ZorvoPacket::RQ_LOBBY_AD_SLOTBOX, 0);
    EXPECT_EQ(Res(ad), 20);
    EXPECT_EQ(Num(Sub(ad, "chest"), "slot_status0"), 3) << "the ad took 30 minutes off the last 10";
    const MsgValue opened = slot(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, 0);
    EXPECT_EQ(Res(opened), 20);
    EXPECT_EQ(Num(opened, "slot"), 0);
    EXPECT_FALSE(opened.Find("items")->AsArray().empty());
    EXPECT_EQ(Num(Sub(opened, "chest"), "slot_status0"), 0);
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, 0)), 45) << "opened once";

    // Gold opens a locked bag at once for its price.
    const int64_t gold = WalletOf(p).gold;
    // Slot 1 was never started: gold skips the timer as well as the wait for another slot.
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, 1, true)), 20);
    EXPECT_EQ(WalletOf(p).gold, gold - 18) << "the professional bag opens for 18 gold";
    // The offered bag: bought with coins it becomes a locked bag; dropped it is gone.
    const int64_t coin = WalletOf(p).coin;
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_BUY_SLOTBOX, 2)), 20);
    EXPECT_EQ(WalletOf(p).coin, coin - 48 * 50);
    // The bag is now a locked one like those won, so there is no offer left to buy.
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_BUY_SLOTBOX, 2)), 45);
    EXPECT_EQ(Num(Sub(slot(ZorvoPacket::RQ_LOBBY_DROP_SLOTBOX, 2), "chest"), "slot_status2"), 0);
    // A slot that does not exist is a bad request, 30, and not a bag in the wrong state, 45.
    EXPECT_EQ(Res(slot(ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX, 9)), 30) << "no such slot";
}

// Follows mission 3 from unreached to rewarded and achievement 1001 beside it. Progress comes from
// recorded games, whose pushes tell the player what was reached: command 450 for achievements and
// 451 for missions.
TEST_F(EconomyTest, MissionsAndAchievementsCountPlayedGamesAndRewardOnce)
{
    const int64_t p = NewPlayer();
    const auto missions = [&] { return Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_LIST); };
    EXPECT_EQ(Res(missions()), 20);
    // Missions end at the next multiple of 24 hours on the clock, not a day after the first look.
    // If the start lay 3600 s into its day, 86400 - 3600 = 82800 s would remain.
    EXPECT_EQ(Num(missions(), "remain"), 24 * kHour - start % (24 * kHour));
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_COMPLETE, {{"misid", UIntValue(3)}})), 30);

    // Mission 3: win two games. The first win also reaches achievement 1001 (first victory).
    const auto first = economy->RecordPlayedGame(server::PlayedGame{p, "a", 300, true, 4, 2});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(net::ReadCommand(first[0]), 450);
    // The same game id again must give no pushes and add no progress, or the totals checked below
    // would be too high.
    EXPECT_TRUE(economy->RecordPlayedGame(server::PlayedGame{p, "a", 300, true, 4, 2}).empty())
        << "counted once";
    const auto second = economy->RecordPlayedGame(server::PlayedGame{p, "b", 300, true, 1, 3});
    bool mission3 = false;
    // The second game may complete other missions too, so the pushes are searched for mission 3
    // instead of being counted.
    for (const MsgValue& push : second)
        if (net::ReadCommand(push) == 451)
            for (const MsgValue& m : net::MessageData(push)->Find("list")->AsArray())
                mission3 |= Num(m, "mis_id") == 3;
    EXPECT_TRUE(mission3);

    const MsgValue list = missions();
    for (const MsgValue& m : list.Find("list")->AsArray())
    {
        if (Num(m, "mis_id") == 3)
        {
            EXPECT_EQ(Num(m, "archieved"), 1);
        }
        if (Num(m, "mis_id") == 5)
        {
            EXPECT_EQ(Num(m, "cur_cnt"), 5) << "five spares";
        }
        // Two games of 300 s make 600 s, which mission 1 counts in minutes.
        if (Num(m, "mis_id") == 1)
        {
            EXPECT_EQ(Num(m, "cur_cnt"), 10) << "ten minutes";
        }
    }
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_COMPLETE, {{"misid", UIntValue(3)}})), 20);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_REWARD, {{"misid", UIntValue(3)}})), 20);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_REWARD, {{"misid", UIntValue(3)}})), 30) << "once";
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_MISSION_REWARD, {{"misid", UIntValue(2)}})), 30)
        << "not reached";

    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD, {{"achid", UIntValue(1001)}})), 20);
    // The achievement pays 5 gold. The total is exactly that from a start of 0, so the mission
    // reward before it paid no gold.
    EXPECT_EQ(WalletOf(p).gold, 5);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD, {{"achid", UIntValue(1001)}})), 30);
    // Achievement 1002 has not been reached; it gets the same 30 as one that was already rewarded,
    // and the wallet stays put.
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD, {{"achid", UIntValue(1002)}})), 30);
    EXPECT_EQ(WalletOf(p).gold, 5);

    // A new day starts the missions again; achievements stay.
    now += 24 * kHour;
    // The list is fetched after the clock moved. Mission 3 was rewarded yesterday and must show 0
    // again, while the achievement claimed yesterday is still refused below.
    const MsgValue fresh = missions();
    for (const MsgValue& m : fresh.Find("list")->AsArray())
        EXPECT_EQ(Num(m, "rewarded"), 0);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD, {{"achid", UIntValue(1001)}})), 30);
}

// Events are the same for everybody, so account 1 asks without a player being created first.
TEST_F(EconomyTest, EventsAndTheirRewardStepsComeFromTheTables)
{
    // Half an hour past the schedule's start, an event that begins one hour after it is 3600 -
    // 1800 = 1800 s away.
    now = start + 1800;
    const MsgValue events = Ask(1, ZorvoPacket::RQ_LOBBY_EVENT_LIST);
    ASSERT_EQ(events.Find("list")->AsArray().size(), 2u);
    const MsgValue& strike = events.Find("list")->AsArray()[1];
    EXPECT_EQ(Num(strike, "event_id"), 10002);
    EXPECT_EQ(Num(strike, "start_seconds"), 1800) << "starts an hour after the schedule's start";
    EXPECT_EQ(Ask(1, ZorvoPacket::RQ_LOBBY_EVENT_REWARD_LIST, {{"evid", UIntValue(10001)}})
                  .Find("list")
                  ->AsArray()
                  .size(),
              4u);
    // An unknown event id is answered with an empty list rather than a refusal.
    EXPECT_TRUE(Ask(1, ZorvoPacket::RQ_LOBBY_EVENT_REWARD_LIST, {{"evid", UIntValue(5)}})
                    .Find("list")
                    ->AsArray()
                    .empty());
}

// Checks ranks, pages and the indexes behind them. Ranks here count from 0: a rank is the number
// of players ahead.
TEST_F(EconomyTest, RankingsComeFromStoredResultsThroughTheirIndexes)
{
    std::vector<int64_t> players;
    for (int i = 0; i < 5; ++i)
    {
        players.push_back(NewPlayer());
        server::Change stars;
        stars.account = players.back();
        // Stars rise with the index, 10 to 50, while the recorded scores fall from 100 to 96. The
        // two rankings are thus in opposite order and cannot be mistaken for each other.
        stars.starDelta = (i + 1) * 10;
        ASSERT_EQ(store->Apply(stars), server::ChangeResult::Applied);
        economy->RecordPlayedGame(
            server::PlayedGame{players.back(), "s", 60, false, 0, 0, 0, false, 0, 1, 100 - i});
    }
    // Player 1 has 20 stars, with 30, 40 and 50 ahead, hence rank 3. By score it has 99, with only
    // 100 ahead, hence rank 1.
    const MsgValue mine = Ask(players[1], ZorvoPacket::RQ_COMMON_RANK, {{"ranktype", IntValue(1)}});
    EXPECT_EQ(Num(mine, "rank"), 3) << "three have more stars";
    EXPECT_EQ(Num(mine, "score"), 20);
    EXPECT_EQ(Num(Ask(players[1], ZorvoPacket::RQ_COMMON_RANK, {{"ranktype", IntValue(2)}}), "rank"), 1);
    const int64_t newcomer = NewPlayer();
    // Five players have a score, so rank 5 is the place after the last of them.
    EXPECT_EQ(Num(Ask(newcomer, ZorvoPacket::RQ_COMMON_RANK, {{"ranktype", IntValue(2)}}), "rank"), 5)
        << "without a score, behind everyone";
    EXPECT_EQ(Res(Ask(newcomer, ZorvoPacket::RQ_COMMON_RANK, {{"ranktype", IntValue(7)}})), 30);

    // `start` and `stop` are ranks from 0, both included: 1 to 2 gives two rows, and the first is
    // the second-best player with 40 stars.
    const MsgValue page = Ask(players[0], ZorvoPacket::RQ_COMMON_RANK_LIST,
                              {{"ranktype", IntValue(1)}, {"start", IntValue(1)}, {"stop", IntValue(2)}});
    ASSERT_EQ(page.Find("ranklist")->AsArray().size(), 2u);
    EXPECT_EQ(Num(page.Find("ranklist")->AsArray()[0], "rank"), 1);
    EXPECT_EQ(Num(page.Find("ranklist")->AsArray()[0], "score"), 40);
    EXPECT_EQ(Res(Ask(players[0], ZorvoPacket::RQ_COMMON_RANK_LIST,
                      {{"ranktype", IntValue(1)}, {"start", IntValue(3)}, {"stop", IntValue(2)}})),
              30);
    // A `stop` past the end is cut to the rows that exist. The newcomer has no score and does not
    // appear, although it was given a rank above.
    const MsgValue spare = Ask(players[0], ZorvoPacket::RQ_COMMON_RANK_LIST,
                               {{"ranktype", IntValue(2)}, {"start", IntValue(0)}, {"stop", IntValue(9)}});
    ASSERT_EQ(spare.Find("ranklist")->AsArray().size(), 5u);
    EXPECT_EQ(Num(spare.Find("ranklist")->AsArray()[0], "score"), 100);

    // The pages are read through the indexes, not by scanning and sorting.
    SQLite::Database db((folder / "store.sqlite").string());
    // SQLite describes how it would run the query without running it. Column 3 holds the text of
    // each step, which names the index it uses.
    const auto plan = [&](const char* sql)
    {
        std::string text;
        SQLite::Statement q(db, std::string("EXPLAIN QUERY PLAN ") + sql);
        while (q.executeStep())
            text += q.getColumn(3).getString() + "; ";
        return text;
    };
    // The statements are written out here, so they have to keep the order columns of the store's
    // own queries. Renaming an index or changing its columns makes these checks fail.
    EXPECT_NE(plan("SELECT account_idx FROM wallets ORDER BY star DESC, account_idx LIMIT 10")
                  .find("wallets_by_star"),
              std::string::npos);
    EXPECT_NE(plan("SELECT account_idx FROM scores WHERE rank_type = 2 AND season = 1 ORDER BY score DESC, "
                   "updated_at, "
                   "account_idx LIMIT 10")
                  .find("scores_by_rank"),
              std::string::npos);
    EXPECT_NE(
        plan("SELECT account_idx FROM league_members WHERE season = 1 AND league = 2 ORDER BY points DESC, "
             "joined_at, account_idx LIMIT 10")
            .find("league_by_rank"),
        std::string::npos);
}

// A platform id counts as linked once its token carries a valid signature. Linking again from the
// same account is accepted, from another account it is refused, and friends are then found by
// platform id.
TEST_F(EconomyTest, FriendsAreFoundThroughSignedLinksOnly)
{
    const int64_t me = NewPlayer(), friendly = NewPlayer();
    // Only the token varies; the other fields are sent empty because the request carries them too.
    const auto link = [&](int64_t account, const std::string& token)
    {
        return Ask(account, ZorvoPacket::RQ_AUTH_REGIST,
                   {{"firebase", MsgValue(token)},
                    {"platform_id", MsgValue("")},
                    {"platform_type", MsgValue("")},
                    {"email", MsgValue("")},
                    {"password", MsgValue("")}});
    };
    EXPECT_FALSE(link(friendly, "google|f1|" + std::string(64, 'a')).Find("success")->AsBool());
    EXPECT_TRUE(link(friendly, server::SignToken(kLinkKey, "google", "f1")).Find("success")->AsBool());
    EXPECT_TRUE(link(friendly, server::SignToken(kLinkKey, "google", "f1")).Find("success")->AsBool())
        << "again";
    EXPECT_FALSE(link(me, server::SignToken(kLinkKey, "google", "f1")).Find("success")->AsBool()) << "taken";
    EXPECT_TRUE(Ask(me, ZorvoPacket::RQ_AUTH_EXIST,
                    {{"firebase", MsgValue("")},
                     {"platform_id", MsgValue("f1")},
                     {"platform_type", MsgValue("google")},
                     {"email", MsgValue("")},
                     {"password", MsgValue("")}})
                    .Find("success")
                    ->AsBool());
    // Linking twice left a single entry.
    EXPECT_EQ(Ask(friendly, ZorvoPacket::RQ_AUTH_LIST).Find("list")->AsArray().size(), 1u);

    // Three ids shrink to one friend: "nobody" has no link and the second "f1" is a repeat. The
    // asking player is added to the ranking, which makes two. A `stop` of -1 leaves the end open.
    const MsgValue friends =
        Ask(me, ZorvoPacket::RQ_FRIEND_RANK_LIST,
            {{"platform_type", MsgValue("google")},
             {"list", MsgValue(MsgValue::Array{MsgValue("f1"), MsgValue("nobody"), MsgValue("f1")})},
             {"start", IntValue(0)},
             {"stop", IntValue(-1)}});
    EXPECT_EQ(Res(friends), 20);
    EXPECT_EQ(friends.Find("ranklist")->AsArray().size(), 2u) << "me and the one linked friend, once";
}

// The season is closed when a player asks after its end; the test just moves the clock by a week.
// Points fall from 12 to 1 with the index, so `players[0]` leads and `players[11]` is last.
TEST_F(EconomyTest, TheLeagueClosesItsSeasonWithPromotionRelegationAndARewardGivenOnce)
{
    // Twelve players in league 2: the top ten go up, the rest stay (relegation starts after 40).
    std::vector<int64_t> players;
    for (int i = 0; i < 12; ++i)
    {
        players.push_back(NewPlayer());
        economy->RecordPlayedGame(server::PlayedGame{players.back(), "l", 60, true, 0, 0, 0, false, 12 - i});
    }
    const MsgValue league = Sub(Ask(players[0], ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST), "league");
    // The answer's league number is one below that of the note above: league 2 is sent as 1, and
    // promotion makes it 2. Ranks here count from 1, unlike those of the common ranking.
    EXPECT_EQ(Num(league, "next_league"), 1);
    EXPECT_EQ(Num(league, "next_rank"), 1);
    EXPECT_EQ(Num(league, "assign"), 1);
    EXPECT_EQ(league.Find("next_ranklist")->AsArray().size(), 12u);
    // `assign` marks the first answer after joining the league and is gone by the second.
    EXPECT_EQ(Num(Sub(Ask(players[0], ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST), "league"), "assign"), 0);

    now += 7 * 24 * kHour;
    // Read before the request that pays the reward. What the bag holds is not fixed, so the check
    // further down asks for more coins, not for an amount.
    const int64_t coins = WalletOf(players[0]).coin;
    const MsgValue next = Sub(Ask(players[0], ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST), "league");
    EXPECT_EQ(Num(next, "prev_league"), 1);
    EXPECT_EQ(Num(next, "prev_rank"), 1);
    EXPECT_EQ(Num(next, "next_league"), 2) << "promoted";
    EXPECT_EQ(Num(next, "reward"), 1);
    EXPECT_EQ(Num(next, "reward_chest"), 1014);
    EXPECT_GT(WalletOf(players[0]).coin, coins);
    EXPECT_EQ(Num(Sub(Ask(players[0], ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST), "league"), "reward"), 0)
        << "once";
    // Twelfth place lies outside the top ten that go up, so this player remains where it was.
    EXPECT_EQ(Num(Sub(Ask(players[11], ZorvoPacket::RQ_LOBBY_USER_LEAGUE_LIST), "league"), "next_league"), 1);
}

// Mail is checked when it is sent, hidden after its lifetime, and emptied by the first player who
// fetches it, who must be its recipient.
TEST_F(EconomyTest, MailGivesItsItemsOnceAndNotAfterItsExpiry)
{
    const int64_t p = NewPlayer();
    server::Mail gift;
    gift.sender = "operator";
    gift.title = "Welcome";
    // Three items are the most a mail may hold; the fourth one added below makes `SendMail` return
    // 0 and store nothing, as the inbox count shows.
    gift.items = {{"CO", 0, 500}, {"GO", 0, 7}, {"BO", 10301, 3}};
    const int64_t id = economy->SendMail(p, gift);
    ASSERT_GT(id, 0);
    server::Mail late = gift;
    late.lifetimeSeconds = 60;
    const int64_t expiring = economy->SendMail(p, late);
    server::Mail bad = gift;
    bad.items.push_back({"CO", 0, 1});
    EXPECT_EQ(economy->SendMail(p, bad), 0) << "four items";
    bad.items = {{"XX", 0, 1}};
    EXPECT_EQ(economy->SendMail(p, bad), 0) << "an unknown item";

    EXPECT_EQ(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_LIST).Find("inbox")->AsArray().size(), 2u);
    // 120 s is past the 60 s lifetime of the second mail, while the first, which kept the default,
    // is still listed.
    now += 120;
    EXPECT_EQ(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_LIST).Find("inbox")->AsArray().size(), 1u);
    // Fetching expired mail is answered with an empty entry, index 0, and pays nothing: the wallet
    // below holds just the first mail's 500 coins and 7 gold.
    EXPECT_EQ(Num(Sub(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_GET, {{"inboxid", UIntValue(uint32_t(expiring))}}),
                      "inbox"),
                  "inbox_idx"),
              0);
    // Asked for while the mail is still unclaimed, so the refusal is due to the wrong player and
    // not to the mail being taken.
    EXPECT_EQ(Res(Ask(NewPlayer(), ZorvoPacket::RQ_LOBBY_INBOX_GET, {{"inboxid", UIntValue(uint32_t(id))}})),
              -1);

    const MsgValue got =
        Sub(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_GET, {{"inboxid", UIntValue(uint32_t(id))}}), "inbox");
    EXPECT_EQ(Num(got, "inbox_idx"), id);
    EXPECT_EQ(Num(got, "item_cnt1"), 500);
    EXPECT_EQ(Num(got, "item_id3"), 10301);
    EXPECT_EQ(WalletOf(p).coin, 500);
    EXPECT_EQ(WalletOf(p).gold, 7);
    EXPECT_EQ(ItemOf(p, "BO", 10301)->qty, 3);
    EXPECT_EQ(ItemOf(p, "BO", 10301)->level, 1);
    // A repeated fetch still answers, but with counts of 0, and the wallet does not move.
    const MsgValue again =
        Sub(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_GET, {{"inboxid", UIntValue(uint32_t(id))}}), "inbox");
    EXPECT_EQ(Num(again, "item_cnt1"), 0) << "taken before";
    EXPECT_EQ(WalletOf(p).coin, 500);
    EXPECT_TRUE(Ask(p, ZorvoPacket::RQ_LOBBY_INBOX_LIST).Find("inbox")->AsArray().empty());
}

// Bad input has to end in an answer with code 30 and an untouched wallet, while a command of
// another part gets no answer at all.
TEST_F(EconomyTest, MalformedRequestsAreRefusedAndOtherCommandsAreNotTheEconomys)
{
    const int64_t p = NewPlayer(100, 100);
    struct Case
    {
        ZorvoPacket cmd;
        M data;
    };
    // Covers a missing field, an array or text where a number belongs, a number where text
    // belongs, 1e12, which does not fit 32 bits, and a negative slot number.
    const std::vector<Case> cases = {
        {ZorvoPacket::RQ_LOBBY_BUY_BOWL, {}},
        {ZorvoPacket::RQ_LOBBY_BUY_BOWL, {{"item", MsgValue(MsgValue::Array{})}}},
        {ZorvoPacket::RQ_LOBBY_BUY_ITEM,
         {{"type", IntValue(1)}, {"item", IntValue(201)}, {"receipt", MsgValue("")}}},
        {ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, {{"bowl", MsgValue::Float64(1e12)}}},
        {ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX, {{"slot", IntValue(-1)}, {"gold", MsgValue(true)}}},
        {ZorvoPacket::RQ_LOBBY_EQUIP_ITEM, {{"item", MsgValue("SH")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Res(Ask(p, c.cmd, c.data)), 30) << static_cast<int>(c.cmd);
    EXPECT_EQ(Res(Ask(p, ZorvoPacket::RQ_LOBBY_BUY_PINS, {})), 30);
    // Called directly to pass no data at all, not even an empty map. A command of the economy must
    // still answer it, whereas the version request below returns an empty result.
    auto nil = economy->Handle(p, static_cast<uint16_t>(ZorvoPacket::RQ_LOBBY_BUY_PINS), nullptr);
    ASSERT_TRUE(nil);
    EXPECT_EQ(Res(*net::MessageData((*nil)[0])), 30);
    EXPECT_FALSE(economy->Handle(p, static_cast<uint16_t>(ZorvoPacket::RQ_SERVER_VERSION), nullptr));
    // The player could have paid for several of these requests, so an unchanged wallet shows that
    // they were refused before any charge.
    EXPECT_EQ(WalletOf(p).coin, 100);
    EXPECT_EQ(WalletOf(p).gold, 100);
}
} // namespace zorvo::test
