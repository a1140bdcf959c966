#pragma once
// The spare challenge's lobby-side canvas: the rules panel (on the first visit), the waiting room and
// the result panel under one root. The lobby's SPARE state makes the canvas once and calls
// Initialize each time it enters; ReleaseCanvas destroys it when the player goes back to the channel
// screen.
//
// Flow of one run: waiting room -> entry (fee taken, match asked for) -> EVENT_SPARE_MODE_LOAD_DONE
// (the panels close, the root hides after the waiting room's closing time) -> the game ->
// EVENT_DISPLAY_SPARE_MODE_RESULT(true) (the root with only the result panel) -> retry (the waiting
// room again on this canvas, charged) or exit (EVENT_UI_RELEASE_SPARE_MODE: the canvas goes).
//
// The statics carry the run between the screens: BetMoney (the fee of the run being entered, 0 when
// free; coins are 64-bit), IsRetry (set by the retry, consumed by the next fee display),
// ExitFormSpareMode (only ever cleared, by the network session) and Loading (set by the lobby while
// the spare game loads; the back key then leaves the waiting room alone).
//
// Listens on the bus while enabled; its routines stop when it is disabled. Main thread only.

#include "engine/core/ClassInfo.h"
#include "game/ingame_ui/EventModeCanvas.h"

#include <cstdint>
#include <string_view>

namespace zorvo
{
class SpareModeWaitingRoomMgr;

class SpareModeMgr : public EventModeCanvas
{
    ZORVO_CLASS(SpareModeMgr, EventModeCanvas)

public:
    static constexpr std::string_view kFirstTimeKey =
        "SpareModeFirstTime"; // looked up by name: keep as written

    static inline int64_t BetMoney = 0;
    static inline bool IsRetry = false;
    static inline bool ExitFormSpareMode = false;
    static inline bool Loading = false;

    void Initialize();

    void EVENT_SPARE_MODE_LOAD_DONE();
    void EVENT_DISPLAY_SPARE_MODE_RESULT(bool bActivate);
    void EVENT_UI_RELEASE_SPARE_MODE();

protected:
    void Awake() override;
};
} // namespace zorvo
