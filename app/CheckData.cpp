// `zorvo --check-data [--assets DIR]`: loads every packaged table, server fixture and tuning asset
// through the asset roots (DIR first), prints file, line and field of each problem and exits
// non-zero when there is one. CI runs it.

#include "app/AppMode.h"
#include "engine/platform/Assets.h"
#include "game/core/DataIssues.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/UiPictures.h"
#include "game/data/ContentCheck.h"
#include "game/host/GameHost.h"
#include "game/lane/BallLooks.h"
#include "game/lane/LanePictures.h"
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
    // A ball's look is its shell on the lane and its icon; a pin set's its icon (the build makes them).
    catalog.hasBallLook = [](const std::string& name)
    {
        return platform::Assets::Resolve(std::string(LanePictures::Folder) + BallLooks::ShellName(name),
                                         {".rgba"}) &&
               platform::Assets::Resolve(std::string(kit::UiPictures::BallFolder) + name, {".png"});
    };
    catalog.hasPinLook = [](const std::string& name)
    {
        return platform::Assets::Resolve(std::string(ZorvoResourceManager::spritePinIconPath) + name,
                                         {".png"})
            .has_value();
    };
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
