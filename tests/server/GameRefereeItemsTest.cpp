// The referee's work around the road: chat, consumables bought and used on the players' stock, the
// turn's item box, the bowl change, the bet and ad-bonus answers, the developer commands, and what a
// rejoined player is sent again.

#include "server/game/StageRules.h"
#include "tests/server/GameRefereeFixture.h"

#include <map>

namespace zorvo::server
{
namespace
{
using net::MsgValue;
using refereetest::Sent;
using ZorvoSocket::ZorvoPacket;

// The store of the two players, in memory: gold and item counts, never below zero.
class FakeLocker : public GameLocker
{
public:
    std::array<int64_t, 2> gold{10, 10};
    // Per slot, the count held under each pair of item type and item id.
    std::array<std::map<std::pair<std::string, int32_t>, int64_t>, 2> qty;
    // Counts successful Apply() calls only, so a test can tell one transaction from two, or from
    // none.
    int applied = 0;

    // Lists rows whose count is 0 as well, which is how a test describes a ball that is known but
    // used up.
    std::vector<OwnedItem> Items(int slot) override
    {
        std::vector<OwnedItem> out;
        for (const auto& [key, n] : qty[static_cast<size_t>(slot)])
            out.push_back(OwnedItem{key.first, key.second, 1, n, 0});
        return out;
    }
    // All or nothing: the gold and each item are checked before anything is written, so a refused
    // change leaves the stock and the applied counter as they were. Any coin change fails
    // outright, because the consumables of these tests are priced in gold.
    ChangeResult Apply(int slot, int64_t coinDelta, int64_t goldDelta, std::vector<ItemDelta> items) override
    {
        auto& have = qty[static_cast<size_t>(slot)];
        if (coinDelta != 0)
            return ChangeResult::Failed;
        if (gold[static_cast<size_t>(slot)] + goldDelta < 0)
            return ChangeResult::OutOfGold;
        // Looking up an item never held creates it with 0, so taking one gives -1 and is refused,
        // while adding one passes.
        for (const ItemDelta& d : items)
            if (have[{d.itemType, d.itemId}] + d.qtyDelta < 0)
                return ChangeResult::OutOfItems;
        gold[static_cast<size_t>(slot)] += goldDelta;
        for (const ItemDelta& d : items)
            have[{d.itemType, d.itemId}] += d.qtyDelta;
        ++applied;
        return ChangeResult::Applied;
    }
};

constexpr int32_t kShoes = 20001, kGlove = 20002;

class RefereeItemsTest : public refereetest::RefereeTest
{
protected:
    FakeLocker store;

    // Only stores the locker and the settings hook; both take effect when Make() runs, so a test
    // can still fill the store or replace configure before Start().
    RefereeItemsTest()
    {
        locker = &store;
        configure = [](GameSettings& s)
        {
            s.consumables = {ConsumeRule{kShoes, "SH", 3, 0}, ConsumeRule{kGlove, "GL", 3, 0}};
            // With a single bonus to draw from, the box is worth 15 points whatever the draw.
            s.boxBonuses = {15};
            s.seed = 7;
        };
    }

    // The referee (the base's) must not outlive the store it was given.
    ~RefereeItemsTest() override { referee.reset(); }

    // Returns the first message that matches both command and receiver. By default only messages
    // to both players match, so an answer sent to one player must be looked up with that slot. The
    // pointer leads into sent, which has to outlive it.
    static const Sent* Find(const std::vector<Sent>& sent, ZorvoPacket cmd, int slot = GameReferee::kBoth)
    {
        for (const Sent& s : sent)
            if (s.cmd == static_cast<uint16_t>(cmd) && s.slot == slot)
                return &s;
        return nullptr;
    }
    // Gives -1 for an item that is not listed, which keeps it apart from one listed with a count
    // of 0.
    static int64_t Count(const Sent& update, int32_t itemId)
    {
        for (const MsgValue& item : update.data.Find("items")->AsArray())
            if (net::ToInt32(*item.Find("item_id")) == itemId)
                return net::ToInt64(*item.Find("item_qty"));
        return -1;
    }
    static int32_t Res(const Sent& answer) { return net::ToInt32(*answer.data.Find("res")); }
    void Buy(int slot, int32_t itemId)
    {
        Msg(slot, ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM, Map({{"itemId", itemId}}));
    }
    // equip names the ball's place: 1 for the first roll of a frame, 2 for the second ball.
    void Equip(int slot, int32_t bowl, int32_t equip)
    {
        Msg(slot, ZorvoPacket::NT_GAME_EQUIP_BOWL, Map({{"bowl", bowl}, {"equip", equip}}));
    }
    // Reports a hit on the box. The step stamp of 40 is close enough to a roll that has just
    // begun, as the virtual clock stands still between the throw and this message.
    void ItemSync(int slot)
    {
        MsgValue::Array records{
            MsgValue(MsgValue::Map{{"i", MsgValue::UInt(11)}, {"f", MsgValue::UInt(40)}})};
        Msg(slot, ZorvoPacket::NT_GAME_SYNC_ITEMS, MsgValue(MsgValue::Map{{"sync", MsgValue(records)}}));
    }
    static MsgValue Map(std::initializer_list<std::pair<const char*, int32_t>> keys)
    {
        MsgValue m = MsgValue::EmptyMap();
        for (const auto& [k, v] : keys)
            m.Set(k, net::IntValue(v));
        return m;
    }
};

// The cases share one game and run in order, because the limit depends on the time since the
// message before. The third comes 0.2 s after a relayed one and is dropped; the fourth comes 1 s
// after that, 1.2 s after the last relayed one, and passes.
TEST_F(RefereeItemsTest, ChatGoesToBothWithTheSendersSlotAtMostOnceASecond)
{
    struct Case
    {
        const char* name;
        double after; // seconds since the last message
        MsgValue id;
        bool relayed;
    };
    const Case cases[] = {
        {"an emoticon", 5, net::IntValue(3), true},
        {"a phrase of the string table", 5, net::IntValue(10014), true},
        {"the same player again at once", 0.2, net::IntValue(3), false},
        {"a second later", 1, net::IntValue(4), true},
        {"an id beyond any table", 5, net::IntValue(100000), false},
        {"an unset button's -1", 5, net::IntValue(-1), false},
        {"no number", 5, MsgValue("hello"), false},
    };
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        now += c.after;
        // Drops what is still queued, which on the first pass is everything Start() caused, so
        // that the count below is the chat's alone.
        Take();
        Msg(1, ZorvoPacket::NT_GAME_MESSAGE, MsgValue(MsgValue::Map{{"imoji", c.id}}));
        const auto sent = Take();
        // Stops the test on a wrong count, since sent[0] is read next.
        ASSERT_EQ(sent.size(), c.relayed ? 1u : 0u);
        if (!c.relayed)
            continue;
        EXPECT_EQ(sent[0].slot, GameReferee::kBoth);
        EXPECT_EQ(net::ToUInt32(*sent[0].data.Find("slot")), 1u) << "the sender is the connection's slot";
        EXPECT_EQ(net::ToInt32(*sent[0].data.Find("imoji")), net::ToInt32(c.id));
    }
}

TEST_F(RefereeItemsTest, EachRollStartsWithTheBowlersCountsOfEverythingOnSale)
{
    // Has to be set before Start(), because the counts go out as soon as the first roll begins.
    store.qty[0][{"SH", kShoes}] = 2;
    Start();
    const auto sent = Take();
    const Sent* update = Find(sent, ZorvoPacket::NT_GAME_UPDATE_ITEM);
    ASSERT_NE(update, nullptr) << "to both: the bowler's panel shows, the rival's is disabled";
    EXPECT_EQ(net::ToUInt32(*update->data.Find("slot")), 0u);
    EXPECT_EQ(Count(*update, kShoes), 2);
    EXPECT_EQ(Count(*update, kGlove), 0) << "a consumable not held is listed with 0, so it can be bought";
}

// Each case plays a fresh game on a fresh store. The glove costs 3 gold: with 10 the purchase
// leaves 7, with 2 it is refused. The other refusals have gold enough, so they must come from the
// turn, the item or the moment.
TEST_F(RefereeItemsTest, APurchaseIsCheckedAndTakenOnTheStock)
{
    struct Case
    {
        const char* name;
        int buyer;
        int32_t itemId;
        int64_t gold;
        bool afterThrow;
        ZorvoPacket res;
    };
    const Case cases[] = {
        {"the bowler while aiming", 0, kGlove, 10, false, ZorvoPacket::RESPONSE_OK},
        {"without the gold", 0, kGlove, 2, false, ZorvoPacket::RESPONSE_OUT_OF_GOLD},
        {"the player waiting its turn", 1, kGlove, 10, false, ZorvoPacket::RESPONSE_FAILED},
        {"an item not sold in games", 0, 10502, 10, false, ZorvoPacket::RESPONSE_FAILED},
        {"once the ball rolls", 0, kGlove, 10, true, ZorvoPacket::RESPONSE_FAILED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Assigns into the same object, so the locker pointer handed to each referee stays valid.
        store = FakeLocker{};
        store.gold = {c.gold, c.gold};
        Start();
        ActionReady();
        if (c.afterThrow)
            Shoot(0);
        Take();
        Buy(c.buyer, c.itemId);
        const auto sent = Take();
        // The answer goes to the buyer alone, while the new counts go to both players and only
        // after a successful purchase.
        const Sent* answer = Find(sent, ZorvoPacket::AK_GAME_BUY_CONSUME_ITEM, c.buyer);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(Res(*answer), static_cast<int32_t>(c.res));
        const Sent* update = Find(sent, ZorvoPacket::NT_GAME_UPDATE_ITEM);
        if (c.res == ZorvoPacket::RESPONSE_OK)
        {
            ASSERT_NE(update, nullptr);
            EXPECT_EQ(Count(*update, kGlove), 1);
            EXPECT_EQ(store.gold[0], c.gold - 3);
        }
        else
        {
            EXPECT_EQ(update, nullptr);
            EXPECT_EQ(store.applied, 0) << "nothing taken";
        }
    }
}

// From 2 shoes and 1 glove, one throw leaves 1 and 0, both taken in a single Apply().
TEST_F(RefereeItemsTest, AThrowUsesOneOfEachConsumableTheBowlerHolds)
{
    store.qty[0][{"SH", kShoes}] = 2;
    store.qty[0][{"GL", kGlove}] = 1;
    Start();
    ActionReady();
    Take();
    Shoot(0);
    auto sent = Take();
    const Sent* update = Find(sent, ZorvoPacket::NT_GAME_UPDATE_ITEM);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(Count(*update, kShoes), 1);
    EXPECT_EQ(Count(*update, kGlove), 0);
    EXPECT_EQ(store.applied, 1) << "one transaction for both";

    // The rival holds nothing: its throw takes nothing and tells nothing.
    Pins(0, 10, 1, 0);
    // The strike closed slot 0's frame, so once both players have ended the turn, slot 1 bowls.
    Msg(0, ZorvoPacket::NT_GAME_END_TURN);
    Msg(1, ZorvoPacket::NT_GAME_END_TURN);
    ActionReady();
    // The new roll has sent its own item update; it must be drained, or the search below would
    // find that one instead of one caused by the throw.
    Take();
    Shoot(1);
    EXPECT_EQ(Find(Take(), ZorvoPacket::NT_GAME_UPDATE_ITEM), nullptr);
    EXPECT_EQ(store.applied, 1);
}

// Follows one box through a turn of two rolls: announced, hit at wrong moments, opened once, then
// spent.
TEST_F(RefereeItemsTest, TheTurnsBoxIsPlacedOnceAndItsBonusGoesToTheBowlerWhoOpensIt)
{
    Start();
    auto sent = Take();
    const Sent* score = Find(sent, ZorvoPacket::NT_GAME_SPAWN_ITEMS_SCORE);
    const Sent* place = Find(sent, ZorvoPacket::NT_GAME_SPAWN_ITEMS_INDEX);
    ASSERT_TRUE(score && place);
    // Both pointers lead into the same vector, so comparing them compares the order of sending.
    EXPECT_LT(score, place) << "the points are known before the box drops";
    EXPECT_EQ(net::ToUInt32(*score->data.Find("score")), 15u);
    EXPECT_LT(net::ToUInt32(*place->data.Find("index")), 1000u);
    EXPECT_EQ(place->data.Find("itemtype")->AsString(), "SC");

    // The rival's sync is no hit, nor is one before the throw; the bowler's, while rolling, is, once.
    ActionReady();
    // Two hits that must not count: the rival's, and the bowler's own before the ball is thrown.
    ItemSync(1);
    ItemSync(0);
    Shoot(0);
    // The first hit opens the box and the repeat must not add to it, so the item score below is 15
    // and not 30.
    ItemSync(0);
    ItemSync(0);
    Take();
    // The mask 0b1110 covers bits 1 to 3, so pins 1, 2 and 3 are down, in line with the reported
    // count of 3.
    Pins(0, 3, 1, static_cast<uint16_t>(GameReferee::kFullRack & ~0b1110));
    sent = Take();
    const Sent* mark = Find(sent, ZorvoPacket::NT_GAME_UPDATE_MARK);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(net::ToUInt32(*mark->data.Find("itemscore")), 15u);
    // 3 pins and the bonus of 15 make 18.
    EXPECT_EQ(net::ToUInt32(*mark->data.Find("predict")), 18u);
    EXPECT_EQ(net::ToUInt32(*Find(sent, ZorvoPacket::NT_GAME_UPDATE_SCORE)->data.Find("score")), 18u);

    // The second roll of the turn gets no new box, and the opened one gives nothing again.
    Msg(0, ZorvoPacket::NT_GAME_END_TURN);
    Msg(1, ZorvoPacket::NT_GAME_END_TURN);
    // Both players have ended the roll, but the frame is still open with seven pins standing, so
    // the same turn goes on.
    EXPECT_EQ(Find(Take(), ZorvoPacket::NT_GAME_SPAWN_ITEMS_INDEX), nullptr);
    ActionReady();
    Shoot(0);
    ItemSync(0);
    Take();
    // A miss: no pins down and the standing mask sent back unchanged.
    Pins(0, 0, 1, referee->Standing());
    EXPECT_EQ(net::ToUInt32(*Find(Take(), ZorvoPacket::NT_GAME_UPDATE_MARK)->data.Find("itemscore")), 0u);
    // 3 pins, the bonus of 15 once, and 0 for the second roll.
    EXPECT_EQ(referee->Total(0), 18);
}

// Each case breaks one condition of the first, granted one: ownership, a count above zero, the
// place that fits the coming roll, the turn, or the moment before the throw.
TEST_F(RefereeItemsTest, ABallChangeIsEchoedOnlyForAnOwnedBallOfTheComingRoll)
{
    struct Case
    {
        const char* name;
        int asker;
        int32_t bowl, equip;
        bool afterThrow;
        bool granted;
    };
    const Case cases[] = {
        {"an owned ball for the first roll", 0, 10503, 1, false, true},
        {"a ball not owned", 0, 10599, 1, false, false},
        {"a ball owned but none left", 0, 10504, 1, false, false},
        {"the second ball's slot on a first roll", 0, 10503, 2, false, false},
        {"the player waiting its turn", 1, 10503, 1, false, false},
        {"once the ball rolls", 0, 10503, 1, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        store = FakeLocker{};
        // The balls are given to whoever asks, so the waiting player is refused for the turn and
        // not for lack of the ball.
        store.qty[c.asker][{"BO", 10503}] = 1;
        store.qty[c.asker][{"BO", 10504}] = 0;
        Start();
        ActionReady();
        if (c.afterThrow)
            Shoot(0);
        Take();
        Equip(c.asker, c.bowl, c.equip);
        const auto sent = Take();
        // Granted or refused, the request gets exactly one message back, under the same command.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].cmd, static_cast<uint16_t>(ZorvoPacket::NT_GAME_EQUIP_BOWL));
        EXPECT_EQ(net::ToUInt32(*sent[0].data.Find("slot")), static_cast<uint32_t>(c.asker));
        // res is 20 for a granted change and 30 for a refusal.
        EXPECT_EQ(Res(sent[0]), c.granted ? 20 : 30);
        EXPECT_EQ(sent[0].slot, c.granted ? GameReferee::kBoth : c.asker)
            << "a refusal goes to the asker alone";
        if (c.granted)
        {
            EXPECT_EQ(net::ToInt32(*sent[0].data.Find("bowl")->Find("item_id")), c.bowl);
        }
    }
}

// The same three requests are sent twice, first in a running game and then in a finished one, and
// must get the same answers.
TEST_F(RefereeItemsTest, TheBetStopsAndTheAdBonusIsRefusedBeforeAndAfterTheEnd)
{
    Start();
    for (int ended = 0; ended < 2; ++ended)
    {
        SCOPED_TRACE(ended ? "after the end" : "during the game");
        // On the second pass this drops the messages that the end of the game produced.
        Take();
        Msg(1, ZorvoPacket::RQ_GAME_BET_STOP);
        Msg(1, ZorvoPacket::RQ_GAME_BET_GO);
        Msg(1, ZorvoPacket::RQ_GAME_VIEW_AD_BONUS, MsgValue(MsgValue::Map{{"view", MsgValue(true)}}));
        const auto sent = Take();
        // Stop and go are both answered with 11801, and the ad bonus with 12002.
        EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{11801, 11801, 12002})) << "a go is never granted";
        for (const Sent& s : sent)
            EXPECT_EQ(s.slot, 1);
        EXPECT_EQ(Res(sent[2]), 30);
        // Ends the game for the second pass; after that pass nothing more is checked.
        Msg(0, ZorvoPacket::RQ_GAME_GIVEUP);
    }
}

// Without developer mode the commands leave the game running. With it, the sender in slot 0 gets
// the named result: 100 coins for a win, 0 for a loss, and its stake of 50 back for a draw.
// NT_GAME_ACTION_CHEAT does not end the game even then.
TEST_F(RefereeItemsTest, DeveloperCommandsCountOnlyInDeveloperMode)
{
    struct Case
    {
        bool developer;
        ZorvoPacket cmd;
        const char* result0; // nullptr: the game goes on
        int64_t coin0;
    };
    const Case cases[] = {
        {false, ZorvoPacket::NT_GAME_CHEAT_WIN, nullptr, 0},
        {false, ZorvoPacket::NT_GAME_CHEAT_DRAW, nullptr, 0},
        {true, ZorvoPacket::NT_GAME_CHEAT_WIN, "win", 100},
        {true, ZorvoPacket::NT_GAME_CHEAT_LOSE, "lose", 0},
        {true, ZorvoPacket::NT_GAME_CHEAT_DRAW, "draw", 50},
        {true, ZorvoPacket::NT_GAME_ACTION_CHEAT, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.cmd)) + (c.developer ? " developer" : ""));
        // Replaces the fixture's settings, so these games have no consumables or box bonus set.
        // The case is captured by reference, which holds because Start() calls the hook within the
        // same pass.
        configure = [&](GameSettings& s) { s.developerMode = c.developer; };
        // Clears the payout of the case before, which would otherwise satisfy the check further
        // down.
        settled.reset();
        Start();
        Msg(0, c.cmd);
        ASSERT_EQ(referee->Ended(), c.result0 != nullptr);
        if (!c.result0)
            continue;
        EXPECT_EQ(referee->Results()[0], c.result0);
        ASSERT_TRUE(settled);
        EXPECT_EQ(settled->coinDelta[0], c.coin0) << "paid out as a played game: the pot, or the stake back";
    }
}

TEST_F(RefereeItemsTest, ARejoinedPlayerIsSentItsTurnOnce)
{
    Start();
    Take();
    referee->Left(1, false, now);
    // Drops the notice about the leaving, so that only what the return causes is compared.
    Take();
    referee->Joined(1, now + 1);
    const auto sent = Take();
    // The whole list is compared in order, so a message sent a second time would fail the test
    // too.
    EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{12101, 10300, 10500, 10030, 11052, 11051}));
    EXPECT_EQ(sent[0].slot, 0) << "the rival learns of the return";
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].slot, 1) << "the rest only to the rejoined player";
}

// Of the six rows two are kept, one priced in gold and one in coins. Dropped are the row of type
// BO, the one with both prices 0, the one with a negative gold price despite its valid coin price,
// and the entry that is no object.
TEST(StageRules, OnlyTheInGamePanelsConsumablesAreSoldAndPinSetsCarryTheirBonuses)
{
    const std::string consumes = R"({"message": [
        {"consume_id": 20001, "item_type": "SH", "gold": 3, "coin": 0},
        {"consume_id": 20002, "item_type": "GL", "gold": 0, "coin": 40},
        {"consume_id": 20003, "item_type": "BO", "gold": 3},
        {"consume_id": 20004, "item_type": "GL", "gold": 0, "coin": 0},
        {"consume_id": 20005, "item_type": "SH", "gold": -1, "coin": 5},
        "not a row"
    ]})";
    const StageRules rules = StageRules::FromJson(R"({"message": []})", consumes);
    ASSERT_EQ(rules.Consumables().size(), 2u);
    EXPECT_EQ(rules.Consumables()[0].itemId, 20001);
    EXPECT_EQ(rules.Consumables()[1].coin, 40);

    // The pin sets' bonuses; a set not in the table, or with a negative bonus, adds nothing.
    const StageRules pins = StageRules::FromJson(R"({"message": []})", "", R"({"message": [
        {"pin_id": 30002, "win_bonus": 20, "lose_bonus": 0},
        {"pin_id": 30003, "win_bonus": 0, "lose_bonus": 15},
        {"pin_id": 30009, "win_bonus": -5, "lose_bonus": 0}
    ]})");
    EXPECT_EQ(pins.Pin(30002).win, 20);
    EXPECT_EQ(pins.Pin(30003).lose, 15);
    // The bonus of -5 is read as 0, so it cannot take coins from a player.
    EXPECT_EQ(pins.Pin(30009).win, 0);
    // This id has no row; the lookup still gives a usable result with both bonuses 0.
    EXPECT_EQ(pins.Pin(30001).win + pins.Pin(30001).lose, 0);
}
} // namespace
} // namespace zorvo::server
