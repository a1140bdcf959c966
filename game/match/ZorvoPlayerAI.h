#pragma once
// The practice rival: it replays recorded human frames roll by roll. Each turn it draws a frame
// (three rolls in the last frame, two otherwise); for each roll it waits, slides the ball to the
// recorded release x (relative to the lane), sweeps power and side ratio towards the recorded
// values, lets the arrow settle on the recorded direction and releases. Its own throw maths and
// ball decide speed and spin; the physics decides the result.
//
//   TURN_READY -> CONTROL_READY (1 s) -> CONTROL_MOVE (1 s slide, 0.5..2 s) -> CONTROL_SPIN
//   (1.5..3 s sweep, 0.5..1 s, arrow settle) -> WAIT: at least 4.5 s of game time per roll.
//
// The random delays come from Random(), seeded for repeatable games. Main thread only.

#include "game/match/ZorvoPlayer.h"
#include "game/match/ZorvoRollRecord.h"

#include <random>

namespace zorvo
{
class ZorvoPlayerAI : public ZorvoPlayer
{
    ZORVO_CLASS(ZorvoPlayerAI, ZorvoPlayer)

public:
    ZorvoRollRecord::FRAME frameToRoll;
    ZorvoRollRecord::ROLL currentRoll;

    // The roll of a frame for the bowler's roll count in the frame; never past the list.
    static size_t RollIndex(int rollCount, size_t rollsInFrame);

    Routine TURN_READY_STATE();
    Routine CONTROL_READY_STATE();
    Routine CONTROL_MOVE_STATE();
    Routine CONTROL_SPIN_STATE();
    Routine RoutineMove(float targetX, float duration);

    static std::mt19937& Random();
    static float Uniform(float from, float to);

protected:
    void Awake() override;

private:
    float LaneX() const;
};
} // namespace zorvo
