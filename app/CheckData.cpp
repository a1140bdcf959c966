// `zorvo --check-data [--assets DIR]`: loads every packaged table, server fixture and tuning asset
// through the asset roots (DIR first), prints file, line and field of each problem and exits
// non-zero when there is one. CI runs it.

#include "app/AppMode.h"
#include "engine/platform/Assets.h"
#include "game/core/DataIssues.h"
#include "game/data/ContentCheck.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoLaneBuilder.h"

#include <cstdio>
#include <filesystem>

namespace zorvo::app
{
namespace
{
int RunCheckData(const std::vector<std::string>& args)
{
    const std::string flagRoot = ArgValue(args, "--assets", "");
    if (!flagRoot.empty() && !std::filesystem::is_directory(flagRoot))
    {
        std::printf("check-data: %s is not a folder\n", flagRoot.c_str());
        return 2;
    }
    platform::Assets::ConfigureFromArgs(args);

    ContentCatalog catalog;
    catalog.sceneNames = GameHost::AlleySceneNames();
    catalog.oilPatternCount = ZorvoLaneBuilder::kOilPatternCount;
    DataIssueLog issues;
    const ContentSummary summary = CheckContent(catalog, issues);

    for (const DataIssue& issue : issues.Issues())
        std::printf("%s\n", FormatDataIssue(issue).c_str());
    if (issues.Count() > issues.Issues().size())
        std::printf("... and %zu more\n", issues.Count() - issues.Issues().size());
    std::printf(
        "check-data: %zu texts, %zu stages, %zu ball rows, %zu offers, %d tuning files; %zu problem(s)\n",
        summary.texts, summary.stages, summary.balls, summary.offers, summary.tuningFiles, issues.Count());
    return issues.Empty() ? 0 : 1;
}
} // namespace

ZORVO_APP_MODE("--check-data",
               "load every table, fixture and tuning asset, print each problem, fail on any (--assets DIR)",
               RunCheckData);
} // namespace zorvo::app
