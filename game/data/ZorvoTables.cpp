/*
 * Loads each packaged table and turns its text cells into typed values. In most classes Load
 * fetches the file through the base class and Read then maps column names to row members, so Read
 * depends on Load having run. Tables with an id go into dicData under that id as text, while the
 * random bonus table uses its league number. The string table keeps only its raw cells, and the
 * word lists end up in a set.
 */
#include "game/data/ZorvoTables.h"

namespace zorvo
{

void ZorvoTableVersion::Load()
{
    // The base class has to be named: the Load() declared in this class hides the base version
    // with its three arguments.
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableVersion::Read()
{
    ReadRows<Version>(
        [](RowReader& r, Version& version)
        {
            r.Int("major", version.VersionMajor);
            // Each readable row overwrites the one before, so rows 1.2.0 and 1.3.0 leave 1.3.0.
            // With no readable row the numbers stay 0.
            r.Int("minor", version.VersionMinor);
            r.Int("micro", version.VersionMicro);
        },
        [this](Version&& version) { m_serverVersion = version; });
}

int ZorvoTableVersion::GetVersion(eVERSION eVersionType) const
{
    switch (eVersionType)
    {
    case eVERSION::MAJOR:
        return m_serverVersion.VersionMajor;
    case eVERSION::MINOR:
        return m_serverVersion.VersionMinor;
    case eVERSION::MICRO:
        return m_serverVersion.VersionMicro;
    }
    // Reached only by a number cast to eVERSION that matches none of the cases.
    return 0;
}

void ZorvoTableBowl::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBowl::Read()
{
    ReadRowsById(dicData,
                 [](RowReader& r, Row& row)
                 {
                     r.String("id", row.strID);
                     r.String("entity", row.strEntity);
                     r.Int("level", row.iLevel);
                     // The "name" column is stored as strIconName; column and member names differ
                     // in this file, so each pair is written out.
                     r.String("name", row.strIconName);
                     r.Int("tour", row.iTour);
                     r.Int("rare", row.iRare);
                     r.Float("lbs", row.fLbs);
                     r.Float("power_min", row.fPower_Min);
                     r.Float("power_max", row.fPower_Max);
                     r.Float("curve_min", row.fCurve_Min);
                     r.Float("curve_max", row.fCurve_Max);
                     r.Int("up_price", row.iUpgradePrice);
                     r.Int("up_num", row.iUpgradeNum);
                 });
}

void ZorvoTableAchievenments::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableAchievenments::Read()
{
    ReadRowsById(dicData,
                 [](RowReader& r, Row& row)
                 {
                     r.String("id", row.strID);
                     r.String("name", row.strName);
                     r.String("desc", row.strDesc);
                     r.UInt("name_arg", row.uNameArg);
                     r.UInt("desc_arg", row.uDescArg);
                 });
}

void ZorvoTableMission::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableMission::Read()
{
    ReadRowsById(dicData,
                 [](RowReader& r, Row& row)
                 {
                     r.String("id", row.strID);
                     r.String("name", row.strName);
                     r.UInt("name_arg", row.uNameArg);
                 });
}

void ZorvoTalbeString::Load()
{
    // Stops here on failure, since the column check below would otherwise complain about a header
    // that was never read.
    if (!WyCSVLoader::Load(kPath, 0, false))
        return;
    // A negative result means the column does not exist. This is reported but does not end the
    // load: other languages can still be read, only the fallback finds nothing.
    if (GetColumnCountFromKeyString("English") < 0)
        Report(std::string(kPath) + ".csv", 1, "English", "the string table has no English column");
    // Texts are always looked up by number, so any other key is unreachable.
    ForEachNumericKey([](const std::string&, int32_t) {});
}

void ZorvoTableForbiddenWord::Load()
{
    // All lists are loaded into this one object before the single Read below, which therefore
    // needs the keys of every list to be in listKeys by then.
    for (const std::string_view path : kPaths)
        WyCSVLoader::Load(path, 0, false);
    Read();
}

void ZorvoTableForbiddenWord::Read()
{
    // Blank words are left out, because an empty entry would make IsContainString true for an
    // empty string. A word found in several lists is stored once.
    for (const std::string& key : listKeys)
        if (const auto word = GetData(key, "str"); word && !word->empty())
            m_words.insert(*word);
}

bool ZorvoTableForbiddenWord::IsContainString(std::string_view str) const
{
    // The set holds std::string and has no lookup by string_view, hence the temporary copy. Only
    // whole strings match: the entry "abc" matches neither "abcd" nor "ABC".
    return m_words.find(std::string(str)) != m_words.end();
}

void ZorvoTableBag::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBag::Read()
{
    ReadRowsById(dicData,
                 [](RowReader& r, Row& row)
                 {
                     r.String("id", row.strID);
                     r.String("name", row.strName);
                     r.UInt("tour_num", row.uTourNum);
                     r.UInt("bag_grade", row.uBagGrade);
                     r.UInt("legend_card_count", row.uLegendCardCnt);
                     r.UInt("rare_card_count", row.uRareCardCnt);
                     r.UInt("common_card_count", row.uCommonCardCnt);
                     r.UInt("coin", row.uCoin);
                     r.UInt("gold", row.uGold);
                 });
}

std::optional<ZorvoTableBag::Row> ZorvoTableBag::GetInfo(int id) const
{
    // The keys are text, so 7 is looked up as "7". This works because Read accepts only canonical
    // numbers; a key such as "007" never gets into dicData.
    const auto it = dicData.find(std::to_string(id));
    if (it == dicData.end())
        return std::nullopt;
    // Returns a copy, so the caller's row stays valid if the table is replaced.
    return it->second;
}

void ZorvoTableBagRandomBonus::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBagRandomBonus::Read()
{
    // ReadRowsById would key the rows by id, so plain ReadRows is used and the callback picks the
    // league number as the key. emplace does not overwrite: of two rows for league 3 with card
    // bonuses 10 and 20, the 10 stays.
    ReadRows<Row>(
        [](RowReader& r, Row& row)
        {
            r.UInt("league_num", row.uLeagueNum);
            r.UInt("card_bonus", row.uCardBonus);
            r.UInt("coin_bonus", row.uCoinBonus);
        },
        [this](Row&& row) { dicData.emplace(row.uLeagueNum, row); });
}
} // namespace zorvo
