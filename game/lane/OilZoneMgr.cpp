/*
 * Shows at most one oil pattern by switching group objects on and off. The choice is stored
 * nowhere else, so ActiveOilzone reads it back from the objects' active flags.
 */
#include "game/lane/OilZoneMgr.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(OilZoneMgr)

void OilZoneMgr::ActivateOilzone(int iType)
{
    for (const Handle<SceneObject>& pattern : m_arrObjOilzone)
        if (SceneObject* o = pattern.Get())
            o->SetActive(false);
    // With 4 entries, types 1 to 3 can show a pattern; 0, -1 and 4 leave all hidden.
    if (iType > 0 && iType < static_cast<int>(m_arrObjOilzone.size()))
        if (SceneObject* o = m_arrObjOilzone[static_cast<size_t>(iType)].Get())
            o->SetActive(true);
}

int OilZoneMgr::ActiveOilzone() const
{
    for (size_t i = 1; i < m_arrObjOilzone.size(); ++i)
        if (const SceneObject* o = m_arrObjOilzone[i].Get(); o && o->ActiveSelf())
            return static_cast<int>(i);
    return 0;
}
} // namespace zorvo
