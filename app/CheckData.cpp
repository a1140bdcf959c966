// `zorvo --check-data [--assets DIR]`: loads every packaged table and server fixture, prints file,
// line and field of each problem and exits non-zero when there is one. CI runs it.

#include "app/AppMode.h"
#include "engine/platform/Assets.h"
#include "game/core/CoreDataCheck.h"
#include "game/core/DataIssues.h"
#include "game/data/ServerFixtures.h"
#include "game/data/WyCSVLoader.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace zorvo::app
{
namespace
{
// Texts the other tables name by id must exist in English.
void CheckTextIds(const ZorvoTableManager& tables, const WyCSVLoader& table, const char* file,
                  std::initializer_list<const char*> columns, DataIssueLog& issues)
{
    for (const std::string& key : table.GetKeyColumnList())
        for (const char* column : columns)
        {
            const std::optional<std::string> cell = table.GetData(key, column);
            if (!cell || cell->empty())
                continue;
            const std::optional<int32_t> id = ParseTableInt(*cell);
            if (!id)
                issues.Report(file, table.LineOf(key), column, "'" + *cell + "' is not a string-table id");
            else if (tables.GetString(*id).empty())
                issues.Report(file, table.LineOf(key), column, "text " + *cell + " has no English text");
        }
}

void CheckClientTables(const ZorvoTableManager& tables, DataIssueLog& issues)
{
    const ZorvoTalbeString& strings = *tables.tableString;
    for (const std::string& key : strings.GetKeyColumnList())
    {
        const std::optional<std::string> english = strings.GetData(key, "English");
        if (!english || english->empty())
            issues.Report("000.table/string.csv", strings.LineOf(key), "English",
                          "text " + key + " is empty");
    }
    CheckTextIds(tables, *tables.tableAchievenments, "000.table/client_achievements.csv", {"name", "desc"},
                 issues);
    CheckTextIds(tables, *tables.tableMission, "000.table/client_Mission.csv", {"name"}, issues);
    if (tables.tableVersion->RowCount() == 0)
        issues.Report("000.table/version.csv", 0, "", "no version row");
    if (tables.tableForbiddenWord->WordCount() == 0)
        issues.Report("000.table/forbidden_en.csv", 0, "str", "no forbidden words at all");
    const ZorvoTableForbiddenWord& words = *tables.tableForbiddenWord;
    for (const std::string& key : words.GetKeyColumnList())
        if (const auto word = words.GetData(key, "str"))
            for (const char c : *word)
                if (c >= 'A' && c <= 'Z')
                {
                    // Names are lower-cased before the check, so such a word can never match.
                    issues.Report(std::string(words.FileOf(key)), words.LineOf(key), "str",
                                  "'" + *word + "' has upper-case letters");
                    break;
                }
}

int RunCheckData(const std::vector<std::string>& args)
{
#ifdef ZORVO_SOURCE_ASSETS
    const std::string fallback = ZORVO_SOURCE_ASSETS;
#else
    const std::string fallback = "assets";
#endif
    const std::filesystem::path root = ArgValue(args, "--assets", fallback);
    DataIssueLog issues;
    if (!std::filesystem::is_directory(root))
    {
        std::printf("check-data: %s is not a folder\n", root.string().c_str());
        return 2;
    }

    ZorvoTableManager tables;
    tables.SetTableSource(root, &issues);
    tables.LoadAll();
    CheckClientTables(tables, issues);

    ZorvoNetData data;
    const ServerTables server = LoadServerFixtures(root / "fixtures" / "server", &issues);
    SaveServerTables(data, server);

    platform::Assets::ConfigureFromArgs(args);
    CheckCoreServicesData(issues);

    for (const DataIssue& issue : issues.Issues())
        std::printf("%s\n", FormatDataIssue(issue).c_str());
    if (issues.Count() > issues.Issues().size())
        std::printf("... and %zu more\n", issues.Count() - issues.Issues().size());
    std::printf("check-data: %zu texts, %zu stages, %zu ball rows, %zu offers; %zu problem(s)\n",
                tables.tableString->RowCount(), server.alleys.size(), server.bowls.size(),
                server.store.size(), issues.Count());
    return issues.Empty() ? 0 : 1;
}
} // namespace

ZORVO_APP_MODE("--check-data", "load every table and fixture, print each problem, fail on any (--assets DIR)",
               RunCheckData);
} // namespace zorvo::app
