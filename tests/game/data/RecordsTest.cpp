/*
 * Turns JSON text into typed server records and checks how server dates and item codes are read. A
 * text first passes ParseJsonDocument, which applies the limits held in the JsonSource and may
 * refuse it whole; ReadRecordFrom then reads one object, and ReadTableJson reads the rows under
 * "message" along with "total". A bad field does not fail its record: it keeps its default and is
 * noted in the issue log under the source's file name. The last test loads the packaged tables and
 * expects an empty log.
 */
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoSocketAccount.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoSocketTables.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
using Json = nlohmann::json;
namespace ZS = ZorvoSocket;

struct RecordFixture : ::testing::Test
{
    // The source is set afresh for each call but the log is not cleared, so counts add up over
    // several reads in one test. A text that does not parse marks the test as failed and yields a
    // default record, so the empty optional is never dereferenced.
    template <class R> R Read(const char* text)
    {
        source = JsonSource{"test.json", {}, {}};
        const auto document = ParseJsonDocument(text, source, &issues);
        EXPECT_TRUE(document.has_value()) << text;
        return document ? ZS::ReadRecordFrom<R>(*document, source, &issues) : R{};
    }
    JsonSource source;
    DataIssueLog issues;
};

TEST_F(RecordFixture, DefaultsOfRecordsBuiltWithoutInput)
{
    const ZS::UserData user;
    EXPECT_FALSE(user.token.has_value());
    EXPECT_FALSE(user.session.has_value());
    EXPECT_FALSE(user.timezone.has_value());
    EXPECT_EQ(user.account_id, "");
    const ZS::AlleyData alley = Read<ZS::AlleyData>(R"({"alley_id": 10001})");
    EXPECT_EQ(alley.rule, ZS::AlleyRule::CURRENTFRAME);
    EXPECT_EQ(alley.created_at, MinDateTime());
    // A key that is simply absent takes its default without an issue; only unusable values are
    // reported.
    EXPECT_TRUE(issues.Empty());
}

TEST_F(RecordFixture, MessageRecordsReadTheirOwnKeys)
{
    // The keys in the text differ from the member names: "bcoin" fills coin_before, "acoin"
    // coin_after, "winbonus" bonus_win and "str" result.
    const auto result = Read<ZS::GamePlayResult>(
        R"({"slot":1,"bcoin":9999999990,"acoin":9999999999,"addcoin":9,"winbonus":3,"str":"giveup","bonus_bet":5})");
    EXPECT_EQ(result.coin_before, 9999999990);
    EXPECT_EQ(result.coin_after, 9999999999);
    EXPECT_EQ(result.bonus_win, 3);
    EXPECT_EQ(result.result, "giveup");
    EXPECT_EQ(result.bonus_bet, 0) << "never filled";
    const auto deal = Read<ZS::MatchDealInfo>(R"({"deal":500,"before":1000,"after":500})");
    EXPECT_EQ(deal.coin_deal, 500u);
    EXPECT_EQ(deal.coin_after, 500);
    // The expiry is the largest unsigned 64-bit number, so reading it through a signed integer or
    // a double would change it.
    const auto mail =
        Read<ZS::UserInbox>(R"({"inbox_idx":4,"sender_id":"ops","expire_second":18446744073709551615})");
    EXPECT_EQ(mail.inbox_id, 4u);
    EXPECT_EQ(mail.sender, "ops");
    EXPECT_EQ(mail.expire_second, 18446744073709551615u);
    EXPECT_FALSE(mail.title.has_value()) << "missing texts stay null";
    const auto league = Read<ZS::UserLeagueList>(
        R"({"assign":true,"prev_ranklist":[{"rank":1,"name":"A"},{"rank":"2","name":"B"}],"reward_items":[{"item_type":"CO"}]})");
    EXPECT_TRUE(league.bAssign);
    ASSERT_EQ(league.prev_ranklist.size(), 2u);
    EXPECT_EQ(league.prev_ranklist[1].rank, 2);
    EXPECT_EQ(league.reward_items[0].item_id, 0) << "missing numbers read as 0";
}

TEST_F(RecordFixture, MistypedAndOutOfRangeFieldsKeepDefaultsAndAreReported)
{
    // Three fields are reported: a level too large for 32 bits, a negative quantity for an
    // unsigned field, and an object where a number belongs. The 7, the "12" and the 2.0 are
    // converted without an issue.
    const auto item = Read<ZS::UserItem>(
        R"({"item_type":7,"item_id":"12","item_level":99999999999,"item_qty":-1,"item_equip":2.0,"item_before_qty":{}})");
    EXPECT_EQ(item.item_type, "7") << "a number where a text is expected is kept as its digits";
    EXPECT_EQ(item.item_id, 12) << "decimal strings are accepted";
    EXPECT_EQ(item.item_level, 0);
    EXPECT_EQ(item.item_qty, 0u);
    EXPECT_EQ(item.item_equip, 2u);
    EXPECT_EQ(item.item_before_qty, 0u);
    EXPECT_EQ(issues.Count(), 3u);
    for (const DataIssue& issue : issues.Issues())
        EXPECT_EQ(issue.file, "test.json");
    const auto info =
        Read<ZS::UserInfo>(R"({"coin":9999999999,"gold":9999999999,"win_ratio":"x","name":null})");
    // The same number fits the 64-bit coins but is above 4294967295, the most that the 32-bit gold
    // can hold, so gold stays 0.
    EXPECT_EQ(info.coin, 9999999999) << "coins are 64-bit";
    EXPECT_EQ(info.gold, 0u) << "gold is 32-bit";
    EXPECT_EQ(info.win_ratio, 0.0f);
}

TEST_F(RecordFixture, HostileDocumentsAreRefusedWithoutCrashing)
{
    // Nesting this deep could exhaust the call stack of a reader that recurses once per bracket.
    const std::string deep(100000, '[');
    JsonSource s{"deep.json", {}, {}};
    EXPECT_FALSE(ParseJsonDocument(deep, s, &issues).has_value());
    EXPECT_FALSE(ParseJsonDocument("{\"message\": [", s, &issues).has_value());
    JsonSource small{"big.json", {}, {}};
    // The text below is valid JSON of 22 bytes, so the size limit alone refuses it.
    small.limits.maxBytes = 10;
    EXPECT_FALSE(ParseJsonDocument(R"({"message": [1, 2, 3]})", small, &issues).has_value());
    EXPECT_EQ(issues.Count(), 3u);

    // Rows that are not objects and a wrapper without rows read as defaults or nothing.
    const auto document =
        ParseJsonDocument(R"({"message": [3, "x", {"alley_id": 5}], "total": "many"})", s, &issues);
    ASSERT_TRUE(document.has_value());
    const auto table = ZS::ReadTableJson<ZS::AlleyData>(*document, s, &issues);
    // The number and the string still take up a row each, filled with defaults, so later rows keep
    // their positions.
    ASSERT_EQ(table.message.size(), 3u);
    EXPECT_EQ(table.message[2].alley_id, 5);
    EXPECT_EQ(table.total, 0);
    EXPECT_TRUE(ZS::ReadTableJson<ZS::Store>(Json::object(), s, &issues).message.empty());
}

TEST(DateTime, ParsesServerFormsAndRefusesOthers)
{
    using namespace std::chrono;
    const DateTime expected = sys_days(year(2024) / 2 / 29) + hours(13) + minutes(5) + seconds(9);
    EXPECT_EQ(ParseDateTime("2024-02-29T13:05:09Z"), expected);
    // The fraction of a second is dropped, and a time without a zone is read as UTC. With an
    // offset, 15:05:09+02:00 goes back two hours to 13:05:09.
    EXPECT_EQ(ParseDateTime("2024-02-29 13:05:09.123"), expected);
    EXPECT_EQ(ParseDateTime("2024-02-29T15:05:09+02:00"), expected);
    // The first one fails only because 2023 has no 29 February; the same day in 2024 is accepted
    // above.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-01-01T25:00", "yesterday", "2024-01-01Tx", ""})
        EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

TEST(ItemType, CodesAreExact)
{
    EXPECT_TRUE(ZS::ITEM_TYPE::IsKnown("CO"));
    EXPECT_FALSE(ZS::ITEM_TYPE::IsKnown("co"));
    EXPECT_FALSE(ZS::ITEM_TYPE::IsKnown("C"));
    EXPECT_EQ(ZS::ITEM_TYPE::PIN_BONUS, "SC");
}

// The packaged fixtures are what local play and the holders' tests use: they must read cleanly.
TEST(PackagedFixtures, ReadWithoutProblems)
{
    DataIssueLog issues;
    const ServerTables tables = LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", &issues);
    // Each issue becomes its own failure and the test goes on, so one run shows every problem.
    for (const DataIssue& issue : issues.Issues())
        ADD_FAILURE() << FormatDataIssue(issue);
    // Without these checks an empty table would pass unnoticed, since the loop over the balls
    // would have nothing to test.
    EXPECT_FALSE(tables.alleys.empty());
    EXPECT_FALSE(tables.bowls.empty());
    EXPECT_FALSE(tables.store.empty());
    for (const ZS::BallInfo& ball : tables.bowls)
        EXPECT_TRUE(ball.lbs >= 8.0f && ball.lbs <= 16.0f) << ball.bowl_id;
}
} // namespace
} // namespace zorvo
