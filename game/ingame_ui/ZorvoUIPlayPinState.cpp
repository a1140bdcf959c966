/*
 * Drives the pin icons from lane events. The handlers choose a next state, and that state's
 * routine then either holds or first starts a redraw. Two more routines run beside it: m_reset
 * redraws the rack and m_dead puts out the pins a roll felled, each stopped before it is started
 * anew. The highlight icons are set directly by their own events, outside the states.
 */
#include "game/ingame_ui/ZorvoUIPlayPinState.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/props/PinStateDisplay.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIPlayPinState,
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_RESET)
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_NEXT_ROLL)
    ZORVO_HANDLER(EVENT_THROW_RESULT)
    ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_ON)
    ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(RESET_STATE)
    ZORVO_ROUTINE(PIN_STATE_STATE)
    ZORVO_ROUTINE(SPARE_STATE)
    ZORVO_ROUTINE(STRIKE_STATE)
    ZORVO_ROUTINE(DOUBLE_STATE)
    ZORVO_ROUTINE(TURKEY_STATE)
    ZORVO_ROUTINE(GUTTER_STATE)
)
// clang-format on

bool ZorvoUIPlayPinState::IsPinShown(int pinNo) const
{
    return pin_display::IsShown(arrayPinState, pinNo);
}

bool ZorvoUIPlayPinState::IsHighlightShown(int pinNo) const
{
    return pin_display::IsShown(arrayPinHitSim, pinNo);
}

void ZorvoUIPlayPinState::HideAll()
{
    pin_display::ShowAll(arrayPinState, false);
    UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF();
}

void ZorvoUIPlayPinState::OnEnable()
{
    // Routines left from an earlier enable would go on drawing over the emptied diagram.
    StopAllRoutines();
    HideAll();
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // The highlight events begin with UI_ and not with EVENT_, so they are registered by their
    // full names.
    WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", this);
    WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF", this);
    SetNextState(State::IDLE);
    NextState();
}

void ZorvoUIPlayPinState::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void ZorvoUIPlayPinState::EVENT_FRONT_DISPLAY_RESET()
{
    SetNextState(State::RESET);
}

void ZorvoUIPlayPinState::EVENT_FRONT_DISPLAY_NEXT_ROLL()
{
    SetNextState(State::IDLE);
}

void ZorvoUIPlayPinState::EVENT_THROW_RESULT(ZorvoFrameResult inResult, int strikeAccumulate,
                                             const Value& listDead, int, bool)
{
    // The value may carry numbers or pins. Anything else leaves the list empty, so no pin of an
    // earlier roll is put out again.
    listDeadPinNo.clear();
    if (listDead.GetKind() == Value::Kind::Object)
    {
        if (const auto* numbers = detail::ObjectPointer<std::vector<int>>(listDead))
            listDeadPinNo = *numbers;
        else if (const auto* pins = detail::ObjectPointer<std::vector<ZorvoPin*>>(listDead))
            for (const ZorvoPin* pin : *pins)
                if (pin != nullptr)
                    listDeadPinNo.push_back(pin->pinNo);
    }
    StopRoutine(m_dead);
    // The icons only go out one by one while the object is active; the next state is set either
    // way.
    if (GetSceneObject().ActiveInHierarchy())
        m_dead = StartRoutine(
            pin_display::PutOutDeadPins(arrayPinState, listDeadPinNo, kDeadPinStep, &arrayPinHitSim));
    SetNextState(pin_display::StateForResult<State>(static_cast<int>(inResult), strikeAccumulate));
}

void ZorvoUIPlayPinState::UI_EVENT_PIN_NAVI_HIGHLIGHT_ON(const std::vector<int>& arrIndex)
{
    // Clears the former preview first, so pins missing from the new list do not stay lit; an empty
    // list just clears.
    UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF();
    for (const int i : arrIndex)
        pin_display::Show(arrayPinHitSim, i, true);
}

void ZorvoUIPlayPinState::UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF()
{
    pin_display::ShowAll(arrayPinHitSim, false);
}

Routine ZorvoUIPlayPinState::ResetRack()
{
    HideAll();
    co_await WaitSeconds{kRackStep};
    const ZorvoLaneMaster* lane = hud::Lane();
    if (lane && lane->IsSpareMode())
    {
        // The rack is copied before the waits, so the loop does not touch the lane again while it
        // is suspended.
        const std::vector<int> rack = lane->GetSpawnedPinList();
        for (const int pinNo : rack)
        {
            // Pin numbers start at 1 and icons at 0. A spare rack of 3, 6 and 10 lights icons 2, 5
            // and 9, about 0.1, 0.2 and 0.3 s after the hiding.
            pin_display::Show(arrayPinState, pinNo - 1, true);
            co_await WaitSeconds{kRackStep};
        }
        co_return;
    }
    for (int i = 0; i < static_cast<int>(arrayPinState.size()); ++i)
    {
        pin_display::Show(arrayPinState, i, true);
        co_await WaitSeconds{kRackStep};
    }
}

void ZorvoUIPlayPinState::StartReset()
{
    // Two redraws at once would hide and show the same icons against each other.
    StopRoutine(m_reset);
    m_reset = StartRoutine(ResetRack());
}

Routine ZorvoUIPlayPinState::RedrawThenWait(State state)
{
    // The redraw is not awaited: the state is already being held while m_reset fills the rack.
    StartReset();
    co_await pin_display::HoldState(*this, state);
}

Routine ZorvoUIPlayPinState::IDLE_STATE()
{
    return pin_display::HoldState(*this, State::IDLE);
}

Routine ZorvoUIPlayPinState::RESET_STATE()
{
    StartReset();
    // Unlike the other states, this one ends by itself: it waits for the redraw and then moves on
    // to IDLE.
    co_await m_reset;
    SetNextState(State::IDLE);
    NextState();
}

Routine ZorvoUIPlayPinState::PIN_STATE_STATE()
{
    // Draws nothing itself, as the fallen pins are put out by m_dead, started in
    // EVENT_THROW_RESULT.
    return pin_display::HoldState(*this, State::PIN_STATE);
}

Routine ZorvoUIPlayPinState::GUTTER_STATE()
{
    return pin_display::HoldState(*this, State::GUTTER);
}

Routine ZorvoUIPlayPinState::SPARE_STATE()
{
    return RedrawThenWait(State::SPARE);
}

Routine ZorvoUIPlayPinState::STRIKE_STATE()
{
    return RedrawThenWait(State::STRIKE);
}

Routine ZorvoUIPlayPinState::DOUBLE_STATE()
{
    return RedrawThenWait(State::DOUBLE);
}

Routine ZorvoUIPlayPinState::TURKEY_STATE()
{
    return RedrawThenWait(State::TURKEY);
}
} // namespace zorvo
