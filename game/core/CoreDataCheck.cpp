/*
 * Runs the game tuning, the camera tuning and the listed pool templates through their own loading
 * functions, so that problems land in the given log, then adds checks for pin masses and required
 * template names. A problem found here is reported and the check goes on. The two tuning assets
 * count as read whatever was reported about them, a template only when its text could be read.
 */
#include "game/core/CoreDataCheck.h"

#include "engine/platform/Assets.h"
#include "game/core/DataIssues.h"
#include "game/core/WyObjectPool.h"
#include "game/core/WyObjectTemplateDesc.h"
#include "game/core/ZorvoSOCameraConfig.h"
#include "game/core/ZorvoSOGameConfig.h"

#include <algorithm>
#include <string>

namespace zorvo
{
int CheckCoreServicesData(DataIssueLog& issues)
{
    int files = 0;
    const ZorvoSOGameConfig game = ZorvoSOGameConfig::LoadShipped(&issues);
    ++files;
    for (int tour = 0; tour < ZorvoSOGameConfig::kPinWeightTours; ++tour)
        if (game.PinWeights(tour) == nullptr)
            issues.Report(std::string(ZorvoSOGameConfig::kResourcePath) + ".json", 0,
                          tour == 0 ? "arrPinWeight" : "arrPinWeightTour" + std::to_string(tour),
                          "no pin masses for this tour");
    ZorvoSOCameraConfig::LoadShipped(&issues);
    ++files;

    const std::string folder(WyObjectPool::templatePathObject);
    const auto names = platform::Assets::List(folder, ".json");
    // The loop below sees only names that are listed, so an absent template has to be looked for
    // by name.
    for (const char* required : {"collision01", "fx_hit_pin", "crash_piece"})
        if (std::find(names.begin(), names.end(), required) == names.end())
            issues.Report(folder, 0, required, "template description missing");
    for (const std::string& name : names)
    {
        const std::string path = folder + "/" + name;
        if (const auto text = platform::Assets::ReadText(path, {".json"}))
        {
            WyObjectTemplateDesc::FromJson(*text, name, path + ".json", &issues);
            ++files;
        }
    }
    return files;
}
} // namespace zorvo
