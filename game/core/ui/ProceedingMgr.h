#pragma once
// The busy indicator: while named server requests are outstanding it shows the PROCEEDING popup, but only
// once a request has taken longer than 0.2 s of game time.
//
//   StartWait(kind)  lists the kind (once) and starts that kind's own pending show.
//   EndWait(kind)    cancels that kind's pending show and unlists it; then, when nothing is listed,
//                    raises EVENT_POPUP_CLOSE(PROCEEDING), which closes every open busy popup. The other
//                    kinds' pending shows are left running.
//
// A request whose answer never comes would keep the busy popup (and with it the screen) locked: with
// m_fTimeOut above 0, a wait ends itself that many seconds (real time) after it started. 0 keeps the
// wait until EndWait. Made on first use and kept across scene loads. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <map>
#include <vector>

namespace zorvo
{
ZORVO_ENUM(eWAIT, ACHIVEMENT, WORLD_RANKING, MISSION, ExistAccountLoginTry)

class ProceedingMgr : public Component
{
    ZORVO_CLASS(ProceedingMgr, Component)

public:
    static constexpr float kShowDelay = 0.2f;

    static Handle<ProceedingMgr> instance;
    static ProceedingMgr& Instance();

    std::vector<eWAIT> m_listWaiting;
    float m_fTimeOut = 0.0f; // seconds; 0: no time-out

    void StartWait(eWAIT eType);
    void EndWait(eWAIT eType);

protected:
    void Awake() override;

private:
    Routine ShowAfterDelay();
    Routine TimeOut(eWAIT eType, float seconds);

    std::map<eWAIT, RoutineHandle> m_pending;
    std::map<eWAIT, RoutineHandle> m_timeOuts;
};
} // namespace zorvo
