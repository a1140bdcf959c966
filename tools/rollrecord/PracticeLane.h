#pragma once
// A headless practice lane for recorded frames: the game's host with the packaged server tables,
// a lane, its lane master playing the practice game, and the computer rival bowling a given frame
// through its own throw (aim, release, the lane's physics hand-stepped from the release). The
// player's turns run out at once, so only the rival bowls. Each frame is played on a lane of its
// own, so every frame starts from a fresh rack and nothing of one frame carries into the next.
//
// Used by the roll recorder (a developer program that throws shots and writes the rival's
// library) and by the test that replays the packaged library. Main thread only.

#include "game/match/ZorvoRollRecord.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zorvo::rollrig
{
// The rack the rival faces before one of its rolls: the standing pins' numbers and positions
// (from the lane's origin, as the rival's release x is).
struct Rack
{
    std::vector<int> pinNo;
    std::vector<glm::vec3> position;
    bool Full() const { return pinNo.size() == 10; }
};

// Before each roll (index from 0) it may rewrite that roll, seeing the rack the rival faces.
static constexpr float kHeadPinZ = 18.29f; // m from the foul line

using AimRoll = std::function<void(int rollIndex, const Rack& rack, ZorvoRollRecord::ROLL& roll)>;

struct FrameOutcome
{
    std::vector<int> pins;     // pins of each roll bowled, in order
    std::vector<float> crossX; // each roll's ball x (from the lane's origin) at the head pin's line
    int Total() const;
    bool ok = false; // false when the frame did not finish in time
    std::string failure;
};

// Plays one frame of the rival: a last frame replays a 3-roll record, any other a 2-roll one.
// The rolls the frame holds when it returns are the ones thrown (rewritten by aim when given).
FrameOutcome PlayFrame(ZorvoRollRecord::FRAME& frame, bool lastFrame, const AimRoll& aim = {});
} // namespace zorvo::rollrig
