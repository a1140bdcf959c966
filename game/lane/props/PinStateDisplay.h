#pragma once
// What the two pin-state displays share, the lane's front board (ZorvoFrontDispaly) and the heads-up
// display's pin diagram (ZorvoUIPlayPinState): one mark per pin (pin n at n - 1) shown while that pin
// stands, a throw result that puts out the marks of its dead pins one after the other, the result
// state that throw leads to, and result states that hold until the lane moves on. Pin numbers and
// indices outside the marks, and marks that are gone, are passed over. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/WyState.h"

#include <vector>

namespace zorvo
{
class SceneObject;

namespace pin_display
{
using Marks = std::vector<Handle<SceneObject>>;

// Shows or hides the mark at index (0-based).
void Show(const Marks& marks, int index, bool on);
void ShowAll(const Marks& marks, bool on);
// Whether the mark of pin pinNo (1..10) is shown.
bool IsShown(const Marks& marks, int pinNo);

// Puts out the marks of pins (pin numbers, in that order), `step` seconds of game time after each; a
// mark already out costs no wait. When `alsoOut` is given, its mark of the same pin goes out too.
// The marks must outlive the routine (they are its owner's).
Routine PutOutDeadPins(const Marks& marks, std::vector<int> pins, float step, const Marks* alsoOut = nullptr);

// The state a throw's mark leads to (the frame sheet's result: NONE 0, STRIKE 1, SPARE 2, GUTTER 3):
// GUTTER, SPARE, PIN_STATE for no mark, and for a strike STRIKE (a run of 1), DOUBLE (2) or TURKEY
// (any other run, 0 included). State is a display's state enumeration, which has those members.
template <class State> State StateForResult(int result, int strikeAccumulate)
{
    switch (result)
    {
    case 3:
        return State::GUTTER;
    case 2:
        return State::SPARE;
    case 1:
        return strikeAccumulate == 1 ? State::STRIKE : strikeAccumulate == 2 ? State::DOUBLE : State::TURKEY;
    default:
        return State::PIN_STATE;
    }
}

// Waits frame by frame while the display is in `state`, then starts its next state's routine.
template <class State> Routine HoldState(WyState<State>& display, State state)
{
    while (display.m_State == state)
        co_await NextTick{};
    display.NextState();
}
} // namespace pin_display
} // namespace zorvo
