#pragma once
// One finger on the screen (the left mouse button counts as finger 0), as game code sees it in a frame.

#include <glm/vec2.hpp>

namespace zorvo::input
{
enum class TouchPhase
{
    Began,      // went down this frame
    Moved,      // down, and moved since the last frame
    Stationary, // down, not moved since the last frame
    Ended,      // lifted this frame; gone next frame
    Canceled,   // taken away by the system (window lost focus); gone next frame
};

struct Touch
{
    int fingerId = 0;          // stable while the finger is down; the mouse is 0, touch fingers from 1
    glm::vec2 position{};      // pixels of the portrait frame, origin at its bottom left, y up
    glm::vec2 deltaPosition{}; // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};
} // namespace zorvo::input
