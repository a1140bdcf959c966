/*
 * Lowers the cost of a scene to suit the stored quality by switching objects off and freezing the
 * reflections. Awake does both; a return from the background reads the setting again but redoes
 * only the reflections and leaves the objects as they are.
 */
#include "game/core/GraphicQualityMgr.h"

#include "game/core/PrefsMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(GraphicQualityMgr)

namespace
{
void SwitchOff(const std::vector<Handle<SceneObject>>& objects)
{
    for (const Handle<SceneObject>& h : objects)
        if (SceneObject* o = h.Get())
            o->SetActive(false);
}
} // namespace

int GraphicQualityMgr::GetGraphicQuality()
{
    const int stored = PrefsMgr::Instance().GetInt(PrefsMgr::strGraphicQuality, kDefault);
    return stored >= kHigh && stored <= kLow ? stored : kDefault;
}

void GraphicQualityMgr::Awake()
{
    iCurGraphicQualitySetting = GetGraphicQuality();
    if (iCurGraphicQualitySetting == kHigh)
        return;
    if (iCurGraphicQualitySetting == kLow)
        SwitchOff(m_arrObject_OffWhenLow);
    // Reached for low as well, so the low list needs only the additional objects.
    SwitchOff(m_arrObject_OffWhenMiddle);
    RestartFreeze();
}

void GraphicQualityMgr::OnApplicationPause(bool paused)
{
    if (paused)
        return;
    iCurGraphicQualitySetting = GetGraphicQuality();
    if (iCurGraphicQualitySetting <= kHigh)
        return;
    for (const Handle<Component>& h : m_arrScriptPlanarReflection)
        if (Component* c = h.Get())
            c->SetEnabled(true);
    RestartFreeze();
}

void GraphicQualityMgr::RestartFreeze()
{
    // A wait still running would otherwise disable the reflections too early, for example 0.1 s
    // after a return.
    StopRoutine(m_freeze);
    m_freeze = StartRoutine(FreezeReflections(), "FreezeReflections");
}

Routine GraphicQualityMgr::FreezeReflections()
{
    co_await WaitSeconds{kReflectionFreeze};
    for (const Handle<Component>& h : m_arrScriptPlanarReflection)
        if (Component* c = h.Get())
            c->SetEnabled(false);
}
} // namespace zorvo
