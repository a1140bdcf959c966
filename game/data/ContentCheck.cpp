/*
 * Loads the client tables and server fixtures, then looks for references that lead nowhere and
 * values the game can't use. CheckContent drives it: tables first, then fixtures, then the checks
 * across both, and last the core data check and the summary. The helpers share one DataIssueLog
 * and carry on after a problem, so a single run gathers as many findings as it can. Fixture rows
 * are tracked by index, which ReportRow turns into a file line and a field path.
 */
#include "game/data/ContentCheck.h"

#include "engine/platform/Assets.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/CoreDataCheck.h"
#include "game/core/DataIssues.h"
#include "game/data/ServerFixtures.h"
#include "game/data/WyCSVLoader.h"
#include "game/data/WyTextFormat.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/data/ZorvoSocketTables.h"
#include "game/data/ZorvoTableManager.h"
#include "game/data/ZorvoTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>

namespace zorvo
{
namespace
{
constexpr std::string_view kStringFile = "000.table/string.csv";
// Enough arguments for any placeholder a text may use; a higher index is reported as malformed.
constexpr int kFormatArguments = 10;

std::string FixtureFile(std::string_view name)
{
    return std::string(kServerFixtureFolder) + std::string(name);
}

// Line of row `row` of a fixture file (0 when unknown).
int RowLine(const ServerTables& server, std::string_view file, size_t row)
{
    // Rows count from 0. Both an unlisted file and an index past its recorded lines give 0, so a
    // report can still be made without a known line.
    const auto it = server.rowLines.find(file);
    return it != server.rowLines.end() && row < it->second.size() ? it->second[row] : 0;
}

std::string RowField(size_t row, std::string_view field)
{
    // Row 3 with field "bgm" becomes "message[3].bgm".
    return "message[" + std::to_string(row) + "]." + std::string(field);
}

void ReportRow(DataIssueLog& issues, const ServerTables& server, std::string_view file, size_t row,
               std::string_view field, std::string message)
{
    issues.Report(FixtureFile(file), RowLine(server, file, row), RowField(row, field), std::move(message));
}

bool HasText(const ZorvoTableManager& tables, int id)
{
    // An empty answer from GetString counts as no text, which lets the callers treat an id without
    // wording as a broken reference.
    return !tables.GetString(id).empty();
}

// Texts the other tables name by id must exist in English.
void CheckTextIds(const ZorvoTableManager& tables, const WyCSVLoader& table, std::string_view file,
                  std::initializer_list<const char*> columns, DataIssueLog& issues)
{
    // Goes through each key with each of the given columns, so one row can yield several reports,
    // each under its own column name.
    for (const std::string& key : table.GetKeyColumnList())
        for (const char* column : columns)
        {
            const std::optional<std::string> cell = table.GetData(key, column);
            // A missing or empty cell names no text and is passed over here; only a filled cell
            // has to be a valid id.
            if (!cell || cell->empty())
                continue;
            const std::optional<int32_t> id = ParseTableInt(*cell);
            if (!id)
                issues.Report(std::string(file), table.LineOf(key), column,
                              "'" + *cell + "' is not a string-table id");
            else if (!HasText(tables, *id))
                issues.Report(std::string(file), table.LineOf(key), column,
                              "text " + *cell + " has no English text");
        }
}

// A name that is a number is a text id and must have a text; any other name is shown as it is.
void CheckNameIsTextWhenNumeric(const ZorvoTableManager& tables, std::string_view name, DataIssueLog& issues,
                                const ServerTables& server, std::string_view file, size_t row)
{
    // When the name doesn't parse as a number, id is empty and the && stops before the lookup, so
    // plain names are never reported.
    if (const std::optional<int32_t> id = ParseTableInt(name); id && !HasText(tables, *id))
        ReportRow(issues, server, file, row, "name", "text " + std::string(name) + " has no English text");
}

void CheckFormats(const ZorvoTalbeString& strings, DataIssueLog& issues)
{
    // Ten copies of "x" fill placeholders {0} to {9}. What they say doesn't matter, since the
    // formatted result is thrown away and only success or failure counts.
    const ValueList arguments(kFormatArguments, Value(std::string("x")));
    const std::vector<std::string> columns = strings.GetColumnNames();
    // The column index starts at 1, leaving out the first column. The other columns are all
    // checked, so a broken format in a translation is reported under its own column.
    for (const std::string& key : strings.GetKeyColumnList())
        for (size_t c = 1; c < columns.size(); ++c)
        {
            const std::optional<std::string> cell = strings.GetData(key, columns[c]);
            // Without a brace there is no placeholder or escape that could be malformed, so plain
            // texts skip the trial format.
            if (!cell || cell->find_first_of("{}") == std::string::npos)
                continue;
            // Texts are formatted with their line breaks already in place.
            if (!FormatComposite(ApplyTableNewlines(*cell), arguments))
                issues.Report(std::string(kStringFile), strings.LineOf(key), columns[c],
                              "text " + key +
                                  " is not a well-formed format ('{{' and '}}' for braces, "
                                  "placeholders {0} to {" +
                                  std::to_string(kFormatArguments - 1) + "})");
        }
}

void CheckStages(const ServerTables& server, const ContentCatalog& catalog, DataIssueLog& issues)
{
    constexpr std::string_view file = "alleys.json";
    // Built once as a set, so each stage row needs one lookup instead of a search through the
    // whole scene list.
    const std::set<std::string, std::less<>> scenes(catalog.sceneNames.begin(), catalog.sceneNames.end());
    std::map<int, size_t> firstOfTour;
    for (size_t i = 0; i < server.alleys.size(); ++i)
    {
        const ZorvoSocket::AlleyData& r = server.alleys[i];
        // emplace leaves an existing entry alone, so each tour keeps the index of its first row.
        // Rows 0, 1 and 2 with tours 1, 1 and 2 give 1 -> 0 and 2 -> 2. Replacing this with an
        // assignment would keep the last row and check the wrong bet.
        firstOfTour.emplace(r.tour, i);
        // Listed in column order, because the loop below builds the field name from the position:
        // index 2 is reported as oil_zone3.
        const std::array<int, 7> zones = {r.oil_zone1, r.oil_zone2, r.oil_zone3, r.oil_zone4,
                                          r.oil_zone5, r.oil_zone6, r.oil_zone7};
        // The count is one past the highest kind: with a count of 5, kind 4 passes and kind 5 is
        // reported.
        for (size_t z = 0; z < zones.size(); ++z)
            if (catalog.oilPatternCount > 0 && zones[z] >= catalog.oilPatternCount)
                ReportRow(issues, server, file, i, "oil_zone" + std::to_string(z + 1),
                          "oil-zone kind " + std::to_string(zones[z]) + " does not exist (kinds 1 to " +
                              std::to_string(catalog.oilPatternCount - 1) + ")");
        // A row with an empty scene name is not reported here.
        if (!scenes.empty() && !r.scene.empty() && !scenes.count(r.scene))
            ReportRow(
                issues, server, file, i, "scene",
                fmt::format("'{}' is not a scene the game builds", platform::Assets::Printable(r.scene)));
        // The order matters: the silence marker is exempt, then the name must be a plain resource
        // name, and only then is it joined to the music folder and resolved. A name that fails the
        // plain test is thus reported without a file lookup.
        if (r.bgm != BGMSoundMgr::kNoMusic &&
            (!platform::Assets::IsPlainResourceName(r.bgm) ||
             !platform::Assets::Resolve(std::string(BGMSoundMgr::kFolder) + r.bgm, {".wav"})))
            ReportRow(issues, server, file, i, "bgm",
                      fmt::format("music '{}' is no packaged clip under {}",
                                  platform::Assets::Printable(r.bgm), BGMSoundMgr::kFolder));
    }
    // A tour's stake (shown with its missions) is the bet of the tour's first row in table order.
    for (const auto& [tour, row] : firstOfTour)
        if (server.alleys[row].bet_coin <= 0)
            ReportRow(
                issues, server, file, row, "bet_coin",
                "tour " + std::to_string(tour) +
                    "'s stake is taken from its first row, which bets nothing; list a paying alley first");
}

void CheckShopAndLeagues(const ServerTables& server, DataIssueLog& issues)
{
    // The ids are gathered before any offer or reward is looked at. Sets fold repeated ids, such
    // as the level rows of one ball, into a single entry.
    std::set<int> balls, pins, bags;
    for (const ZorvoSocket::BallInfo& r : server.bowls)
        balls.insert(r.bowl_id);
    for (const ZorvoSocket::ItemsPins& r : server.pins)
        pins.insert(r.pin_id);
    for (const ZorvoSocket::Chest& r : server.chests)
        bags.insert(r.chest_id);

    for (size_t i = 0; i < server.store.size(); ++i)
    {
        const ZorvoSocket::Store& r = server.store[i];
        // Shared by the three item types below. It captures the current row and its index, so the
        // caller passes just the id set and the words for the message.
        const auto check = [&](const std::set<int>& rows, const char* what, const char* table)
        {
            if (!rows.count(r.item_id))
                ReportRow(issues, server, "store.json", i, "item_id",
                          "offers " + std::string(what) + " " + std::to_string(r.item_id) + ", which " +
                              table + " does not hold");
        };
        // The item type picks the table that item_id refers to, since the same number may exist in
        // several. Offers of other types fall through unchecked.
        if (r.item_type == ZorvoSocket::ITEM_TYPE::BOWL)
            check(balls, "ball", "bowls.json");
        else if (r.item_type == ZorvoSocket::ITEM_TYPE::PIN)
            check(pins, "pin set", "pins.json");
        else if (r.item_type == ZorvoSocket::ITEM_TYPE::CHEST)
            check(bags, "bag", "chest.json");
    }

    for (size_t i = 0; i < server.leagues.size(); ++i)
    {
        const ZorvoSocket::League& r = server.leagues[i];
        // Kept in reward order, as the position gives the field name: index 0 is reported as
        // reward1_chest.
        const std::array<int, 5> rewards = {r.reward1_chest, r.reward2_chest, r.reward3_chest,
                                            r.reward4_chest, r.reward5_chest};
        // A reward of 0 stands for no bag and is skipped; any other number must be among the chest
        // ids collected above.
        for (size_t k = 0; k < rewards.size(); ++k)
            if (rewards[k] != 0 && !bags.count(rewards[k]))
                ReportRow(issues, server, "leagues.json", i, "reward" + std::to_string(k + 1) + "_chest",
                          "bag " + std::to_string(rewards[k]) + " is not in chest.json");
    }
}

void CheckServerTexts(const ZorvoTableManager& tables, const ServerTables& server, DataIssueLog& issues)
{
    // Offer names may be plain wording or a text id, so they go through the numeric test, whereas
    // pins and balls below always derive an id.
    for (size_t i = 0; i < server.store.size(); ++i)
        CheckNameIsTextWhenNumeric(tables, server.store[i].name, issues, server, "store.json", i);
    // A pin set's name is the text of its id, a ball's the text of its id times 100.
    for (size_t i = 0; i < server.pins.size(); ++i)
        if (!HasText(tables, server.pins[i].pin_id))
            ReportRow(issues, server, "pins.json", i, "pin_id",
                      "pin set " + std::to_string(server.pins[i].pin_id) + " has no name text");
    // Only level 1 rows are tested, so a ball with many levels isn't reported once per level. The
    // bound has to come before the multiplication: with a 32-bit int it is 21474836, whose product
    // 2147483600 still fits, while 21474837 times 100 would overflow. Ball 12 looks for text 1200.
    for (size_t i = 0; i < server.bowls.size(); ++i)
        if (server.bowls[i].level == 1 && server.bowls[i].bowl_id > 0 &&
            server.bowls[i].bowl_id <= std::numeric_limits<int>::max() / 100 &&
            !HasText(tables, server.bowls[i].bowl_id * 100))
            ReportRow(issues, server, "bowls.json", i, "bowl_id",
                      "ball " + std::to_string(server.bowls[i].bowl_id) + " has no name text (id " +
                          std::to_string(server.bowls[i].bowl_id * 100) + ")");
}
} // namespace

// Needs tables that are already loaded, because the table pointers are dereferenced without a
// test. It looks at the client tables alone, so it can run before any server fixture is read.
void CheckTableTexts(const ZorvoTableManager& tables, DataIssueLog& issues)
{
    const ZorvoTalbeString& strings = *tables.tableString;
    for (const std::string& key : strings.GetKeyColumnList())
    {
        // A row without an English cell and one with an empty cell get the same report.
        const std::optional<std::string> english = strings.GetData(key, "English");
        if (!english || english->empty())
            issues.Report(std::string(kStringFile), strings.LineOf(key), "English",
                          "text " + key + " is empty");
    }
    CheckFormats(strings, issues);
    CheckTextIds(tables, *tables.tableAchievenments, "000.table/client_achievements.csv", {"name", "desc"},
                 issues);
    CheckTextIds(tables, *tables.tableMission, "000.table/client_Mission.csv", {"name"}, issues);
    // Bag names follow the same rule as offer names: a number must have a text, anything else is
    // accepted as wording. That is why CheckTextIds, which reports non-numeric cells, isn't used
    // here.
    const ZorvoTableBag& bags = *tables.tableBag;
    for (const std::string& key : bags.GetKeyColumnList())
        if (const auto name = bags.GetData(key, "name"))
            if (const std::optional<int32_t> id = ParseTableInt(*name); id && !HasText(tables, *id))
                issues.Report("000.table/client_bag.csv", bags.LineOf(key), "name",
                              "text " + *name + " has no English text");

    if (tables.tableVersion->RowCount() == 0)
        issues.Report("000.table/version.csv", 0, "", "no version row");
    if (tables.tableForbiddenWord->WordCount() == 0)
        issues.Report("000.table/forbidden_en.csv", 0, "str", "no forbidden words at all");
    const ZorvoTableForbiddenWord& words = *tables.tableForbiddenWord;
    // The file is asked for per word through FileOf rather than fixed as in the other checks. The
    // test covers the letters A to Z only.
    for (const std::string& key : words.GetKeyColumnList())
        if (const auto word = words.GetData(key, "str"))
            if (std::any_of(word->begin(), word->end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
                // Names are lower-cased before the check, so such a word can never match.
                issues.Report(std::string(words.FileOf(key)), words.LineOf(key), "str",
                              "'" + *word + "' has upper-case letters");
}

// Every ball and pin set of the server's tables has its look (shell and icon, icon).
void CheckLooks(const ServerTables& server, const ContentCatalog& catalog, DataIssueLog& issues)
{
    // An unset callback skips its whole loop. Level 1 rows stand for the ball, so a missing look
    // is reported once and not again for each level.
    if (catalog.hasBallLook)
        for (size_t i = 0; i < server.bowls.size(); ++i)
            if (server.bowls[i].level == 1 && !catalog.hasBallLook(server.bowls[i].name))
                ReportRow(issues, server, "bowls.json", i, "name",
                          "ball " + std::to_string(server.bowls[i].bowl_id) + " has no look named '" +
                              server.bowls[i].name + "'");
    if (catalog.hasPinLook)
        for (size_t i = 0; i < server.pins.size(); ++i)
            if (!catalog.hasPinLook(server.pins[i].name))
                ReportRow(issues, server, "pins.json", i, "name",
                          "pin set " + std::to_string(server.pins[i].pin_id) + " has no look named '" +
                              server.pins[i].name + "'");
}

// The four checks don't depend on one another: each reads the loaded data and adds to the log, so
// their order affects only the order of the reports.
void CheckContentReferences(const ZorvoTableManager& tables, const ServerTables& server,
                            const ContentCatalog& catalog, DataIssueLog& issues)
{
    CheckLooks(server, catalog, issues);
    CheckStages(server, catalog, issues);
    CheckShopAndLeagues(server, issues);
    CheckServerTexts(tables, server, issues);
}

ContentSummary CheckContent(const ContentCatalog& catalog, DataIssueLog& issues)
{
    ZorvoTableManager tables;
    // The log is handed over before LoadAll, so that problems met while loading can be reported
    // too.
    tables.SetTableSource({}, &issues);
    tables.LoadAll();
    CheckTableTexts(tables, issues);

    // Fixture loading gets the same log, which puts its findings after those of the client tables.
    const ServerTables server = LoadServerFixtures(&issues);
    ZorvoNetData data;
    SaveServerTables(data, server);
    CheckContentReferences(tables, server, catalog, issues);

    ContentSummary summary;
    // Runs further checks into the same log as well as supplying the number for the summary, so
    // leaving it out would drop findings and not just a count.
    summary.tuningFiles = CheckCoreServicesData(issues);
    summary.texts = tables.tableString->RowCount();
    summary.stages = server.alleys.size();
    // The sizes are row counts: a ball with three level rows adds three.
    summary.balls = server.bowls.size();
    summary.offers = server.store.size();
    return summary;
}
} // namespace zorvo
