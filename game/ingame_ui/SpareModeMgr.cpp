/*
 * Answers the spare challenge's bus events by calling the canvas steps it inherits: opening the
 * waiting room, hiding the root, showing the result and releasing the canvas.
 */
#include "game/ingame_ui/SpareModeMgr.h"

#include "engine/core/SceneObject.h"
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

void SpareModeMgr::Awake()
{
    Loading = false;
}

void SpareModeMgr::Initialize()
{
    OpenWaitingRoom(kFirstTimeKey);
}

void SpareModeMgr::EVENT_SPARE_MODE_LOAD_DONE()
{
    // Without a waiting room, or its component, the delay stays 0.
    float seconds = 0.0f;
    if (SceneObject* room = m_objWaitingRoom.Get())
        if (const auto* w = room->GetComponent<SpareModeWaitingRoomMgr>())
            seconds = w->CloseSeconds();
    HideRootAfter(seconds);
}

void SpareModeMgr::EVENT_DISPLAY_SPARE_MODE_RESULT(bool bActivate)
{
    // The result panel's own buttons broadcast false, which changes nothing here.
    if (bActivate)
        ShowResult();
}

void SpareModeMgr::EVENT_UI_RELEASE_SPARE_MODE()
{
    ReleaseCanvas();
}
} // namespace zorvo
