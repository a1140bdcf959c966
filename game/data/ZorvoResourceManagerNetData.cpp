// The resource manager's look-ups that take their model names from the data model (the server's ball
// and pin tables). Defined here, beside ZorvoNetData, so the resource manager in game/core needs
// nothing above core.

#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoNetData.h"

#include <string>

namespace zorvo
{
SceneObject* ZorvoResourceManager::InstantiateBall(int id, SceneObject* transParent)
{
    std::string name;
    if (ZorvoNetData::Static != nullptr)
    {
        const Value v = ZorvoNetData::BALL_INFO().GetBowlInfo(id, 1, eBALL_DATA::NAME);
        if (v.GetKind() == Value::Kind::String)
            name = v.AsString();
    }
    return InstantiateNamed(templateBowlPath, name, templateBall, transParent, "ball");
}

SceneObject* ZorvoResourceManager::InstantiatePin(int iPinID)
{
    std::string name;
    if (ZorvoNetData::Static != nullptr)
        name = ZorvoNetData::PINSHOP_INFO().GetPinIconName(iPinID).value_or("");
    return InstantiateNamed(templatePinPath, name, templatePin, nullptr, "pin");
}
} // namespace zorvo
