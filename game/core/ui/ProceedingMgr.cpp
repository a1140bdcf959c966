/*
 * The wait list holds kinds, not requests: a second StartWait for a listed kind is ignored, and
 * one EndWait ends it. Each listed kind owns a delayed show and, if set, a time-out, both filed
 * under the kind so that EndWait can stop them. The time-out finishes by calling EndWait itself,
 * so both ways of ending a wait share one path.
 */
#include "game/core/ui/ProceedingMgr.h"

#include "game/core/LogMgr.h"
#include "game/core/ManagerInstance.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(ProceedingMgr)

Handle<ProceedingMgr> ProceedingMgr::instance;

ProceedingMgr& ProceedingMgr::Instance()
{
    return ManagerInstance(instance, "ProceedingMgr");
}

void ProceedingMgr::Awake()
{
    instance = this;
}

void ProceedingMgr::StartWait(eWAIT eType)
{
    if (std::ranges::find(m_listWaiting, eType) != m_listWaiting.end())
        return;
    m_listWaiting.push_back(eType);
    m_pending[eType] = StartRoutine(ShowAfterDelay(), "ShowAfterDelay");
    if (m_fTimeOut > 0.0f)
        m_timeOuts[eType] = StartRoutine(TimeOut(eType, m_fTimeOut), "TimeOut");
}

void ProceedingMgr::EndWait(eWAIT eType)
{
    if (auto it = std::ranges::find(m_listWaiting, eType); it != m_listWaiting.end())
    {
        m_listWaiting.erase(it);
        for (auto* routines : {&m_pending, &m_timeOuts})
            if (auto r = routines->find(eType); r != routines->end())
            {
                StopRoutine(r->second);
                routines->erase(r);
            }
    }
    if (m_listWaiting.empty())
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::PROCEEDING});
}

Routine ProceedingMgr::ShowAfterDelay()
{
    co_await WaitSeconds{kShowDelay};
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::PROCEEDING});
}

Routine ProceedingMgr::TimeOut(eWAIT eType, float seconds)
{
    co_await WaitRealSeconds{seconds};
    LogMgr::Instance().LogWarningFormat("ProceedingMgr: no answer for {} after {} s; the wait ends",
                                        EnumName(eType), seconds);
    // Drops this routine's own handle first, so that EndWait finds no time-out for the kind and
    // does not stop the routine it is being called from.
    m_timeOuts.erase(eType);
    EndWait(eType);
}
} // namespace zorvo
