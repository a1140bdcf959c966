#include "game/ingame_ui/HudSupport.h"

#include "engine/core/Value.h"
#include "game/core/LogMgr.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
namespace hud
{
std::string Text(int id, const std::string& fallback)
{
    if (ZorvoTableManager::Static != nullptr)
        if (std::string text = ZorvoTableManager::Static->GetString(id); !text.empty())
            return text;
    return fallback;
}

ZorvoLaneMaster* Lane()
{
    return ZorvoLaneMaster::Static;
}

bool IsTrain()
{
    return Lane() && Lane()->IsTrain();
}

bool IsSpareMode()
{
    return Lane() && Lane()->IsSpareMode();
}

bool IsStrikeMode()
{
    return Lane() && Lane()->IsStrikeMode();
}

bool IsMultiPlaySingle()
{
    return Lane() && Lane()->IsMultiPlaySingle();
}

bool IsPVPOrDeathMatch()
{
    return Lane() && Lane()->IsPVPOrDeathMatch();
}

bool IsDeathMatch()
{
    return Lane() && Lane()->IsDeathMatch();
}

bool IsMultiPlay()
{
    return Lane() && Lane()->IsMultiPlay();
}

int TotalFrame()
{
    return Lane() ? Lane()->TotalFrame() : 0;
}

float StageTurnTime()
{
    if (ZorvoNetData::Static == nullptr)
        return 0.0f;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    const Value v = stages.GetStageInfo(stages.GetSelectedStageID(), eALLEY_DATA::TURN_TIME);
    if (v.GetKind() == Value::Kind::Int)
        return static_cast<float>(v.AsInt());
    if (v.GetKind() == Value::Kind::Float)
        return v.AsFloat();
    return 0.0f;
}
} // namespace hud

void PhoneVibration::Vibrate()
{
    ++count;
    if (handler)
        handler();
    else
        LogMgr::Instance().Log("vibrate (no vibration on this device)");
}
} // namespace zorvo
