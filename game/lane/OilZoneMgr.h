#pragma once
// The oil patterns of one lane: each pattern is a group object of oil patches (OilZoneCtrl), index
// = pattern type. Pattern 0 is the lane without oil. The game master shows the stage's pattern
// when an alley is loaded.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class OilZoneMgr : public Component
{
    ZORVO_CLASS(OilZoneMgr, Component)

public:
    std::vector<Handle<SceneObject>> m_arrObjOilzone; // index = pattern type

    // Hides every pattern, then shows pattern iType when 0 < iType < pattern count; any other type
    // leaves the lane dry.
    void ActivateOilzone(int iType);
    // The pattern shown, or 0.
    int ActiveOilzone() const;
};
} // namespace zorvo
