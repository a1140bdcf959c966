/*
 * Checks the SQLite store directly, through lobby sessions built on it and through a whole server
 * started on its file. Most of the tests follow one pattern: make guest accounts, apply changes,
 * then read wallets, items or progress back and compare exact numbers. Durability is tested by
 * closing the store at the end of an inner block and opening the same file again, so values needed
 * on both sides are declared outside that block. Raw SQLite connections set up or inspect states
 * beside the store's own interface.
 */
#include "server/Store.h"

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/ZorvoPacket.h"
#include "server/LobbySession.h"

#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;

// Gives each test its own store path. The folder is removed only after the test body has ended,
// when the stores and servers declared in it have already been destroyed and their files closed.
class StoreTest : public ::testing::Test
{
protected:
    fs::path folder = test::FreshTestFolder("zorvo-store");
    fs::path file = folder / "store.sqlite";
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(StoreTest, NewFileIsMigratedToTheCurrentSchemaInWalModeAndPrivate)
{
    Store store(file);
    EXPECT_EQ(store.SchemaVersion(), Store::kSchemaVersion);
    EXPECT_EQ(store.JournalMode(), "wal");
    EXPECT_EQ(store.SynchronousLevel(), 2) << "FULL: an answered change survives a power cut";
    // The mask keeps just the group and others bits, so none means that only the owner has rights
    // on the file, whatever the owner's own bits are.
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

TEST_F(StoreTest, FileOfANewerServerIsRefusedAndLeftAlone)
{
    fs::create_directories(folder);
    {
        // The inner block closes this raw connection before the store tries the same file.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // One above the current schema is the smallest version that counts as newer.
        db.exec("PRAGMA user_version=" + std::to_string(Store::kSchemaVersion + 1));
    }
    // The braces matter if this is ever written as a plain statement: Store(file); would declare a
    // new variable called file instead of opening the path.
    EXPECT_THROW(Store{file}, std::runtime_error);
    // Read back through a raw connection, since the store refuses the file. An unchanged version
    // shows that the refusal didn't migrate or restamp it.
    SQLite::Database db(file.string());
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), Store::kSchemaVersion + 1);
}

TEST_F(StoreTest, AccountsAndWhatTheyOwnSurviveAReopen)
{
    // Declared outside the block so that the account number outlives the first store and can be
    // compared after the reopen.
    int64_t idx = 0;
    {
        Store store(file);
        const Account made = store.CreateGuest("hash-a", "US", "en", 1000);
        idx = made.idx;
        EXPECT_EQ(store.GetWallet(idx)->coin, 0);
        // The values of a Change are, in order, account, key, coin difference, gold difference and
        // item differences; a star difference may follow. The amounts are added to what is there,
        // so 0 coins and 500 give the 500 checked below.
        ASSERT_EQ(store.Apply(Change{idx, "", 500, 7, {{"BO", 10101, 1, 1, 1}}}), ChangeResult::Applied);
    }
    Store store(file);
    const auto found = store.FindByCredentialHash("hash-a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->idx, idx);
    EXPECT_EQ(found->country, "US");
    EXPECT_EQ(store.GetWallet(idx)->coin, 500);
    EXPECT_EQ(store.GetWallet(idx)->gold, 7);
    const auto items = store.GetItems(idx);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemType, "BO");
    EXPECT_EQ(items[0].qty, 1);
    EXPECT_EQ(items[0].equip, 1);
    // A hash that was never stored finds nothing, so the match above isn't just the first account
    // returned for any hash.
    EXPECT_FALSE(store.FindByCredentialHash("hash-b"));
}

// Every change is all or nothing: a refused part leaves coins, gold and items exactly as they were.
TEST_F(StoreTest, ChangesApplyWholeOrNotAtAll)
{
    Store store(file);
    const int64_t idx = store.CreateGuest("hash", "", "", 0).idx;
    // The starting point for every case below: 100 coins, 10 gold and 2 pins of id 1.
    ASSERT_EQ(store.Apply(Change{idx, "", 100, 10, {{"PI", 1, 2, {}, {}}}}), ChangeResult::Applied);

    struct Case
    {
        const char* what;
        Change change;
        ChangeResult expected;
    };
    // Each amount sits just past a limit where it can. 101 coins are asked of 100 and 11 gold of
    // 10. In the third case 50 coins and 5 gold could be paid, but 3 pins of 2 could not, so the
    // valid part has to be undone. INT64_MAX on top of 100 would overflow and is reported as
    // OutOfCoin. Only one account exists, so idx + 1 names none.
    const Case cases[] = {
        {"more coin than owned", Change{idx, "", -101, 0, {}}, ChangeResult::OutOfCoin},
        {"more gold than owned", Change{idx, "", -10, -11, {}}, ChangeResult::OutOfGold},
        {"more pins than owned, after a valid spend", Change{idx, "", -50, -5, {{"PI", 1, -3, {}, {}}}},
         ChangeResult::OutOfItems},
        {"an item never owned", Change{idx, "", 0, 0, {{"BO", 5, -1, {}, {}}}}, ChangeResult::OutOfItems},
        {"a coin sum past the range", Change{idx, "", INT64_MAX, 0, {}}, ChangeResult::OutOfCoin},
        {"no such account", Change{idx + 1, "", 1, 0, {}}, ChangeResult::NoAccount},
    };
    // The cases run against one store without a reset. Anything a refused change left behind would
    // show at once in the checks that follow it.
    for (const Case& c : cases)
    {
        EXPECT_EQ(store.Apply(c.change), c.expected) << c.what;
        EXPECT_EQ(store.GetWallet(idx)->coin, 100) << c.what;
        EXPECT_EQ(store.GetWallet(idx)->gold, 10) << c.what;
        // Fatal on a wrong count, because the next line reads element 0.
        ASSERT_EQ(store.GetItems(idx).size(), 1u) << c.what;
        EXPECT_EQ(store.GetItems(idx)[0].qty, 2) << c.what;
    }
}

TEST_F(StoreTest, AKeyedChangeIsAppliedOnceEvenWhenRetried)
{
    Store store(file);
    const int64_t idx = store.CreateGuest("hash", "", "", 0).idx;
    // The key makes the change repeatable: the second Apply answers AlreadyApplied and the gold
    // stays at 50 instead of reaching 100.
    const Change purchase{idx, "receipt-1", 0, 50, {}};
    EXPECT_EQ(store.Apply(purchase), ChangeResult::Applied);
    EXPECT_EQ(store.Apply(purchase), ChangeResult::AlreadyApplied);
    EXPECT_EQ(store.GetWallet(idx)->gold, 50);
    // A refused change does not use its key up.
    const Change refused{idx, "spend-1", 0, -60, {}};
    // The balance is 50, so spending 60 is refused. After 20 more it is 70, the same change with
    // the same key goes through, and 10 remain.
    EXPECT_EQ(store.Apply(refused), ChangeResult::OutOfGold);
    EXPECT_EQ(store.Apply(Change{idx, "", 0, 20, {}}), ChangeResult::Applied);
    EXPECT_EQ(store.Apply(refused), ChangeResult::Applied);
    EXPECT_EQ(store.GetWallet(idx)->gold, 10);
}
TEST_F(StoreTest, SeveralChangesAreAppliedWholeOrNotAtAll)
{
    Store store(file);
    const int64_t a = store.CreateGuest("hash-a", "", "", 0).idx;
    const int64_t b = store.CreateGuest("hash-b", "", "", 0).idx;
    ASSERT_EQ(store.Apply(Change{a, "", 100, 0, {}}), ChangeResult::Applied);
    ASSERT_EQ(store.Apply(Change{b, "", 30, 0, {}}), ChangeResult::Applied);

    // b cannot pay a stake of 50: a's stake is not taken either.
    const Change stakeA{a, "stake-1", -50, 0, {}};
    // The change of a comes first and could be paid from its 100 coins; b has only 30. The whole
    // list fails, so a must still have 100 afterwards.
    EXPECT_EQ(store.ApplyAll({stakeA, Change{b, "stake-1", -50, 0, {}}}), ChangeResult::OutOfCoin);
    EXPECT_EQ(store.GetWallet(a)->coin, 100);
    EXPECT_EQ(store.GetWallet(b)->coin, 30);
    // Had the failed list kept the key stake-1 for a, this would answer AlreadyApplied. It is
    // applied instead and leaves a with 50 coins.
    EXPECT_EQ(store.Apply(stakeA), ChangeResult::Applied) << "a rolled-back key is not used up";

    // Stars move with the coins and never go below zero.
    EXPECT_EQ(store.ApplyAll({Change{a, "", 90, 0, {}, 20}, Change{b, "", 0, 0, {}, -6}}),
              ChangeResult::Applied);
    // 50 left after the stake plus 90 gives 140. For b, 6 stars off 0 ends at 0, and the change
    // still counts as applied, unlike coins or gold, where a shortfall refuses it.
    EXPECT_EQ(store.GetWallet(a)->coin, 140);
    EXPECT_EQ(store.GetWallet(a)->star, 20);
    EXPECT_EQ(store.GetWallet(b)->star, 0);
}
// The tutorial progress the lobby entry reports is the account's own, kept across restarts; each
// completion report moves it one step on, never past the last, and only for that account.
TEST_F(StoreTest, TutorialProgressIsKeptPerAccountAndEachReportMovesItOneStep)
{
    using ZorvoSocket::ZorvoPacket;
    // Enters the lobby as the account and reads the step from the first answer. It returns -1 when
    // there is no answer or the answer has no tut part, a value no check below expects.
    const auto enterStep = [](LobbySession& session, int64_t account)
    {
        const auto answers = session.Handle(account, uint16_t(ZorvoPacket::RQ_LOBBY_ENTER), nullptr);
        const net::MsgValue* tut = answers ? net::MessageData(answers->at(0))->Find("tut") : nullptr;
        return tut ? tut->Find("tut_step")->AsInt() : -1;
    };
    int64_t player = 0, other = 0;
    {
        Store store(file);
        player = store.CreateGuest("hash-a", "US", "en", 1000).idx;
        other = store.CreateGuest("hash-b", "US", "en", 1000).idx;
        LobbySession session(store);
        // A new account has no step stored at all. The lobby then reports the new-account default,
        // which is a different thing from a stored step.
        EXPECT_EQ(store.GetTutorialStep(player), std::nullopt);
        EXPECT_EQ(enterStep(session, player), LobbySession::kNewAccountTutorialStep);

        // With 0 as the starting step and 3 as the last, four reports give 1, 2, 3 and 3 again:
        // the final call succeeds but no longer moves the step.
        const std::optional<int> expected[] = {1, 2, 3, 3};
        for (const auto& step : expected)
            EXPECT_EQ(store.AdvanceTutorialStep(player, 0, 3), step);
        EXPECT_EQ(store.AdvanceTutorialStep(999, 0, 3), std::nullopt) << "no such account";
        // The other account still has no step after four reports for the first one, so progress
        // isn't shared between them.
        EXPECT_EQ(store.GetTutorialStep(other), std::nullopt);
    }
    Store store(file);
    LobbySession session(store);
    // This session and store are new, so the 3 can only come from the file.
    EXPECT_EQ(enterStep(session, player), 3);
    // Sets the step directly in the table, through a temporary connection that closes at the end
    // of the statement. The completion report below then starts from a known 1 and must lead to 2.
    SQLite::Database(file.string(), SQLite::OPEN_READWRITE)
        .exec("UPDATE accounts SET tutorial_step = 1 WHERE account_idx = " + std::to_string(other));
    EXPECT_EQ(enterStep(session, other), 1);
    const auto done = session.Handle(other, uint16_t(ZorvoPacket::RQ_LOBBY_TUT_COMPLETE), nullptr);
    ASSERT_TRUE(done);
    EXPECT_EQ(net::ReadCommand(done->at(0)), uint16_t(ZorvoPacket::AK_LOBBY_TUT_COMPLETE));
    EXPECT_EQ(enterStep(session, other), 2);
    // The report for the other account must leave this one where it was.
    EXPECT_EQ(enterStep(session, player), 3);
}

TEST_F(StoreTest, StakesOfAGameAKilledServerLeftOpenAreReturnedOnTheNextStart)
{
    int64_t a = 0, b = 0;
    {
        // What a server killed in the middle of a game leaves behind: the stakes taken, no payout.
        Store store(file);
        a = store.CreateGuest("hash-a", "US", "en", 1000).idx;
        b = store.CreateGuest("hash-b", "US", "en", 1000).idx;
        ASSERT_EQ(store.ApplyAll({Change{a, "", 1000, 0, {}}, Change{b, "", 1000, 0, {}}}),
                  ChangeResult::Applied);
        // Opening a staked game takes 50 from both players in one go. Repeating it for the same
        // room answers AlreadyApplied and takes nothing more, which the balances below confirm.
        ASSERT_EQ(store.OpenStakedGame(OpenGame{"open-room", {a, b}, 50}), ChangeResult::Applied);
        EXPECT_EQ(store.OpenStakedGame(OpenGame{"open-room", {a, b}, 50}), ChangeResult::AlreadyApplied);
        // A game that was paid out before the kill is not paid again.
        ASSERT_EQ(store.OpenStakedGame(OpenGame{"paid-room", {a, b}, 50}), ChangeResult::Applied);
        // The payout closes the room's record, so only open-room is still listed as open. The
        // balances are then 1000 - 50 - 50 + 100 = 1000 for a and 1000 - 50 - 50 = 900 for b.
        ASSERT_EQ(store.SettleGame("paid-room", {Change{a, "game:paid-room", 100, 0, {}}}),
                  ChangeResult::Applied);
        EXPECT_EQ(store.GetWallet(a)->coin, 1000);
        EXPECT_EQ(store.GetWallet(b)->coin, 900);
        EXPECT_EQ(store.OpenGames().size(), 1u);
    }
    {
        // Starting the server on the file returns the 50 of open-room to each player, giving 1050
        // and 950. The block ends this server before the next one starts on the same file.
        test::TestServer server([&](ServerConfig& c) { c.dataFile = file; });
        EXPECT_EQ(server.Server().GetStore().GetWallet(a)->coin, 1050);
        EXPECT_EQ(server.Server().GetStore().GetWallet(b)->coin, 950);
        // The returned game must also leave the list of open ones; otherwise each further start
        // would pay the stakes back again.
        EXPECT_TRUE(server.Server().GetStore().OpenGames().empty());
    }
    // A second restart returns nothing more.
    test::TestServer again([&](ServerConfig& c) { c.dataFile = file; });
    EXPECT_EQ(again.Server().GetStore().GetWallet(a)->coin, 1050);
    EXPECT_EQ(again.Server().GetStore().GetWallet(b)->coin, 950);
}

TEST_F(StoreTest, ANicknameIsTwoToTwelveCharactersOfValidUtf8WithoutControls)
{
    Store store(file);
    const int64_t account = store.CreateGuest("hash-a", "US", "en", 1000).idx;
    LobbySession session(store);
    // Sends the name as a lobby request and reports whether the answer's res is RESPONSE_OK. A
    // missing or empty answer counts as not kept.
    const auto change = [&](const std::string& name)
    {
        const net::MsgValue data(net::MsgValue::Map{{"nickname", net::MsgValue(name)}});
        const auto answers = session.Handle(
            account, static_cast<uint16_t>(ZorvoSocket::ZorvoPacket::RQ_LOBBY_CHANGE_NICKNAME), &data);
        return answers && !answers->empty() &&
               net::ToInt32(*net::MessageData(answers->front())->Find("res")) ==
                   static_cast<int32_t>(ZorvoSocket::ZorvoPacket::RESPONSE_OK);
    };
    struct Case
    {
        std::string name;
        bool kept;
    };
    // The limits apply to characters, not bytes: the two four-byte characters take 8 bytes and
    // pass, while 13 letters fail. In the row with 5000 continuation bytes, a counter that looks
    // at lead bytes alone would see just the two letters, so the bytes have to be validated as
    // well as counted.
    const Case cases[] = {
        {"Ana", true},
        {"\xe3\x81\x82\xe3\x81\x84", true},         // two characters of three bytes
        {"abcdefghijkl", true},                     // twelve
        {"abcdefghijklm", false},                   // thirteen
        {"\xf0\x9f\x8e\xb3\xf0\x9f\x8e\xb3", true}, // two of four bytes
        {"ab" + std::string(5000, '\x80'), false},  // continuation bytes that count as nothing
        {"a\xff", false},                           // no UTF-8 at all
        {"ab\xc0\xaf", false},                      // an overlong '/'
        {"ab\xed\xa0\x80", false},                  // a surrogate
        {"ab\xe3\x81", false},                      // cut short
        {"ab\xc2\x85", false},                      // a C1 control
        {"a\tb", false},
        {"a", false},
    };
    // A failure prints the length in bytes rather than the name, as several of the names aren't
    // valid text.
    for (const Case& c : cases)
        EXPECT_EQ(change(c.name), c.kept) << c.name.size() << " bytes";
}
} // namespace
} // namespace zorvo::server
