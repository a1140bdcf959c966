/*
 * Turns bus events into calls on the EventModeCanvas base, which does the opening, hiding and
 * releasing.
 */
#include "game/ingame_ui/StrikeModeMgr.h"

#include "engine/core/SceneObject.h"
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

void StrikeModeMgr::Initialize()
{
    OpenWaitingRoom(kFirstTimeKey);
}

void StrikeModeMgr::EVENT_STRIKE_MODE_LOAD_DONE()
{
    // Stays 0 when the room object or its component is gone; the root is then hidden with no wait.
    float seconds = 0.0f;
    if (SceneObject* room = m_objWaitingRoom.Get())
        if (const auto* w = room->GetComponent<StrikeModeWaitingRoomMgr>())
            seconds = w->CloseSeconds();
    HideRootAfter(seconds);
}

void StrikeModeMgr::EVENT_DISPLAY_STRIKE_MODE_RESULT(bool bActivate)
{
    // A false is ignored here: the result panel's buttons broadcast it before they move on.
    if (bActivate)
        ShowResult();
}

void StrikeModeMgr::EVENT_UI_RELEASE_STRIKE_MODE()
{
    ReleaseCanvas();
}
} // namespace zorvo
