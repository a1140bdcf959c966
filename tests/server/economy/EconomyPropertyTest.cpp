// The economy under load through the real server: several players at once send thousands of random
// requests (accepted or refused), and every account ends with exactly what its accepted requests add
// up to, nothing created and nothing lost. Then the server is killed in the middle of such a load and
// its store, reopened, is whole and consistent, and a restarted server goes on with it.

#include "server/GameServer.h"
#include "server/economy/SignedToken.h"
#include "tests/server/economy/EconomyFixture.h"
#include "tests/server/economy/LobbySocket.h"
#include "tests/support/TestServer.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <atomic>
#include <csignal>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zorvo::test
{
namespace
{
using net::IntValue;
using net::MakeMessage;
using net::MsgValue;
using net::UIntValue;

// The server's receipt key in the first test and the key Play signs with; the two must match for a
// fresh receipt to be accepted.
const char* kKey = "property-receipts";

MsgValue Request(ZorvoPacket cmd, M data = {})
{
    return MakeMessage(cmd, MsgValue(std::move(data)));
}

// The checks below treat 20 as accepted. An answer without res gives -1, which counts as refused.
int Code(const MsgValue& answer)
{
    const MsgValue* r = answer.IsMap() ? answer.Find("res") : nullptr;
    return r ? net::ToInt32(*r) : -1;
}

// A missing field counts as 0 here, so it adds nothing to the ledger's sums.
int64_t Field(const MsgValue& map, const char* key)
{
    const MsgValue* v = map.IsMap() ? map.Find(key) : nullptr;
    return v ? net::ToInt64(*v) : 0;
}

// What one player must own: the funding plus every accepted request's effect.
struct Ledger
{
    int64_t coin = 0, gold = 0;
    std::map<std::pair<std::string, int32_t>, int64_t> items;
    // Books a list of granted items. CO and GO are money and go to the balances, while everything
    // else is counted under its type and id. Each entry must carry item_type, which is read
    // without a check.
    void AddItems(const MsgValue& list)
    {
        for (const MsgValue& item : list.AsArray())
        {
            const std::string type = item.Find("item_type")->AsString();
            const int64_t qty = Field(item, "item_qty");
            if (type == "CO")
                coin += qty;
            else if (type == "GO")
                gold += qty;
            else
                items[{type, int32_t(Field(item, "item_id"))}] += qty;
        }
    }
};

// One player's random session; returns its ledger. `seed` makes each run's mix reproducible.
Ledger Play(uint16_t port, int index, const server::EconomyTables& tables, int requests, unsigned seed,
            int64_t& accepted, server::Store& store)
{
    // The credential is 63 letters and one digit, so index has to stay within 0 to 9. Connecting
    // again with the same text reaches the same account, which the final comparison relies on.
    LobbySocket player(port, std::string(63, 'a') + char('0' + index));
    EXPECT_TRUE(player.joined);
    Ledger ledger;
    ledger.coin = 20000;
    ledger.gold = 5000;
    // Funded directly in the running server's store, with the ledger set to the same amounts, so
    // both start out equal.
    server::Change fund{
        player.accountIdx, "", ledger.coin, ledger.gold, {{"BO", 10001, 40, 1, std::nullopt}}};
    EXPECT_EQ(store.Apply(fund), server::ChangeResult::Applied);
    ledger.items[{"BO", 10001}] = 40;

    // Adding the index gives each player a different sequence of requests from the one seed.
    std::mt19937 rng(seed + index);
    // A local copy of the player's shop. It has to follow each purchase and refresh, because
    // prices and expected refusals are read from it.
    MsgValue offers = *player.Ask(Request(ZorvoPacket::RQ_LOBBY_USER_STORE)).Find("store");
    std::vector<std::string> receipts;
    for (int n = 0; n < requests; ++n)
    {
        // Twelve equally likely draws. Buying coins has two of them, 2 and 3, and the requests
        // that must be refused have 10 and 11 through default.
        switch (std::uniform_int_distribution<int>(0, 11)(rng))
        {
        case 0:
        {
            const int k = std::uniform_int_distribution<int>(1, 3)(rng);
            const std::string item = "item" + std::to_string(k);
            // An offer's fields share a prefix: item2 holds the id, item2_qty the amount and
            // item2_gold the price.
            const int64_t ball = Field(offers, item.c_str()), qty = Field(offers, (item + "_qty").c_str());
            const MsgValue a =
                player.Ask(Request(ZorvoPacket::RQ_LOBBY_BUY_BOWL, {{"item", IntValue(int32_t(ball))}}));
            if (Code(a) == 20)
            {
                ledger.gold -= Field(offers, (item + "_gold").c_str());
                ledger.items[{"BO", int32_t(ball)}] += qty;
                // Marks the offer as sold in the local copy. A second purchase must then be
                // refused, and the else branch accepts a refusal only for a quantity of 0. That
                // check also relies on the funding being large enough that gold never runs out.
                offers.Set(item + "_qty", UIntValue(0));
                ++accepted;
            }
            else
                EXPECT_TRUE(qty == 0) << "an offer on sale was refused: " << Code(a);
            break;
        }
        case 1:
        {
            const bool ad = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
            const MsgValue a =
                player.Ask(Request(ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, {{"ad", MsgValue(ad)}}));
            if (Code(a) == 20)
            {
                // The new offers replace the old ones before the price is worked out, because the
                // refresh counter comes with them. A paid refresh that brings the count to 3 costs
                // 10 * 3 = 30 gold; one for an ad costs nothing.
                offers = *a.Find("store");
                if (!ad)
                    ledger.gold -= 10 * Field(offers, "reflash_cnt");
                ++accepted;
            }
            break;
        }
        case 2:
        case 3:
        {
            const MsgValue a = player.Ask(
                Request(ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                        {{"type", MsgValue("CO")}, {"item", IntValue(201)}, {"receipt", MsgValue("")}}));
            if (Code(a) == 20)
            {
                // Item 201 trades 10 gold for 1000 coins, the same rate the crash test checks in
                // its balances.
                ledger.gold -= 10;
                ledger.coin += 1000;
                ++accepted;
            }
            break;
        }
        case 4:
        {
            // Rows 401 and 404 both cost 7 gold but grant different pins, 30002 and 30003, so the
            // ledger has to book them apart.
            const int32_t row = std::uniform_int_distribution<int>(0, 1)(rng) ? 401 : 404;
            if (Code(player.Ask(Request(ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(row)}}))) == 20)
            {
                ledger.gold -= 7;
                ledger.items[{"PI", row == 401 ? 30002 : 30003}] += 1;
                ++accepted;
            }
            break;
        }
        case 5:
        {
            const MsgValue a =
                player.Ask(Request(ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, {{"bowl", IntValue(10001)}}));
            if (Code(a) == 20)
            {
                const MsgValue& bowl = *a.Find("bowl");
                const int32_t level = int32_t(Field(bowl, "item_level"));
                // The answer carries the level after the upgrade, while the price stands in the
                // row of the level before it, hence level - 1. The quantity used is the difference
                // of the two reported amounts: 40 before and 36 after would take 4 off the ledger.
                ledger.coin -= tables.Bowl(10001, level - 1)->upPrice;
                ledger.items[{"BO", 10001}] -= Field(bowl, "item_before_qty") - Field(bowl, "item_qty");
                ++accepted;
            }
            break;
        }
        case 6:
        {
            // True for three of four draws. Opening with gold costs 10, opening without it costs
            // nothing, and either way the granted items are booked from the answer.
            const bool gold = std::uniform_int_distribution<int>(0, 3)(rng) != 0;
            const MsgValue a = player.Ask(Request(ZorvoPacket::RQ_LOBBY_OPEN_FREEBOX,
                                                  {{"ad", MsgValue(false)}, {"gold", MsgValue(gold)}}));
            if (Code(a) == 20)
            {
                if (gold)
                    ledger.gold -= 10;
                ledger.AddItems(*a.Find("items"));
                ++accepted;
            }
            break;
        }
        case 7:
        {
            const MsgValue a = player.Ask(Request(ZorvoPacket::RQ_LOBBY_SIDEVIEW_AD_COIN));
            if (Code(a) == 20)
            {
                // The amount is taken from the answer, so the final comparison checks that the
                // store was credited with what the player was told.
                ledger.coin += Field(a, "coin");
                ++accepted;
            }
            break;
        }
        case 8:
        {
            const int32_t ball = std::uniform_int_distribution<int>(0, 1)(rng) ? 10001 : 10002;
            // Equipping changes no quantity or balance, so the answer is ignored and nothing is
            // booked. If it did alter what is owned, the comparison at the end would show it.
            player.Ask(Request(ZorvoPacket::RQ_LOBBY_EQUIP_BOWL,
                               {{"bowl", IntValue(ball)},
                                {"equip", IntValue(std::uniform_int_distribution<int>(0, 3)(rng))}}));
            break;
        }
        case 9:
        {
            // In-app gold: a fresh receipt grants, the player's own used one is answered without a grant.
            const bool fresh = receipts.empty() || std::uniform_int_distribution<int>(0, 2)(rng) != 0;
            const std::string receipt =
                fresh ? server::SignToken(kKey, "zorvo.gold.60",
                                          "p" + std::to_string(index) + "-" + std::to_string(n))
                      : receipts[std::uniform_int_distribution<size_t>(0, receipts.size() - 1)(rng)];
            const int code = Code(player.Ask(Request(
                ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                {{"type", MsgValue("GO")}, {"item", IntValue(301)}, {"receipt", MsgValue(receipt)}})));
            // Both kinds must answer 20, so the code alone can't tell a grant from a repeat. Only
            // a fresh receipt adds 60 gold to the ledger; if the server paid a used one again, the
            // wallet would end up higher.
            EXPECT_EQ(code, 20);
            if (code == 20 && fresh)
            {
                ledger.gold += 60;
                receipts.push_back(receipt);
                ++accepted;
            }
            break;
        }
        default:
        {
            // Requests that must be refused whatever the balance.
            const MsgValue bad[] = {
                Request(ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                        {{"type", MsgValue("GO")}, {"item", IntValue(301)}, {"receipt", MsgValue("x|y|z")}}),
                Request(ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                        {{"type", MsgValue("CO")}, {"item", IntValue(901)}, {"receipt", MsgValue("")}}),
                Request(ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", MsgValue("lots")}}),
                Request(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX,
                        {{"slot", UIntValue(7)}, {"gold", MsgValue(true)}}),
            };
            EXPECT_NE(Code(player.Ask(bad[std::uniform_int_distribution<int>(0, 3)(rng)])), 20);
            break;
        }
        }
    }
    return ledger;
}
} // namespace

TEST(EconomyPropertyTest, ThousandsOfRandomRequestsFromSeveralPlayersAddUpExactly)
{
    TestServer server(
        [](server::ServerConfig& c)
        {
            c.receiptKey = kKey;
            // The message limits are raised far above the load, so requests aren't turned away for
            // their rate and each refusal comes from the economy itself.
            c.messagesPerSecond = 1e6;
            c.messageBurst = 1e6;
            c.threads = 4;
        });
    server::TableService tableService(ZORVO_TEST_ASSETS);
    // Loaded from the same assets as the server's own tables, so the prices match. The players'
    // threads share it and only read it.
    const server::EconomyTables tables(tableService, ZORVO_TEST_ASSETS);
    constexpr int kPlayers = 6, kRequests = 400;
    // Sized before the threads start and never resized. Each thread writes only its own element,
    // so no lock is needed until the joins below.
    std::vector<Ledger> ledgers(kPlayers);
    std::vector<int64_t> accepted(kPlayers, 0), accounts(kPlayers, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back(
            [&, i]
            {
                // The index is captured by value, because the loop variable has moved on by the
                // time the thread runs.
                ledgers[i] = Play(server.Port(), i, tables, kRequests, 20261228, accepted[i],
                                  server.Server().GetStore());
            });
    for (std::thread& t : threads)
        t.join();

    int64_t total = 0;
    for (int i = 0; i < kPlayers; ++i)
    {
        total += accepted[i];
        // Logging in again with the same credential gives the account number, which Play doesn't
        // return.
        LobbySocket again(server.Port(), std::string(63, 'a') + char('0' + i));
        const auto wallet = server.Server().GetStore().GetWallet(again.accountIdx);
        ASSERT_TRUE(wallet);
        EXPECT_EQ(wallet->coin, ledgers[i].coin) << "player " << i;
        EXPECT_EQ(wallet->gold, ledgers[i].gold) << "player " << i;
        std::map<std::pair<std::string, int32_t>, int64_t> owned;
        // An item used up may be a row with quantity 0 in the store and a zero entry in the
        // ledger, or be absent from either. Zeros are dropped on both sides so that the maps
        // compare equal.
        for (const auto& item : server.Server().GetStore().GetItems(again.accountIdx))
            if (item.qty != 0)
                owned[{item.itemType, item.itemId}] = item.qty;
        std::erase_if(ledgers[i].items, [](const auto& e) { return e.second == 0; });
        EXPECT_EQ(owned, ledgers[i].items) << "player " << i;
    }
    // 6 * 400 / 4 = 600, so more than a quarter of the 2400 requests must have been accepted.
    // Without this, a server that refused nearly everything could still match the ledgers.
    EXPECT_GT(total, kPlayers * kRequests / 4) << "most kinds of request were accepted at least sometimes";
}

TEST(EconomyCrashTest, AServerKilledMidLoadLeavesAWholeStoreThatARestartGoesOnWith)
{
    const auto folder = FreshTestFolder("zorvo-economy-crash");
    const auto file = folder / "store.sqlite";
    int ports[2];
    // Carries the port from the child to the test, since only the child learns which one it was
    // given.
    ASSERT_EQ(::pipe(ports), 0);
    // Forked before this test starts its threads, because a child process gets only the thread
    // that called fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The server process: serves until it is killed.
        ::close(ports[0]);
        server::ServerConfig config;
        // Port 0 lets the system choose a free one.
        config.port = 0;
        config.assets = ZORVO_TEST_ASSETS;
        config.dataFile = file;
        config.messagesPerSecond = 1e6;
        config.messageBurst = 1e6;
        server::GameServer gameServer(config);
        gameServer.Start();
        const uint16_t port = gameServer.Port();
        (void)!::write(ports[1], &port, sizeof port);
        // The child must never leave this block, or it would run the rest of the test as a second
        // copy.
        for (;;)
            ::pause();
    }
    ::close(ports[1]);
    uint16_t port = 0;
    // Waits until the child is listening and has sent its port. The parent's own write end is
    // already closed, so a child that dies early ends the read with too few bytes instead of
    // leaving it waiting.
    ASSERT_EQ(::read(ports[0], &port, sizeof port), ssize_t(sizeof port));
    ::close(ports[0]);

    constexpr int kPlayers = 3;
    constexpr int64_t kGold = 100000;
    // Shared by the buying threads and the main thread. It counts purchases whose answer arrived,
    // and so serves as the lower bound for what the store must hold.
    std::atomic<int64_t> answered{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    {
        // Open only while the accounts are funded; the block closes it before the load begins.
        server::Store funding(file); // a second connection, as WAL allows
        for (int i = 0; i < kPlayers; ++i)
        {
            // Joining creates the account, so it has to come before the funding that needs its
            // number. Each buying thread logs in again with the same credential.
            LobbySocket player(port, std::string(63, 'b') + char('0' + i));
            ASSERT_TRUE(player.joined);
            ASSERT_EQ(funding.Apply(server::Change{player.accountIdx, "", 0, kGold, {}}),
                      server::ChangeResult::Applied);
        }
    }
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back(
            [&, i]
            {
                LobbySocket player(port, std::string(63, 'b') + char('0' + i));
                player.quiet = true;
                while (!stop)
                {
                    // With players 0 to 2 only player 1 ever buys pins, and only when the shared
                    // count is a multiple of 3. The store then holds both kinds of purchase.
                    const bool pins = i % 2 == 1 && answered % 3 == 0;
                    const MsgValue a =
                        pins ? player.Ask(Request(ZorvoPacket::RQ_LOBBY_BUY_PINS, {{"item", IntValue(401)}}))
                             : player.Ask(
                                   Request(ZorvoPacket::RQ_LOBBY_BUY_ITEM, {{"type", MsgValue("CO")},
                                                                            {"item", IntValue(201)},
                                                                            {"receipt", MsgValue("")}}));
                    // Once the server is killed no accepted answer comes, and this ends the
                    // thread. The gold isn't the reason: 100000 pays for 10000 coin purchases per
                    // player, far beyond the 300 waited for.
                    if (Code(a) != 20)
                        return; // the server is gone
                    // Counted only after the answer, so a purchase that was stored but not yet
                    // answered is never included.
                    ++answered;
                }
            });
    // The kill comes while the threads are still sending, so it can fall in the middle of a
    // purchase.
    while (answered < 300)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    stop = true;
    for (std::thread& t : threads)
        t.join();
    // The child must have died from a signal; a server that exited by itself would fail here.
    EXPECT_TRUE(WIFSIGNALED(status));

    // The store after the kill: whole, and every purchase either fully there or not at all.
    int64_t applied = 0;
    {
        // Opened for writing, which lets SQLite recover the write-ahead log the killed process
        // left behind. This happens before the store class opens the file, so the check sees what
        // the kill left.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
    std::vector<int64_t> accounts;
    {
        server::Store reopened(file);
        SQLite::Database db(file.string());
        // The left join keeps a wallet that has no pins, and COALESCE turns its missing quantity
        // into 0. Item 30002 is what row 401 grants, the only pins bought here.
        SQLite::Statement q(
            db, "SELECT w.account_idx, w.coin, w.gold, COALESCE(i.qty, 0) FROM wallets w LEFT JOIN items i "
                "ON i.account_idx = w.account_idx AND i.item_type = 'PI' AND i.item_id = 30002");
        while (q.executeStep())
        {
            accounts.push_back(q.getColumn(0).getInt64());
            const int64_t coin = q.getColumn(1).getInt64(), gold = q.getColumn(2).getInt64(),
                          pins = q.getColumn(3).getInt64();
            EXPECT_EQ(coin % 1000, 0);
            // Each 1000 coins cost 10 gold and each pin 7. With 12 coin purchases and 5 pins, the
            // wallet holds 12000 coins and the gold spent is 12 * 10 + 5 * 7 = 155. A purchase
            // stored by half would break the equation.
            EXPECT_EQ(kGold - gold, coin / 1000 * 10 + pins * 7) << "gold paid matches what was received";
            // Turns the balances back into a number of purchases, 12 + 5 = 17 in that example.
            applied += coin / 1000 + pins;
        }
    }
    EXPECT_EQ(accounts.size(), size_t(kPlayers));
    // An answer is sent only for a change that is already stored, so a kill may not lose any
    // counted purchase.
    EXPECT_GE(applied, answered.load()) << "every answered purchase is in the store";
    // A player waits for each answer before sending the next request, so at most one per player
    // can be stored but uncounted: with 300 answered, 300 to 303 are possible.
    EXPECT_LE(applied, answered.load() + kPlayers) << "at most the one in flight per player besides";

    // A restarted server on the same file goes on where the store stands.
    TestServer restarted([&](server::ServerConfig& c) { c.dataFile = file; });
    // The first player's credential again, so the purchase below runs on an account that went
    // through the kill.
    LobbySocket player(restarted.Port(), std::string(63, 'b') + '0');
    // Read first because the balance depends on how far the load got; only the 1000 added by one
    // more purchase is known.
    const int64_t before = restarted.Server().GetStore().GetWallet(player.accountIdx)->coin;
    EXPECT_EQ(Code(player.Ask(
                  Request(ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                          {{"type", MsgValue("CO")}, {"item", IntValue(201)}, {"receipt", MsgValue("")}}))),
              20);
    EXPECT_EQ(restarted.Server().GetStore().GetWallet(player.accountIdx)->coin, before + 1000);
    std::filesystem::remove_all(folder);
}
} // namespace zorvo::test
