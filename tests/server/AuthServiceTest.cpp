/*
 * Exercises guest login, token checks and the welcome grant against a real SQLite store in a fresh
 * folder. LoginGuest turns a credential into an account, made on first sight, and a signed token;
 * Verify turns the token back into its account and session. Services made inside a test share the
 * fixture's store, which is how a restart or a second process is played, and the tests move the
 * clock themselves.
 */
#include "server/AuthService.h"

#include "server/Secrets.h"
#include "server/Store.h"
#include "tests/support/TestFolder.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;

// 64 lower-case hex digits, the form LoginGuest accepts.
const std::string kCredential(64, 'a');

// Members are initialised in the order declared, and it matters: store opens its file inside
// folder, and auth takes store and a clock that reads now. Changing now moves the time for auth,
// whose tokens live 3600 seconds.
class AuthServiceTest : public ::testing::Test
{
protected:
    fs::path folder = test::FreshTestFolder("zorvo-auth");
    Store store{folder / "store.sqlite"};
    int64_t now = 1000;
    AuthService auth{store, 3600, [this] { return now; }};
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(AuthServiceTest, FirstLoginMakesTheAccountLaterLoginsFindIt)
{
    const auto first = auth.LoginGuest(kCredential, "US", "en");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->created);
    const auto second = auth.LoginGuest(kCredential, "FR", "fr");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->created);
    EXPECT_EQ(second->accountIdx, first->accountIdx);
    EXPECT_EQ(second->accountId, first->accountId);
    EXPECT_NE(second->token, first->token);
    // The country of the first login stays; the second login's FR does not replace it.
    EXPECT_EQ(store.FindByIdx(first->accountIdx)->country, "US");

    const auto other = auth.LoginGuest(std::string(64, 'b'), "", "");
    ASSERT_TRUE(other);
    EXPECT_NE(other->accountIdx, first->accountIdx);
}

TEST_F(AuthServiceTest, ANewAccountIsGivenTheWelcomeOnceAndOnlyWhenItIsMade)
{
    // Before any welcome is set, accounts start empty.
    const auto empty = auth.LoginGuest(std::string(64, 'c'), "", "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(store.GetWallet(empty->accountIdx)->coin, 0);

    auth.SetWelcome({500, 20});
    const auto made = auth.LoginGuest(kCredential, "", "");
    ASSERT_TRUE(made);
    // Each pass checks the wallet and then logs in again, so the second pass sees what a repeated
    // login did. A second grant would read 1000 coin and 40 gold.
    for (int login = 0; login < 2; ++login) // the second login finds the account and gives nothing
    {
        const auto wallet = store.GetWallet(made->accountIdx);
        ASSERT_TRUE(wallet);
        EXPECT_EQ(wallet->coin, 500) << login;
        EXPECT_EQ(wallet->gold, 20) << login;
        ASSERT_TRUE(auth.LoginGuest(kCredential, "", ""));
    }
    EXPECT_EQ(store.GetWallet(empty->accountIdx)->coin, 0) << "an older account is not given it later";
    ASSERT_TRUE(auth.LoginGuest(std::string(64, 'c'), "", ""));
    EXPECT_EQ(store.GetWallet(empty->accountIdx)->coin, 0);
}

TEST_F(AuthServiceTest, AWelcomeGrantThatCannotBeWrittenLeavesNoAccountAndTheNextLoginGivesIt)
{
    auth.SetWelcome({500, 20});
    {
        // The grant's write fails once (as on a full disk).
        SQLite::Database db((folder / "store.sqlite").string(), SQLite::OPEN_READWRITE);
        // The trigger is part of the database file, so it also acts on the store's own connection,
        // and it stays until it is dropped below.
        db.exec(
            "CREATE TRIGGER fail_welcome BEFORE INSERT ON applied_changes WHEN NEW.change_key = 'welcome' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    // The failure may come back as an empty result or as an exception; either one counts.
    const auto failed = [&]
    {
        try
        {
            return !auth.LoginGuest(kCredential, "", "");
        }
        catch (const std::exception&)
        {
            return true;
        }
    }();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(store.FindByCredentialHash(Sha256Hex(kCredential))) << "no account without its grant";
    SQLite::Database((folder / "store.sqlite").string(), SQLite::OPEN_READWRITE)
        .exec("DROP TRIGGER fail_welcome");
    const auto made = auth.LoginGuest(kCredential, "", "");
    ASSERT_TRUE(made);
    // A true value here means the failed try left no account behind for this login to find.
    EXPECT_TRUE(made->created);
    EXPECT_EQ(store.GetWallet(made->accountIdx)->coin, 500);
}

TEST_F(AuthServiceTest, MalformedCredentialsAreRefused)
{
    // The lengths 63 and 65 miss the required 64 by one on either side; the other non-empty cases
    // have the right length but a character outside 0-9 and a-f. Adding '\0' to a std::string
    // keeps it, so the last one has 64 characters and length alone cannot reject it.
    for (const std::string& bad :
         {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'A'),
          std::string(63, 'a') + "g", std::string(63, 'a') + '\0'})
        EXPECT_FALSE(auth.LoginGuest(bad, "", "")) << bad.size();
}

TEST_F(AuthServiceTest, NeitherTheCredentialNorTheTokenIsStored)
{
    const auto login = auth.LoginGuest(kCredential, "", "");
    ASSERT_TRUE(login);
    // In write-ahead mode SQLite keeps recent writes in the -wal file until a checkpoint, so the
    // main file alone would not show everything written.
    for (const char* name : {"store.sqlite", "store.sqlite-wal"})
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(kCredential), std::string::npos) << name;
        EXPECT_EQ(bytes.str().find(login->token), std::string::npos) << name;
    }
}

TEST_F(AuthServiceTest, TokensAreVerifiedUntilTheyExpire)
{
    const auto login = auth.LoginGuest(kCredential, "", "");
    ASSERT_TRUE(login);
    const auto owner = auth.Verify(login->token);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->accountIdx, login->accountIdx);
    EXPECT_EQ(owner->session, login->session);
    EXPECT_FALSE(auth.Verify(std::string(64, 'c')));
    EXPECT_FALSE(auth.Verify(""));

    // Issued at 1000 with 3600 seconds to live, the token is good at 4599 and ended at 4600: the
    // expiry second itself is already too late.
    now += 3599;
    EXPECT_TRUE(auth.Verify(login->token));
    now += 1;
    EXPECT_FALSE(auth.Verify(login->token));
}

TEST_F(AuthServiceTest, AnAccountKeepsOnlyItsNewestTokens)
{
    std::vector<std::string> tokens;
    // One login more than the cap, a second apart, so exactly the first token falls out.
    for (int i = 0; i < AuthService::kMaxTokensPerAccount + 1; ++i)
    {
        ++now;
        tokens.push_back(auth.LoginGuest(kCredential, "", "")->token);
    }
    EXPECT_FALSE(auth.Verify(tokens.front()));
    for (std::size_t i = 1; i < tokens.size(); ++i)
        EXPECT_TRUE(auth.Verify(tokens[i])) << i;
}

TEST_F(AuthServiceTest, TheTokenCapRevokesTheOldestEvenWithinOneSecond)
{
    // The clock stands still, so age has to come from the order of issue. With two logins over the
    // cap, tokens 0 and 1 are revoked; the later rounds start from an account already at its cap
    // and must end the same way.
    for (int round = 0; round < 3; ++round)
    {
        std::vector<std::string> tokens;
        for (int i = 0; i < AuthService::kMaxTokensPerAccount + 2; ++i)
            tokens.push_back(auth.LoginGuest(kCredential, "", "")->token); // all in the same second
        for (std::size_t i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(auth.Verify(tokens[i]).has_value(), i >= 2) << round << " " << i;
    }
}
TEST_F(AuthServiceTest, TokensAreSignedSoAnotherProcessWithTheKeyChecksThemAndForgeriesFail)
{
    const std::string key(64, '7');
    AuthService first{store, 3600, [this] { return now; }, key};
    const auto login = first.LoginGuest(kCredential, "", "");
    ASSERT_TRUE(login);
    EXPECT_LE(login->token.size(), 128u) << "join options carry at most 128 characters of token";

    // A restarted server (or another process) with the same key: the same owner, no table of tokens.
    AuthService restarted{store, 3600, [this] { return now; }, key};
    const auto owner = restarted.Verify(login->token);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->accountIdx, login->accountIdx);
    EXPECT_EQ(owner->session, login->session);
    AuthService otherKey{store, 3600, [this] { return now; }, std::string(64, '8')};
    EXPECT_FALSE(otherKey.Verify(login->token));
    EXPECT_FALSE(auth.Verify(login->token)) << "a process of a random key";

    // Every field is covered by the mac: a changed account, serial, expiry, session or mac fails.
    const std::string& token = login->token;
    std::vector<std::string> forged;
    // Changes one character at a time and leaves the dots, so every field is hit with the field
    // count unchanged. A 1 becomes 2 and anything else becomes 1, so the result always differs
    // from the token.
    for (std::size_t i = 0; i < token.size(); ++i)
    {
        if (token[i] == '.')
            continue;
        std::string changed = token;
        changed[i] = token[i] == '1' ? '2' : '1';
        forged.push_back(changed);
    }
    // The append call below copies from this index on, so the first field is replaced as a whole:
    // 17.rest would become 2.rest.
    const std::size_t firstDot = token.find('.');
    forged.push_back(std::string(1, '2').append(token, firstDot)); // another account
    forged.push_back(std::string(1, '0').append(token));           // a leading zero
    forged.push_back(token + ".0");                                // a sixth field
    forged.push_back(token.substr(0, token.rfind('.')));           // no mac
    forged.push_back(token.substr(0, token.size() - 1));           // a short mac
    forged.push_back(token + "0");                                 // a long mac
    std::string upper = token;
    upper[0] = 'A';
    forged.push_back(upper); // upper case
    forged.push_back(std::string(200, 'a'));
    forged.push_back("");
    for (const std::string& bad : forged)
        EXPECT_FALSE(restarted.Verify(bad)) << bad;

    // Expiry is part of the token: it ends in every process alike.
    now += 3600;
    EXPECT_FALSE(first.Verify(login->token));
    EXPECT_FALSE(restarted.Verify(login->token));
}

TEST_F(AuthServiceTest, ARestartedServerStillRevokesTheOldestOnceTheAccountSignsInAgain)
{
    const std::string key(64, '7');
    AuthService before{store, 3600, [this] { return now; }, key};
    const std::string old = before.LoginGuest(kCredential, "", "")->token;
    ++now; // the restart
    // The new service shares the store and the key with the old one but none of its memory, so it
    // can judge the old token only by these and the token's own text. Its eight logins and the
    // earlier one make nine, one over the cap.
    AuthService after{store, 3600, [this] { return now; }, key};
    std::vector<std::string> fresh;
    for (int i = 0; i < AuthService::kMaxTokensPerAccount; ++i)
        fresh.push_back(after.LoginGuest(kCredential, "", "")->token);
    EXPECT_FALSE(after.Verify(old)) << "issued by the earlier run, older than the newest eight";
    for (const std::string& token : fresh)
        EXPECT_TRUE(after.Verify(token));
}
} // namespace
} // namespace zorvo::server
