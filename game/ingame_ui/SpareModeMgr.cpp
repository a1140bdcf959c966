#include "game/ingame_ui/SpareModeMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/SpareModeWaitingRoomMgr.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(SpareModeMgr,
    ZORVO_HANDLER(EVENT_SPARE_MODE_LOAD_DONE)
    ZORVO_HANDLER(EVENT_DISPLAY_SPARE_MODE_RESULT)
    ZORVO_HANDLER(EVENT_UI_RELEASE_SPARE_MODE)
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

void SpareModeMgr::Awake()
{
    Loading = false;
}

void SpareModeMgr::OnEnable()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void SpareModeMgr::OnDisable()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void SpareModeMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void SpareModeMgr::Initialize()
{
    StopAllRoutines(); // a hide left over from the last run
    SetActive(m_objRoot, true);
    // The first visit shows the rules; the mark is saved at once.
    platform::PreferencesStore& store = PrefsMgr::Store();
    const bool first = store.GetInt(kFirstTimeKey, 1) == 1;
    if (first)
    {
        store.SetInt(kFirstTimeKey, 0);
        store.Save();
    }
    SetActive(m_objRule, first);
    SetActive(m_objResult, false);
    SetActive(m_objWaitingRoom, true);
}

void SpareModeMgr::ReleaseCanvas()
{
    SceneObject::Destroy(&GetSceneObject());
}

void SpareModeMgr::EVENT_SPARE_MODE_LOAD_DONE()
{
    float seconds = 0.0f;
    if (SceneObject* room = m_objWaitingRoom.Get())
        if (const auto* w = room->GetComponent<SpareModeWaitingRoomMgr>())
            seconds = w->CloseSeconds();
    StartRoutine(HideRootLater(seconds));
}

Routine SpareModeMgr::HideRootLater(float seconds)
{
    co_await WaitSeconds{seconds};
    SetActive(m_objRoot, false);
}

void SpareModeMgr::EVENT_DISPLAY_SPARE_MODE_RESULT(bool bActivate)
{
    if (!bActivate)
        return;
    StopAllRoutines();
    SetActive(m_objRoot, true);
    SetActive(m_objRule, false);
    SetActive(m_objWaitingRoom, false);
    SetActive(m_objResult, true);
}

void SpareModeMgr::EVENT_UI_RELEASE_SPARE_MODE()
{
    ReleaseCanvas();
}
} // namespace zorvo
