#pragma once
// The client's packaged tables under "000.table/", one WyCSVLoader subclass each with its typed row.
// ZorvoTableManager creates and loads them once at start-up and answers the game's lookups; nothing
// else owns them. Column layouts: docs/data-formats.md.
//
// Typed reading: keys must be canonical decimal integers; a row with another key, or with a cell
// that is missing or does not parse, is reported and skipped; the first row of a key wins.

#include "game/data/WyCSVLoader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zorvo
{

enum class eVERSION : int
{
    MAJOR = 0,
    MINOR = 1,
    MICRO = 2,
};

class ZorvoTableVersion : public WyCSVLoader
{
public:
    struct Version
    {
        int VersionMajor = 0;
        int VersionMinor = 0;
        int VersionMicro = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/version";
    void Load();
    void Read();
    // MAJOR, MINOR, MICRO give the numbers; any other value gives 0.
    int GetVersion(eVERSION eVersionType) const;

    Version m_serverVersion; // the last readable row wins
};

class ZorvoTableBowl : public WyCSVLoader
{
public:
    struct Row
    {
        std::string strID, strEntity;
        int iLevel = 0;
        std::string strIconName;
        int iTour = 0, iRare = 0;
        float fLbs = 0, fPower_Min = 0, fPower_Max = 0, fCurve_Min = 0, fCurve_Max = 0;
        int iUpgradePrice = 0, iUpgradeNum = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/bowl_Info";
    void Load();
    void Read();
    std::unordered_map<std::string, Row> dicData;
};

class ZorvoTableAchievenments : public WyCSVLoader
{
public:
    struct Row
    {
        std::string strID, strName, strDesc;
        uint32_t uNameArg = 0, uDescArg = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/client_achievements";
    void Load();
    void Read();
    std::unordered_map<std::string, Row> dicData;
};

class ZorvoTableMission : public WyCSVLoader
{
public:
    struct Row
    {
        std::string strID, strName;
        uint32_t uNameArg = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/client_Mission";
    void Load();
    void Read();
    std::unordered_map<std::string, Row> dicData;
};

// The localized string table: id, then one column per language; cells are read directly.
class ZorvoTalbeString : public WyCSVLoader
{
public:
    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/string";
    // Loads and reports keys that no numeric lookup could reach and a missing "English" column.
    void Load();
};

// The fourteen forbidden-word lists merged into one set.
class ZorvoTableForbiddenWord : public WyCSVLoader
{
public:
    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPaths[] = {
        "000.table/forbidden_cn", "000.table/forbidden_de",     "000.table/forbidden_en",
        "000.table/forbidden_es", "000.table/forbidden_fr",     "000.table/forbidden_id",
        "000.table/forbidden_it", "000.table/forbidden_jp",     "000.table/forbidden_kr",
        "000.table/forbidden_pt", "000.table/forbidden_ru",     "000.table/forbidden_th",
        "000.table/forbidden_tw", "000.table/forbidden_symbols"};
    void Load();
    void Read();
    // True when str is exactly one of the words (letter case included).
    bool IsContainString(std::string_view str) const;
    size_t WordCount() const { return m_words.size(); }

private:
    std::unordered_set<std::string> m_words;
};

class ZorvoTableBag : public WyCSVLoader
{
public:
    struct Row
    {
        std::string strID, strName;
        uint32_t uTourNum = 0, uBagGrade = 0, uLegendCardCnt = 0, uRareCardCnt = 0, uCommonCardCnt = 0;
        uint32_t uCoin = 0, uGold = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/client_bag";
    void Load();
    void Read();
    // The row whose id is id, or nothing.
    std::optional<Row> GetInfo(int id) const;
    std::unordered_map<std::string, Row> dicData;
};

class ZorvoTableBagRandomBonus : public WyCSVLoader
{
public:
    struct Row
    {
        uint32_t uLeagueNum = 0, uCardBonus = 0, uCoinBonus = 0;
    };

    using WyCSVLoader::WyCSVLoader;
    static constexpr std::string_view kPath = "000.table/client_bag_random_bonus";
    void Load();
    void Read();
    std::unordered_map<uint32_t, Row> dicData;
};
} // namespace zorvo
