#pragma once
// Puts the oil-zone overlay on the lane of each new game: at EVENT_UI_PLAY_INIT it finds the bound
// lane's oil patterns and lays one translucent sheet (carrying VisualizeCtrl) just above the lane
// over the patches of the pattern shown, replacing the sheet of an earlier game. A dry lane gets no
// sheet: the oil-zone button then only counts as used. Lives on the HUD. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
class OilZoneMgr;
class VisualizeCtrl;

class OilZoneOverlay : public Component
{
    ZORVO_CLASS(OilZoneOverlay, Component)

public:
    static constexpr const char* kName = "OilZoneOverlay";
    static constexpr float kLift = 0.004f; // m above the lane surface

    // The sheet over oil's shown pattern (null for a dry lane); an earlier sheet is removed.
    static VisualizeCtrl* Attach(OilZoneMgr& oil);

    void EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode inMode);

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
