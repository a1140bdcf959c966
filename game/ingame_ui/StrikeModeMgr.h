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
#include "game/ingame_ui/EventModeCanvas.h"

#include <string_view>

namespace zorvo
{
class StrikeModeMgr : public EventModeCanvas
{
    ZORVO_CLASS(StrikeModeMgr, EventModeCanvas)

public:
    static constexpr std::string_view kFirstTimeKey =
        "StrikeModeFirstTime"; // looked up by name: keep as written

    void Initialize();

    void EVENT_STRIKE_MODE_LOAD_DONE();
    void EVENT_DISPLAY_STRIKE_MODE_RESULT(bool bActivate);
    void EVENT_UI_RELEASE_STRIKE_MODE();
};
} // namespace zorvo
