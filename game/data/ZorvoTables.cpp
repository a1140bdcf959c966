#include "game/data/ZorvoTables.h"

namespace zorvo
{

void ZorvoTableVersion::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableVersion::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader row(*this, key);
            Version version;
            row.Int("major", version.VersionMajor);
            row.Int("minor", version.VersionMinor);
            row.Int("micro", version.VersionMicro);
            if (row.Ok())
                m_serverVersion = version;
        });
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
    return 0;
}

void ZorvoTableBowl::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBowl::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader reader(*this, key);
            Row row;
            reader.String("id", row.strID);
            reader.String("entity", row.strEntity);
            reader.Int("level", row.iLevel);
            reader.String("name", row.strIconName);
            reader.Int("tour", row.iTour);
            reader.Int("rare", row.iRare);
            reader.Float("lbs", row.fLbs);
            reader.Float("power_min", row.fPower_Min);
            reader.Float("power_max", row.fPower_Max);
            reader.Float("curve_min", row.fCurve_Min);
            reader.Float("curve_max", row.fCurve_Max);
            reader.Int("up_price", row.iUpgradePrice);
            reader.Int("up_num", row.iUpgradeNum);
            if (reader.Ok())
                dicData.emplace(row.strID, std::move(row));
        });
}

void ZorvoTableAchievenments::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableAchievenments::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader reader(*this, key);
            Row row;
            reader.String("id", row.strID);
            reader.String("name", row.strName);
            reader.String("desc", row.strDesc);
            reader.UInt("name_arg", row.uNameArg);
            reader.UInt("desc_arg", row.uDescArg);
            if (reader.Ok())
                dicData.emplace(row.strID, std::move(row));
        });
}

void ZorvoTableMission::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableMission::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader reader(*this, key);
            Row row;
            reader.String("id", row.strID);
            reader.String("name", row.strName);
            reader.UInt("name_arg", row.uNameArg);
            if (reader.Ok())
                dicData.emplace(row.strID, std::move(row));
        });
}

void ZorvoTalbeString::Load()
{
    if (!WyCSVLoader::Load(kPath, 0, false))
        return;
    if (GetColumnCountFromKeyString("English") < 0)
        Report(std::string(kPath) + ".csv", 1, "English", "the string table has no English column");
    // Texts are always looked up by number, so any other key is unreachable.
    ForEachNumericKey([](const std::string&, int32_t) {});
}

void ZorvoTableForbiddenWord::Load()
{
    for (const std::string_view path : kPaths)
        WyCSVLoader::Load(path, 0, false);
    Read();
}

void ZorvoTableForbiddenWord::Read()
{
    for (const std::string& key : listKeys)
        if (const auto word = GetData(key, "str"); word && !word->empty())
            m_words.insert(*word);
}

bool ZorvoTableForbiddenWord::IsContainString(std::string_view str) const
{
    return m_words.find(std::string(str)) != m_words.end();
}

void ZorvoTableBag::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBag::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader reader(*this, key);
            Row row;
            reader.String("id", row.strID);
            reader.String("name", row.strName);
            reader.UInt("tour_num", row.uTourNum);
            reader.UInt("bag_grade", row.uBagGrade);
            reader.UInt("legend_card_count", row.uLegendCardCnt);
            reader.UInt("rare_card_count", row.uRareCardCnt);
            reader.UInt("common_card_count", row.uCommonCardCnt);
            reader.UInt("coin", row.uCoin);
            reader.UInt("gold", row.uGold);
            if (reader.Ok())
                dicData.emplace(row.strID, std::move(row));
        });
}

std::optional<ZorvoTableBag::Row> ZorvoTableBag::GetInfo(int id) const
{
    const auto it = dicData.find(std::to_string(id));
    if (it == dicData.end())
        return std::nullopt;
    return it->second;
}

void ZorvoTableBagRandomBonus::Load()
{
    WyCSVLoader::Load(kPath, 0, false);
    Read();
}

void ZorvoTableBagRandomBonus::Read()
{
    ForEachNumericKey(
        [this](const std::string& key, int32_t)
        {
            RowReader reader(*this, key);
            Row row;
            reader.UInt("league_num", row.uLeagueNum);
            reader.UInt("card_bonus", row.uCardBonus);
            reader.UInt("coin_bonus", row.uCoinBonus);
            if (reader.Ok())
                dicData.emplace(row.uLeagueNum, row);
        });
}
} // namespace zorvo
