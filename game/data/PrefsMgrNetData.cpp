// The preferences that read the data model (the player's balls, the selected stage's tour). They are
// defined here, beside ZorvoNetData, so the preferences in game/core need nothing above core.

#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"

#include <vector>

namespace zorvo
{
void PrefsMgr::SaveBowlListToPrefs()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    std::vector<int> ids;
    for (const auto& bowl : ZorvoNetData::PROFILE().invenBowl.GetBowlList())
        ids.push_back(bowl.m_iBowlId);
    SaveBowlListToPrefs(ids);
}

std::optional<int> PrefsMgr::SelectedTour()
{
    if (ZorvoNetData::Static == nullptr)
        return std::nullopt;
    const auto& stages = ZorvoNetData::STAGE_INFO();
    const Value tour = stages.GetStageInfo(stages.GetSelectedStageID(), eALLEY_DATA::TOUR);
    if (tour.GetKind() != Value::Kind::Int)
        return std::nullopt;
    return static_cast<int>(tour.AsInt());
}
} // namespace zorvo
