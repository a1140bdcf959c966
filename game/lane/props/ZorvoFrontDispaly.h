#pragma once
// The lane's front board above the pin deck: ten lamps, one per pin, lit while that pin stands.
//
// The board follows the lane's throw results on the bus (global events, so every board of a scene
// reacts): a new rack (EVENT_FRONT_DISPLAY_RESET) runs the reset sequence, which darkens every lamp
// and lights them again one by one (the first 0.6 s in, one every 0.1 s after, 1.6 s in all); a
// throw result (EVENT_THROW_RESULT) puts out the lamps of the dead pins, 0.05 s apart (a lamp
// already out costs no time), and picks the result state; EVENT_FRONT_DISPLAY_NEXT_ROLL goes back
// to IDLE. The result states show nothing of their own: the lamps are the board's only answer to a
// throw, and the pin-number labels and the result banners are only ever hidden. The lamp routine
// runs beside the state routines, so it may overlap a reset started close to it. The lamps' part is
// the pin-state core the HUD's pin diagram shares (game/lane/props/PinStateDisplay.h).
//
// Make() builds the board's objects (backing panel, lamp sockets, lamps, labels, banners) under a
// parent; a board whose arrays are filled by other means works the same. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/WyState.h"

#include <glm/vec3.hpp>

#include <vector>

namespace zorvo
{
class SceneObject;

ZORVO_ENUM(ZorvoFrontDispalyState, IDLE, RESET, PIN_STATE, SPARE, STRIKE, DOUBLE, TURKEY, GUTTER)

class ZorvoFrontDispaly : public WyState<ZorvoFrontDispalyState>
{
    ZORVO_CLASS(ZorvoFrontDispaly, WyState<ZorvoFrontDispalyState>)

public:
    using State = ZorvoFrontDispalyState;

    // The throw's mark as the lane raises it (the frame sheet's result: NONE 0, STRIKE 1, SPARE 2,
    // GUTTER 3).
    static constexpr int kResultNone = 0;
    static constexpr int kResultStrike = 1;
    static constexpr int kResultSpare = 2;
    static constexpr int kResultGutter = 3;

    static constexpr float kResetStepSeconds = 0.1f; // every wait of the reset sequence
    static constexpr float kDeadLampSeconds = 0.05f; // after each lamp put out

    std::vector<Handle<SceneObject>> arrayPinState;  // the lamps, index = pin number - 1; shown = standing
    std::vector<Handle<SceneObject>> arrayPinNumber; // pin-number labels; only ever hidden
    Handle<SceneObject> rootGutter, rootSpare, rootStrike, rootDouble, rootTurkey; // only ever hidden
    std::vector<int> listDeadPinNo; // pin numbers of the last throw result's dead pins, in its order

    // Builds a board under parent at localPosition (its face towards the bowler, -z) and returns
    // its component; the lamps sit like the pins seen from the foul line, the head pin lowest.
    static ZorvoFrontDispaly* Make(SceneObject* parent, const glm::vec3& localPosition);

    // The state a throw result leads to: GUTTER, SPARE, PIN_STATE for no mark, and for a strike
    // STRIKE (a run of 1), DOUBLE (2) or TURKEY (any other run, 0 included).
    static State StateForResult(int result, int strikeAccumulate);

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    void EVENT_FRONT_DISPLAY_RESET();
    void EVENT_FRONT_DISPLAY_NEXT_ROLL();
    // deadPins: pin numbers 1..10 of the roll's dead pins; pinDisplay and bLocal are not used.
    void EVENT_THROW_RESULT(int result, int strikeAccumulate, const std::vector<int>& deadPins,
                            int pinDisplay, bool bLocal);

    // ---- state routines (looked up by name: keep as written) ----------------------------------
    Routine IDLE_STATE();
    Routine RESET_STATE();
    Routine PIN_STATE_STATE();
    Routine SPARE_STATE();
    Routine STRIKE_STATE();
    Routine DOUBLE_STATE();
    Routine TURKEY_STATE();
    Routine GUTTER_STATE();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine ResetSequence();
    Routine RoutineDeadLamps();
    void HideLabelsAndBanners(bool labels, bool banners);

    RoutineHandle m_lampRoutine;
};
} // namespace zorvo
