/*
 * Covers text features built on the loaded tables: the forbidden-word search in nicknames, labels
 * that show a table text, and the choice of a tip. The nickname check takes its word test as a
 * callback, so it runs here on a small set without any table. Labels write through a setter that
 * records each text in order, so a test sees both what was shown and that nothing was.
 */
#include "game/data/NicknameCheck.h"
#include "game/data/TableTextComponents.h"
#include "game/data/ZorvoTableManager.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvo
{
namespace
{
TEST(NicknameCheck, FindsForbiddenWordsInsideLowerCasedPieces)
{
    const std::set<std::string> words = {"bad", "мат", "élan", "abcdefghijkl"};
    // The set stores std::string and compares without mixed types, so the view has to be copied
    // for the lookup.
    const auto isForbidden = [&](std::string_view w) { return words.count(std::string(w)) > 0; };
    struct Case
    {
        const char* name;
        bool forbidden;
    };
    // Names are lower-cased beyond ASCII too: "МАТч" becomes "матч", which contains "мат". Bytes
    // that are not valid UTF-8 must pass through without a match.
    const Case cases[] = {
        {"goodguy", false},
        {"SuperBAD", true},
        {"my badge", true},
        {"МАТч", true},
        {"Élan22", true},
        {"ab cdef", false},
        {"", false},
        {"\xff\xfe", false},
        // A 12-character word is only tested through its shorter pieces.
        {"abcdefghijkl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsForbiddenWord(c.name, isForbidden), c.forbidden) << c.name;
}

struct TextComponentFixture : ::testing::Test
{
    void SetUp() override
    {
        tables.SetTableSource(ZORVO_DATA_FIXTURES "/tables", nullptr);
        tables.LoadAll();
    }
    ZorvoTableManager tables;
    std::vector<std::string> shown;
    LabelSetter Label()
    {
        // The setter holds a pointer to the fixture, so it must not be called after the test ends.
        return [this](const std::string& text) { shown.push_back(text); };
    }
};

TEST_F(TextComponentFixture, LabelTextsFromScriptAndTable)
{
    ZorvoTextFromTable label;
    label.SetLabel(Label());
    // Id 0 is ignored and leaves the flag false, while the unknown id 555 below sets the flag
    // although no text is shown.
    label.SetString(0);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(label.m_bStringSettedFromScript);
    label.SetString(555);
    EXPECT_TRUE(shown.empty()) << "an empty text leaves the label as it is";
    EXPECT_TRUE(label.m_bStringSettedFromScript);
    label.SetString(102);
    label.SetStringFormat(101, Value(2500));
    label.SetStringFormat(103, Value("only one"));
    const std::vector<std::string> expected = {"Line one\nLine two", "Coins: 2,500", "Hi, {0} and {1}"};
    EXPECT_EQ(shown, expected);
}

TEST_F(TextComponentFixture, TipsComeFromTheirKindsRange)
{
    TipMgr tips;
    tips.IntroTipIndex_Start = 10, tips.IntroTipIndex_End = 12;
    // Both ends of a range count, so equal start and end is a valid range with the single tip 20.
    tips.GameTipIndex_Start = 20, tips.GameTipIndex_End = 20;
    tips.TermTipIndex_Start = 30, tips.TermTipIndex_End = 31;
    tips.FamousTipIndex_Start = 40, tips.FamousTipIndex_End = 44;
    std::set<int> ranges;
    for (int i = 0; i < 400; ++i)
    {
        const int id = tips.PickTipId();
        ASSERT_TRUE((id >= 10 && id <= 12) || id == 20 || (id >= 30 && id <= 31) || (id >= 40 && id <= 44))
            << id;
        // Dividing by 10 gives each kind its own number: 10 to 12 give 1, 20 gives 2, 30 and 31
        // give 3, 40 to 44 give 4.
        ranges.insert(id / 10);
    }
    EXPECT_EQ(ranges.size(), 4u) << "ALL draws every kind";
    tips.m_eTipType = eTIP_TYPE::TERM;
    for (int i = 0; i < 50; ++i)
        EXPECT_GE(tips.PickTipId(), 30);
}
} // namespace
} // namespace zorvo
