#pragma once
// The human bowler of the offline games: one finger (the mouse on the desktop) takes the ball,
// slides it sideways and pulls it back, then aims by dragging and lets go.
//
//   CONTROL_READY  a touch that begins on the ball ("ball" layer) takes it
//   CONTROL_MOVE   the ball follows the finger across the lane ("ball_move", x within +-0.55) and,
//                  while the finger moves mostly vertically, in height and depth ("ball_spin");
//                  pulling down more than 0.065 x the screen height starts the pull; lifting the
//                  finger, or leaving the surfaces, lets the ball go back
//   CONTROL_SPIN   power, side ratio and spin follow the finger on "ball_spin"; lifting it throws
//                  (WAIT), moving above the starting point undoes the pull
//
// Rays go from the main camera through screen points of the portrait frame (RaycastScreenToWorld).
// The lane moves the ball to ballPosition every aiming frame. Main thread only.

#include "game/match/ZorvoPlayer.h"

#include <functional>
#include <string_view>

namespace zorvo
{
class ZorvoPlayerLocal : public ZorvoPlayer
{
    ZORVO_CLASS(ZorvoPlayerLocal, ZorvoPlayer)

public:
    static constexpr float kSideLimit = 0.55f; // m either side of the lane's centre

    bool IsInputOn = false;

    // A ray from the main camera through a screen point against one named layer: true with the
    // world hit point.
    static bool RaycastScreenToWorld(const glm::vec3& screenPoint, std::string_view layer, glm::vec3& hit);

    Routine TURN_READY_STATE();
    Routine CONTROL_READY_STATE();
    Routine CONTROL_MOVE_STATE();
    Routine CONTROL_SPIN_STATE();

protected:
    void Awake() override;

private:
    Routine LetGo(glm::vec3 t);
    static float FrameTime();
};
} // namespace zorvo
