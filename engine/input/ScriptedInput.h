#pragma once
// Input for tests and headless runs: touches, keys and text scheduled at given frames.
//
// Frames are the clock's frame count as Input::NewFrame receives it (the first Runtime::Tick is
// frame 1). Everything scheduled for a frame is delivered in that frame's NewFrame, in the order it
// was scheduled; anything scheduled for a frame already past is delivered at the next pump.
// Positions are window pixels, origin bottom left; Input reports them in the frame (Touch).

#include "engine/input/Input.h"

#include <map>
#include <string>
#include <variant>

namespace zorvo::input
{
class ScriptedInput final : public InputSource
{
public:
    ScriptedInput& Down(uint64_t frame, glm::vec2 position, int fingerId = 0);
    ScriptedInput& Move(uint64_t frame, glm::vec2 position, int fingerId = 0);
    ScriptedInput& Up(uint64_t frame, glm::vec2 position, int fingerId = 0);
    // Down at `frame`, then `steps` moves one frame apart ending at `to`, then up one frame later.
    ScriptedInput& Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int steps, int fingerId = 0);
    // Down at `frame`, up at the next frame.
    ScriptedInput& Tap(uint64_t frame, glm::vec2 position, int fingerId = 0);
    ScriptedInput& PressKey(uint64_t frame, Key key);
    ScriptedInput& ReleaseKey(uint64_t frame, Key key);
    // Pressed at `frame`, released at the next frame (the back key acts on the release).
    ScriptedInput& StrikeKey(uint64_t frame, Key key);
    ScriptedInput& Type(uint64_t frame, std::string utf8);
    ScriptedInput& Quit(uint64_t frame);

    // Scheduled and not yet delivered.
    size_t GetPendingCount() const { return m_events.size(); }

    void Pump(Input& input, uint64_t frame) override;

private:
    enum class PointerAction
    {
        Down,
        Move,
        Up
    };
    struct PointerEvent
    {
        PointerAction action;
        int fingerId;
        glm::vec2 position;
    };
    struct KeyEvent
    {
        Key key;
        bool pressed;
    };
    struct TextEvent
    {
        std::string utf8;
    };
    struct QuitEvent
    {
    };
    using Event = std::variant<PointerEvent, KeyEvent, TextEvent, QuitEvent>;

    std::multimap<uint64_t, Event> m_events; // equal frames keep their scheduling order
};
} // namespace zorvo::input
