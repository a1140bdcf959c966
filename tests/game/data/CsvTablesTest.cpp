/*
 * Exercises CSV loading at three levels: splitting and cleaning one line, loading a text into a
 * single table, and a manager that loads a whole folder of tables. Most loader tests hand their
 * text straight to LoadText, while the manager tests read the fixture folder through
 * SetTableSource and then LoadAll. Both fixtures pass on a pointer to an issue log, which the
 * tests check beside the loaded cells, because a faulty row is reported there and loading goes on.
 * gtest builds a new fixture object for each test, so tables and logs start out fresh.
 */
#include "game/data/WyCSVLoader.h"
#include "game/data/ZorvoTableManager.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
class TestTable : public WyCSVLoader
{
public:
    using WyCSVLoader::WyCSVLoader;
    // Forwards to the inherited key check so that a test can ask about one written key at a time;
    // an empty result means the key was refused.
    std::optional<int32_t> Key(const std::string& key) const { return CheckNumericKey(key); }
};

struct CsvFixture : ::testing::Test
{
    DataIssueLog issues;
    // The root is joined from two string literals at compile time, so the macro must expand to a
    // literal. The log is declared first, so it is built before the context that takes its address
    // and destroyed after it.
    TableContext context{ZORVO_DATA_FIXTURES "/no-such-folder", &issues}; // a root without tables
};

TEST(CsvSplit, CommasInsideQuotesStayInTheCell)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"1,plain,3", {"1", "plain", "3"}}, {R"(1,"Hello, world",3)", {"1", "Hello, world", "3"}},
        {R"(1,"a\b",3)", {"1", "ab", "3"}}, {R"(1,"say ""hi""",3)", {"1", "say \"hi\"", "3"}},
        {"1,,3", {"1", "", "3"}},           {"1,\"\",3", {"1", "", "3"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> cells;
        // Only after both steps is a cell final: the doubled quotes in "say ""hi""" shrink to
        // single ones and the outer pair goes. A cell with nothing between its commas and a cell
        // holding just "" both end as an empty string.
        for (const std::string_view raw : SplitCsvLine(c.line))
            cells.push_back(CleanCsvCell(raw));
        EXPECT_EQ(cells, c.cells) << c.line;
    }
}

TEST_F(CsvFixture, CrLfAndLfLoadTheSameRowsWithTrueLineNumbers)
{
    WyCSVLoader lf(context), crlf(context);
    lf.LoadText("id,v\n1,a\n\n2,b\n", "lf.csv", 0, false);
    crlf.LoadText("id,v\r\n1,a\r\n\r\n2,b\r\n", "crlf.csv", 0, false);
    EXPECT_EQ(lf.GetKeyColumnList(), crlf.GetKeyColumnList());
    // A carriage return left on the lines would make the header "v\r" and the cell "b\r", so this
    // lookup by plain "v" would fail.
    EXPECT_EQ(crlf.GetData("2", "v"), "b");
    EXPECT_EQ(crlf.LineOf("2"), 4);
    EXPECT_TRUE(issues.Empty());
}

TEST_F(CsvFixture, LookupsOfMissingRowsColumnsAndShortRowsGiveNothing)
{
    WyCSVLoader table(context);
    table.LoadText("\xEF\xBB\xBFid,name,extra\n1,one\n1,again,x\n", "t.csv", 0, false);
    EXPECT_EQ(table.GetData("1", "name"), "one") << "byte-order mark must not rename the key column";
    EXPECT_EQ(table.GetData("1", "extra"), std::nullopt) << "first row of a key wins; it is short";
    EXPECT_EQ(table.GetData("2", "name"), std::nullopt);
    EXPECT_EQ(table.GetData("1", "nope"), std::nullopt);
    // Columns count from 0: id is 0, name is 1, extra is 2.
    EXPECT_EQ(table.GetColumnCountFromKeyString("extra"), 2);
    EXPECT_EQ(table.GetString(1, "name"), "one");
    ASSERT_EQ(issues.Count(), 1u);
    EXPECT_EQ(issues.Issues()[0].line, 3);
}

TEST_F(CsvFixture, NumericKeysMustBeCanonical)
{
    TestTable table(context);
    table.LoadText("id\n100\n0100\nabc\n", "k.csv", 0, false);
    EXPECT_EQ(table.Key("100"), 100);
    EXPECT_EQ(table.Key("0100"), std::nullopt);
    EXPECT_EQ(table.Key("abc"), std::nullopt);
    // One issue for "0100" and one for "abc"; the accepted key adds none.
    EXPECT_EQ(issues.Count(), 2u);
    EXPECT_EQ(table.GetString("0100", "id"), "0100") << "raw lookups by the written key still work";
}

TEST_F(CsvFixture, MissingFileLeavesTheTableEmptyAndIsReported)
{
    ZorvoTableBag bag(context);
    bag.Load();
    EXPECT_EQ(bag.RowCount(), 0u);
    EXPECT_FALSE(bag.GetInfo(1).has_value());
    EXPECT_EQ(issues.Count(), 1u);
}

TEST(ReadTableResource, RefusesPathsOutsideTheRoot)
{
    // This path leads back to the very file that the last check reads, so the refusal comes from
    // the ".." and not from a missing file.
    EXPECT_FALSE(ReadTableResource(ZORVO_DATA_FIXTURES "/tables", "../tables/000.table/version"));
    EXPECT_FALSE(ReadTableResource(ZORVO_DATA_FIXTURES "/tables", "/etc/passwd"));
    EXPECT_TRUE(ReadTableResource(ZORVO_DATA_FIXTURES "/tables", "000.table/version"));
}

// The manager over a small table set with faults: a bad key in an early table must not stop the
// tables after it from loading.
struct ManagerFixture : ::testing::Test
{
    void SetUp() override
    {
        // The source must be set before LoadAll, which takes its folder and log from there.
        tables.SetTableSource(ZORVO_DATA_FIXTURES "/tables", &issues);
        tables.LoadAll();
    }
    DataIssueLog issues;
    ZorvoTableManager tables;
};

TEST_F(ManagerFixture, BadRowsAreSkippedAndLaterTablesStillLoad)
{
    EXPECT_EQ(tables.tableAchievenments->dicData.count("7"), 1u);
    EXPECT_EQ(tables.tableAchievenments->dicData.size(), 1u) << "row 'abc' is skipped";
    EXPECT_EQ(tables.GetString(100), "Hello");
    EXPECT_TRUE(tables.GetBagInfo(1).has_value());
    EXPECT_FALSE(tables.GetBagInfo(2).has_value()) << "negative coin does not parse as uint";
    EXPECT_EQ(tables.tableBagRandomBonus->dicData.at(1).uCoinBonus, 30u);

    // The flags are or-ed over all issues, so a later issue that does not match cannot undo an
    // earlier match, and the order of issues does not matter.
    bool reportedKey = false, reportedCoin = false;
    for (const DataIssue& issue : issues.Issues())
    {
        reportedKey |= issue.file == "000.table/client_achievements.csv" && issue.line == 2;
        reportedCoin |= issue.file == "000.table/client_bag.csv" && issue.line == 3 && issue.field == "coin";
    }
    EXPECT_TRUE(reportedKey);
    EXPECT_TRUE(reportedCoin);
}

TEST_F(ManagerFixture, VersionAndRawCells)
{
    EXPECT_EQ(tables.GetVersion(eVERSION::MAJOR), 1);
    EXPECT_EQ(tables.GetVersion(eVERSION::MINOR), 2);
    EXPECT_EQ(tables.GetVersion(eVERSION::MICRO), 3);
    EXPECT_EQ(tables.GetVersion(static_cast<eVERSION>(7)), 0);
    EXPECT_EQ(tables.GetAchievenmentsString(7, "name_arg"), "1");
    EXPECT_EQ(tables.GetMissionString(9, "name"), "100");
    EXPECT_EQ(tables.GetMissionString(10, "name"), std::nullopt);
}

TEST_F(ManagerFixture, TextsInThePlayersLanguageFallBackToEnglish)
{
    EXPECT_EQ(tables.GetString(102), "Line one\nLine two");
    EXPECT_EQ(tables.GetString(104), "");
    EXPECT_EQ(tables.GetString(555), "");
    // The language changes after LoadAll and nothing is loaded again, so each lookup picks its
    // column at the time of the call.
    tables.languageSelected = "Korean";
    EXPECT_EQ(tables.GetString(100), "안녕");
    EXPECT_EQ(tables.GetString(103), "Hi, {0} and {1}") << "empty Korean cell falls back to English";
    EXPECT_EQ(tables.GetString(104), "빈");
}

// Arguments have to go in after the table's "/n" has become a line break; the other way round, the
// name "A/nn" would come out as "A", a line break and "n".
TEST_F(ManagerFixture, FormattedTextsAndArgumentsThatDoNotFit)
{
    EXPECT_EQ(tables.GetString(101, Value(1234567)), "Coins: 1,234,567");
    EXPECT_EQ(tables.GetString(103, ValueList{"Ann", "Bo"}), "Hi, Ann and Bo");
    EXPECT_EQ(tables.GetString(103, Value("Ann")), "Hi, {0} and {1}")
        << "too few arguments: text unformatted";
    EXPECT_EQ(tables.GetString(555, Value(1)), "");
    // A line break comes from the table's own "/n" only: a player's name keeps its "/n" as typed.
    EXPECT_EQ(tables.GetString(103, ValueList{"A/nn", "B/"}), "Hi, A/nn and B/");
    EXPECT_EQ(tables.GetString(102, ValueList{}), "Line one\nLine two");
}

TEST_F(ManagerFixture, ForbiddenWordsAreExactAndMergedAcrossLists)
{
    EXPECT_TRUE(tables.IsContainString("badword"));
    EXPECT_TRUE(tables.IsContainString("mean")) << "second list";
    EXPECT_FALSE(tables.IsContainString("BadWord"));
    EXPECT_FALSE(tables.IsContainString("badwords"));
    EXPECT_EQ(tables.tableForbiddenWord->WordCount(), 3u) << "a word in two lists counts once";
}

TEST_F(ManagerFixture, StaticFollowsTheInstance)
{
    // The pointer has to name the manager of this test, not one that an earlier test has already
    // destroyed.
    EXPECT_EQ(ZorvoTableManager::Static, &tables);
}
} // namespace
} // namespace zorvo
