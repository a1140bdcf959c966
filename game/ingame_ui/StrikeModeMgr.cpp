#include "game/ingame_ui/StrikeModeMgr.h"

#include "engine/core/SceneObject.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/StrikeModeWaitingRoomMgr.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(StrikeModeMgr,
    ZORVO_HANDLER(EVENT_STRIKE_MODE_LOAD_DONE)
    ZORVO_HANDLER(EVENT_DISPLAY_STRIKE_MODE_RESULT)
    ZORVO_HANDLER(EVENT_UI_RELEASE_STRIKE_MODE)
)
// clang-format on

namespace
{
void SetActive(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
} // namespace

void StrikeModeMgr::OnEnable()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void StrikeModeMgr::OnDisable()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void StrikeModeMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void StrikeModeMgr::Initialize()
{
    StopAllRoutines();
    SetActive(m_objRoot, true);
    PrefsMgr& prefs = PrefsMgr::Instance();
    const bool first = prefs.GetInt(kFirstTimeKey, 1) == 1;
    if (first)
    {
        prefs.SetInt(kFirstTimeKey, 0);
        prefs.Save();
    }
    SetActive(m_objRule, first);
    SetActive(m_objResult, false);
    SetActive(m_objWaitingRoom, true);
}

void StrikeModeMgr::ReleaseCanvas()
{
    SceneObject::Destroy(&GetSceneObject());
}

void StrikeModeMgr::EVENT_STRIKE_MODE_LOAD_DONE()
{
    float seconds = 0.0f;
    if (SceneObject* room = m_objWaitingRoom.Get())
        if (const auto* w = room->GetComponent<StrikeModeWaitingRoomMgr>())
            seconds = w->CloseSeconds();
    StartRoutine(HideRootLater(seconds));
}

Routine StrikeModeMgr::HideRootLater(float seconds)
{
    co_await WaitSeconds{seconds};
    SetActive(m_objRoot, false);
}

void StrikeModeMgr::EVENT_DISPLAY_STRIKE_MODE_RESULT(bool bActivate)
{
    if (!bActivate)
        return;
    StopAllRoutines();
    SetActive(m_objRoot, true);
    SetActive(m_objRule, false);
    SetActive(m_objWaitingRoom, false);
    SetActive(m_objResult, true);
}

void StrikeModeMgr::EVENT_UI_RELEASE_STRIKE_MODE()
{
    ReleaseCanvas();
}
} // namespace zorvo
