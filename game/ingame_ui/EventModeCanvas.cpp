/*
 * Switches an event canvas between its waiting room, with the rules on first use, and its result.
 * It listens for "EVENT_" while enabled. A delayed hide runs as a routine, which opening either
 * view or disabling the canvas cancels.
 */
#include "game/ingame_ui/EventModeCanvas.h"

#include "engine/core/SceneObject.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EventModeCanvas)

namespace
{
// A handle with no object is skipped, so a canvas may lack some parts.
void SetActive(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
} // namespace

void EventModeCanvas::OnEnable()
{
    WyEventListener::AddListener(GetClass(), this, "EVENT_");
}

void EventModeCanvas::OnDisable()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void EventModeCanvas::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void EventModeCanvas::OpenWaitingRoom(std::string_view firstTimeKey)
{
    StopAllRoutines(); // a hide left over from the last run
    SetActive(m_objRoot, true);
    PrefsMgr& prefs = PrefsMgr::Instance();
    // A missing key reads as 1, so the rules show; 0 is then saved at once and later openings skip
    // them.
    const bool first = prefs.GetInt(firstTimeKey, 1) == 1;
    if (first)
    {
        prefs.SetInt(firstTimeKey, 0);
        prefs.Save();
    }
    SetActive(m_objRule, first);
    SetActive(m_objResult, false);
    SetActive(m_objWaitingRoom, true);
}

void EventModeCanvas::ReleaseCanvas()
{
    SceneObject::Destroy(&GetSceneObject());
}

void EventModeCanvas::HideRootAfter(float seconds)
{
    StartRoutine(HideRootLater(seconds));
}

Routine EventModeCanvas::HideRootLater(float seconds)
{
    co_await WaitSeconds{seconds};
    SetActive(m_objRoot, false);
}

void EventModeCanvas::ShowResult()
{
    // A hide still waiting would otherwise switch the root off while the result is showing.
    StopAllRoutines();
    SetActive(m_objRoot, true);
    SetActive(m_objRule, false);
    SetActive(m_objWaitingRoom, false);
    SetActive(m_objResult, true);
}
} // namespace zorvo
