#pragma once
// The single-finger sampler the human bowlers read once per frame. Exactly one touch on the screen
// counts (the mouse is that finger on the desktop); with none or with two or more the frame reports
// no press, no click and no release and no movement.
//
// Positions are screen points of the portrait frame: pixels, origin bottom left, y up, z = 0. The
// click position stays until the next touch begins; the delta is not cleared when a touch ends.
// Plain class, main thread only.

#include <glm/vec3.hpp>

namespace zorvo
{
namespace input
{
class Input;
}

class ZorvoInput
{
public:
    bool onPressed = false;  // down this frame (began or moved)
    bool onClicked = false;  // went down this frame
    bool onReleased = false; // lifted this frame
    glm::vec3 movePosition{0.0f};
    glm::vec3 movePositionPrev{0.0f};
    glm::vec3 clickPosition{0.0f};
    glm::vec3 releasePosition{0.0f};
    glm::vec3 positionDelta{0.0f};

    void ClearInput();
    // Samples input::Input::Current() (nothing happens without one: a frame of no touch).
    void UpdateInput();
    void UpdateInput(const input::Input* source);
};
} // namespace zorvo
