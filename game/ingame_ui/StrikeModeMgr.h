#pragma once
// The strike challenge's lobby-side canvas: rules panel (first visit), waiting room and result panel
// under one root, made by the lobby's STRIKE state, which calls Initialize each time it enters and
// ReleaseCanvas when the player goes back to the channel screen. One run: waiting room -> entry ->
// EVENT_STRIKE_MODE_LOAD_DONE (the panels close, the root hides after the waiting room's closing
// time) -> the game -> EVENT_DISPLAY_STRIKE_MODE_RESULT(true) (only the result panel) -> retry (the
// same canvas) or exit (EVENT_UI_RELEASE_STRIKE_MODE: the canvas goes).
//
// Listens on the bus while enabled; its routines stop when it is disabled. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace zorvo
{
class SceneObject;

class StrikeModeMgr : public Component
{
    ZORVO_CLASS(StrikeModeMgr, Component)

public:
    static constexpr std::string_view kFirstTimeKey =
        "StrikeModeFirstTime"; // looked up by name: keep as written

    Handle<SceneObject> m_objRoot, m_objRule, m_objWaitingRoom, m_objResult;

    void Initialize();
    void ReleaseCanvas();

    void EVENT_STRIKE_MODE_LOAD_DONE();
    void EVENT_DISPLAY_STRIKE_MODE_RESULT(bool bActivate);
    void EVENT_UI_RELEASE_STRIKE_MODE();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine HideRootLater(float seconds);
};
} // namespace zorvo
