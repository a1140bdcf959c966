#pragma once
// The ten-pin diagram of the heads-up display. Each standing pin has an icon; after a roll the icons
// of the pins that fell vanish one after the other (0.05 s apart; already hidden ones cost no wait),
// and at a turn's start or after a spare or strike the rack is drawn again pin by pin (0.1 s apart;
// in spare mode only the pins of the lane's spare rack). A second set of icons marks the pins the
// aiming preview would hit.
//
// A small state machine (IDLE, RESET, PIN_STATE, SPARE, STRIKE, DOUBLE, TURKEY, GUTTER) driven by the
// lane's events. Pins are numbered 1..10 (icon n - 1); highlight indices are 0-based; numbers and
// indices outside the icon arrays are ignored. Each enable starts it empty: hidden icons until the
// next reset. The icons' part is the pin-state core the lane's front board shares
// (game/lane/props/PinStateDisplay.h). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "game/core/WyState.h"
#include "game/match/ZorvoFrameManager.h"

#include <vector>

namespace zorvo
{
class SceneObject;

// looked up by name: keep as written (the routine names are made of these)
ZORVO_ENUM(ZorvoUIPlayPinState_State, IDLE, RESET, PIN_STATE, SPARE, STRIKE, DOUBLE, TURKEY, GUTTER)

class ZorvoUIPlayPinState : public WyState<ZorvoUIPlayPinState_State>
{
    ZORVO_CLASS(ZorvoUIPlayPinState, WyState<ZorvoUIPlayPinState_State>)

public:
    using State = ZorvoUIPlayPinState_State;
    static constexpr float kDeadPinStep = 0.05f; // s between vanishing icons
    static constexpr float kRackStep = 0.1f;     // s between redrawn icons

    std::vector<Handle<SceneObject>> arrayPinState;  // pin n at n - 1
    std::vector<Handle<SceneObject>> arrayPinHitSim; // pin n at n - 1
    std::vector<int> listDeadPinNo;

    void EVENT_FRONT_DISPLAY_RESET();
    void EVENT_FRONT_DISPLAY_NEXT_ROLL();
    // listDead: the pins downed by the roll, as pin numbers (the lane's list) or as pins.
    void EVENT_THROW_RESULT(ZorvoFrameResult inResult, int strikeAccumulate, const Value& listDead,
                            int pinDisplay, bool bLocal);
    void UI_EVENT_PIN_NAVI_HIGHLIGHT_ON(const std::vector<int>& arrIndex);
    void UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF();

    Routine IDLE_STATE();
    Routine RESET_STATE();
    Routine PIN_STATE_STATE();
    Routine SPARE_STATE();
    Routine STRIKE_STATE();
    Routine DOUBLE_STATE();
    Routine TURKEY_STATE();
    Routine GUTTER_STATE();

    bool IsPinShown(int pinNo) const;
    bool IsHighlightShown(int pinNo) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine RedrawThenWait(State state);
    Routine ResetRack();
    void StartReset();
    void HideAll();

    RoutineHandle m_reset, m_dead;
};
} // namespace zorvo
